#pragma once
// Writing a master serial file: a plain text file whose first line holds a running number that
// several templates and fields share.
//
// A file is rewritten only when it does not exist yet or its first line holds a serial of at
// most 9 digits, so a template naming some other file can never make the program overwrite it.
// The new text goes to a temporary file beside the target that then replaces it, so a crash
// during the write never loses the running number.
#include <string>
#include <string_view>

namespace sk {

enum class MasterWrite {
    Written,
    NotASerialFile, // the file exists and its first line is not a serial of at most 9 digits
    Failed          // the temporary file could not be written or renamed
};

// Replaces the file's contents with `text` (no line end). `fileName` is Windows-1252.
MasterWrite writeMasterSerialFile(const std::string& fileName, std::string_view text);

// Whether the text is a serial a master file may hold: 1 to 9 decimal digits.
bool isMasterSerialText(std::string_view text);

} // namespace sk
