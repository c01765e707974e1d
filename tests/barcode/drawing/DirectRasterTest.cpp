// Bars written straight into an image's pixels must be the very pixels the painter's
// rectangles give: each case is drawn twice on the same image format, once directly and once
// through a clipped painter (which always takes the general path), and compared dot for dot.
#include "barcode/BitmapBars.h"
#include "barcode/DrawBarcode.h"
#include "barcode/FontFace.h"
#include "barcode/RasterTarget.h"
#include "barcode/drawing/Symbols.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace sk {
namespace {

// Each case is encoded once, and that encoding is then drawn under every style, position,
// rotation, printing mode and width adjustment.
struct BarsCase {
    FieldType type;
    std::vector<Option> options;
    std::string data;
};

// Draws one symbol on a fresh 700×500 image of the given format and returns it. With `general`, a
// clip rectangle equal to the whole image cuts nothing away, yet it is enough to keep the painter
// off the direct path.
QImage drawBars(const BarsCase& c, const std::string& encoded, QImage::Format format, bool general, QPoint at,
    int rotation, bool printing, const BitmapBarStyle& style, int adjust)
{
    QImage image(700, 500, format);
    image.fill(qRgb(40, 120, 200)); // neither bar nor space colour: untouched pixels show
    QPainter p(&image);
    if (general)
        p.setClipRect(image.rect());
    // Ties each image to the path it is meant to test: the unclipped painter must offer a raster
    // target, and the clipped one must not. Without this, both images could come from the same
    // path and would trivially match.
    EXPECT_EQ(RasterTarget::of(p).has_value(), !general);
    p.translate(5, 3); // a whole-dot translation keeps the direct path
    BitmapBarSymbol symbol;
    symbol.type = c.type;
    // Class, density and bar height are the same in every call, so a difference between the two
    // images can only come from the drawing path.
    symbol.printerClass = 3;
    symbol.density = 2;
    symbol.barWidthAdjust = adjust;
    BitmapBarPlacement placement;
    placement.x = at.x();
    placement.y = at.y();
    placement.height = 160;
    placement.rotationTenths = rotation;
    placement.printing = printing;
    // The device resolution follows the mode: 300 dpi when printing, 96 for the screen.
    placement.deviceDpi = printing ? 300 : 96;
    DrawBitmapBars(p, test::shippedDensityTable(), symbol, encoded, placement, style);
    // Painting is ended before the image is returned, so the comparison sees every bar that was
    // drawn.
    p.end();
    return image;
}

TEST(DirectBars, SameDotsAsThePaintersRectangles)
{
    const BarsCase cases[] = {
        { FieldType::Code128, { std128, SubSetABC }, "AB12345678CD" },
        { FieldType::Code39, { MOD43 }, "CODE39" },
        { FieldType::Codabar, {}, "1234-5678" },
        { FieldType::UpcEan, { EAN13, NOSUP }, "590123412345" },
        { FieldType::Code93, {}, "CODE 93" },
    };
    // White bars on black spaces check that the direct path writes the colours it is given, not
    // fixed black and white.
    BitmapBarStyle reversed;
    reversed.bar = Qt::white;
    reversed.space = Qt::black;
    // With spaces left unpainted, the blue-ish fill shows through, so a space pixel written by
    // only one path shows up as a mismatch.
    BitmapBarStyle transparentSpaces;
    transparentSpaces.paintSpaces = false;
    const struct {
        const char* name;
        BitmapBarStyle style;
    } styles[] = { { "plain", BitmapBarStyle {} }, { "reversed", reversed },
        { "spaces unpainted", transparentSpaces } };
    // Inside the image, and hanging over its edges (cut the same way).
    const QPoint positions[] = { { 200, 250 }, { -40, 20 }, { 600, 480 } };

    // There are 5 cases × 3 styles × 3 positions × 4 rotations × 2 modes × 2 adjustments, which
    // makes 720 image pairs.
    for (const auto& c : cases) {
        const std::string encoded = test::encodeField(c.type, c.options, c.data).encoded;
        for (const auto& s : styles)
            for (QPoint at : positions)
                for (int rotation : { 0, 900, 1800, 2700 })
                    for (bool printing : { true, false })
                        for (int adjust : { 0, 1 }) {
                            // Because drawBars checks for a raster target on each direct call,
                            // both RGB32 (printing) and premultiplied ARGB32 (screen) must be
                            // accepted by the direct path.
                            const auto format
                                = printing ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
                            const QImage direct = drawBars(
                                c, encoded, format, false, at, rotation, printing, s.style, adjust);
                            const QImage general
                                = drawBars(c, encoded, format, true, at, rotation, printing, s.style, adjust);
                            // ASSERT stops at the first mismatch, and the message names the
                            // combination that failed.
                            ASSERT_TRUE(direct == general)
                                << int(c.type) << ' ' << s.name << " at " << at.x() << ',' << at.y()
                                << " rot " << rotation << (printing ? " printing" : " screen") << " adjust "
                                << adjust;
                        }
    }
}

// TrueType mode printed on an image fills the glyph outlines (rectangles) straight into it;
// the painter fills the same outlines without antialiasing.
TEST(DirectBars, TrueTypeOutlinesFillTheSameDotsAsThePainter)
{
    // TrueType mode draws glyph outlines, so the built fonts must be loaded before any drawing.
    test::loadBuiltFonts();
    const auto& table = test::shippedDensityTable();
    const BarsCase cases[] = {
        { FieldType::Code128, { std128, SubSetABC }, "AB12345678CD" },
        { FieldType::Code39, { MOD43 }, "CODE39" },
        { FieldType::I2of5, { UPS }, "1234567890123" },
        { FieldType::Codabar, {}, "1234-5678" },
        { FieldType::Msi, {}, "123456" },
        { FieldType::Code93, {}, "CODE 93" },
        { FieldType::Zip, {}, "12345" },
    };
    // Counts the pairs that were actually compared, so the final check proves no loop was skipped.
    int compared = 0;
    for (const auto& c : cases) {
        const std::string encoded = test::encodeField(c.type, c.options, c.data).encoded;
        for (int dpi : { 600, 300, 203 })
            for (int density : { 1, 2, 5 })
                for (double points : { 6.0, 19.0, 36.5 })
                    for (int rotation : { 0, 900, 1800, 2700 })
                        for (bool reverse : { false, true }) {
                            BarcodeDrawSetup setup;
                            setup.table = &table;
                            setup.type = c.type;
                            setup.density = density;
                            setup.sizePoints = points;
                            // A 300-dpi page uses printer class 1 and the other resolutions use
                            // class 0. The class feeds the width lookup below.
                            setup.printerClass = dpi == 300 ? 1 : 0;
                            // The width value comes from the same table, type, density and class
                            // as the setup, and both images are drawn with it.
                            const int v
                                = CharacterWidthValue(table, int(c.type), density, setup.printerClass, false);
                            const bool bearer = c.type == FieldType::I2of5;
                            QImage images[2];
                            // Pass 0 draws unclipped (direct) and pass 1 draws through the
                            // full-image clip (general).
                            for (int general = 0; general < 2; ++general) {
                                QImage& img = images[general];
                                img = QImage(900, 900, QImage::Format_RGB32);
                                // Dots per metre from dpi, rounded to the nearest whole: 600 /
                                // 0.0254 = 23622.05, giving 23622; 203 dpi gives 7992.
                                img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
                                img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
                                img.fill(qRgb(40, 120, 200));
                                // The painter is destroyed at the end of each pass, which ends
                                // painting before the images are compared.
                                QPainter p(&img);
                                if (general)
                                    p.setClipRect(img.rect());
                                BarcodeDrawing how;
                                // Both passes draw from the centre of the 900×900 image at every
                                // rotation.
                                how.x = how.y = 450;
                                how.rotationTenths = rotation;
                                how.printing = true;
                                how.reverse = reverse;
                                how.bearer = bearer;
                                how.charWidthValue = v;
                                DrawBarcode(p, setup, encoded, how);
                            }
                            ASSERT_TRUE(images[0] == images[1])
                                << int(c.type) << " dpi " << dpi << " density " << density << " size "
                                << points << " rot " << rotation << (reverse ? " reversed" : "");
                            ++compared;
                        }
    }
    // 7 cases × 3 dpi × 3 densities × 3 sizes × 4 rotations × 2 reverse settings = 1512.
    EXPECT_EQ(compared, 7 * 3 * 3 * 3 * 4 * 2);
}

// Only the first case, a whole-dot translation on an RGB32 image, may take the direct path; every
// other transform, state, format or pixel ratio must fall back.
TEST(DirectBars, OnlyPlainWholeDotPaintersWriteDirectly)
{
    QImage rgb(50, 50, QImage::Format_RGB32);
    QImage rgb888(50, 50, QImage::Format_RGB888);
    QImage hiDpi(50, 50, QImage::Format_RGB32);
    hiDpi.setDevicePixelRatio(2);
    // Each case names an image, a change made to a fresh painter on it, and whether a raster
    // target is expected.
    const struct {
        const char* name;
        QImage* image;
        void (*setUp)(QPainter&);
        bool direct;
    } cases[] = {
        { "translated", &rgb, [](QPainter& p) { p.translate(3, 4); }, true },
        { "half-dot translation", &rgb, [](QPainter& p) { p.translate(0.5, 0); }, false },
        { "scaled", &rgb, [](QPainter& p) { p.scale(2, 2); }, false },
        { "rotated", &rgb, [](QPainter& p) { p.rotate(90); }, false },
        { "clipped", &rgb, [](QPainter& p) { p.setClipRect(0, 0, 10, 10); }, false },
        { "translucent", &rgb, [](QPainter& p) { p.setOpacity(0.5); }, false },
        { "xor", &rgb, [](QPainter& p) { p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); },
            false },
        { "24-bit image", &rgb888, [](QPainter&) {}, false },
        { "device pixel ratio", &hiDpi, [](QPainter&) {}, false },
    };
    // A new painter per case means each setting is checked alone, not on top of the previous
    // case's changes.
    for (const auto& c : cases) {
        QPainter p(c.image);
        c.setUp(p);
        EXPECT_EQ(RasterTarget::of(p).has_value(), c.direct) << c.name;
    }
}

} // namespace
} // namespace sk
