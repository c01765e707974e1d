// The UPC/EAN routine's layout, read off the printed image: guard bars reach down into the
// digit line, the digits stand under their own half, the outside digits are smaller and lie
// beyond the guards, add-on digits stand above the add-on bars, the digit size steps down to
// fit a half but not below 11 points, and a turned symbol is the same picture turned.
#include "barcode/BitmapBars.h"
#include "barcode/DigitPictures.h"
#include "barcode/DrawBarcode.h"
#include "barcode/FontFace.h"
#include "barcode/UpcDraw.h"
#include "barcode/drawing/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace sk {
namespace {

bool dark(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 128;
}

// Bitmap bars at the corner of a printer page, upright, with the digits.
UpcDrawing printedBitmapBars()
{
    UpcDrawing how;
    how.printing = true;
    how.bitmapMode = true;
    return how;
}

// Length of the dark run going down from row `top` in column x.
int runDown(const QImage& img, int x, int top)
{
    int y = top;
    while (y < img.height() && dark(img, x, y))
        ++y;
    return y - top;
}

struct Blob {
    int left, right; // columns, inclusive
    int top, bottom; // rows, inclusive
};

// Groups of neighbouring ink columns within rows [top, bottom) and columns [left, right), with
// columns in `skip` left out (the guards that reach into the digit line).
std::vector<Blob> blobs(const QImage& img, int left, int right, int top, int bottom,
    const std::vector<std::pair<int, int>>& skip = {})
{
    std::vector<Blob> found;
    bool open = false;
    for (int x = left; x < right; ++x) {
        bool skipped = false;
        for (auto [a, b] : skip)
            skipped |= x >= a && x < b;
        int first = -1, last = -1;
        for (int y = top; y < bottom && !skipped; ++y)
            if (dark(img, x, y)) {
                if (first < 0)
                    first = y;
                last = y;
            }
        if (first < 0) {
            open = false;
            continue;
        }
        if (!open)
            found.push_back({ x, x, first, last });
        Blob& b = found.back();
        b.right = x;
        b.top = std::min(b.top, first);
        b.bottom = std::max(b.bottom, last);
        open = true;
    }
    return found;
}

struct UpcCase {
    const char* name;
    std::vector<Option> options;
    std::string data;
    int modules; // main symbol, guards included
    std::vector<std::pair<int, int>> guards; // module spans
    std::vector<std::pair<int, int>> halves; // module spans of the digits under the bars
    int digitsPerHalf;
    int outsideLeft, outsideRight;
    int addOnDigits;
    // Where the module spans and digit places come from: the published symbol structure of each
    // variant (guards of 3, 5 or 6 modules, seven modules a digit) and its human-readable layout.
    const char* source;
};

const std::vector<UpcCase> kCases = {
    { "UPC-A", { UPCA, NOSUP }, "03600029145", 95, { { 0, 3 }, { 45, 50 }, { 92, 95 } },
        { { 3, 45 }, { 50, 92 } }, 5, 1, 1, 0,
        "published: 3 + 6 x 7 + 5 + 6 x 7 + 3 modules; number system and check digit outside" },
    { "EAN-13", { EAN13, NOSUP }, "590123412345", 95, { { 0, 3 }, { 45, 50 }, { 92, 95 } },
        { { 3, 45 }, { 50, 92 } }, 6, 1, 0, 0,
        "published: 3 + 6 x 7 + 5 + 6 x 7 + 3 modules; leading digit outside on the left" },
    { "EAN-8", { EAN8, NOSUP }, "5512345", 67, { { 0, 3 }, { 31, 36 }, { 64, 67 } },
        { { 3, 31 }, { 36, 64 } }, 4, 0, 0, 0,
        "published: 3 + 4 x 7 + 5 + 4 x 7 + 3 modules; no digit outside" },
    { "UPC-E", { UPCE, NOSUP }, "123457", 51, { { 0, 3 }, { 45, 51 } }, { { 3, 45 } }, 6, 1, 1, 0,
        "published: 3 + 6 x 7 + 6 modules; number system and check digit outside" },
    { "EAN-13+5", { EAN13, SUP5 }, "59012341234552495", 95, { { 0, 3 }, { 45, 50 }, { 92, 95 } },
        { { 3, 45 }, { 50, 92 } }, 6, 1, 0, 5,
        "published: EAN-13 as above, 5-digit add-on digits above its bars" },
    { "UPC-A+2", { UPCA, SUP2 }, "0360002914512", 95, { { 0, 3 }, { 45, 50 }, { 92, 95 } },
        { { 3, 45 }, { 50, 92 } }, 5, 1, 1, 2,
        "published: UPC-A as above, 2-digit add-on digits above its bars" },
};

constexpr int kClass = 0; // 600 dpi
constexpr int kDensity = 2; // Medium
constexpr double kBarPoints = 36;

TEST(UpcLayout, GuardsDigitsOutsideDigitsAndAddOnStandWhereTheyBelong)
{
    test::loadBuiltFonts();
    const int dpi = ClassReferenceDpi(kClass);
    const int barHeight = SymbolHeightDots(kBarPoints, dpi);
    // Class 0 Medium: every element is a whole number of modules of this many dots.
    const int module = test::shippedDensityTable().M(int(FieldType::UpcEan), kClass, kDensity)[0];
    for (const UpcCase& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + " (" + c.source + ")");
        const auto field = test::encodeField(FieldType::UpcEan, c.options, c.data);
        const auto d = test::drawPrinted(FieldType::UpcEan, kDensity, kClass, field.encoded, 0, true);
        const QImage& img = d.image;
        const int top = d.margin;
        const int x0 = d.margin;
        const int x1 = x0 + c.modules * module; // end of the main symbol
        const auto mx = [&](int modules) { return x0 + modules * module; };
        int addOnStart = x1; // first add-on bar
        if (c.addOnDigits)
            while (addOnStart < img.width() && !dark(img, addOnStart, top + barHeight))
                ++addOnStart;
        ASSERT_TRUE(dark(img, x0, top + barHeight / 2));
        ASSERT_FALSE(dark(img, x0 - 1, top + barHeight / 2));
        EXPECT_TRUE(dark(img, x1 - 1, top + barHeight / 2));
        EXPECT_FALSE(dark(img, x1, top + barHeight / 2));

        // Guards reach below the bars of the digits; those end at the bar height.
        std::vector<std::pair<int, int>> guardColumns;
        int guardHeight = 0;
        for (auto [a, b] : c.guards) {
            guardColumns.push_back({ mx(a), mx(b) });
            for (int x = mx(a); x < mx(b); ++x)
                if (dark(img, x, top)) {
                    EXPECT_GT(runDown(img, x, top), barHeight) << "guard at module " << a;
                    guardHeight = std::max(guardHeight, runDown(img, x, top));
                }
        }
        for (auto [a, b] : c.halves)
            for (int x = mx(a); x < mx(b); ++x)
                if (dark(img, x, top + barHeight / 2)) {
                    ASSERT_EQ(runDown(img, x, top), barHeight) << "column " << x;
                }

        // The digit line: each half's digits lie within the half.
        const int lineTop = top + barHeight + 1, lineBottom = img.height();
        const auto under = blobs(img, 0, x1 + 1, lineTop, lineBottom, guardColumns);
        int inner = 0, innerHeight = 0;
        for (auto [a, b] : c.halves) {
            const auto half = blobs(img, mx(a), mx(b), lineTop, lineBottom, guardColumns);
            EXPECT_EQ(int(half.size()), c.digitsPerHalf) << "half at module " << a;
            for (const Blob& b : half)
                innerHeight = std::max(innerHeight, b.bottom - b.top + 1);
            inner += int(half.size());
        }
        EXPECT_GT(innerHeight, 0);

        // Outside digits: beyond the guards, in the same line, at 0.8 of the size.
        const auto left = blobs(img, 0, x0, lineTop, lineBottom);
        const auto right = blobs(img, x1, c.addOnDigits ? addOnStart : img.width(), lineTop, lineBottom);
        EXPECT_EQ(int(left.size()), c.outsideLeft);
        EXPECT_EQ(int(right.size()), c.outsideRight);
        // Nothing else in the digit line under the main symbol.
        EXPECT_EQ(int(under.size()), inner + int(left.size()));
        for (const auto* side : { &left, &right })
            for (const Blob& b : *side) {
                const double ratio = double(b.bottom - b.top + 1) / innerHeight;
                EXPECT_NEAR(ratio, 0.8, 0.06);
                EXPECT_GE(b.top, top + barHeight);
            }

        // Add-on: its bars from below its digits down to the guards' depth, its digits above.
        if (c.addOnDigits) {
            ASSERT_GE(addOnStart - x1, 7 * module); // the quiet space before it
            int barsTop = img.height();
            for (int x = addOnStart; x < img.width(); ++x)
                if (dark(img, x, top + barHeight)) {
                    int y = top + barHeight;
                    while (dark(img, x, y - 1))
                        --y;
                    barsTop = std::min(barsTop, y);
                    EXPECT_EQ(y + runDown(img, x, y), top + guardHeight) << "add-on bar at " << x;
                }
            EXPECT_GT(barsTop, top + innerHeight);
            const auto above = blobs(img, addOnStart, img.width(), 0, barsTop);
            EXPECT_EQ(int(above.size()), c.addOnDigits);
            for (const Blob& b : above)
                EXPECT_NEAR(b.bottom - b.top + 1, innerHeight, 0.06 * innerHeight);
            EXPECT_TRUE(blobs(img, addOnStart, img.width(), top + guardHeight, lineBottom).empty());
        }
    }
}

// From 14 points down by one point while a digit is wider than its seventh of a half (seven
// modules), never below 11 points.
TEST(UpcLayout, DigitSizeStepsDownToFitAndStopsAtElevenPoints)
{
    test::loadBuiltFonts();
    const auto field = test::encodeField(FieldType::UpcEan, { EAN13, NOSUP }, "590123412345");
    bool sawFloor = false, sawShrink = false, sawFull = false;
    for (int cls = 0; cls <= 5; ++cls)
        for (int density = 1; density <= 5; ++density) {
            const int dpi = ClassReferenceDpi(cls);
            BarcodeDrawSetup setup;
            setup.table = &test::shippedDensityTable();
            setup.type = FieldType::UpcEan;
            setup.density = density;
            setup.printerClass = cls;
            QImage probe(1, 1, QImage::Format_RGB32);
            const int dpm = int(std::lround(dpi / 0.0254));
            probe.setDotsPerMeterX(dpm);
            probe.setDotsPerMeterY(dpm);
            QPainter p(&probe);
            DigitPictureCache digitPictures;
            const UpcLayout layout = DrawUpcEan(digitPictures, p, setup, field.encoded, printedBitmapBars());
            p.end();
            auto advanceAt = [&](double points) {
                QFont f(QString::fromLatin1(kOcrDigitsFace));
                f.setPixelSize(int(std::lround(points * dpi / 72.0)));
                return QFontMetricsF(f).horizontalAdvance(QChar('0'));
            };
            // One digit's bars (seven modules, with the class's ink gain).
            const double room = MeasureBitmapCharacters(test::shippedDensityTable(), FieldType::UpcEan, cls,
                density, field.encoded.substr(1, 1), true, dpi)
                                    .total;
            const std::string where = "class " + std::to_string(cls) + " density " + std::to_string(density);
            ASSERT_GE(layout.digitPoints, 11) << where;
            ASSERT_LE(layout.digitPoints, 14) << where;
            if (layout.digitPoints > 11) {
                EXPECT_LE(advanceAt(layout.digitPoints), room + 0.5) << where;
            }
            if (layout.digitPoints < 14) {
                EXPECT_GT(advanceAt(layout.digitPoints + 1), room - 0.5) << where;
            }
            sawFloor |= layout.digitPoints == 11 && advanceAt(11) > room;
            sawShrink |= layout.digitPoints < 14;
            sawFull |= layout.digitPoints == 14;
        }
    EXPECT_TRUE(sawFull);
    EXPECT_TRUE(sawShrink);
    EXPECT_TRUE(sawFloor);
}

QImage inkOnly(const QImage& img)
{
    int l = img.width(), r = -1, t = img.height(), b = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (dark(img, x, y)) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    return img.copy(QRect(QPoint(l, t), QPoint(r, b))).convertToFormat(QImage::Format_RGB32);
}

TEST(UpcLayout, TurnedSymbolIsTheSamePictureTurned)
{
    test::loadBuiltFonts();
    const auto field = test::encodeField(FieldType::UpcEan, { UPCA, SUP2 }, "0360002914512");
    const QImage upright
        = inkOnly(test::drawPrinted(FieldType::UpcEan, kDensity, kClass, field.encoded, 0, true).image);
    for (int rotation : { 900, 1800, 2700 }) {
        SCOPED_TRACE(rotation);
        const QImage drawn = inkOnly(
            test::drawPrinted(FieldType::UpcEan, kDensity, kClass, field.encoded, rotation, true).image);
        const QImage expected = inkOnly(upright.transformed(QTransform().rotate(-rotation / 10.0)));
        ASSERT_EQ(drawn.size(), expected.size());
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differ += dark(drawn, x, y) != dark(expected, x, y);
        EXPECT_EQ(differ, 0);
    }
}

} // namespace
} // namespace sk
