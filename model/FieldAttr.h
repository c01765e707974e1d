#pragma once
// The attribute block of a field or drawing tool (`tAttrCtl`) with its serial record
// (`tAutoIncRec`) and link pair, and the font description a field carries twice (main and HRI).
#include "model/FieldSets.h"

#include <cstdint>
#include <string>

namespace sk {

// 24-bit RGB with red in the low byte.
using Rgb = uint32_t;
inline constexpr Rgb kWhite = 0xFFFFFF;
inline constexpr Rgb kBlack = 0x000000;

// Serial (auto-increment) settings of one field.
struct tAutoIncRec {
    static constexpr int32_t kNoSerial = -10;
    static constexpr int32_t kTooLong = -1;

    int serialStart = 0; // 1-based position of the opening "!" (0 none)
    int serialEnd = 0; // 1-based position of the closing "!"
    int32_t serialValue = kNoSerial; // current value; -10 no serial, -1 marker too long
    bool masterSerial = false; // value lives in a master serial file
    std::string masterFile; // path of the master serial file (Windows-1252)
    int32_t incCount = 0; // labels printed since the value last advanced
    int32_t incBy = 1; // added each time the value advances
    int32_t incEvery = 1; // advance once every this many labels

    bool hasSerial() const { return serialValue >= 0; }
    // Forget the marker (the increment settings and the master file stay).
    void clearMarker()
    {
        serialStart = 0;
        serialEnd = 0;
        serialValue = kNoSerial;
    }
    bool operator==(const tAutoIncRec&) const = default;
};

// Whether the data holds link markers, and how many (0..255).
struct LinkPair {
    bool hasLinks = false;
    uint8_t linkCount = 0;
    bool operator==(const LinkPair&) const = default;
};

// Font style bits as stored: bold 1, italic 2, underline 4, strike-out 8.
enum FontStyleBit : uint8_t { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

// A font as a field or tool holds it. `height` is the stored height value (96-dpi pixels for
// text, points for barcodes); `rotation` in whole degrees.
struct FieldFont {
    std::string name;
    int height = 0;
    uint8_t style = 0;
    Rgb color = kBlack;
    int rotation = 0;
    bool operator==(const FieldFont&) const = default;
};

// Fill brush styles a field may store.
inline constexpr int kBrushSolid = 0;
inline constexpr int kBrushDiagCross = 7;

// The attribute block of one field or tool.
struct tAttrCtl {
    AttributeSet attributes;
    tAutoIncRec autoInc;
    LinkPair link;
    int width = 1; // pen thickness, character width percent, or barcode drawing width
    Rgb fillColor = kWhite;
    Rgb lineColor = kBlack;
    int fillBrush = kBrushSolid;
    // Barcode tool only (not stored per field).
    int barcodeType = int(FieldType::UpcEan);
    int density = int(Density::Medium);
    FieldFont toolFont;

    bool has(Attribute a) const { return attributes.has(a); }
    void set(Attribute a, bool on = true) { attributes.set(a, on); }
    bool operator==(const tAttrCtl&) const = default;
};

} // namespace sk
