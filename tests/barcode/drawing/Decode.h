#pragma once
// Reading what we drew with an independent decoder (ZXing-C++), and small image helpers.
#include <QImage>

#include <string>

namespace sk::test {

struct Decoded {
    bool ok = false;
    std::string format; // ZXing's name of the symbology
    std::string text; // decoded bytes as they stand
    std::string symbologyId;
};

// Decodes the one barcode in `image` (any format); Code 39 in full-ASCII mode when asked.
Decoded decodeImage(const QImage& image, bool code39Extended = false, bool withAddOn = false);

// A white 1-bit-worth grey image of w × h pixels at `dpi`.
QImage blankImage(int w, int h, int dpi);

// The image with a white margin of `margin` pixels on every side.
QImage withMargin(const QImage& image, int margin);

} // namespace sk::test
