#include "barcode/DrawBarcode.h"

#include "barcode/BitmapBars.h"
#include "barcode/FontFace.h"
#include "barcode/RasterTarget.h"
#include "platform/FaceFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>
#include <vector>

namespace sk {

namespace {

// Qt lays a font out at whole-pixel sizes; a large size under a painter scale keeps the
// bar font's proportions exact.
constexpr int kLayoutPixelSize = 1000;

// Barcode fonts map every byte b also at U+F000 + b; text set through those code points is
// never shaped (0xAD, a soft hyphen in Latin-1, would otherwise vanish).
QString fontText(std::string_view bytes)
{
    QString s(qsizetype(bytes.size()), Qt::Uninitialized);
    for (size_t i = 0; i < bytes.size(); ++i)
        s[qsizetype(i)] = QChar(0xF000 + static_cast<unsigned char>(bytes[i]));
    return s;
}

QFont barcodeFont(const BarcodeDrawSetup& setup, bool printing)
{
    QFont font = FaceFont(setup.faceName.isEmpty()
            ? QString::fromLatin1(BarcodeFaceName(int(setup.type), setup.density, setup.printerClass))
            : setup.faceName);
    font.setPixelSize(kLayoutPixelSize);
    font.setStyleStrategy(
        QFont::StyleStrategy((printing ? QFont::NoAntialias : QFont::PreferDefault) | QFont::NoFontMerging));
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
    if (width > 0 && fm.averageCharWidth() > 0)
        s.sx = width / fm.averageCharWidth();
    return s;
}

// The rectangle a closed outline draws when it is one on the device's axes.
std::optional<QRectF> axisRectangle(const QPolygonF& outline)
{
    qsizetype n = outline.size();
    if (n == 5 && outline.front() == outline.back())
        n = 4;
    if (n != 4)
        return std::nullopt;
    constexpr double kExact = 1e-7;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = outline[i], b = outline[(i + 1) % n];
        if (std::abs(a.x() - b.x()) > kExact && std::abs(a.y() - b.y()) > kExact)
            return std::nullopt;
    }
    return outline.boundingRect();
}

// Fills outlines that are all rectangles on the device's axes, turning the same way, straight
// into the image as the painter fills them without antialiasing: the dots whose centres lie
// inside (past the left and top edges, up to and on the right and bottom ones). Nothing is
// drawn and false returned for any other outline.
bool fillRectanglesDirect(
    const RasterTarget& target, const QPainterPath& path, const QTransform& toDevice, QRgb ink)
{
    static thread_local std::vector<QRect> dots;
    dots.clear();
    int turn = 0; // every outline must turn the same way: one turning back would cut a hole
    for (const QPolygonF& outline : path.toSubpathPolygons(toDevice)) {
        const auto r = axisRectangle(outline);
        if (!r)
            return false;
        const QPointF a = outline[0], b = outline[1], c = outline[2];
        const int sense = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x()) > 0 ? 1 : -1;
        if (turn && sense != turn)
            return false;
        turn = sense;
        // The first dot whose centre lies past the edge, the edge taken to 1/64 dot as the
        // painter's outline filler takes it.
        auto first = [](double edge) { return int(std::floor(std::round(edge * 64) / 64 - 0.5)) + 1; };
        dots.emplace_back(
            QPoint(first(r->left()), first(r->top())), QPoint(first(r->right()) - 1, first(r->bottom()) - 1));
    }
    for (const QRect& d : dots)
        target.fill(d.left(), d.top(), d.right() + 1, d.bottom() + 1, ink);
    return true;
}

} // namespace

int SymbolHeightDots(double sizePoints, double r)
{
    return int(std::lround(sizePoints * r / 72.0));
}

double DrawingResolution(const QPainter& canvas, bool printing, double zoom)
{
    const QPaintDevice* device = canvas.device();
    const double dpi = device ? device->logicalDpiX() : 96.0;
    return printing ? dpi : dpi * zoom;
}

double DrawingResolution(const QPainter& canvas, bool printing, const BarcodeDrawSetup& setup)
{
    if (!printing && setup.screenDpi > 0.0)
        return setup.screenDpi * setup.zoom;
    return DrawingResolution(canvas, printing, setup.zoom);
}

int TrueTypeCharacterWidth(int v, double r)
{
    if (v <= 0)
        return 0;
    return int(std::lround(std::lround(v * r / 96.0) / 2.0));
}

double TrueTypeStringWidth(const QPainter& canvas, const BarcodeDrawSetup& setup, bool printing,
    std::string_view encoded, int charWidthValue)
{
    const double r = DrawingResolution(canvas, printing, setup);
    // Measured with the screen font: the metrics of a non-antialiased font at a large pixel
    // size come out in the wrong unit, though it draws the same advances.
    const QFont font = barcodeFont(setup, false);
    const TextScale s = textScale(font, setup, r, charWidthValue);
    return QFontMetricsF(font).horizontalAdvance(fontText(encoded)) * s.sx;
}

void DrawBarcode(
    QPainter& canvas, const BarcodeDrawSetup& setup, std::string_view encoded, const BarcodeDrawing& how)
{
    const int x = how.x, y = how.y, rotationTenths = how.rotationTenths, charWidthValue = how.charWidthValue;
    const bool printing = how.printing, reverse = how.reverse, bitmapMode = how.bitmapMode,
               bearer = how.bearer;
    if (encoded.empty())
        return;
    const double r = DrawingResolution(canvas, printing, setup);
    if (bitmapMode && setup.type != FieldType::Zip && setup.table) {
        BitmapBarStyle style;
        if (reverse)
            style.bar = Qt::white;
        BitmapBarSymbol symbol;
        symbol.type = setup.type;
        symbol.printerClass = setup.printerClass;
        symbol.density = setup.density;
        symbol.barWidthAdjust = setup.barWidthAdjust;
        BitmapBarPlacement at;
        at.x = x;
        at.y = y;
        at.height = SymbolHeightDots(setup.sizePoints, r);
        at.rotationTenths = rotationTenths;
        at.printing = printing;
        at.deviceDpi = r;
        DrawBitmapBars(canvas, *setup.table, symbol, encoded, at, style);
        return;
    }

    const QFont font = barcodeFont(setup, printing);
    const QFont metricsFont = barcodeFont(setup, false);
    const TextScale s = textScale(metricsFont, setup, r, charWidthValue);
    const double ascent = QFontMetricsF(metricsFont).ascent();
    // Printed on a plain image, the bars' outlines are filled as the rectangles they are.
    const auto direct = printing ? RasterTarget::of(canvas) : std::nullopt;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, !printing);
    canvas.translate(x, y);
    if (rotationTenths)
        canvas.rotate(-rotationTenths / 10.0);
    canvas.scale(s.sx, s.sy);
    const QColor ink = reverse ? Qt::white : Qt::black;
    const bool transparent = setup.canvasBrushWhite && !reverse;
    const QString text = fontText(encoded);
    if (!transparent) {
        const QFontMetricsF fm(metricsFont);
        canvas.fillRect(QRectF(0, 0, fm.horizontalAdvance(text), fm.height()), Qt::white);
    }
    // The glyphs as outlines: exact edges, and no antialiasing on printers.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // bearer bars overlap the bars
    path.addText(QPointF(0, ascent), font, text);
    if (bearer && encoded.size() > 1)
        path.addText(QPointF(0, ascent), font, QString(qsizetype(encoded.size() - 1), QChar(0xF000 + 169)));
    canvas.setPen(Qt::NoPen);
    if (!direct || !IsOpaque(ink.rgba())
        || !fillRectanglesDirect(*direct, path, canvas.deviceTransform(), ink.rgba()))
        canvas.fillPath(path, ink);
    canvas.restore();
}

} // namespace sk
