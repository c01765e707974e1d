#pragma once
// The symbol settings a PDF417 field keeps in slots other fields use for their own values:
// read and written here only.
#include "model/FieldRec.h"

#include <string>

namespace sk {

// Templates saved before this version draw their PDF417 fields with fixed settings.
inline constexpr const char* kPdf417SettingsVersion = "3.41";

// The symbol settings of a field.
struct Pdf417Settings {
    int eccValue = 0; // percentage 0..400, or 1000 + level
    int ratio = 20; // overall width/height in tenths
    int rowHeightValue = 1003; // 1..5, + 1000 when the dimensions are automatic
    int columns = 0;
    int rows = 0;
    bool operator==(const Pdf417Settings&) const = default;
};

// The settings as the field's slots hold them: error correction in the length, ratio in the
// width, row height in the fill colour, data columns in the fill brush, rows in the pen colour.
Pdf417Settings Pdf417SettingsOf(const pFastRec& field);
// Writes the settings into those slots (a length that already rounds to the error correction
// value is kept as it is).
void StorePdf417Settings(pFastRec& field, const Pdf417Settings& settings);

// Templates older than version "3.41" draw with 30 columns, 90 rows and row-height value 1003.
Pdf417Settings Pdf417SettingsForTemplate(Pdf417Settings settings, const std::string& templateVersion);

} // namespace sk
