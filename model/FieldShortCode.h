#pragma once
// The short type code of a field ("TXT", "C39F", "UPCA-5", "UCC/EAN", ...), as prompting and the
// automation interface report it.
#include "model/FieldSets.h"

#include <string>

namespace sk {

std::string shortTypeCode(FieldType type, const tOptsCtl& options);

} // namespace sk
