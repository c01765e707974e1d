#pragma once
// Serial markers in field data ("!" digits "!") and the parsing of a field's serial record from
// its data or from its master serial file.
#include "model/FieldAttr.h"
#include "model/MessageNumbers.h"

#include <optional>
#include <string>
#include <string_view>

namespace sk {

class Reporter;

inline constexpr int kMaxSerialDigits = 9; // a valid marker holds 1..9 digits
inline constexpr int kMaxSerialMarkerText = 11; // parsing accepts up to 11 characters

// True when the text between the first "!" and the next "!" is 1 to 9 decimal digits. Only
// such a marker makes a field a serial field.
bool hasValidSerialMarker(std::string_view data);

// The whole text as a signed 32-bit decimal integer (optional sign, digits only).
std::optional<int32_t> parseWholeInt(std::string_view text);

// The message for the first line of a master serial file that holds no serial the program can
// use: 244 for a number longer than 9 characters, 39 for any other text that is not a whole
// number; 0 when it is one of at most 9 characters.
int masterSerialTextMessage(std::string_view text);

// The first line of a master serial file (without its line end); nullopt when it cannot be read.
std::optional<std::string> readMasterSerialText(const std::string& fileName);

struct SerialParseContext {
    Reporter* reporter = nullptr; // messages 39, 40, 244 (none shown when null)
    bool buildingPreview = false; // a preview never reads a master file
};

// Fills the marker part of `rec` (start, end, value) from `data`:
// - the value starts at -10 (no serial); with "NotFixed" (data import allowed) nothing more;
// - a master serial field (attribute MasterSer or the record's master flag), unless a preview
//   is being built, takes its value from the first line of its master file: a missing or
//   unreadable file or a text that is not a number shows message 39, a number longer than 9
//   characters message 244 (both with the file name) and leaves no serial; otherwise start 1
//   and end the length of the text;
// - otherwise the first "!" and the next "!" delimit the marker: 1 to 11 characters forming a
//   whole number give start, end and value; more than 11 set the value to -1 and show message
//   40; anything else leaves no serial.
// Positions beyond 255 (what the stored record can hold) leave no serial.
void ParseSerial(std::string_view data, const AttributeSet& attributes, tAutoIncRec& rec,
    const SerialParseContext& context);

} // namespace sk
