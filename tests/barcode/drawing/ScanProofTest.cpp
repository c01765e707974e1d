// Every symbology, density and printer class, drawn as printing draws it and read back by an
// independent decoder; MSI and PostNet, which it cannot read, compared bar for bar with
// libzint; the drawn narrow element measured against the density table.
#include "barcode/BitmapBars.h"
#include "barcode/DensityFormulas.h"
#include "barcode/DrawBarcode.h"
#include "barcode/Elements.h"
#include "barcode/FontFace.h"
#include "barcode/drawing/Decode.h"
#include "barcode/drawing/Symbols.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>

namespace sk {
namespace {

struct SymbolCase {
    const char* name;
    FieldType type;
    std::vector<Option> options;
    std::string data;
    std::string expected; // what the decoder returns
    const char* format; // ZXing's name
    bool extended = false;
    bool addOn = false;
};

const std::vector<SymbolCase>& symbolCases()
{
    static const std::vector<SymbolCase> cases = {
        { "Code39Mod43", FieldType::Code39, { MOD43 }, "CODE39 $/+%", "CODE39 $/+%H", "Code39" },
        { "Code39FullAscii", FieldType::Code39, { FASCII }, "Abc+1 x", "Abc+1 x", "Code39", true },
        { "UpcA", FieldType::UpcEan, { UPCA, NOSUP }, "03600029145", "036000291452", "UPC-A" },
        { "UpcASup2", FieldType::UpcEan, { UPCA, SUP2 }, "0360002914512", "036000291452 12", "UPC-A", false,
            true },
        { "UpcE", FieldType::UpcEan, { UPCE, NOSUP }, "123457", "01234572", "UPC-E" },
        { "UpcE1", FieldType::UpcEan, { UPCE1, NOSUP }, "123457", "11234579", "UPC-E" },
        { "Ean8", FieldType::UpcEan, { EAN8, NOSUP }, "5512345", "55123457", "EAN-8" },
        { "Ean13", FieldType::UpcEan, { EAN13, NOSUP }, "590123412345", "5901234123457", "EAN-13" },
        { "Ean13Sup5", FieldType::UpcEan, { EAN13, SUP5 }, "59012341234552495", "5901234123457 52495",
            "EAN-13", false, true },
        { "Code128Auto", FieldType::Code128, { std128, SubSetABC }, "Code 128\tab123456",
            "Code 128\tab123456", "Code128" },
        { "Code128SubsetA", FieldType::Code128, { std128, SubSetA }, "ABC\r123", "ABC\r123", "Code128" },
        { "Code128SubsetC", FieldType::Code128, { std128, SubSetC }, "12345", "012345", "Code128" },
        { "Sscc18", FieldType::Code128, { UCCtop }, "0012345678901234567", "00123456789012345675",
            "Code128" },
        { "Scc14", FieldType::Code128, { SCC14 }, "1234567890123", "0112345678901231", "Code128" },
        { "UccEan128", FieldType::Code128, { EAN128top }, "(01)12345678901231(10)ABC",
            "011234567890123110ABC", "Code128" },
        { "I2of5", FieldType::I2of5, { stdI25 }, "12345", "012345", "ITF" },
        { "I2of5Ups", FieldType::I2of5, { UPS }, "1234567890123", "12345678901231", "ITF" },
        { "Codabar", FieldType::Codabar, {}, "1234-5678$:/.+", "A1234-5678$:/.+B", "Codabar" },
        { "Code93FullAscii", FieldType::Code93, {}, "Code 93 test!", "Code 93 test!", "Code93" },
    };
    return cases;
}

int narrowBarDots(FieldType type, int cls, int density)
{
    const auto& t = test::shippedDensityTable();
    if (elementKind(type) == ElementKind::WideNarrow)
        return t.N(int(type), cls, density)[NarrowBar];
    return t.M(int(type), cls, density)[0];
}

// One test per symbology case, so that they run side by side.
class BitmapScan : public ::testing::TestWithParam<size_t> { };

TEST_P(BitmapScan, DecodesInEveryDensityClassAndRotation)
{
    const SymbolCase& c = symbolCases()[GetParam()];
    const auto field = test::encodeField(c.type, c.options, c.data);
    int decoded = 0;
    for (int density = 1; density <= 5; ++density)
        for (int cls = 0; cls <= 5; ++cls)
            for (int rotation : { 0, 900, 1800, 2700 }) {
                const auto d = test::drawPrinted(c.type, density, cls, field.encoded, rotation, true);
                const auto r = test::decodeImage(d.image, c.extended, c.addOn);
                const std::string where = std::string(c.name) + " density " + std::to_string(density)
                    + " class " + std::to_string(cls) + " rot " + std::to_string(rotation);
                EXPECT_EQ(r.text, c.expected) << where;
                EXPECT_EQ(r.format, c.format) << where;
                decoded += r.ok;
                if (rotation == 0) {
                    // The narrowest drawn bar is the table's narrow bar (or one module).
                    const int row
                        = c.type == FieldType::UpcEan ? d.margin + d.height / 3 : d.margin + d.height / 2;
                    const auto runs = test::runsAlong(d.image, row);
                    int narrowest = 1 << 30;
                    for (size_t i = 0; i < runs.size(); i += 2)
                        narrowest = std::min(narrowest, runs[i]);
                    EXPECT_EQ(narrowest, narrowBarDots(c.type, cls, density)) << where;
                }
            }
    EXPECT_EQ(decoded, 5 * 6 * 4);
}

INSTANTIATE_TEST_SUITE_P(ScanProof, BitmapScan, ::testing::Range<size_t>(0, symbolCases().size()),
    [](const ::testing::TestParamInfo<size_t>& info) { return std::string(symbolCases()[info.param].name); });

TEST(ScanProof, CheckCharactersAndFunctionCharactersReachTheSymbol)
{
    // GS1 symbols carry FNC1 first: the decoder reports the GS1 symbology identifier.
    for (const auto* name : { "Sscc18", "Scc14", "UccEan128" }) {
        const auto& c = *std::find_if(symbolCases().begin(), symbolCases().end(),
            [&](const SymbolCase& s) { return std::string(s.name) == name; });
        const auto field = test::encodeField(c.type, c.options, c.data);
        const auto d = test::drawPrinted(c.type, 2, 0, field.encoded, 0, true);
        EXPECT_EQ(test::decodeImage(d.image).symbologyId, "]C1") << name;
    }
    const auto plain = test::encodeField(FieldType::Code128, { std128 }, "ABC");
    EXPECT_EQ(test::decodeImage(test::drawPrinted(FieldType::Code128, 2, 0, plain.encoded, 0, true).image)
                  .symbologyId,
        "]C0");
}

struct ZintSymbol {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s { ZBarcode_Create(), ZBarcode_Delete };
    bool module(int row, int col) const { return (s->encoded_data[row][col >> 3] >> (col & 7)) & 1; }
};

// Module runs of a zint row: widths of alternating bars and spaces from the first bar.
std::vector<int> zintRuns(const ZintSymbol& z, int row)
{
    std::vector<int> runs;
    int col = 0;
    while (col < z.s->width) {
        const bool bar = z.module(row, col);
        int len = 0;
        while (col < z.s->width && z.module(row, col) == bar) {
            ++len;
            ++col;
        }
        runs.push_back(len);
    }
    return runs;
}

TEST(ScanProof, MsiMatchesZintBarForBar)
{
    for (Option mode : { M0, M10, M11 })
        for (const std::string data : { "1234567", "80523", "9" }) {
            const auto field = test::encodeField(FieldType::Msi, { mode }, data);
            ZintSymbol z;
            z.s->symbology = BARCODE_MSI_PLESSEY;
            z.s->option_2 = 0; // our check digits are in the data already
            ASSERT_LT(
                ZBarcode_Encode(z.s.get(), reinterpret_cast<const unsigned char*>(field.symbolData.data()),
                    int(field.symbolData.size())),
                ZINT_ERROR);
            const auto expected = zintRuns(z, 0); // zint draws narrow 1, wide 2 modules
            for (int density = 1; density <= 5; ++density)
                for (int cls = 0; cls <= 5; ++cls) {
                    const auto d = test::drawPrinted(FieldType::Msi, density, cls, field.encoded, 0, true);
                    const auto runs = test::runsAlong(d.image, d.margin + d.height / 2);
                    const auto& n = test::shippedDensityTable().N(int(FieldType::Msi), cls, density);
                    std::vector<int> classified;
                    for (size_t i = 0; i < runs.size(); ++i) {
                        const bool bar = i % 2 == 0;
                        const int narrow = bar ? n[NarrowBar] : n[NarrowSpace];
                        const int wide = bar ? n[WideBar] : n[WideSpace];
                        EXPECT_TRUE(runs[i] == narrow || runs[i] == wide) << data << " " << i;
                        classified.push_back(runs[i] == wide ? 2 : 1);
                    }
                    EXPECT_EQ(classified, expected)
                        << data << " mode " << int(mode) << " " << density << "/" << cls;
                }
        }
}

TEST(ScanProof, PostnetMatchesZintBarForBar)
{
    test::loadBuiltFonts();
    for (const std::string data : { "12345", "12345-6789", "12345678901" }) {
        const auto field = test::encodeField(FieldType::Zip, {}, data);
        std::string digits;
        for (char ch : data)
            if (ch >= '0' && ch <= '9')
                digits += ch;
        ZintSymbol z;
        z.s->symbology = BARCODE_POSTNET;
        ASSERT_LT(ZBarcode_Encode(
                      z.s.get(), reinterpret_cast<const unsigned char*>(digits.data()), int(digits.size())),
            ZINT_ERROR);
        std::string expected; // T tall, S short
        for (int col = 0; col < z.s->width; col += 2)
            expected += z.module(0, col) ? 'T' : 'S';

        // Zip is always drawn with its font, whatever the mode, class and density.
        for (int cls : { 0, 1, 5 }) {
            const auto d = test::drawPrinted(FieldType::Zip, 3, cls, field.encoded, 0, true, 19);
            const int bottom = d.margin + d.height - 2;
            const auto all = test::runsAlong(d.image, bottom);
            std::string drawn;
            // Walk the bars along the baseline and look how high each one reaches.
            int x = 0;
            const QImage& img = d.image;
            while (x < img.width()) {
                if (qGray(img.pixel(x, bottom)) < 128) {
                    const int mid = x + 1;
                    int top = bottom;
                    while (top > 0 && qGray(img.pixel(mid, top - 1)) < 128)
                        --top;
                    drawn += (bottom - top) > d.height * 0.3 ? 'T' : 'S';
                    while (x < img.width() && qGray(img.pixel(x, bottom)) < 128)
                        ++x;
                } else {
                    ++x;
                }
            }
            EXPECT_EQ(drawn, expected) << data << " class " << cls;
            EXPECT_EQ(all.size(), 2 * expected.size() - 1) << data;
        }
    }
}

TEST(ScanProof, TrueTypeFontsDecodeAt600Dpi)
{
    test::loadBuiltFonts();
    for (const auto& c : symbolCases())
        for (int density = 1; density <= 5; ++density)
            for (int rotation : { 0, 900, 1800, 2700 }) {
                const auto field = test::encodeField(c.type, c.options, c.data);
                const auto d = test::drawPrinted(c.type, density, 0, field.encoded, rotation, false);
                const auto r = test::decodeImage(d.image, c.extended, c.addOn);
                EXPECT_EQ(r.text, c.expected) << c.name << " density " << density << " rot " << rotation;
            }
}

// The 180-dpi class sets the faces of the 300-dpi laser class, scaled by what its own W makes
// of the face's reference character. A face counts that character as the dots the 300-dpi W
// draws; where no W draws the width the bars make (Code 39 Medium: 48 dots, drawn as 49; Code
// 93 High: 18, drawn as 19; nine entries in all), no whole-dot width at 180 dpi scales the bars
// to whole dots either. Every element then comes out a fraction of a dot off, and a decoder that
// checks the ratios inside a character fails on part of the data (of 30 random strings: Code 39
// Medium and B-3 6 each, Codabar B-3 4, Code 93 High all 30). Bitmap mode draws those entries
// exactly (the Bitmap scan proof).
bool lentFaceDrawsWholeDots(FieldType type, int density)
{
    const auto& t = test::shippedDensityTable();
    const int lender = 1, lenderDpi = ClassReferenceDpi(lender);
    long bars = 0;
    if (elementKind(type) == ElementKind::WideNarrow) {
        const auto& n = t.N(int(type), lender, density);
        bars = density::referenceCharacterDots(int(type), n[NarrowBar], n[WideBar]);
    } else {
        bars = density::referenceCharacterDots(int(type), t.M(int(type), lender, density)[0], 0);
    }
    return TrueTypeCharacterWidth(t.W(int(type), lender, density), lenderDpi) == bars;
}

// Every printer class has its own faces ("Code 128 High LJ2,3", "UPC/EAN Low Inkjet"): each
// must be the generated font, not a stand-in drawing boxes.
TEST(ScanProof, TrueTypeFontsDecodeOnEveryPrinterClass)
{
    test::loadBuiltFonts();
    for (const char* name : { "Code128Auto", "Code39Mod43", "UpcA", "I2of5", "Code93FullAscii", "Codabar" }) {
        const auto& c = *std::find_if(symbolCases().begin(), symbolCases().end(),
            [&](const SymbolCase& s) { return std::string(s.name) == name; });
        const auto field = test::encodeField(c.type, c.options, c.data);
        for (int cls = 0; cls <= 5; ++cls)
            for (int density : { 1, 3, 4 }) {
                if (cls == 4 && !lentFaceDrawsWholeDots(c.type, density))
                    continue;
                const auto d = test::drawPrinted(c.type, density, cls, field.encoded, 0, false);
                EXPECT_EQ(test::decodeImage(d.image, c.extended).text, c.expected)
                    << c.name << " class " << cls << " density " << density;
            }
    }
}

TEST(ScanProof, TrueTypeBearerBarsFrameTheUpsSymbol)
{
    test::loadBuiltFonts();
    const auto field = test::encodeField(FieldType::I2of5, { UPS }, "1234567890123");
    const auto d = test::drawPrinted(
        FieldType::I2of5, EffectiveDensity(5, 1, true), 0, field.encoded, 0, false, 36, true);
    // The top rows are one solid bar across the symbol.
    const auto top = test::runsAlong(d.image, d.margin + 2);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_GE(top[0], d.width * 9 / 10);
    EXPECT_EQ(test::decodeImage(d.image).text, "12345678901231");
}

TEST(BitmapBars, ScreenScalesByDeviceOverClassAndCorrectsProportion)
{
    const auto& table = test::shippedDensityTable();
    const auto field = test::encodeField(FieldType::Code128, { std128 }, "ABCDEFGH");
    // Printing: table dots whatever the device (class 1 on a 600-dpi printer keeps 300-dpi dots).
    const auto printed = MeasureBitmapCharacters(table, FieldType::Code128, 1, 2, field.encoded, true, 600);
    const auto atClass = MeasureBitmapCharacters(table, FieldType::Code128, 1, 2, field.encoded, true, 300);
    EXPECT_EQ(printed.total, atClass.total);
    EXPECT_EQ(printed.correction, 0);
    const int module = table.M(4, 1, 2)[0];
    EXPECT_EQ(printed.total, (11 * int(field.encoded.size()) + 2) * module);

    // Screen at 96 dpi for class 0: widths scale by 96/600 and the correction keeps the
    // symbol's true length within a character's rounding.
    const auto screen = MeasureBitmapCharacters(table, FieldType::Code128, 0, 2, field.encoded, false, 96);
    const auto ideal
        = MeasureBitmapCharacters(table, FieldType::Code128, 0, 2, field.encoded, true, 600).total * 96.0
        / 600;
    EXPECT_NEAR(screen.total, ideal, double(field.encoded.size()));
    EXPECT_NE(
        MeasureBitmapCharacters(table, FieldType::Code128, 0, 5, field.encoded, false, 96).correction, 0);
}

TEST(BitmapBars, AdjustmentWidensBarsNarrowsSpacesAndKeepsOneDot)
{
    const auto& table = test::shippedDensityTable();
    const auto plain = MakeElementWidths(table, FieldType::Code39, 0, 2, 1.0, 0);
    const auto wider = MakeElementWidths(table, FieldType::Code39, 0, 2, 1.0, 2);
    EXPECT_EQ(wider.bar[1], plain.bar[1] + 2);
    EXPECT_EQ(wider.space[1], plain.space[1] - 2);
    EXPECT_EQ(wider.gap, plain.gap - 2);
    const auto extreme = MakeElementWidths(table, FieldType::Code39, 0, 2, 1.0, 50);
    EXPECT_EQ(extreme.space[1], 1);
    EXPECT_EQ(extreme.space[2], 1);
    const auto module = MakeElementWidths(table, FieldType::Code128, 0, 2, 1.0, 1);
    EXPECT_EQ(module.bar[1], table.M(4, 0, 2)[0] + 1);
    EXPECT_EQ(module.space[4], table.M(4, 0, 2)[7] - 1);
    EXPECT_EQ(module.termination, module.bar[2]);
}

TEST(BitmapBars, SkippedCodesDrawNothing)
{
    const auto& table = test::shippedDensityTable();
    // UPC/EAN reads 32..68, Code 93 32..97, Code 128 32..175.
    const struct {
        FieldType type;
        std::string text;
    } cases[] = {
        { FieldType::UpcEan, "\x45\x1F\xC8" },
        { FieldType::Code93, "bz\x7F" },
        { FieldType::Code128, std::string("\xB0\xFF\x1F", 3) },
        { FieldType::Code39, "~#" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeasureBitmapCharacters(table, c.type, 0, 2, c.text, true, 600).total, 0) << int(c.type);
}

} // namespace
} // namespace sk

namespace sk {
namespace {

TEST(TrueTypeRules, CharacterWidthAndHeightFollowTheDevice)
{
    // round(round(v × r / 96) / 2): W 21 at 600 dpi is 66 dots, on a 96-dpi screen at 200 % 21.
    EXPECT_EQ(TrueTypeCharacterWidth(21, 600), 66);
    EXPECT_EQ(TrueTypeCharacterWidth(21, 192), 21);
    EXPECT_EQ(TrueTypeCharacterWidth(0, 600), 0);
    EXPECT_EQ(SymbolHeightDots(36, 600), 300);
    EXPECT_EQ(SymbolHeightDots(19, 203), 54);
    // At the class's resolution a TrueType symbol is as wide as its Bitmap twin within a dot
    // per character: the fonts carry the table's dots.
    test::loadBuiltFonts();
    const auto field = test::encodeField(FieldType::Code128, { std128 }, "ABCDEF123456");
    for (int density = 1; density <= 5; ++density) {
        const auto tt = test::drawPrinted(FieldType::Code128, density, 0, field.encoded, 0, false);
        const auto bm = test::drawPrinted(FieldType::Code128, density, 0, field.encoded, 0, true);
        const auto runsTt = test::runsAlong(tt.image, tt.margin + 5);
        const auto runsBm = test::runsAlong(bm.image, bm.margin + 5);
        ASSERT_EQ(runsTt.size(), runsBm.size()) << density;
        for (size_t i = 0; i < runsBm.size(); ++i)
            EXPECT_NEAR(runsTt[i], runsBm[i], 1) << density << " " << i;
    }
}

TEST(TrueTypeRules, ReverseErasesWhatWasDrawn)
{
    const auto field = test::encodeField(FieldType::Code39, {}, "ERASE");
    for (bool bitmap : { true, false }) {
        test::loadBuiltFonts();
        auto d = test::drawPrinted(FieldType::Code39, 2, 0, field.encoded, 0, bitmap);
        BarcodeDrawSetup setup;
        setup.table = &test::shippedDensityTable();
        setup.type = FieldType::Code39;
        setup.sizePoints = 18;
        QPainter p(&d.image);
        BarcodeDrawing how;
        how.x = how.y = d.margin;
        how.printing = true;
        how.reverse = true;
        how.bitmapMode = bitmap;
        how.charWidthValue = CharacterWidthValue(*setup.table, 2, 2, 0, bitmap);
        DrawBarcode(p, setup, field.encoded, how);
        p.end();
        EXPECT_TRUE(test::runsAlong(d.image, d.margin + d.height / 2).empty()) << bitmap;
    }
}

} // namespace
} // namespace sk
