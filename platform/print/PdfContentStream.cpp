/*
 * Turns a page's recorded painter calls into a PDF content stream in dot coordinates under a
 * single scaling matrix. page() resets the tracked state and visits each call. State calls update
 * the pen, brush, transform, opacity and clip, and each drawing call first runs prepare() to write
 * any changed clip. Colours, line style and alpha states are cached and written only when they
 * change. Fill-only rectangles of one colour are gathered into one pending path that flushFill()
 * closes, so any other output must flush it first. Text is split into runs by font and written as
 * glyph arrays, or as filled outlines plus invisible text.
 */
#include "platform/print/PdfContentStream.h"

#include "platform/print/PdfFonts.h"
#include "platform/print/PdfImages.h"
#include "platform/print/PdfObjects.h"

#include <cmath>

namespace sk {

using namespace page;

namespace {

// Writes the red, green and blue parts as 0..1 fractions before `op`; alpha is ignored here
// because it goes through setAlpha's graphics states.
void appendColour(QByteArray& out, QRgb c, const char* op)
{
    appendNumber(out, qRed(c) / 255.0);
    out.append(' ');
    appendNumber(out, qGreen(c) / 255.0);
    out.append(' ');
    appendNumber(out, qBlue(c) / 255.0);
    out.append(' ');
    out.append(op);
    out.append('\n');
}

void appendMatrix(QByteArray& out, const QTransform& m, const char* op)
{
    appendOp(out, { m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy() }, op);
}

// Writes the low 16 bits as four upper-case hex digits, e.g. 0x1A3 as "01A3", the two-byte glyph
// codes of a TJ string.
void appendHex4(QByteArray& out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    const char hex[4]
        = { digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15] };
    out.append(hex, 4);
}

// Example: colour alpha 0.5 at opacity 0.5 gives 0.25 × 255 = 63.75, rounded to 64.
int alphaOf(const QColor& c, qreal opacity)
{
    return int(std::lround(c.alphaF() * opacity * 255));
}

} // namespace

PdfContentStream::PdfContentStream(PdfFonts& fonts, PdfImages& images, qreal pageHeightPoints, int dpi)
    : fonts_(fonts)
    , images_(images)
    , pageHeight_(pageHeightPoints)
    , dpi_(dpi)
{
    // The buffer is reused for every page, so this capacity is reserved only once.
    out_.reserve(1 << 18);
}

// The returned buffer is overwritten by the next call. Pen and brush are held as pointers into
// `calls`, so the vector must outlive the walk.
const QByteArray& PdfContentStream::page(const std::vector<Call>& calls)
{
    out_.resize(0); // keeps its capacity
    // Example: at 600 dpi s is 0.12, so dot (x, y) lands at (0.12x, pageHeight − 0.12y). This
    // flips y to the PDF's bottom-up origin.
    const qreal s = 72.0 / dpi_;
    appendOp(out_, { s, 0, 0, -s, 0, pageHeight_ }, "cm");
    // The matrix is set outside this q, so prepare()'s "Q q" returns to the scaled page with no
    // clip.
    out_.append("q\n");
    // Static, so penAt_ and brushAt_ have a target until the first State call replaces them: a
    // black solid pen and no brush.
    static const QPen defaultPen;
    static const QBrush noBrush;
    penAt_ = &defaultPen;
    brushAt_ = &noBrush;
    transform_ = QTransform();
    translateOnly_ = true;
    opacity_ = 1;
    clipEnabled_ = false;
    clips_.clear();
    clipDirty_ = false;
    // Every cached value is marked unknown, so the first colour, width or alpha on the page is
    // always written.
    forgetGraphicsState();
    pendingFill_ = false;
    for (const Call& call : calls)
        std::visit(
            [this](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, State>)
                    apply(c);
                else if constexpr (std::is_same_v<T, Rects>)
                    rects(c);
                else if constexpr (std::is_same_v<T, Lines>)
                    lines(c);
                else if constexpr (std::is_same_v<T, Ellipse>)
                    ellipse(c);
                else if constexpr (std::is_same_v<T, Path>)
                    path(c);
                else if constexpr (std::is_same_v<T, Polygon>)
                    polygon(c);
                else if constexpr (std::is_same_v<T, Points>)
                    points(c);
                else if constexpr (std::is_same_v<T, Image>)
                    image(c.target, c.image, c.source);
                else if constexpr (std::is_same_v<T, Tiled>)
                    tiled(c);
                else if constexpr (std::is_same_v<T, Text>)
                    text(c);
            },
            call);
    // A batch of fill-only rectangles may still be open at the end of the page.
    flushFill();
    out_.append("Q\n");
    return out_;
}

// One entry per distinct alpha pair used so far, e.g. /GS1<</CA 1/ca 0.5…>>, where CA is the
// stroke alpha and ca the fill alpha. Names run GS1, GS2, … in order of first use.
QByteArray PdfContentStream::alphaStates() const
{
    QByteArray out;
    for (const auto& [alpha, name] : alphaStates_) {
        out.append('/');
        out.append(name);
        out.append("<</CA ");
        appendNumber(out, alpha.first / 255.0);
        out.append("/ca ");
        appendNumber(out, alpha.second / 255.0);
        out.append(">>");
    }
    return out;
}

void PdfContentStream::apply(const State& s)
{
    using E = QPaintEngine;
    // Only the parts flagged dirty change; the rest keep the values of earlier State calls.
    if (s.flags & E::DirtyTransform) {
        transform_ = s.transform;
        // When the transform is only a translation, point() and rects() add dx and dy instead of
        // mapping each point.
        translateOnly_ = transform_.type() <= QTransform::TxTranslate;
    }
    if (s.flags & E::DirtyPen)
        penAt_ = &s.pen;
    if (s.flags & E::DirtyBrush)
        brushAt_ = &s.brush;
    if (s.flags & E::DirtyOpacity)
        opacity_ = s.opacity;
    if (s.flags & E::DirtyClipEnabled) {
        clipEnabled_ = s.clipEnabled;
        clipDirty_ = true;
    }
    if (s.flags & E::DirtyClipRegion) {
        // A region clip is turned into a path so both kinds share setClip().
        QPainterPath p;
        p.addRegion(s.clipRegion);
        setClip(p, s.clipOperation);
    }
    if (s.flags & E::DirtyClipPath)
        setClip(s.clipPath, s.clipOperation);
}

// Clips are stored already mapped into dots, so later transform changes do not move them.
// ReplaceClip starts a new list; other operations append, and prepare() writes each entry as its
// own W, which the PDF intersects.
void PdfContentStream::setClip(const QPainterPath& logical, Qt::ClipOperation op)
{
    clipDirty_ = true;
    if (op == Qt::NoClip) {
        clips_.clear();
        clipEnabled_ = false;
        return;
    }
    if (op == Qt::ReplaceClip)
        clips_.clear();
    clips_.push_back(transform_.map(logical));
    clipEnabled_ = true;
}

// Called after each "Q q" has reset the PDF graphics state, so the caches must no longer match.
// The value −1 and the empty dash never equal a real setting, so the next setter writes its value.
void PdfContentStream::forgetGraphicsState()
{
    fillSet_ = strokeSet_ = false;
    lineWidth_ = -1;
    cap_ = join_ = -1;
    dash_.clear();
    alpha_ = { 255, 255 };
    invisibleText_ = false;
}

// Runs before every drawing operation and does nothing unless the clip changed since the last one.
void PdfContentStream::prepare()
{
    if (!clipDirty_)
        return;
    // The pending rectangles belong to the old clip and must be filled before Q pops it.
    flushFill();
    clipDirty_ = false;
    out_.append("Q\nq\n");
    forgetGraphicsState();
    if (!clipEnabled_)
        return;
    for (const QPainterPath& clip : clips_) {
        // An empty clip becomes a zero-size rectangle, which clips away everything drawn after it.
        if (clip.isEmpty())
            out_.append("0 0 0 0 re\n");
        else
            pathOps(clip, QTransform());
        out_.append(clip.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n");
    }
}

void PdfContentStream::flushFill()
{
    if (!pendingFill_)
        return;
    pendingFill_ = false;
    out_.append("f\n");
}

void PdfContentStream::setFill(const QColor& c)
{
    // Alpha is forced opaque because transparency goes through setAlpha's graphics states.
    const QRgb rgb = c.rgb() | 0xFF000000u;
    if (fillSet_ && fill_ == rgb)
        return;
    // Pending rectangles must be filled in the old colour before it changes; setStroke need not
    // flush, since a fill ignores the stroke colour.
    flushFill();
    fillSet_ = true;
    fill_ = rgb;
    appendColour(out_, rgb, "rg");
}

void PdfContentStream::setStroke(const QColor& c)
{
    const QRgb rgb = c.rgb() | 0xFF000000u;
    if (strokeSet_ && stroke_ == rgb)
        return;
    strokeSet_ = true;
    stroke_ = rgb;
    appendColour(out_, rgb, "RG");
}

void PdfContentStream::setAlpha(int stroke, int fill)
{
    // Alphas are clamped to 0..255, so an opacity above 1 cannot write an alpha above 1.
    const std::pair<int, int> alpha { std::clamp(stroke, 0, 255), std::clamp(fill, 0, 255) };
    if (alpha == alpha_)
        return;
    // The gs below also applies to the pending fill, so that fill is closed first.
    flushFill();
    alpha_ = alpha;
    auto found = alphaStates_.find(alpha);
    if (found == alphaStates_.end())
        found = alphaStates_.emplace(alpha, "GS" + QByteArray::number(qsizetype(alphaStates_.size() + 1)))
                    .first;
    out_.append('/');
    out_.append(found->second);
    out_.append(" gs\n");
}

// Brushes other than a solid colour (gradients, patterns, textures) are filled with their colour.
QColor PdfContentStream::brushColour() const
{
    // A gradient is filled with its first stop's colour; any other non-solid brush uses the
    // brush's colour.
    if (const QGradient* g = brush().gradient(); g && !g->stops().isEmpty())
        return g->stops().front().second;
    return brush().color();
}

bool PdfContentStream::setupPen()
{
    // Returns false and writes nothing for NoPen, so callers can use the result to decide whether
    // to stroke.
    if (pen().style() == Qt::NoPen)
        return false;
    const qreal w = pen().widthF();
    qreal dots = 1;
    // A cosmetic width is already in dots, and 0 means one dot. Otherwise the width follows the
    // transform's scale: width 2 under a 3× scale gives sqrt(9) × 2 = 6 dots.
    if (pen().isCosmetic())
        dots = w > 0 ? w : 1;
    else
        dots = w * std::sqrt(std::abs(transform_.determinant()));
    if (dots <= 0)
        dots = 1;
    if (dots != lineWidth_) {
        lineWidth_ = dots;
        appendOp(out_, { dots }, "w");
    }
    // Qt flat, round and square caps map to PDF butt (0), round (1) and projecting (2) caps; joins
    // map likewise to miter, round and bevel.
    const int cap = pen().capStyle() == Qt::RoundCap ? 1 : pen().capStyle() == Qt::SquareCap ? 2 : 0;
    if (cap != cap_) {
        cap_ = cap;
        appendOp(out_, { qreal(cap) }, "J");
    }
    const int join = pen().joinStyle() == Qt::RoundJoin ? 1 : pen().joinStyle() == Qt::BevelJoin ? 2 : 0;
    if (join != join_) {
        join_ = join;
        appendOp(out_, { qreal(join) }, "j");
    }
    QByteArray dash("[]0 d\n");
    if (pen().style() != Qt::SolidLine) {
        dash = "[";
        // Dash lengths are in pen widths: a pattern {4, 2} at 2 dots gives "[8 4 ]0 d"; a
        // zero-width pen counts one dot per unit.
        const qreal unit = w > 0 ? dots : 1;
        for (const qreal d : pen().dashPattern()) {
            appendNumber(dash, d * unit);
            dash.append(' ');
        }
        dash.append("]");
        appendNumber(dash, pen().dashOffset() * unit);
        dash.append(" d\n");
    }
    // When the dash is unknown after a reset and the pen is solid, nothing is written, because a
    // reset state is already solid; dash_ then stays empty.
    if (dash != dash_ && !(dash_.isEmpty() && pen().style() == Qt::SolidLine)) {
        dash_ = dash;
        out_.append(dash);
    }
    setStroke(pen().color());
    return true;
}

void PdfContentStream::point(const QPointF& logical)
{
    // Writes "x y " in dots, followed by a space so the caller can append the operator.
    const QPointF p
        = translateOnly_ ? logical + QPointF(transform_.dx(), transform_.dy()) : transform_.map(logical);
    appendNumber(out_, p.x());
    out_.append(' ');
    appendNumber(out_, p.y());
    out_.append(' ');
}

// Maps each element through `t`. A line back to its subpath's start that ends the subpath becomes
// h, which closes the subpath with a proper join instead of two line ends.
void PdfContentStream::pathOps(const QPainterPath& path, const QTransform& t)
{
    const int n = path.elementCount();
    QPointF start;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = t.map(QPointF(e.x, e.y));
        const auto put = [this](const QPointF& q) {
            appendNumber(out_, q.x());
            out_.append(' ');
            appendNumber(out_, q.y());
            out_.append(' ');
        };
        if (e.type == QPainterPath::MoveToElement) {
            start = p;
            put(p);
            out_.append("m\n");
        } else if (e.type == QPainterPath::LineToElement) {
            const bool last = i + 1 == n || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
            if (last && p == start) {
                out_.append("h\n");
                continue;
            }
            put(p);
            out_.append("l\n");
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < n) {
            put(p);
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            put(t.map(QPointF(c2.x, c2.y)));
            put(t.map(QPointF(end.x, end.y)));
            out_.append("c\n");
            i += 2;
        }
    }
}

void PdfContentStream::paint(bool fill, bool stroke, bool oddEven)
{
    if (fill && stroke)
        out_.append(oddEven ? "B*\n" : "B\n");
    else if (fill)
        out_.append(oddEven ? "f*\n" : "f\n");
    else if (stroke)
        out_.append("S\n");
    else
        out_.append("n\n");
}

void PdfContentStream::rects(const Rects& c)
{
    // Fill-only rectangles are batched: while the fill colour, alpha and clip stay the same, each
    // further call only appends re operators to the open path.
    const bool fill = hasBrush();
    const bool stroke = pen().style() != Qt::NoPen;
    if (!fill && !stroke)
        return;
    prepare();
    if (!stroke) {
        // Rectangles of one colour build one path, filled once.
        setAlpha(alpha_.first, alphaOf(brushColour(), opacity_));
        setFill(brushColour());
    } else {
        // A stroked call cannot join the pending fill path, so that path is closed first.
        flushFill();
        setupPen();
        setAlpha(alphaOf(pen().color(), opacity_), fill ? alphaOf(brushColour(), opacity_) : alpha_.second);
        if (fill)
            setFill(brushColour());
    }
    for (const QRectF& r : c.rects) {
        if (translateOnly_) {
            // The y flip lives in the page matrix, so a positive height still runs down the page.
            appendOp(out_, { r.x() + transform_.dx(), r.y() + transform_.dy(), r.width(), r.height() }, "re");
            continue;
        }
        // Under rotation or shear, a rectangle becomes a closed four-point path.
        point(r.topLeft());
        out_.append("m\n");
        point(r.topRight());
        out_.append("l\n");
        point(r.bottomRight());
        out_.append("l\n");
        point(r.bottomLeft());
        out_.append("l\nh\n");
    }
    // Stroked rectangles are painted at once; fill-only ones leave the path open for the next
    // call.
    if (stroke)
        paint(fill, true, false);
    else
        pendingFill_ = true;
}

void PdfContentStream::lines(const Lines& c)
{
    // Lines never join a pending fill, so it is closed first.
    flushFill();
    prepare();
    if (!setupPen())
        return;
    // Only the stroke alpha changes; the fill alpha stays as it was.
    setAlpha(alphaOf(pen().color(), opacity_), alpha_.second);
    // All lines form one path, stroked by the single S after the loop.
    for (const QLineF& l : c.lines) {
        point(l.p1());
        out_.append("m ");
        point(l.p2());
        out_.append("l\n");
    }
    out_.append("S\n");
}

void PdfContentStream::ellipse(const Ellipse& c)
{
    QPainterPath p;
    p.addEllipse(c.rect);
    path(Path { p });
}

void PdfContentStream::path(const Path& c)
{
    flushFill();
    prepare();
    const bool stroke = setupPen();
    // Stroke setup runs first, so the width, cap, join and dash are written even when the path is
    // only stroked.
    const bool fill = hasBrush();
    if (!stroke && !fill)
        return;
    setAlpha(stroke ? alphaOf(pen().color(), opacity_) : alpha_.first,
        fill ? alphaOf(brushColour(), opacity_) : alpha_.second);
    if (fill)
        setFill(brushColour());
    pathOps(c.path, transform_);
    paint(fill, stroke, c.path.fillRule() == Qt::OddEvenFill);
}

void PdfContentStream::polygon(const Polygon& c)
{
    if (c.points.empty())
        return;
    flushFill();
    prepare();
    // A polyline is open and never filled, even with a brush. OddEvenMode fills with the even-odd
    // rule; the other modes use nonzero winding.
    const bool polyline = c.mode == QPaintEngine::PolylineMode;
    const bool stroke = setupPen();
    const bool fill = !polyline && hasBrush();
    if (!stroke && !fill)
        return;
    setAlpha(stroke ? alphaOf(pen().color(), opacity_) : alpha_.first,
        fill ? alphaOf(brushColour(), opacity_) : alpha_.second);
    if (fill)
        setFill(brushColour());
    point(c.points.front());
    out_.append("m\n");
    for (size_t i = 1; i < c.points.size(); ++i) {
        point(c.points[i]);
        out_.append("l\n");
    }
    if (!polyline)
        out_.append("h\n");
    paint(fill, stroke, c.mode == QPaintEngine::OddEvenMode);
}

void PdfContentStream::points(const Points& c)
{
    flushFill();
    prepare();
    if (pen().style() == Qt::NoPen)
        return;
    const qreal w = pen().widthF();
    // Each point is a filled square or dot of the pen's width in dots, at least one dot. Round
    // caps give circles only above 1.5 dots: width 4 gives a circle of radius 2.
    qreal d = pen().isCosmetic() ? (w > 0 ? w : 1) : w * std::sqrt(std::abs(transform_.determinant()));
    d = std::max<qreal>(d, 1);
    setAlpha(alpha_.first, alphaOf(pen().color(), opacity_));
    // A point is filled, so the pen's colour and alpha go into the fill settings.
    setFill(pen().color());
    const bool round = pen().capStyle() == Qt::RoundCap && d > 1.5;
    for (const QPointF& logical : c.points) {
        const QPointF p = transform_.map(logical);
        if (round) {
            QPainterPath dot;
            dot.addEllipse(p, d / 2, d / 2);
            pathOps(dot, QTransform());
        } else
            appendOp(out_, { p.x() - d / 2, p.y() - d / 2, d, d }, "re");
    }
    out_.append("f\n");
}

void PdfContentStream::image(const QRectF& target, const QImage& img, const QRectF& source)
{
    if (img.isNull() || target.isEmpty())
        return;
    flushFill();
    prepare();
    // An image is painted with the fill alpha, so opacity alone sets its transparency.
    setAlpha(alpha_.first, int(std::lround(opacity_ * 255)));
    const QByteArray& name = images_.name(img, source);
    // Maps the PDF's unit image square onto `target`, flipped in y so the image's first row lands
    // at the target's top in the page's downward coordinates.
    const QTransform m
        = QTransform(target.width(), 0, 0, -target.height(), target.left(), target.bottom()) * transform_;
    out_.append("q\n");
    appendMatrix(out_, m, "cm");
    out_.append('/');
    out_.append(name);
    out_.append(" Do\nQ\n");
}

void PdfContentStream::tiled(const Tiled& c)
{
    if (c.image.isNull() || c.target.isEmpty())
        return;
    flushFill();
    prepare();
    setAlpha(alpha_.first, int(std::lround(opacity_ * 255)));
    const QByteArray& name = images_.name(c.image, QRectF());
    // Everything inside this q is clipped to the target rectangle, and the Q after the loop drops
    // the clip again.
    out_.append("q\n");
    point(c.target.topLeft());
    out_.append("m\n");
    point(c.target.topRight());
    out_.append("l\n");
    point(c.target.bottomRight());
    out_.append("l\n");
    point(c.target.bottomLeft());
    out_.append("l\nh W n\n");
    const qreal w = c.image.width();
    const qreal h = c.image.height();
    constexpr int kMostTiles = 10000;
    int tiles = 0;
    // Tiles start `offset` before the target's corner. Example: left 0, offset 30 and width 100
    // place tiles at −30, 70, 170, … up to the right edge. At most 10000 tiles are written.
    for (qreal y = c.target.top() - c.offset.y(); y < c.target.bottom() && tiles < kMostTiles; y += h)
        for (qreal x = c.target.left() - c.offset.x(); x < c.target.right() && tiles < kMostTiles; x += w) {
            ++tiles;
            out_.append("q\n");
            appendMatrix(out_, QTransform(w, 0, 0, -h, x, y + h) * transform_, "cm");
            out_.append('/');
            out_.append(name);
            out_.append(" Do\nQ\n");
        }
    out_.append("Q\n");
}

void PdfContentStream::text(const Text& c)
{
    // An empty text returns here, since the split below reads the first character.
    if (c.text.isEmpty())
        return;
    flushFill();
    prepare();
    PdfLayoutFont& font = fonts_.layoutFont(c.font);
    setAlpha(alpha_.first, alphaOf(pen().color(), opacity_));
    setFill(pen().color());
    const qreal s = c.scale;
    const qsizetype n = c.text.size();
    const char16_t* chars = reinterpret_cast<const char16_t*>(c.text.utf16());
    // Characters the font lacks come from the fallback font, as Qt draws them.
    const auto lacks = [&font](char16_t ch) { return ch > 0x20 && font.glyphFor(ch) == 0; };
    qreal width = 0;
    qsizetype start = 0;
    bool fallback = lacks(chars[0]);
    // Runs break where the lacking state changes: in "aé b" with é lacking, the runs are "a", "é"
    // and " b".
    for (qsizetype i = 1; i <= n; ++i) {
        const bool next = i < n && lacks(chars[i]);
        if (i < n && next == fallback)
            continue;
        PdfLayoutFont& used = fallback ? fonts_.fallbackFor(font) : font;
        // Each run starts where the previous one ended; widths add up in text pixels and are
        // scaled by s only for placement.
        width += run(used, chars + start, i - start, c.baseline + QPointF(width * s, 0), s);
        start = i;
        fallback = next;
    }
    // The decorations use the main font's metrics and span every run. A strike-out sits a third of
    // the ascent above the baseline and an overline just inside the ascent.
    if (c.font.underline())
        decoration(0, font.underlinePosition, width, font.lineThickness, c.baseline, s);
    if (c.font.strikeOut())
        decoration(0, -font.ascent / 3, width, font.lineThickness, c.baseline, s);
    if (c.font.overline())
        decoration(0, -font.ascent + font.lineThickness / 2, width, font.lineThickness, c.baseline, s);
}

// The `n` characters at `chars` in one font from `baseline`; their width in the text's pixels.
qreal PdfContentStream::run(
    PdfLayoutFont& font, const char16_t* chars, qsizetype n, const QPointF& baseline, qreal s)
{
    // The first time a face meets a glyph it records the glyph's character. A measured face also
    // records the unkerned width in thousandths of the size: advance 6 px at pixel size 12 and
    // stretch 1 gives 500.
    PdfFontFace& face = *font.face;
    glyphs_.resize(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 g = font.glyphFor(chars[i]);
        glyphs_[size_t(i)] = g;
        if (face.used.find(g) == face.used.end()) {
            face.used.emplace(g, QString(QChar(chars[i])));
            if (face.measured) {
                QPointF advance;
                font.raw.advancesForGlyphIndexes(&g, &advance, 1);
                face.measuredWidths.emplace(
                    g, int(std::lround(advance.x() / (font.pixelSize * font.stretch) * 1000)));
            }
        }
    }
    advances_.resize(n);
    // Kerned advances give the layout positions; xs_ holds their running sums, e.g. advances 5, 6
    // give 0, 5, with 11 returned.
    font.raw.advancesForGlyphIndexes(glyphs_.data(), advances_.data(), int(n), QRawFont::KernedAdvances);
    const qreal ps = font.pixelSize;
    const qreal hs = font.stretch;
    xs_.resize(size_t(n));
    qreal x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        xs_[size_t(i)] = x;
        x += advances_[i].x();
    }
    if (!face.asText)
        textAsOutlines(font, baseline, s);
    // A slanted font is sheared by 0.3 of its size. Tf sets size 1, so the whole size and the y
    // flip back to upright glyphs are in the Tm matrix.
    const qreal shear = font.slanted ? 0.3 * ps * s : 0;
    const QTransform m = QTransform(ps * hs * s, 0, shear, -ps * s, baseline.x(), baseline.y()) * transform_;
    out_.append("BT\n/");
    out_.append(face.name);
    out_.append(" 1 Tf\n");
    // Glyphs drawn as outlines are written again as invisible text, so that the words can be
    // found and copied.
    if (!face.asText && !invisibleText_) {
        out_.append("3 Tr\n");
        invisibleText_ = true;
    } else if (face.asText && invisibleText_) {
        out_.append("0 Tr\n");
        invisibleText_ = false;
    }
    appendMatrix(out_, m, "Tm");
    // The start of the glyph array is kept so a bold face can repeat the same array.
    const qsizetype glyphsFrom = out_.size();
    out_.append("[<");
    // Where the font's own widths would place the next glyph elsewhere than the layout does,
    // the difference goes between them (thousandths of the size, positive to the left).
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 g = glyphs_[size_t(i)];
        appendHex4(out_, g);
        if (i + 1 == n)
            break;
        // Example: the font's width 600 against a layout advance of 580 gives adjust 20, written
        // as >20<. Values are rounded to tenths, and those under 0.5 are left out.
        const qreal drawn = advances_[i].x() / (ps * hs) * 1000;
        const qreal adjust = face.width1000(g) - drawn;
        if (std::abs(adjust) >= 0.5) {
            out_.append('>');
            appendNumber(out_, std::round(adjust * 10) / 10);
            out_.append('<');
        }
    }
    out_.append(">]TJ\n");
    // A bold effect for a face written as text; a reader's text search sees the copy as an empty
    // ActualText span, so the word is not found twice.
    if (font.emboldened && face.asText) {
        // The same glyphs again, half a line's thickness to the left, outside the text a reader
        // finds.
        const QByteArray glyphs = out_.mid(glyphsFrom);
        const qreal apart = 0.5 * font.lineThickness * hs * s;
        out_.append("/Span<</ActualText<>>>BDC\n");
        appendMatrix(out_,
            QTransform(ps * hs * s, 0, shear, -ps * s, baseline.x() - apart, baseline.y()) * transform_,
            "Tm");
        out_.append(glyphs);
        out_.append("EMC\n");
    }
    out_.append("ET\n");
    // The run's kerned width in unscaled text pixels, which text() adds up.
    return x;
}

// The glyphs filled as outlines, for a font that cannot be embedded.
void PdfContentStream::textAsOutlines(PdfLayoutFont& font, const QPointF& baseline, qreal scale)
{
    // Each glyph's outline operators are built once per font and cached in font.outlines: out_ is
    // swapped aside so pathOps writes into a separate buffer. Glyphs with empty outlines, such as
    // spaces, draw nothing.
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const quint32 g = glyphs_[i];
        auto found = font.outlines.find(g);
        if (found == font.outlines.end()) {
            QByteArray ops;
            std::swap(ops, out_);
            pathOps(font.raw.pathForGlyph(g), QTransform());
            std::swap(ops, out_);
            found = font.outlines.emplace(g, ops).first;
        }
        if (found->second.isEmpty())
            continue;
        // Each glyph is placed at its running x offset from xs_, scaled with the text, under the
        // current transform.
        const QTransform m
            = QTransform(scale, 0, 0, scale, baseline.x() + xs_[i] * scale, baseline.y()) * transform_;
        out_.append("q\n");
        appendMatrix(out_, m, "cm");
        out_.append(found->second);
        out_.append("f\nQ\n");
    }
}

// A line under, through or over text, `y` from the baseline, in the text's pixels.
void PdfContentStream::decoration(
    qreal x, qreal y, qreal width, qreal thickness, const QPointF& baseline, qreal scale)
{
    // The band's four corners are mapped, not written as re, because the transform may rotate it.
    // It is filled in the fill colour that text() set from the pen.
    const QTransform m = QTransform(scale, 0, 0, scale, baseline.x(), baseline.y()) * transform_;
    const QRectF r(x, y - thickness / 2, width, thickness);
    const QPolygonF q = m.map(QPolygonF(r));
    for (int i = 0; i < 4; ++i) {
        appendNumber(out_, q[i].x());
        out_.append(' ');
        appendNumber(out_, q[i].y());
        out_.append(i == 0 ? " m\n" : " l\n");
    }
    out_.append("h f\n");
}

} // namespace sk
