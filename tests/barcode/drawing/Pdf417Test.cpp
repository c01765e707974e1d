// PDF417: the settings reach the encoder as the field holds them, the symbol images decode
// with an independent reader, and failures give the encoder's texts.
#include "barcode/PDF32.h"
#include "barcode/drawing/Decode.h"
#include "support/TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <tuple>

namespace sk {
namespace {

// Forwards every call and writes it down.
class RecordingEncoder final : public Pdf417Encoder {
public:
    // One entry per call, in the order made, as "Name a" or "Name a,b".
    std::vector<std::string> calls;
    // Each override logs and then forwards to the base encoder, so encoding behaves as with the
    // plain encoder.
    void PDFSetDimType(int t) override
    {
        log("DimType", t);
        Pdf417Encoder::PDFSetDimType(t);
    }
    void PDFSetRowCol(int r, int c) override
    {
        log("RowCol", r, c);
        Pdf417Encoder::PDFSetRowCol(r, c);
    }
    void PDFSetModuleAspect(int a) override
    {
        log("ModuleAspect", a);
        Pdf417Encoder::PDFSetModuleAspect(a);
    }
    void PDFSetECCPercent(int p) override
    {
        log("ECCPercent", p);
        Pdf417Encoder::PDFSetECCPercent(p);
    }
    void PDFSetECCLevel(int l) override
    {
        log("ECCLevel", l);
        Pdf417Encoder::PDFSetECCLevel(l);
    }
    // The aspect is a text argument, so it is logged as it is rather than through log().
    void PDFSetAspect(const char* t) override
    {
        calls.push_back(std::string("Aspect ") + t);
        Pdf417Encoder::PDFSetAspect(t);
    }
    // In the cases below the first value is the module width (5 for density 2, class 0) and the
    // second is the rotation code, for example 768 for 270 degrees.
    void PDFOutputAsDIBFile(int w, int r) override
    {
        log("DIB", w, r);
        Pdf417Encoder::PDFOutputAsDIBFile(w, r);
    }

private:
    // A second value is appended only when it is non-negative, so one-argument calls log just
    // "Name a".
    void log(const char* name, int a, int b = -1)
    {
        calls.push_back(
            std::string(name) + " " + std::to_string(a) + (b >= 0 ? "," + std::to_string(b) : ""));
    }
};

// Builds n characters from a fixed 73-character alphabet (sizeof minus the terminator). The same
// seed always gives the same text, because std::mt19937's sequence is fixed by the standard.
std::string sampleText(size_t n, unsigned seed)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,-/:;+*()";
    std::mt19937 rng(seed);
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += kChars[rng() % (sizeof kChars - 1)];
    return s;
}

// Collects a maker's result plus the picture read back from its BMP stream.
struct Made {
    bool ok = false;
    std::string problem;
    QImage image;
    PdfDetails details;
    int moduleSize = 0;
};

// The brace order is settings {ecc, ratio, row height, columns, rows}, then rotation, density and
// class. Columns and rows come last among the parameters so they can default to 0.
Pdf417Request request(
    int ecc, int ratio, int rowHeight, int rotation, int density, int cls, int columns = 0, int rows = 0)
{
    return { { ecc, ratio, rowHeight, columns, rows }, rotation, density, cls };
}

// Drawn on a printer page (one pixel per dot) at (x, y).
Pdf417Placement printedAt(int x, int y)
{
    Pdf417Placement at;
    at.x = x;
    at.y = y;
    at.printing = true;
    return at;
}

Made make(Pdf417Maker& maker, int ecc, int ratio, int rowHeight, int rotation, int density, int cls,
    const std::string& data, int columns = 0, int rows = 0)
{
    Made m;
    const Pdf417Made made
        = maker.MakePdf417Image(request(ecc, ratio, rowHeight, rotation, density, cls, columns, rows), data);
    m.ok = made.made;
    m.problem = made.problem;
    m.details = made.details;
    m.moduleSize = made.moduleSize;
    // The image is read from the stream only when the symbol was made; on failure it stays null.
    if (m.ok)
        m.image.loadFromData(maker.imageStream(), "BMP");
    return m;
}

TEST(Pdf417Settings, ReachTheEncoderAsTheFieldHoldsThem)
{
    // From the cases: ecc 1000 and above becomes ECCLevel (ecc − 1000), lower values become
    // ECCPercent. A row height above 1000 becomes ModuleAspect (value − 1000). Nonzero columns and
    // rows give DimType 0 and RowCol rows,columns. Ratio 20 gives "1:2.00".
    struct Case {
        int ecc, ratio, rowHeight, columns, rows, rotation;
        std::vector<std::string> expected; // calls after PDFSetDefaults
    } cases[] = {
        { 1005, 20, 1003, 0, 0, 0,
            { "DimType 1", "ModuleAspect 3", "ECCLevel 5", "Aspect 1:2.00", "DIB 5,0" } },
        { 15, 5, 4, 10, 20, 270,
            { "DimType 0", "RowCol 20,10", "ModuleAspect 4", "ECCPercent 15", "Aspect 1:0.50",
                "DIB 5,768" } },
        { 1000, 100, 1002, 0, 0, 90,
            { "DimType 1", "ModuleAspect 2", "ECCLevel 0", "Aspect 1:10.00", "DIB 5,256" } },
        { 0, 20, 1001, 0, 0, 180,
            { "DimType 1", "ModuleAspect 1", "ECCPercent 0", "Aspect 1:2.00", "DIB 5,512" } },
        { 1002, 20, 1003, 0, 0, 45,
            { "DimType 1", "ModuleAspect 3", "ECCLevel 2", "Aspect 1:2.00", "DIB 5,0" } },
    };
    for (const auto& c : cases) {
        // A fresh encoder per case means `calls` holds only that case's settings.
        RecordingEncoder enc;
        Pdf417Maker maker(&enc);
        maker.MakePdf417Image(
            request(c.ecc, c.ratio, c.rowHeight, c.rotation, 2, 0, c.columns, c.rows), "HELLO");
        EXPECT_EQ(enc.calls, c.expected) << c.ecc << " " << c.rowHeight;
    }
}

TEST(Pdf417Settings, SizingAndDrawingTheSameSymbolEncodeItOnce)
{
    RecordingEncoder enc;
    Pdf417Maker maker(&enc);
    std::vector<std::string> problems;
    // Clears the log first, so the second element tells whether this request reached the encoder
    // at all.
    auto make = [&](const std::string& data, int rotation, int columns, int rows) {
        enc.calls.clear();
        const Pdf417Made made
            = maker.MakePdf417Image(request(1002, 20, 3, rotation, 2, 0, columns, rows), data);
        if (!made.problem.empty())
            problems.push_back(made.problem);
        return std::make_tuple(
            made.made, !enc.calls.empty(), made.details.imageWidth, maker.imageStream().size());
    };
    const auto first = make("LABEL 1", 0, 3, 10);
    EXPECT_TRUE(std::get<1>(first));
    // The same data, rotation and layout again come back made, with no encoder calls, and with the
    // same width and stream size.
    EXPECT_EQ(
        make("LABEL 1", 0, 3, 10), std::make_tuple(true, false, std::get<2>(first), std::get<3>(first)));
    EXPECT_TRUE(std::get<1>(make("LABEL 2", 0, 3, 10))); // new data
    EXPECT_TRUE(std::get<1>(make("LABEL 2", 90, 3, 10))); // new rotation
    // Data the encoder refused is refused again without asking it; its text comes back again.
    const std::string tooLong = sampleText(400, 1);
    // 400 characters cannot fit one column by three rows.
    EXPECT_FALSE(std::get<0>(make(tooLong, 0, 1, 3)));
    // The repeated refusal makes no encoder call and gives a zero width and an empty stream, yet
    // it still reports its text, as the next check shows.
    EXPECT_EQ(make(tooLong, 0, 1, 3), std::make_tuple(false, false, uint16_t(0), qsizetype(0)));
    EXPECT_EQ(problems, std::vector<std::string>(2, "input data length exceed barcode"));
}

TEST(Pdf417Settings, ModuleWidthAndSizeFollowDensityAndClass)
{
    struct Case {
        int density, cls, width, size;
    } cases[] = {
        { 5, 1, 6, 2 },
        { 1, 0, 4, 0 },
        { 2, 0, 5, 0 },
        { 0, 0, 5, 0 },
        { 6, 2, 3, 1 },
        { 3, 0, 8, 1 },
        { 4, 1, 5, 1 },
        { 5, 3, 3, 3 },
        { 1, 4, 1, 1 },
        { 5, 5, 20, 1 },
        { 3, 5, 16, 1 },
        { 2, 7, 3, 1 },
        { 5, 0, 10, 1 },
    };
    // Width and size are chained, as the maker uses them: size is computed from the width found
    // for the same class.
    for (const auto& c : cases) {
        EXPECT_EQ(Pdf417ModuleWidth(c.density, c.cls), c.width) << c.density << "/" << c.cls;
        EXPECT_EQ(Pdf417ModuleSize(c.width, c.cls), c.size) << c.density << "/" << c.cls;
    }
    EXPECT_EQ(Pdf417RotationCode(0), 0);
    EXPECT_EQ(Pdf417RotationCode(90), 256);
    EXPECT_EQ(Pdf417RotationCode(180), 512);
    EXPECT_EQ(Pdf417RotationCode(270), 768);
    // Only the four quarter turns have codes; 45 falls back to 0, the upright code.
    EXPECT_EQ(Pdf417RotationCode(45), 0);
    // The ratio is read in tenths and written with two decimals: 5 gives "1:0.50".
    EXPECT_EQ(Pdf417AspectText(20), "1:2.00");
    EXPECT_EQ(Pdf417AspectText(5), "1:0.50");
}

TEST(Pdf417Settings, LiveInTheFieldsLengthWidthFillAndPenSlots)
{
    pFastRec f;
    f.type = FieldType::Pdf417;
    f.length = 1002.4;
    f.attr.width = 30;
    f.attr.fillColor = 4;
    f.attr.fillBrush = 6;
    f.attr.lineColor = 12;
    // Slots map in order: length to ecc (1002.4 rounds to 1002), width to ratio, fill colour to
    // row height, fill brush to columns, and line colour to rows.
    EXPECT_EQ(Pdf417SettingsOf(f), (Pdf417Settings { 1002, 30, 4, 6, 12 }));

    StorePdf417Settings(f, { 1002, 25, 1003, 30, 90 });
    EXPECT_EQ(f.length, 1002.4) << "a length that already rounds to the value is kept";
    EXPECT_EQ(f.attr.width, 25);
    EXPECT_EQ(f.attr.fillColor, Rgb(1003));
    EXPECT_EQ(f.attr.fillBrush, 30);
    EXPECT_EQ(f.attr.lineColor, Rgb(90));
    // 15 does not round from 1002.4, so the length is replaced.
    StorePdf417Settings(f, { 15, 25, 1003, 30, 90 });
    EXPECT_EQ(f.length, 15.0);
    EXPECT_EQ(Pdf417SettingsOf(f), (Pdf417Settings { 15, 25, 1003, 30, 90 }));
}

TEST(Pdf417Settings, OldTemplatesUseThirtyColumnsNinetyRowsAndRatioThree)
{
    const Pdf417Settings field { 15, 20, 4, 10, 20 };
    // A "3.40" template replaces columns, rows and row height but keeps the field's ecc. A "3.41"
    // template keeps the field's values.
    const auto old = Pdf417SettingsForTemplate(field, "3.40");
    EXPECT_EQ(old.columns, 30);
    EXPECT_EQ(old.rows, 90);
    EXPECT_EQ(old.rowHeightValue, 1003);
    EXPECT_EQ(old.eccValue, 15);
    const auto current = Pdf417SettingsForTemplate(field, "3.41");
    EXPECT_EQ(current.columns, 10);
    EXPECT_EQ(current.rowHeightValue, 4);
}

TEST(Pdf417Encoder, PercentagesComeToTheNearestLevel)
{
    // Level L adds 2^(L+1) codewords.
    EXPECT_EQ(Pdf417Encoder::LevelForPercent(0, 100), 0);
    EXPECT_EQ(Pdf417Encoder::LevelForPercent(15, 100), 3); // 15 → 16
    EXPECT_EQ(Pdf417Encoder::LevelForPercent(50, 100), 5); // 50 → 64
    EXPECT_EQ(Pdf417Encoder::LevelForPercent(400, 300), 8); // 1200 → 512
    EXPECT_EQ(Pdf417Encoder::LevelForPercent(10, 40), 1); // 4 → 4
}

TEST(Pdf417Symbols, DecodeAtEverySizeLayoutAndCorrection)
{
    struct Case {
        size_t bytes;
        int ecc;
        int rowHeight;
        int columns;
        int rows;
    } cases[] = {
        { 50, 1002, 1003, 0, 0 },
        { 50, 25, 1003, 0, 0 },
        { 50, 1005, 3, 4, 30 },
        { 50, 100, 4, 6, 16 },
        { 500, 1004, 1003, 0, 0 },
        { 500, 10, 1002, 0, 0 },
        { 500, 1003, 3, 15, 40 },
        { 500, 5, 3, 12, 60 },
        { 1000, 1003, 1003, 0, 0 },
        { 1000, 2, 1003, 0, 0 },
        { 1000, 1002, 3, 30, 30 },
        { 1000, 1, 3, 25, 70 },
        { 1, 1008, 1005, 0, 0 },
    };
    Pdf417Maker maker(nullptr);
    for (const auto& c : cases) {
        // The seed mixes size and correction, so each case has its own text that is the same on
        // every run.
        const std::string data = sampleText(c.bytes, unsigned(c.bytes + c.ecc));
        const Made m = make(maker, c.ecc, 20, c.rowHeight, 0, 2, 0, data, c.columns, c.rows);
        ASSERT_TRUE(m.ok) << c.bytes << " ecc " << c.ecc;
        ASSERT_FALSE(m.image.isNull());
        EXPECT_EQ(m.details.imageWidth, m.image.width());
        EXPECT_EQ(m.details.imageHeight, m.image.height());
        EXPECT_EQ(size_t(m.details.imageBytes), size_t(maker.imageStream().size()));
        // Columns and rows are checked only for a fixed layout (row height up to 1000). Rows are
        // capped at 928 / columns: 25 columns with 70 rows asked give 37.
        if (c.rowHeight <= 1000 && c.columns) {
            EXPECT_EQ(m.details.columns, c.columns);
        }
        if (c.rowHeight <= 1000 && c.rows) {
            EXPECT_EQ(m.details.rows, std::min(c.rows, 928 / c.columns));
        }
        if (c.ecc >= 1000) {
            EXPECT_EQ(m.details.eccLevel, c.ecc - 1000);
        }
        // One module is `module width` dots: the symbol (with its 2-module quiet zone) is
        // 17 × columns + 69 modules wide.
        EXPECT_EQ(m.image.width(), (17 * m.details.columns + 69 + 4) * 5);
        const auto d = test::decodeImage(m.image);
        EXPECT_TRUE(d.ok) << c.bytes << " ecc " << c.ecc << " rh " << c.rowHeight;
        EXPECT_EQ(d.format, "PDF417");
        EXPECT_EQ(d.text, data) << c.bytes << " ecc " << c.ecc;
    }
}

TEST(Pdf417Symbols, AutomaticLayoutFollowsTheRatio)
{
    Pdf417Maker maker(nullptr);
    const std::string data = sampleText(300, 7);
    const Made wide = make(maker, 1003, 40, 1003, 0, 2, 0, data);
    const Made tall = make(maker, 1003, 5, 1003, 0, 2, 0, data);
    ASSERT_TRUE(wide.ok && tall.ok);
    const double wideRatio = double(wide.image.width()) / wide.image.height();
    const double tallRatio = double(tall.image.width()) / tall.image.height();
    EXPECT_NEAR(wideRatio, 4.0, 1.5);
    EXPECT_NEAR(tallRatio, 0.5, 0.25);
}

TEST(Pdf417Symbols, BinaryDataAndEveryRotationDecode)
{
    std::string data;
    for (int i = 1; i < 256; ++i)
        data += char(i); // the data is a null-terminated text
    Pdf417Maker maker(nullptr);
    // The upright symbol, at density 5 and class 1, is the reference each rotation is compared
    // with.
    const Made upright = make(maker, 1004, 20, 1003, 0, 5, 1, data);
    ASSERT_TRUE(upright.ok);
    for (int rotation : { 0, 90, 180, 270 }) {
        const Made m = make(maker, 1004, 20, 1003, rotation, 5, 1, data);
        ASSERT_TRUE(m.ok);
        const bool sideways = rotation == 90 || rotation == 270;
        // Quarter turns swap width and height; half turns keep them.
        EXPECT_EQ(m.image.width(), sideways ? upright.image.height() : upright.image.width());
        EXPECT_EQ(m.moduleSize, 2); // Low on class 1: 6 dots, 2 hundredths
        const auto d = test::decodeImage(m.image);
        EXPECT_EQ(d.text, data) << rotation;
        // Dot for dot the upright picture turned counter-clockwise.
        const QImage expected = upright.image.transformed(QTransform().rotate(-rotation));
        EXPECT_TRUE(
            m.image.convertToFormat(QImage::Format_RGB32) == expected.convertToFormat(QImage::Format_RGB32))
            << rotation;
    }
    // A quarter turn is counter-clockwise: the start pattern, on the left when upright, ends
    // up at the bottom at 90 degrees.
    const Made turned = make(maker, 1004, 20, 1003, 90, 5, 1, data);
    const QImage g = turned.image.convertToFormat(QImage::Format_Grayscale8);
    // The quiet zone is 2 modules of 6 dots (density 5, class 1), which is 12 dots, and the start
    // bar's 8 modules span 48 dots.
    const int quiet = 12, x = g.width() / 2;
    EXPECT_LT(qGray(g.pixel(x, g.height() - 1 - quiet)), 128); // first module of the start bar
    EXPECT_GT(qGray(g.pixel(x, g.height() - 1 - quiet - 8 * 6)), 128); // after its 8 bar modules
}

TEST(Pdf417Symbols, FixedDimensionsTooSmallGiveTheEncoderTexts)
{
    Pdf417Maker maker;
    const std::string data = sampleText(400, 3);
    // A fixed layout of 2 columns by 3 rows is far too small for 400 characters.
    const Made m = make(maker, 1002, 20, 3, 0, 2, 0, data, 2, 3);
    EXPECT_FALSE(m.ok);
    // A failed symbol leaves no image behind in the maker.
    EXPECT_TRUE(maker.imageStream().isEmpty());
    EXPECT_EQ(m.problem, "input data length exceed barcode");

    // Room for the data but not for level 8's 512 codewords.
    Pdf417Maker maker2;
    // 10 columns × 20 rows hold 200 codewords, fewer than the 512 that level 8 adds.
    const Made m2 = make(maker2, 1008, 20, 3, 0, 2, 0, sampleText(40, 4), 10, 20);
    EXPECT_FALSE(m2.ok);
    EXPECT_EQ(m2.problem, "barcode too small for ECC specified");

    // Too long for any symbol.
    Pdf417Maker maker3;
    std::string huge(3000, '\x01');
    const Made m3 = make(maker3, 1000, 20, 1003, 0, 2, 0, huge);
    EXPECT_FALSE(m3.ok);
    EXPECT_EQ(m3.problem, "input data length exceed barcode");

    EXPECT_EQ(Pdf417ResultText(-6), "");
    EXPECT_EQ(Pdf417ResultText(-99), "internal API error");
    EXPECT_EQ(Pdf417ResultText(2), "");
}

// Each call made before its prerequisite gives its own result code instead of encoding.
TEST(Pdf417Encoder, CallsOutOfOrderGiveResultCodes)
{
    Pdf417Encoder enc;
    PdfMemoryObject none, input, output;
    std::vector<unsigned char> buffer(10);
    Pdf417Encoder::MakeMemoryObject(input, 1, "DATA");
    Pdf417Encoder::MakeMemoryObject(output, 2, buffer);
    enc.PDFSetDefaults();
    // Encoding before an output has been chosen gives kNoOutput.
    EXPECT_EQ(enc.PDFEncode(input, 4), pdf417result::kNoOutput);
    enc.PDFOutputAsDIBFile(2, 0);
    EXPECT_EQ(enc.PDFEncode(none, 4), pdf417result::kNoInput);
    EXPECT_EQ(enc.PDFEncode(output, 4), pdf417result::kNotInputType);
    // The same input with 99 instead of 4 as its second argument counts as corrupt.
    EXPECT_EQ(enc.PDFEncode(input, 99), pdf417result::kObjectCorrupt);
    int length = 0;
    // Making an image before any successful encode gives kEncode.
    EXPECT_EQ(enc.PDFMakeImage(output, length), pdf417image::kEncode);
    EXPECT_EQ(enc.PDFEncode(input, 4), pdf417result::kSuccess);
    EXPECT_EQ(enc.PDFMakeImage(input, length), pdf417image::kFile);
    // The encode succeeded, but a 10-byte buffer cannot hold the image, and the length stays 0.
    EXPECT_EQ(enc.PDFMakeImage(output, length), pdf417image::kMemory); // buffer too small
    EXPECT_EQ(length, 0);
}

TEST(Pdf417Drawing, PrintingDrawsOnePixelPerDotAndTheScreenScales)
{
    Pdf417Maker maker(nullptr);
    const std::string data = sampleText(100, 9);
    const Pdf417Made made = maker.MakePdf417Image(request(1003, 20, 1003, 0, 2, 0), data);
    ASSERT_TRUE(made.made);
    const PdfDetails details = made.details;

    // The page is 600 dpi with a 20-dot margin round the symbol.
    QImage page = test::blankImage(details.imageWidth + 40, details.imageHeight + 40, 600);
    {
        QPainter p(&page);
        maker.DrawPdf417(p, printedAt(20, 20), request(1003, 20, 1003, 0, 2, 0), data);
    }
    EXPECT_EQ(test::decodeImage(page).text, data);
    // Written into the image's pixels or drawn by a (clipped) painter: the same dots.
    for (int rotation : { 0, 90, 180, 270 }) {
        QImage direct = test::blankImage(page.width() + 200, page.height() + 200, 600);
        QImage general = direct.copy();
        for (QImage* img : { &direct, &general }) {
            QPainter p(img);
            if (img == &general)
                p.setClipRect(img->rect());
            // Placed at x = −15, the symbol hangs over the left edge, so both paths must cut it
            // the same way.
            maker.DrawPdf417(p, printedAt(-15, 30), request(1003, 20, 1003, rotation, 2, 0), data);
        }
        EXPECT_TRUE(direct == general) << rotation;
    }
    // The first dark pixel of the middle row is at the quiet zone's end.
    const int y = 20 + details.imageHeight / 2;
    int x = 0;
    while (x < page.width() && qGray(page.pixel(x, y)) > 128)
        ++x;
    // 20 for the margin plus a 2-module quiet zone of 5 dots each gives 30.
    EXPECT_EQ(x, 20 + 2 * 5);

    // On a 300-dpi screen the picture is half size (device / 600).
    QImage screen = test::blankImage(details.imageWidth, details.imageHeight, 300);
    {
        QPainter p(&screen);
        maker.DrawPdf417(p, {}, request(1003, 20, 1003, 0, 2, 0), data);
    }
    int right = screen.width() - 1;
    while (right > 0 && qGray(screen.pixel(right, details.imageHeight / 4)) > 128)
        --right;
    // The last dark pixel, scanned from the right a quarter of the way down, falls near half of
    // the width without its quiet zone, within 3 pixels.
    EXPECT_NEAR(right, (details.imageWidth - 2 * 5) / 2, 3);
}

} // namespace
} // namespace sk
