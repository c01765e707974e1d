#pragma once
// Checking an imported value against its field: what the field's data can hold, length limits
// and characters of the symbology, the three-blanks rule with upper-casing, and characters
// Windows-1252 cannot hold.
#include "model/FieldRec.h"
#include "model/MessageNumbers.h"
#include "vardata/ImportJob.h"

#include <string>

namespace sk {

// Most characters a field held in the memo column (PDF417, journal box) takes from the data: far
// beyond what a symbol encodes or a label shows, and a bound on what a run holds in memory.
inline constexpr size_t kMaxMemoValue = 65536;

// Most characters an imported value may have for a field of `type`: the width of the data
// column (254), or kMaxMemoValue for the types held in the memo column.
size_t importCapacity(FieldType type);

struct ValidationInput {
    int line = 0;
    bool scanning = false;
    std::string unmappable; // characters of the value Windows-1252 cannot hold
};

// True when the value may become the field's data; may upper-case `value`. Problems go to the
// log (23, 24, 25, and 29 for any failure). A value longer than the field holds gets 25 with
// that capacity and no further checks.
bool validateImportValue(
    const pFastRec& field, std::string& value, const ValidationInput& input, ImportLog& log);

// Leading and trailing blanks of barcode values become the blank stand-in byte 175 (types 2 to
// 7 and 10) or "[" (byte 91, Code 93).
void replaceEdgeBlanks(FieldType type, std::string& value);

} // namespace sk
