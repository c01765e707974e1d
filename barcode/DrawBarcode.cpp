#include "barcode/DrawBarcode.h"

#include "barcode/BitmapBars.h"
#include "barcode/FontFace.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace sk {

namespace {

// Qt lays a font out at whole-pixel sizes; a large size under a painter scale keeps the
// bar font's proportions exact.
constexpr int kLayoutPixelSize = 1000;

QString latin1(std::string_view bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }

QFont barcodeFont(const BarcodeDrawSetup& setup, bool printing)
{
    QFont font(setup.faceName.isEmpty()
                   ? QString::fromLatin1(BarcodeFaceName(int(setup.type), setup.density, setup.printerClass))
                   : setup.faceName);
    font.setPixelSize(kLayoutPixelSize);
    font.setStyleStrategy(QFont::StyleStrategy((printing ? QFont::NoAntialias : QFont::PreferDefault) |
                                               QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Horizontal and vertical scale from the layout size to the device.
struct TextScale {
    double sx = 1, sy = 1;
};

TextScale textScale(const QFont& font, const BarcodeDrawSetup& setup, double r, int charWidthValue)
{
    const QFontMetricsF fm(font);
    TextScale s;
    s.sy = SymbolHeightDots(setup.sizePoints, r) / fm.ascent();
    s.sx = s.sy;
    const int width = TrueTypeCharacterWidth(charWidthValue, r);
    if (width > 0 && fm.averageCharWidth() > 0) s.sx = width / fm.averageCharWidth();
    return s;
}

} // namespace

int SymbolHeightDots(double sizePoints, double r) { return int(std::lround(sizePoints * r / 72.0)); }

double DrawingResolution(const QPainter& canvas, bool printing, double zoom)
{
    const QPaintDevice* device = canvas.device();
    const double dpi = device ? device->logicalDpiX() : 96.0;
    return printing ? dpi : dpi * zoom;
}

int TrueTypeCharacterWidth(int v, double r)
{
    if (v <= 0) return 0;
    return int(std::lround(std::lround(v * r / 96.0) / 2.0));
}

double TrueTypeStringWidth(const QPainter& canvas, const BarcodeDrawSetup& setup, bool printing,
                           std::string_view encoded, int charWidthValue)
{
    const double r = DrawingResolution(canvas, printing, setup.zoom);
    const QFont font = barcodeFont(setup, printing);
    const TextScale s = textScale(font, setup, r, charWidthValue);
    return QFontMetricsF(font).horizontalAdvance(latin1(encoded)) * s.sx;
}

void DrawBarcode(QPainter& canvas, const BarcodeDrawSetup& setup, int x, int y, bool reverse,
                 bool bitmapMode, bool bearer, bool printing, std::string_view encoded,
                 int charWidthValue, int rotationTenths)
{
    if (encoded.empty()) return;
    const double r = DrawingResolution(canvas, printing, setup.zoom);
    if (bitmapMode && setup.type != FieldType::Zip && setup.table) {
        BitmapBarStyle style;
        if (reverse) style.bar = Qt::white;
        DrawBitmapBars(canvas, *setup.table, setup.type, setup.printerClass, setup.density, x, y,
                       SymbolHeightDots(setup.sizePoints, r), encoded, printing,
                       printing ? r : r, rotationTenths, style, setup.barWidthAdjust);
        return;
    }

    const QFont font = barcodeFont(setup, printing);
    const TextScale s = textScale(font, setup, r, charWidthValue);
    const double ascent = QFontMetricsF(font).ascent();
    canvas.save();
    canvas.setRenderHint(QPainter::TextAntialiasing, !printing);
    canvas.translate(x, y);
    if (rotationTenths) canvas.rotate(-rotationTenths / 10.0);
    canvas.scale(s.sx, s.sy);
    canvas.setFont(font);
    canvas.setPen(reverse ? Qt::white : Qt::black);
    const bool transparent = setup.canvasBrushWhite && !reverse;
    canvas.setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
    canvas.setBackground(reverse ? QBrush(Qt::black) : QBrush(Qt::white));
    canvas.drawText(QPointF(0, ascent), latin1(encoded));
    if (bearer && encoded.size() > 1) {
        canvas.setBackgroundMode(Qt::TransparentMode);
        canvas.drawText(QPointF(0, ascent), QString(qsizetype(encoded.size() - 1), QChar(169)));
    }
    canvas.restore();
}

} // namespace sk
