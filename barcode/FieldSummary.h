#pragma once
// The one-line description of a field's font used by the field dialog, the field chart, the
// template summary and the status line: font name (Bitmap mode named as such), the option
// summary or the style words, HRI and rotation. Wording comes from catalogue texts 166..178.
#include "barcode/BarcodeOptions.h"
#include "model/MessageCatalogue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sk {

// Catalogue numbers of the summary texts.
namespace summary_msg {
inline constexpr int kBitmapSuffix = 166;
inline constexpr int kBold = 167;
inline constexpr int kItalic = 168;
inline constexpr int kUnderline = 169;
inline constexpr int kStrikeOut = 170;
inline constexpr int kRegular = 171;
inline constexpr int kHri = 172;
inline constexpr int kFullAscii = 173;
inline constexpr int kSup2 = 174;
inline constexpr int kSup5 = 175;
inline constexpr int kUcc = 176;
inline constexpr int kScc14 = 177;
inline constexpr int kEan128 = 178;
} // namespace summary_msg

struct FieldSummaryInput {
    FieldType type = FieldType::Blank;
    std::string_view fontName;
    bool bitmapMode = false; // bar-code mode is Bitmap bars (not TrueType fonts)
    bool longForm = false; // add the option summary or the style words
    tOptsCtl options;
    uint8_t fontStyle = 0; // bold 1, italic 2, underline 4, strike-out 8
    int rotation = 0; // degrees
};

std::string FieldSummaryText(const MessageCatalogue& catalogue, const FieldSummaryInput& field);

} // namespace sk
