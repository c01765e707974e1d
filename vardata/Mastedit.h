#pragma once
// The logic of the "Edit Master Serial File" dialog: the text it starts with and the rewrite
// when it closes.
#include "vardata/MasterSerialFile.h"

#include <string>

namespace sk {

// The file's first line when the file exists, otherwise "0".
std::string masterSerialEditText(const std::string& fileName);

// Rewrites the file with the entered text (no line end). Only a serial of 1 to 9 digits is
// written ("Use numeric characters only"); anything else is refused as NotASerialFile, and so
// is an existing file whose first line is not such a serial.
MasterWrite saveMasterSerialEdit(const std::string& fileName, const std::string& text);

} // namespace sk
