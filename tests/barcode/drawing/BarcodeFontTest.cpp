// The generated barcode fonts are the Bitmap bars in glyph form: at its class's reference
// resolution a symbol set in the font has the very bars, dot for dot, that Bitmap mode draws
// from the density table (glyph advances and bar edges are exact, not merely readable).
#include "barcode/DrawBarcode.h"
#include "barcode/FontFace.h"
#include "barcode/drawing/Symbols.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

struct FontCase {
    FieldType type;
    std::vector<Option> options;
    std::string data;
};

const FontCase kCases[] = {
    { FieldType::Code39, { MOD43 }, "CODE39 $/+%" },
    { FieldType::Code39, { FASCII }, "Full ascii!" },
    { FieldType::Code128, { std128, SubSetABC }, "Code 128 AB12345678cd" },
    { FieldType::Code128, { SubSetA }, "ABC\x01\x1f" },
    { FieldType::I2of5, { stdI25 }, "1234567890" },
    { FieldType::Msi, { M10 }, "1234567" },
    { FieldType::Codabar, {}, "a1234-5678$:/.+b" },
    { FieldType::Code93, {}, "Code 93 test!" },
    { FieldType::UpcEan, { EAN13, SUP5 }, "59012341234552495" },
    { FieldType::UpcEan, { UPCE, NOSUP }, "123457" },
};

// The classes with faces of their own: the 180-dpi class borrows the 300-dpi faces, and the
// 300-dpi ink-jet class has its own only for UPC/EAN (the others set the laser faces).
std::vector<int> classesWithOwnFaces(FieldType type)
{
    if (type == FieldType::UpcEan)
        return { 0, 1, 2, 3, 5 };
    return { 0, 1, 3, 5 };
}

TEST(BarcodeFonts, SetTheBitmapBarsDotForDotAtTheirClassResolution)
{
    test::loadBuiltFonts();
    for (const FontCase& c : kCases) {
        const std::string encoded = test::encodeField(c.type, c.options, c.data).encoded;
        for (int cls : classesWithOwnFaces(c.type))
            for (int density = 1; density <= 5; ++density) {
                const auto bitmap = test::drawPrinted(c.type, density, cls, encoded, 0, true);
                const auto font = test::drawPrinted(c.type, density, cls, encoded, 0, false);
                const int row = bitmap.margin + bitmap.height / 2;
                EXPECT_EQ(test::runsAlong(font.image, row), test::runsAlong(bitmap.image, row))
                    << int(c.type) << " \"" << c.data << "\" class " << cls << " density " << density << " "
                    << BarcodeFaceName(int(c.type), density, cls);
            }
    }
}

} // namespace
} // namespace sk
