// TrueType mode sets the barcode font from glyph outlines and advances kept per face. The
// symbols must be the very pixels of the text laid out and shaped by Qt for every symbol, as
// the drawing did before: each case is drawn both ways and compared dot for dot, on printers
// (direct fill and the painter's filler) and on the screen (antialiased), for every byte of
// every barcode font and for encoded field data.
#include "barcode/BarcodeGlyphs.h"
#include "barcode/DrawBarcode.h"
#include "barcode/FontFace.h"
#include "barcode/drawing/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace sk {
namespace {

QString faceOf(const BarcodeDrawSetup& setup)
{
    return setup.faceName.isEmpty()
        ? QString::fromLatin1(BarcodeFaceName(int(setup.type), setup.density, setup.printerClass))
        : setup.faceName;
}

// The scale from the layout size to the device, from the screen font's metrics.
QPointF layoutScale(const QFontMetricsF& fm, const BarcodeDrawSetup& setup, double r, int charWidthValue)
{
    const double sy = SymbolHeightDots(setup.sizePoints, r) / fm.ascent();
    double sx = sy;
    const int width = TrueTypeCharacterWidth(charWidthValue, r);
    if (width > 0 && fm.averageCharWidth() > 0)
        sx = width / fm.averageCharWidth();
    return { sx, sy };
}

// The symbol as Qt's text layout sets it: the whole string laid out and shaped, its outlines
// filled by the painter.
void drawByTextLayout(
    QPainter& canvas, const BarcodeDrawSetup& setup, const std::string& encoded, const BarcodeDrawing& how)
{
    const double r = DrawingResolution(canvas, how.printing, setup.zoom);
    const QFont font = BarcodeLayoutFont(faceOf(setup), how.printing);
    const QFontMetricsF fm(BarcodeLayoutFont(faceOf(setup), false));
    const QPointF s = layoutScale(fm, setup, r, how.charWidthValue);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, !how.printing);
    canvas.translate(how.x, how.y);
    if (how.rotationTenths)
        canvas.rotate(-how.rotationTenths / 10.0);
    canvas.scale(s.x(), s.y());
    const QString text = BarcodeFontText(encoded);
    if (!setup.canvasBrushWhite || how.reverse)
        canvas.fillRect(QRectF(0, 0, fm.horizontalAdvance(text), fm.height()), Qt::white);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addText(QPointF(0, fm.ascent()), font, text);
    if (how.bearer && encoded.size() > 1)
        path.addText(
            QPointF(0, fm.ascent()), font, QString(qsizetype(encoded.size() - 1), QChar(0xF000 + 169)));
    canvas.setPen(Qt::NoPen);
    canvas.fillPath(path, how.reverse ? Qt::white : Qt::black);
    canvas.restore();
}

struct Device {
    int dpi;
    bool printing;
    double zoom;
};

QImage blank(const Device& d, QSize size = { 8, 8 })
{
    QImage img(size, d.printing ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(int(d.dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(d.dpi / 0.0254 + 0.5));
    img.fill(qRgb(40, 120, 200)); // neither bar nor background colour: untouched pixels show
    return img;
}

// Room for the symbol drawn at the image's centre in any of the four turns, with a margin.
QSize room(
    const Device& d, const BarcodeDrawSetup& setup, const std::string& encoded, const BarcodeDrawing& how)
{
    QImage probe = blank(d);
    QPainter p(&probe);
    const double r = DrawingResolution(p, how.printing, setup.zoom);
    const int w = int(TrueTypeStringWidth(p, setup, how.printing, encoded, how.charWidthValue));
    const int h = SymbolHeightDots(setup.sizePoints, r);
    const int side = 2 * std::max(w, h) + 20;
    return { side, side };
}

enum class Way { TextLayout, Glyphs, GlyphsThroughPaintersFiller };

// Drawn at the centre of an image with room for it.
QImage drawn(
    Way way, const Device& d, const BarcodeDrawSetup& setup, const std::string& encoded, BarcodeDrawing how)
{
    const QSize size = room(d, setup, encoded, how);
    how.x = size.width() / 2;
    how.y = size.height() / 2;
    QImage img = blank(d, size);
    QPainter p(&img);
    if (way == Way::GlyphsThroughPaintersFiller)
        p.setClipRect(img.rect()); // a clipped painter never writes pixels directly
    if (way == Way::TextLayout)
        drawByTextLayout(p, setup, encoded, how);
    else
        DrawBarcode(p, setup, encoded, how);
    return img;
}

// A bar-code field's symbology, options and data.
struct FieldCase {
    FieldType type;
    std::vector<Option> options;
    std::string data;
};

const FieldType kTrueTypeTypes[] = { FieldType::Code39, FieldType::UpcEan, FieldType::Code128,
    FieldType::I2of5, FieldType::Msi, FieldType::Codabar, FieldType::Code93, FieldType::Zip };

TEST(TrueTypeGlyphs, EveryByteOfEveryFontIsSetAsTheTextLayoutSetsIt)
{
    test::loadBuiltFonts();
    const auto& table = test::shippedDensityTable();
    const Device devices[] = { { 203, true, 1 }, { 96, false, 1.5 } };
    int compared = 0;
    for (FieldType type : kTrueTypeTypes)
        for (int density : { 1, 5 })
            for (const Device& d : devices)
                for (int first = 0; first < 256; first += 32) {
                    std::string bytes;
                    for (int b = first; b < first + 32; ++b)
                        bytes += char(b);
                    BarcodeDrawSetup setup;
                    setup.table = &table;
                    setup.type = type;
                    setup.density = density;
                    setup.sizePoints = 24;
                    setup.zoom = d.zoom;
                    BarcodeDrawing how;
                    how.printing = d.printing;
                    how.charWidthValue = CharacterWidthValue(table, int(type), density, 0, false);
                    const QImage expected = drawn(Way::TextLayout, d, setup, bytes, how);
                    ASSERT_TRUE(drawn(Way::Glyphs, d, setup, bytes, how) == expected)
                        << int(type) << " density " << density << " dpi " << d.dpi << " bytes from " << first;
                    ASSERT_TRUE(drawn(Way::GlyphsThroughPaintersFiller, d, setup, bytes, how) == expected)
                        << int(type) << " density " << density << " dpi " << d.dpi << " bytes from " << first;
                    ++compared;
                }
    EXPECT_EQ(compared, 8 * 2 * 2 * 8);
}

TEST(TrueTypeGlyphs, FieldSymbolsTurnedReversedAndWithBearerBarsAreTheTextLayoutsPixels)
{
    test::loadBuiltFonts();
    const auto& table = test::shippedDensityTable();
    const FieldCase cases[] = {
        { FieldType::Code39, { MOD43 }, "CODE39 $/+%" },
        { FieldType::UpcEan, { EAN13, SUP5 }, "59012341234512345" },
        { FieldType::Code128, { std128, SubSetABC }, "AB12345678cd\x7f" },
        { FieldType::I2of5, { UPS }, "1234567890123" },
        { FieldType::Msi, { M11 }, "123456" },
        { FieldType::Codabar, {}, "A1234-5678B" },
        { FieldType::Code93, {}, "CODE 93 abc" },
        { FieldType::Zip, {}, "12345678901" },
    };
    const Device devices[] = { { 300, true, 1 }, { 96, false, 2.25 } };
    int compared = 0;
    for (const FieldCase& c : cases) {
        const std::string encoded = test::encodeField(c.type, c.options, c.data).encoded;
        ASSERT_FALSE(encoded.empty());
        for (const Device& d : devices)
            for (int rotation : { 0, 900, 1800, 2700 })
                for (const auto& [reverse, whiteBrush] :
                    { std::pair { false, true }, std::pair { true, true }, std::pair { false, false } }) {
                    BarcodeDrawSetup setup;
                    setup.table = &table;
                    setup.type = c.type;
                    setup.density = c.type == FieldType::I2of5 ? 5 : 2;
                    setup.printerClass = d.dpi == 300 ? 1 : 0;
                    setup.sizePoints = 19.5;
                    setup.zoom = d.zoom;
                    setup.canvasBrushWhite = whiteBrush;
                    BarcodeDrawing how;
                    how.rotationTenths = rotation;
                    how.printing = d.printing;
                    how.reverse = reverse;
                    how.bearer = c.type == FieldType::I2of5;
                    how.charWidthValue
                        = CharacterWidthValue(table, int(c.type), setup.density, setup.printerClass, false);
                    const QImage expected = drawn(Way::TextLayout, d, setup, encoded, how);
                    ASSERT_TRUE(drawn(Way::Glyphs, d, setup, encoded, how) == expected)
                        << int(c.type) << " dpi " << d.dpi << " rot " << rotation
                        << (reverse ? " reversed" : "") << (whiteBrush ? "" : " opaque");
                    ++compared;
                }
    }
    EXPECT_EQ(compared, 8 * 2 * 4 * 3);
}

// At 600 dpi, density low to high, the bars are from a few dots to wider than one 8- or
// 16-dot store, and lie at every offset from the image's 64-byte boundaries; an opaque field's
// white cell is written in the same pass as its bars.
TEST(TrueTypeGlyphs, WideBarsOnAFineDeviceAreTheTextLayoutsPixels)
{
    test::loadBuiltFonts();
    const auto& table = test::shippedDensityTable();
    const FieldCase cases[] = {
        { FieldType::Code39, {}, "AB12345678CD" },
        { FieldType::Code128, { std128, SubSetABC }, "AB12345678CD" },
        { FieldType::I2of5, { UPS }, "1234567890" },
        { FieldType::Zip, {}, "12345678901" },
    };
    const Device fine { 600, true, 1 };
    for (const FieldCase& c : cases) {
        const std::string encoded = test::encodeField(c.type, c.options, c.data).encoded;
        for (const int density : { 0, 2, 6 })
            for (const int rotation : { 0, 1800 })
                for (const bool opaque : { false, true }) {
                    BarcodeDrawSetup setup;
                    setup.table = &table;
                    setup.type = c.type;
                    setup.density = density;
                    setup.sizePoints = 12;
                    setup.canvasBrushWhite = !opaque; // opaque: the white cell written with the bars
                    BarcodeDrawing how;
                    how.rotationTenths = rotation;
                    how.printing = true;
                    how.bearer = c.type == FieldType::I2of5;
                    how.charWidthValue = CharacterWidthValue(table, int(c.type), density, 0, false);
                    const QImage expected = drawn(Way::TextLayout, fine, setup, encoded, how);
                    ASSERT_TRUE(drawn(Way::Glyphs, fine, setup, encoded, how) == expected) << int(
                        c.type) << " density " << density << " rot " << rotation << (opaque ? " opaque" : "");
                }
    }
}

TEST(TrueTypeGlyphs, WidthIsTheTextLayoutsAdvance)
{
    test::loadBuiltFonts();
    const auto& table = test::shippedDensityTable();
    for (FieldType type : kTrueTypeTypes)
        for (const Device& d : { Device { 600, true, 1 }, Device { 96, false, 1.75 } }) {
            BarcodeDrawSetup setup;
            setup.table = &table;
            setup.type = type;
            setup.zoom = d.zoom;
            const int v = CharacterWidthValue(table, int(type), setup.density, 0, false);
            std::string bytes;
            for (int b = 0; b < 256; ++b)
                bytes += char(b);
            QImage img = blank(d);
            QPainter p(&img);
            const QFontMetricsF fm(BarcodeLayoutFont(faceOf(setup), false));
            const double r = DrawingResolution(p, d.printing, setup.zoom);
            const double expected
                = fm.horizontalAdvance(BarcodeFontText(bytes)) * layoutScale(fm, setup, r, v).x();
            EXPECT_EQ(TrueTypeStringWidth(p, setup, d.printing, bytes, v), expected) << int(type);
        }
}

} // namespace
} // namespace sk
