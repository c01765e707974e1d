// Data at its edges, drawn as printing draws it and read back by an independent decoder:
// - Zero Suppress on UPC/EAN blanks leading zeros in the digits under the bars only; the bars
//   keep every digit and the check digit, so the symbol still scans to the full number.
// - Blanks at the edges of a value (stored as the space stand-in 0xAF, as import and the data
//   dialog store them) encode as spaces in every symbology that has one.
#include "barcode/CheckChars.h"
#include "barcode/DrawBarcode.h"
#include "barcode/Encodation.h"
#include "barcode/FontFace.h"
#include "barcode/drawing/Decode.h"
#include "barcode/drawing/Symbols.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

bool dark(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 128;
}

struct Suppressed {
    std::string symbolData; // after the check characters
    std::string encoded; // the bars
    std::string readable; // the digits under the bars
};

Suppressed suppressZeros(const std::vector<Option>& options, const std::string& data)
{
    tOptsCtl opts;
    for (Option o : options)
        opts.set(o);
    AttributeSet attributes;
    attributes.set(ZeroSup);
    Suppressed s;
    s.symbolData = data;
    std::string hri;
    AddCheckCharacters(s.symbolData, hri, FieldType::UpcEan, CheckForm::Symbol, opts, attributes);
    CodabarMemory memory;
    EncodeEnvironment env { memory, nullptr };
    s.encoded = EncodeForFont(s.symbolData, tAutoIncRec {}, FieldType::UpcEan, "", opts, attributes, env);
    s.readable = UpcEanReadableDigits(s.symbolData, tAutoIncRec {}, opts, attributes, nullptr);
    return s;
}

// Ink under the bars (the digit line), left out the guard columns that reach down into it,
// within columns [from, to).
int digitInk(const test::Drawn& d, int from, int to)
{
    const int top = d.margin;
    const int barHeight = SymbolHeightDots(36, ClassReferenceDpi(0));
    int ink = 0;
    for (int x = std::max(0, from); x < std::min(d.image.width(), to); ++x) {
        int run = 0;
        while (top + run < d.image.height() && dark(d.image, x, top + run))
            ++run;
        if (run > barHeight)
            continue; // a guard bar
        for (int y = top + barHeight + 1; y < d.image.height(); ++y)
            ink += dark(d.image, x, y);
    }
    return ink;
}

TEST(ZeroSuppression, UpcEanBarsKeepEveryDigitAndScan)
{
    test::loadBuiltFonts();
    struct Case {
        const char* name;
        std::vector<Option> options;
        std::string data;
        std::string decoded;
        const char* format;
    };
    const Case cases[] = {
        { "UPC-A", { UPCA, NOSUP }, "00012345678", "000123456784", "UPC-A" },
        { "UPC-A of zeros only: check digit too", { UPCA, NOSUP }, "00000000000", "000000000000", "UPC-A" },
        // An EAN-13 number starting with 0 is the UPC-A number after it; the decoder says so.
        { "EAN-13", { EAN13, NOSUP }, "000123456789", "001234567895", "UPC-A" },
        { "EAN-8", { EAN8, NOSUP }, "0012345", "00123457", "EAN-8" },
        { "UPC-E", { UPCE, NOSUP }, "012345", "00123457", "UPC-E" },
    };
    for (const Case& c : cases)
        for (bool bitmap : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (bitmap ? " bitmap" : " font"));
            const Suppressed s = suppressZeros(c.options, c.data);
            const auto d = test::drawPrinted(
                FieldType::UpcEan, 2, 0, s.encoded, 0, bitmap, 36, false, '0', s.readable);
            const auto r = test::decodeImage(d.image);
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.format, c.format);
            EXPECT_EQ(r.text, c.decoded);
        }
}

TEST(ZeroSuppression, UpcEanDigitsUnderTheBarsLeaveTheZerosBlank)
{
    test::loadBuiltFonts();
    const Suppressed some = suppressZeros({ UPCA, NOSUP }, "00012345678");
    EXPECT_EQ(some.readable, "   123456784");
    const Suppressed all = suppressZeros({ UPCA, NOSUP }, "00000000000");
    EXPECT_EQ(all.readable, std::string(12, ' '));

    const int module = test::shippedDensityTable().M(int(FieldType::UpcEan), 0, 2)[0];
    const auto blank
        = test::drawPrinted(FieldType::UpcEan, 2, 0, all.encoded, 0, true, 36, false, '0', all.readable);
    const auto shown = test::drawPrinted(FieldType::UpcEan, 2, 0, all.encoded, 0, true, 36);
    EXPECT_EQ(digitInk(blank, 0, blank.image.width()), 0) << "no digit at all, not even outside the guards";
    EXPECT_GT(digitInk(shown, 0, shown.image.width()), 0)
        << "the same bars without suppression show their digits";

    // The number-system digit (outside, left) and the next two digits are blank; the "1" at
    // modules 24..31 of the left half is shown.
    const auto partly
        = test::drawPrinted(FieldType::UpcEan, 2, 0, some.encoded, 0, true, 36, false, '0', some.readable);
    const int x0 = partly.margin;
    EXPECT_EQ(digitInk(partly, 0, x0 + 23 * module), 0);
    EXPECT_GT(digitInk(partly, x0 + 24 * module, x0 + 33 * module), 0);
}

TEST(EdgeBlanks, EncodeAsSpacesInEverySymbologyWithASpace)
{
    test::loadBuiltFonts();
    const std::string edges = std::string(1, kSpaceStandIn) + "AB" + std::string(1, kSpaceStandIn);
    struct Case {
        const char* name;
        FieldType type;
        std::vector<Option> options;
        bool extended;
        std::string decoded;
    };
    const Case cases[] = {
        { "Code 39", FieldType::Code39, {}, false, " AB " },
        { "Code 39 full ASCII", FieldType::Code39, { FASCII }, true, " AB " },
        // The modulo 43 of " AB " is 38 + 10 + 11 + 38 = 97 mod 43 = 11: "B".
        { "Code 39 full ASCII with mod 43", FieldType::Code39, { FASCII, MOD43 }, true, " AB B" },
        { "Code 93", FieldType::Code93, {}, false, " AB " },
        { "Code 128", FieldType::Code128, { std128, SubSetABC }, false, " AB " },
    };
    for (const Case& c : cases)
        for (bool bitmap : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (bitmap ? " bitmap" : " font"));
            const auto field = test::encodeField(c.type, c.options, edges);
            const auto d = test::drawPrinted(c.type, 2, 0, field.encoded, 0, bitmap);
            const auto r = test::decodeImage(d.image, c.extended);
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.text, c.decoded);
        }
}

} // namespace
} // namespace sk
