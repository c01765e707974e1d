#pragma once
// The UPC/EAN routine: the encoded string drawn in pieces (guards, halves, add-on) so that
// the human-readable digits can be set under their bar groups in OCR-B.
#include "barcode/DrawBarcode.h"

#include <string_view>

class QPainter;

namespace sk {

class DigitPictureCache;

struct UpcLayout {
    double width = 0; // whole symbol including the add-on, dots
    double height = 0; // tallest bars (guards) plus add-on digits, dots
    double digitPoints = 0; // size of the digits under the bars (0 without HRI)
};

// Where and how the symbol is drawn.
struct UpcDrawing {
    int x = 0; // top-left corner, device dots
    int y = 0;
    int rotationTenths = 0; // counter-clockwise, as text escapement
    bool printing = false; // device dots; otherwise the screen at the setup's zoom
    bool reverse = false; // white bars and digits (erasing)
    bool bitmapMode = false; // bars as rectangles instead of the barcode font
    int charWidthValue = 0; // W entry of TrueType mode
    bool humanReadable = true; // the digits under the bars
    // The number system digit ('0' or '1') drawn left of a UPC-E symbol; other variants ignore it.
    char numberSystem = '0';
    // The digits written under the bars, one per digit code of the encoded string in the same
    // order (UpcEanReadableDigits), a blank leaving its place empty; without it the digits are
    // those the bars encode.
    std::string_view readable;
};

// Draws the symbol of `encoded` as `how` says. The digits come from `digitPictures`, the
// drawing object's own cache.
UpcLayout DrawUpcEan(DigitPictureCache& digitPictures, QPainter& canvas, const BarcodeDrawSetup& setup,
    std::string_view encoded, const UpcDrawing& how);

} // namespace sk
