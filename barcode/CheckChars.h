#pragma once
// Check characters and the HRI base of a field's data (text and barcode fields).
#include "barcode/BarcodeOptions.h"

#include <string>
#include <string_view>

namespace sk {

// The function escape: byte 0xBB followed by one character stands for a Code 128 function
// character ("1" or any other: FNC1, "2" FNC2, "3" FNC3, "4" FNC4).
inline constexpr char kFunctionEscape = '\xBB';
inline constexpr std::string_view kFnc1Escape = "\xBB"
                                                "1";
// The byte that stands for a space in barcode data (drawn as a space in Code 39, shown as a
// space in every HRI text).
inline constexpr char kSpaceStandIn = '\xAF';

enum class CheckForm { Symbol, Readable };

// Adds the check characters of the field's symbology and attributes to `data` (in place) and
// fills `hriBase` with the data before any check character (after code escapes). Symbol form is
// what gets encoded and drawn; readable form is what a field link or an HRI text shows.
// Empty data leaves both untouched and returns false; otherwise true.
bool AddCheckCharacters(std::string& data, std::string& hriBase, FieldType type, CheckForm form,
    const tOptsCtl& options, const AttributeSet& attributes);

} // namespace sk
