#pragma once
// Reading and writing a master serial file: a plain text file whose first line holds a running
// number that several templates, fields and programs share.
//
// A file is rewritten only when it does not exist yet or its first line holds a serial of at
// most 9 digits, so a template naming some other file can never make the program overwrite it.
// The new text goes to a temporary file beside the target that then replaces it, so a crash
// during the write never loses the running number. An existing file is read and replaced under
// its lock (MasterFileLock), so two programs never take the same number.
#include <cstdint>
#include <string>
#include <string_view>

namespace sk {

enum class MasterWrite {
    Written,
    NotASerialFile, // the file exists and its first line is not a serial of at most 9 digits
    Failed // the temporary file could not be written or renamed
};

// Replaces the file's contents with `text` (no line end). `fileName` is Windows-1252.
MasterWrite writeMasterSerialFile(const std::string& fileName, std::string_view text);

// Whether the text is a serial a master file may hold: 1 to 9 decimal digits.
bool isMasterSerialText(std::string_view text);

enum class MasterTake {
    Taken,
    Unreadable, // missing, not a regular file, cannot be read or locked
    TooLong, // a number of more than 9 digits
    NotANumber, // anything else that is not a serial of 1 to 9 digits
    WriteFailed // the next number could not be written; the file is as it was
};

struct MasterTakeResult {
    MasterTake status = MasterTake::Unreadable;
    std::string text; // the number taken, as the file held it
    int32_t value = 0; // its value
    std::string next; // what the file holds now
    bool clampedToZero = false; // the next number would have been negative and is 0
};

// Takes the number a master file holds: under the file's lock, reads its first line and
// replaces the file with that number plus `increment`, written in the same number of digits
// (only the rightmost ones when it grows longer; 0 when it would become negative). A file that
// does not hold a serial is left untouched.
MasterTakeResult takeMasterSerial(const std::string& fileName, int32_t increment);

// The catalogue message of a failed take: 244 for a number that is too long, else 39.
int masterTakeMessage(MasterTake status);

} // namespace sk
