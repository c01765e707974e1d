#include "barcode/DrawBarcode.h"

#include "barcode/BarcodeGlyphs.h"
#include "barcode/BitmapBars.h"
#include "barcode/FontFace.h"
#include "barcode/RasterTarget.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace sk {

namespace {

// The glyphs of the field's barcode face, as the device draws them.
const BarcodeGlyphs& glyphsFor(const BarcodeDrawSetup& setup, bool printing)
{
    return BarcodeGlyphsOf(setup.faceName, int(setup.type), setup.density, setup.printerClass, printing);
}

// Horizontal and vertical scale from the layout size to the device.
struct TextScale {
    double sx = 1, sy = 1;
};

TextScale textScale(const BarcodeGlyphs& glyphs, const BarcodeDrawSetup& setup, double r, int charWidthValue)
{
    TextScale s;
    s.sy = SymbolHeightDots(setup.sizePoints, r) / glyphs.ascent();
    s.sx = s.sy;
    const int width = TrueTypeCharacterWidth(charWidthValue, r);
    if (width > 0 && glyphs.averageCharWidth() > 0)
        s.sx = width / glyphs.averageCharWidth();
    return s;
}

// A point mapped by a painter's transform with the very arithmetic QTransform::map uses for
// each kind of transform, without a call per point; nullopt for perspective transforms.
class DeviceMap {
public:
    static std::optional<DeviceMap> of(const QTransform& t)
    {
        if (t.type() == QTransform::TxProject)
            return std::nullopt;
        return DeviceMap(t);
    }
    QPointF operator()(double fx, double fy) const
    {
        switch (type_) {
        case QTransform::TxNone:
            return { fx, fy };
        case QTransform::TxTranslate:
            return { fx + dx_, fy + dy_ };
        case QTransform::TxScale:
            return { m11_ * fx + dx_, m22_ * fy + dy_ };
        default:
            return { m11_ * fx + m21_ * fy + dx_, m12_ * fx + m22_ * fy + dy_ };
        }
    }

private:
    explicit DeviceMap(const QTransform& t)
        : type_(t.type())
        , m11_(t.m11())
        , m12_(t.m12())
        , m21_(t.m21())
        , m22_(t.m22())
        , dx_(t.dx())
        , dy_(t.dy())
    {
    }
    QTransform::TransformationType type_;
    double m11_, m12_, m21_, m22_, dx_, dy_;
};

// The rectangle a closed outline of n points draws when it is one on the device's axes, as
// QPolygonF::boundingRect gives it.
std::optional<QRectF> axisRectangle(const QPointF* outline, qsizetype n)
{
    const qsizetype all = n;
    if (n == 5 && outline[0] == outline[4])
        n = 4;
    if (n != 4)
        return std::nullopt;
    constexpr double kExact = 1e-7;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = outline[i], b = outline[(i + 1) % n];
        if (std::abs(a.x() - b.x()) > kExact && std::abs(a.y() - b.y()) > kExact)
            return std::nullopt;
    }
    double minX = outline[0].x(), maxX = minX, minY = outline[0].y(), maxY = minY;
    for (qsizetype i = 1; i < all; ++i) {
        minX = std::min(minX, outline[i].x());
        maxX = std::max(maxX, outline[i].x());
        minY = std::min(minY, outline[i].y());
        maxY = std::max(maxY, outline[i].y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

// The dots of a symbol: its bars' rectangles (inclusive dot rectangles, one colour) and, for an
// opaque field, the white cell under them.
struct SymbolDots {
    std::vector<QRect> bars;
    std::optional<QRect> cell;
};

// Fills the union of the bars band by band from the top: where the same rectangles cross a run
// of lines, their column ranges are filled line after line, so the image's memory is written in
// order rather than one tall bar at a time. Within an opaque cell a band's whole line (spaces
// white, bars in ink) is built once and copied down, so each of its dots is written once.
void fillByBands(const RasterTarget& target, const SymbolDots& symbol, QRgb ink)
{
    static thread_local std::vector<int> edges;
    static thread_local std::vector<std::pair<int, int>> spans;
    static thread_local std::vector<std::pair<int, int>> outside;
    static thread_local std::vector<QRgb> row;
    edges.clear();
    for (const QRect& d : symbol.bars)
        if (d.isValid()) {
            edges.push_back(d.top());
            edges.push_back(d.bottom() + 1);
        }
    const QRect cell = symbol.cell.value_or(QRect());
    if (cell.isValid()) {
        edges.push_back(cell.top());
        edges.push_back(cell.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int y0 = edges[i], y1 = edges[i + 1];
        spans.clear();
        for (const QRect& d : symbol.bars)
            if (d.isValid() && d.top() <= y0 && d.bottom() + 1 >= y1)
                spans.emplace_back(d.left(), d.right() + 1);
        if (!cell.isValid() || y0 < cell.top() || y1 > cell.bottom() + 1) {
            target.fillSpans(spans.data(), spans.size(), y0, y1, ink);
            continue;
        }
        const int left = cell.left(), right = cell.right() + 1;
        row.assign(size_t(right - left), qRgb(255, 255, 255));
        outside.clear();
        for (const auto& [x0, x1] : spans) {
            std::fill(row.begin() + std::clamp(x0 - left, 0, right - left),
                row.begin() + std::clamp(x1 - left, 0, right - left), ink);
            if (x0 < left)
                outside.emplace_back(x0, std::min(x1, left));
            if (x1 > right)
                outside.emplace_back(std::max(x0, right), x1);
        }
        target.copyRow(row.data(), left, right - left, y0, y1);
        if (!outside.empty())
            target.fillSpans(outside.data(), outside.size(), y0, y1, ink);
    }
}

// The first dot whose centre lies past an edge, the edge taken to 1/64 dot as the painter's
// outline filler takes it: floor(round(edge × 64) / 64 − 0.5) + 1, in integers. edge × 64 is
// exact; it is rounded half away from zero from its whole part and the exact remainder; and
// floor((n − 32) / 64) is an arithmetic shift. The same dot as the floating-point formula for
// every edge on a device (|edge| < 2^40), without library calls.
int firstDotPast(double edge)
{
    const double scaled = edge * 64;
    const auto whole = static_cast<int64_t>(scaled); // toward zero
    const double rest = scaled - double(whole);
    const int64_t n = whole + (rest >= 0.5) - (rest <= -0.5);
    return int((n - 32) >> 6) + 1;
}

// Adds the dots a device outline of n points covers when it is a rectangle on the device's
// axes turning the way the others turn (`turn`, 0 before the first): the dots whose centres lie
// inside (past the left and top edges, up to and on the right and bottom ones), as the painter
// fills them without antialiasing. False for any other outline.
bool addRectangleDots(const QPointF* outline, qsizetype n, int& turn, std::vector<QRect>& dots)
{
    const auto r = axisRectangle(outline, n);
    if (!r)
        return false;
    const QPointF a = outline[0], b = outline[1], c = outline[2];
    const int sense = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x()) > 0 ? 1 : -1;
    if (turn && sense != turn)
        return false; // one turning back would cut a hole
    turn = sense;
    dots.emplace_back(QPoint(firstDotPast(r->left()), firstDotPast(r->top())),
        QPoint(firstDotPast(r->right()) - 1, firstDotPast(r->bottom()) - 1));
    return true;
}

// The dots the painter fills for a rectangle without antialiasing when its transform only
// scales and moves: the mapped corners rounded to the nearest dot. None for a turned transform,
// which the painter fills by another rule.
std::optional<QRect> filledRectDots(const QRectF& r, const QTransform& toDevice)
{
    if (toDevice.type() > QTransform::TxScale)
        return std::nullopt;
    const QRectF mapped = toDevice.mapRect(r);
    int x0 = qRound(mapped.x()), y0 = qRound(mapped.y());
    int x1 = qRound(mapped.right()), y1 = qRound(mapped.bottom());
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// Calls `glyph(byte, x)` for each byte of `encoded` and then for `bearers` bearer pieces (byte
// 169), each at its pen position from 0 along the line; false as soon as one call is.
template <typename Glyph>
bool eachGlyph(const BarcodeGlyphs& glyphs, std::string_view encoded, size_t bearers, Glyph&& glyph)
{
    double x = 0;
    for (const char c : encoded) {
        const auto b = static_cast<unsigned char>(c);
        if (!glyph(b, x))
            return false;
        x += glyphs.advance(b);
    }
    x = 0;
    for (size_t i = 0; i < bearers; ++i) {
        if (!glyph(169, x))
            return false;
        x += glyphs.advance(169);
    }
    return true;
}

// Whether a transform keeps the axes: it scales and moves, or turns by a quarter, whole or
// half, with nothing of the other axis in each coordinate.
bool keepsAxes(const QTransform& t)
{
    switch (t.type()) {
    case QTransform::TxNone:
    case QTransform::TxTranslate:
    case QTransform::TxScale:
        return true;
    case QTransform::TxRotate:
        return t.m11() == 0 && t.m22() == 0;
    default:
        return false;
    }
}

// Adds the dots of the glyphs of `encoded` (and `bearers` bearer pieces) from the rectangles
// the glyphs are made of, two corners mapped per rectangle: under a transform that keeps the
// axes they are the least and greatest device points of the outline's, so the dots are the
// ones the outline's points give. False when the glyphs turn different ways (one would cut a
// hole in another); none when a glyph is not made of rectangles or the transform turns the
// axes, for the outline's own points to decide.
std::optional<bool> addRectangleGlyphs(const BarcodeGlyphs& glyphs, std::string_view encoded, size_t bearers,
    const QTransform& toDevice, std::vector<QRect>& dots)
{
    if (!keepsAxes(toDevice))
        return std::nullopt;
    for (const char c : encoded)
        if (glyphs.rectanglesTurn(static_cast<unsigned char>(c)) == BarcodeGlyphs::kNotRectangles)
            return std::nullopt;
    if (bearers && glyphs.rectanglesTurn(169) == BarcodeGlyphs::kNotRectangles)
        return std::nullopt;
    const DeviceMap map = *DeviceMap::of(toDevice);
    int turn = 0;
    auto addGlyph = [&](unsigned char b, double x) {
        const int t = glyphs.rectanglesTurn(b);
        if (t == 0)
            return true;
        if (turn && t != turn)
            return false;
        turn = t;
        for (const BarcodeGlyphs::Rectangle& r : glyphs.rectangles(b)) {
            const QPointF p0 = map(r.x0 + x, r.y0), p1 = map(r.x1 + x, r.y1);
            dots.emplace_back(
                QPoint(firstDotPast(std::min(p0.x(), p1.x())), firstDotPast(std::min(p0.y(), p1.y()))),
                QPoint(
                    firstDotPast(std::max(p0.x(), p1.x())) - 1, firstDotPast(std::max(p0.y(), p1.y())) - 1));
        }
        return true;
    };
    return eachGlyph(glyphs, encoded, bearers, addGlyph);
}

// Fills the glyphs of `encoded` (and `bearers` bearer pieces) straight into the image when
// their outlines are all rectangles on the device's axes turning the same way, as the painter
// fills them; nothing is drawn and false returned otherwise. The points are the glyph polygons'
// moved by each glyph's pen position and mapped to the device: the very points of the text's
// path, without building the path. With an opaque `cell` (layout units) its dots are painted
// white under the glyphs in the same pass, as the painter's white fill before them gives.
bool fillGlyphsDirect(const RasterTarget& target, const BarcodeGlyphs& glyphs, std::string_view encoded,
    size_t bearers, const QTransform& toDevice, QRgb ink, const std::optional<QRectF>& cell)
{
    const auto map = DeviceMap::of(toDevice);
    if (!map)
        return false;
    static thread_local SymbolDots symbol;
    symbol.bars.clear();
    symbol.cell.reset();
    if (cell) {
        symbol.cell = filledRectDots(*cell, toDevice);
        if (!symbol.cell)
            return false;
    }
    std::vector<QRect>& dots = symbol.bars;
    if (const auto whole = addRectangleGlyphs(glyphs, encoded, bearers, toDevice, dots)) {
        if (!*whole)
            return false;
        fillByBands(target, symbol, ink);
        return true;
    }
    dots.clear();
    int turn = 0;
    auto addGlyph = [&](unsigned char b, double x) {
        if (!glyphs.straight(b))
            return false;
        for (const QPolygonF& outline : glyphs.polygons(b)) {
            const qsizetype n = outline.size();
            if (n < 4 || n > 5)
                return false; // not a rectangle
            std::array<QPointF, 5> device;
            const QPointF* points = outline.constData();
            for (qsizetype i = 0; i < n; ++i)
                device[size_t(i)] = (*map)(points[i].x() + x, points[i].y());
            if (!addRectangleDots(device.data(), n, turn, dots))
                return false;
        }
        return true;
    };
    if (!eachGlyph(glyphs, encoded, bearers, addGlyph))
        return false;
    fillByBands(target, symbol, ink);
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
    // Measured with the screen font (BarcodeGlyphs).
    const BarcodeGlyphs& glyphs = glyphsFor(setup, false);
    const TextScale s = textScale(glyphs, setup, r, charWidthValue);
    return glyphs.width(encoded) * s.sx;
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

    const BarcodeGlyphs& glyphs = glyphsFor(setup, printing);
    const TextScale s = textScale(glyphs, setup, r, charWidthValue);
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
    const size_t bearers = bearer && encoded.size() > 1 ? encoded.size() - 1 : 0;
    // An opaque field's cell is white under the glyphs: painted with them in one pass where the
    // image is written directly, otherwise filled first.
    const QRectF cell = transparent ? QRectF() : QRectF(0, 0, glyphs.width(encoded), glyphs.height());
    const QTransform toDevice = canvas.deviceTransform();
    const bool cellWithGlyphs = direct && !transparent && filledRectDots(cell, toDevice);
    if (!transparent && !cellWithGlyphs)
        canvas.fillRect(cell, Qt::white);
    if (direct && IsOpaque(ink.rgba())
        && fillGlyphsDirect(*direct, glyphs, encoded, bearers, toDevice, ink.rgba(),
            cellWithGlyphs ? std::optional(cell) : std::nullopt)) {
        canvas.restore();
        return;
    }
    if (cellWithGlyphs)
        canvas.fillRect(cell, Qt::white);
    // The glyphs as outlines: exact edges, and no antialiasing on printers.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // bearer bars overlap the bars
    glyphs.addText(path, encoded);
    if (bearers)
        glyphs.addRepeated(path, 169, bearers);
    canvas.setPen(Qt::NoPen);
    canvas.fillPath(path, ink);
    canvas.restore();
}

} // namespace sk
