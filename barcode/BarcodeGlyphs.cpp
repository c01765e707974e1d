#include "barcode/BarcodeGlyphs.h"

#include "barcode/FontFace.h"
#include "platform/FaceFont.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace sk {

namespace {

// Counts changes of the application's font database (a face added or removed may change what
// a face name draws with).
std::atomic<int> fontDatabaseGeneration { 0 };

int currentFontGeneration()
{
    static std::once_flag watching;
    std::call_once(watching, [] {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, [] { ++fontDatabaseGeneration; });
    });
    return fontDatabaseGeneration.load();
}

// The advance of every byte as the text layout places it: the distance between the cursor
// positions around it in one line holding all 256 characters.
std::array<double, 256> advancesOf(const QFont& font)
{
    std::string all(256, '\0');
    for (size_t b = 0; b < all.size(); ++b)
        all[b] = char(b);
    QTextLayout layout(BarcodeFontText(all), font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    std::array<double, 256> advances {};
    for (int b = 0; b < 256; ++b)
        advances[size_t(b)] = line.cursorToX(b + 1) - line.cursorToX(b);
    return advances;
}

struct CachedGlyphs {
    QString face;
    int type = 0, density = 0, printerClass = 0;
    bool printing = false;
    std::unique_ptr<BarcodeGlyphs> glyphs;
};

// A label uses a few faces; the cache is emptied long before it would matter.
constexpr size_t kMostFaces = 64;

} // namespace

QString BarcodeFontText(std::string_view bytes)
{
    QString s(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = s.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = QChar(0xF000 + static_cast<unsigned char>(bytes[i]));
    return s;
}

QFont BarcodeLayoutFont(const QString& face, bool printing)
{
    QFont font = FaceFont(face);
    font.setPixelSize(kBarcodeLayoutPixelSize);
    font.setStyleStrategy(
        QFont::StyleStrategy((printing ? QFont::NoAntialias : QFont::PreferDefault) | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

namespace {

// The rectangle a closed contour is when its edges lie exactly on the axes and enclose some
// area; none otherwise.
std::optional<BarcodeGlyphs::Rectangle> exactRectangle(const QPolygonF& contour)
{
    qsizetype n = contour.size();
    if (n == 5 && contour[0] == contour[4])
        n = 4;
    if (n != 4)
        return std::nullopt;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = contour[i], b = contour[(i + 1) % n];
        if (a.x() != b.x() && a.y() != b.y())
            return std::nullopt;
    }
    BarcodeGlyphs::Rectangle r { contour[0].x(), contour[0].y(), contour[0].x(), contour[0].y() };
    for (qsizetype i = 1; i < n; ++i) {
        r.x0 = std::min(r.x0, contour[i].x());
        r.x1 = std::max(r.x1, contour[i].x());
        r.y0 = std::min(r.y0, contour[i].y());
        r.y1 = std::max(r.y1, contour[i].y());
    }
    constexpr double kLeast = 1e-6; // layout units: a thousandth of a dot at the least
    if (r.x1 - r.x0 < kLeast || r.y1 - r.y0 < kLeast)
        return std::nullopt;
    return r;
}

// The contours as rectangles and how they turn (see rectanglesTurn()).
int rectanglesOf(const QList<QPolygonF>& contours, std::vector<BarcodeGlyphs::Rectangle>& out)
{
    out.clear();
    int turn = 0;
    for (const QPolygonF& c : contours) {
        const auto r = exactRectangle(c);
        if (!r) {
            out.clear();
            return BarcodeGlyphs::kNotRectangles;
        }
        const QPointF a = c[0], b = c[1], d = c[2];
        const int sense = (b.x() - a.x()) * (d.y() - b.y()) - (b.y() - a.y()) * (d.x() - b.x()) > 0 ? 1 : -1;
        if (turn && sense != turn) {
            out.clear();
            return BarcodeGlyphs::kNotRectangles;
        }
        turn = sense;
        out.push_back(*r);
    }
    return turn;
}

} // namespace

BarcodeGlyphs::BarcodeGlyphs(const QString& face, bool printing)
{
    const QFont screen = BarcodeLayoutFont(face, false);
    const QFont drawing = BarcodeLayoutFont(face, printing);
    const QFontMetricsF fm(screen);
    ascent_ = fm.ascent();
    height_ = fm.height();
    averageCharWidth_ = fm.averageCharWidth();
    screenAdvance_ = advancesOf(screen);
    drawingAdvance_ = printing ? advancesOf(drawing) : screenAdvance_;
    // Each glyph as the layout adds it at the start of a line: outline points relative to the
    // pen plus the pen position, sums that are exact, so a glyph moved along the line lands
    // where the layout would set it.
    for (size_t b = 0; b < outlines_.size(); ++b) {
        QPainterPath& o = outlines_[b];
        o.addText(QPointF(0, ascent_), drawing, QString(QChar(char16_t(0xF000 + b))));
        polygons_[b] = o.toSubpathPolygons();
        straight_[b] = true;
        for (int i = 0; i < o.elementCount(); ++i)
            straight_[b] = straight_[b] && !o.elementAt(i).isCurveTo()
                && o.elementAt(i).type != QPainterPath::CurveToDataElement;
        rectanglesTurn_[b]
            = int8_t(straight_[b] ? rectanglesOf(polygons_[b], rectangles_[b]) : kNotRectangles);
    }
}

double BarcodeGlyphs::width(std::string_view bytes) const
{
    double w = 0;
    for (const char c : bytes)
        w += screenAdvance_[static_cast<unsigned char>(c)];
    return w;
}

void BarcodeGlyphs::addText(QPainterPath& path, std::string_view bytes) const
{
    double x = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (const QPainterPath& o = outlines_[b]; !o.isEmpty())
            path.addPath(x == 0 ? o : o.translated(x, 0));
        x += drawingAdvance_[b];
    }
}

void BarcodeGlyphs::addRepeated(QPainterPath& path, unsigned char byte, size_t count) const
{
    const QPainterPath& o = outlines_[byte];
    if (o.isEmpty())
        return;
    double x = 0;
    for (size_t i = 0; i < count; ++i) {
        path.addPath(x == 0 ? o : o.translated(x, 0));
        x += drawingAdvance_[byte];
    }
}

const BarcodeGlyphs& BarcodeGlyphsOf(
    const QString& face, int type, int density, int printerClass, bool printing)
{
    static thread_local std::vector<CachedGlyphs> cache;
    static thread_local int generation = -1;
    if (const int now = currentFontGeneration(); now != generation || cache.size() >= kMostFaces) {
        cache.clear();
        generation = now;
    }
    for (const CachedGlyphs& c : cache)
        if (c.printing == printing && c.face == face
            && (!face.isEmpty()
                || (c.type == type && c.density == density && c.printerClass == printerClass)))
            return *c.glyphs;
    const QString resolved
        = face.isEmpty() ? QString::fromLatin1(BarcodeFaceName(type, density, printerClass)) : face;
    cache.push_back(
        { face, type, density, printerClass, printing, std::make_unique<BarcodeGlyphs>(resolved, printing) });
    return *cache.back().glyphs;
}

} // namespace sk
