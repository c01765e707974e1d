#pragma once
// The UPC/EAN routine: the encoded string drawn in pieces (guards, halves, add-on) so that
// the human-readable digits can be set under their bar groups in OCR-B.
#include "barcode/DrawBarcode.h"

#include <string_view>

class QPainter;

namespace sk {

class DigitPictureCache;

struct UpcLayout {
    double width = 0;        // whole symbol including the add-on, dots
    double height = 0;       // tallest bars (guards) plus add-on digits, dots
    double digitPoints = 0;  // size of the digits under the bars (0 without HRI)
};

// Draws the symbol with its top-left corner at (x, y). `numberSystem` is the UPC-E number
// system digit ('0' or '1') drawn left of a UPC-E symbol; other variants ignore it.
// `readable` holds the digits written under the bars, one per digit code of `encoded` in the
// same order (UpcEanReadableDigits), a blank leaving its place empty; without it the digits are
// those the bars encode. The digits come from `digitPictures`, the drawing object's own cache.
UpcLayout DrawUpcEan(DigitPictureCache& digitPictures, QPainter& canvas, const BarcodeDrawSetup& setup, int x,
                     int y, bool reverse, bool bitmapMode, bool printing, std::string_view encoded, int charWidthValue,
                     int rotationTenths, bool humanReadable, char numberSystem = '0',
                     std::string_view readable = {});

} // namespace sk
