#pragma once
// Checking an imported value against its field: length limits and characters of the
// symbology, the three-blanks rule with upper-casing, and characters Windows-1252 cannot hold.
#include "model/FieldRec.h"
#include "vardata/ImportJob.h"

#include <string>

namespace sk {

inline constexpr int kMsgInvalidCharacters = 23;
inline constexpr int kMsgConvertedToUpper = 24;
inline constexpr int kMsgBadLength = 25;
inline constexpr int kMsgValueRejected = 29;

struct ValidationInput {
    int line = 0;
    bool scanning = false;
    std::string unmappable; // characters of the value Windows-1252 cannot hold
};

// True when the value may become the field's data; may upper-case `value`. Problems go to the
// log (23, 24, 25, and 29 for any failure).
bool validateImportValue(const pFastRec& field, std::string& value, const ValidationInput& input,
                         ImportLog& log);

// Leading and trailing blanks of barcode values become the blank stand-in byte 175 (types 2 to
// 7 and 10) or "[" (byte 91, Code 93).
void replaceEdgeBlanks(FieldType type, std::string& value);

} // namespace sk
