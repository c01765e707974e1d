/*
 * PageRecording is a paint device whose engine appends every state change and drawing call it
 * receives to calls_ as page::Call values. play replays them in order onto another painter and
 * multiplies each recorded transform by that painter's own. Fonts are stored as separate copies
 * rebuilt from their serialized form, and pixmaps as images, so a recording drawn on one thread
 * can be played on another. DrawTextOnPage records text directly, unshaped, when the painter draws
 * onto a recording.
 */
#include "platform/print/PageRecording.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <cmath>
#include <utility>
#include <variant>

namespace sk {
namespace {

// A font of its own: a copy shares the original's cached font engines, which belong to the
// thread that made them; one read back from its description starts without any.
QFont separateFont(const QFont& font)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The copy goes through QDataStream, so nothing is shared with the original beyond its
        // description.
        out << font;
    }
    QDataStream in(bytes);
    QFont copy;
    in >> copy;
    return copy;
}

} // namespace

using namespace page;

class PageRecordingEngine final : public QPaintEngine {
public:
    // AllFeatures makes QPainter pass every call to this engine as made rather than emulating any
    // of them with simpler calls.
    explicit PageRecordingEngine(PageRecording& page)
        : QPaintEngine(AllFeatures)
        , page_(page)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    // The fonts as drawn belong to the drawing thread: let go of them there.
    bool end() override
    {
        // Only the cache goes; the copies already stored in recorded calls remain.
        fonts_.clear();
        return true;
    }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& s) override
    {
        // Only the members whose flags are set are filled, and apply reads the same flags, so
        // defaults never reach the player.
        State st;
        st.flags = s.state();
        if (st.flags & DirtyPen)
            st.pen = s.pen();
        if (st.flags & DirtyBrush)
            st.brush = s.brush();
        if (st.flags & DirtyBrushOrigin)
            st.brushOrigin = s.brushOrigin();
        // Through keep, so repeated fonts share one separate copy.
        if (st.flags & DirtyFont)
            st.font = keep(s.font()).copy;
        if (st.flags & DirtyBackground)
            st.background = s.backgroundBrush();
        if (st.flags & DirtyBackgroundMode)
            st.backgroundMode = s.backgroundMode();
        if (st.flags & DirtyTransform)
            st.transform = s.transform();
        if (st.flags & DirtyClipEnabled)
            st.clipEnabled = s.isClipEnabled();
        // The clip operation is kept whenever either the region or the path changed, since apply
        // passes it with both.
        if (st.flags & (DirtyClipRegion | DirtyClipPath))
            st.clipOperation = s.clipOperation();
        if (st.flags & DirtyClipRegion)
            st.clipRegion = s.clipRegion();
        if (st.flags & DirtyClipPath)
            st.clipPath = s.clipPath();
        if (st.flags & DirtyHints)
            st.hints = s.renderHints();
        if (st.flags & DirtyCompositionMode)
            st.composition = s.compositionMode();
        if (st.flags & DirtyOpacity)
            st.opacity = s.opacity();
        add(std::move(st));
    }

    void drawRects(const QRectF* rects, int count) override { add(Rects { { rects, rects + count } }); }
    void drawRects(const QRect* rects, int count) override
    {
        // The integer overloads are stored in their floating-point forms, so play needs a single
        // case for each kind of call.
        Rects r;
        r.rects.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            r.rects.emplace_back(rects[i]);
        add(std::move(r));
    }
    void drawLines(const QLineF* lines, int count) override { add(Lines { { lines, lines + count } }); }
    void drawLines(const QLine* lines, int count) override
    {
        Lines l;
        for (int i = 0; i < count; ++i)
            l.lines.emplace_back(lines[i]);
        add(std::move(l));
    }
    void drawEllipse(const QRectF& r) override { add(Ellipse { r }); }
    void drawEllipse(const QRect& r) override { add(Ellipse { QRectF(r) }); }
    // An empty path draws nothing: DrawTextOnPage uses one to bring the painter's state here.
    void drawPath(const QPainterPath& path) override
    {
        if (!path.isEmpty())
            add(Path { path });
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        add(Polygon { { points, points + count }, mode });
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        Polygon p { {}, mode };
        for (int i = 0; i < count; ++i)
            p.points.emplace_back(points[i]);
        add(std::move(p));
    }
    void drawPoints(const QPointF* points, int count) override { add(Points { { points, points + count } }); }
    void drawPoints(const QPoint* points, int count) override
    {
        Points p;
        for (int i = 0; i < count; ++i)
            p.points.emplace_back(points[i]);
        add(std::move(p));
    }
    // Pixmaps belong to the thread of the windows; the page keeps an image of them.
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        add(Image { r, pm.toImage(), sr, Qt::AutoColor });
    }
    void drawImage(
        const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override
    {
        add(Image { r, image, sr, flags });
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF& s) override
    {
        add(Tiled { r, pm.toImage(), s });
    }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        KeptFont& kept = keep(ti.font());
        // The scale is measured once for each kept font, on the first text drawn with it, and
        // reused for later text in that font.
        if (kept.scale <= 0)
            kept.scale = sizeOnPage(ti);
        add(Text { p, ti.text(), kept.copy, kept.scale });
    }

    // Text kept as it is, unshaped (the painter's state was brought up to date before).
    void recordText(const QPointF& baseline, const QString& text, const QFont& font)
    {
        // Scale 1.0: this text was never laid out for another device.
        add(Text { baseline, text, keep(font).copy, 1.0 });
    }

private:
    template <typename T> void add(T&& call) { page_.calls_.emplace_back(std::forward<T>(call)); }

    struct KeptFont {
        QFont seen; // as drawn
        QFont copy; // its separate copy
        qreal scale = 0; // drawn size / size on this page; 0 until text is drawn with it
    };

    // Fonts repeat from label to label (a few per label): one separate copy serves them all.
    KeptFont& keep(const QFont& font)
    {
        // Fonts that compare equal but set different attributes explicitly (resolveMask) get
        // separate entries.
        for (KeptFont& kept : fonts_)
            if (kept.seen == font && kept.seen.resolveMask() == font.resolveMask())
                return kept;
        // At most 8 fonts are kept, and the oldest is dropped first; recorded calls hold their own
        // QFont values, so they are unaffected.
        if (fonts_.size() >= kFontsKept)
            fonts_.erase(fonts_.begin());
        fonts_.push_back({ font, separateFont(font) });
        return fonts_.back();
    }

    // How much larger the text was laid out than the font comes out on this page: 1 for text
    // laid out for the page itself.
    qreal sizeOnPage(const QTextItem& ti) const
    {
        // Compares the ascent the text item was laid out with against the font's ascent on this
        // device. For 15 against 12 the scale is 1.25; 12.1 against 12 is within 1% and counts as
        // 1.
        const qreal here = QFontMetricsF(ti.font(), &page_).ascent();
        if (here <= 0 || ti.ascent() <= 0)
            return 1.0;
        const qreal ratio = ti.ascent() / here;
        return std::abs(ratio - 1.0) < 0.01 ? 1.0 : ratio;
    }

    static constexpr size_t kFontsKept = 8;
    PageRecording& page_;
    std::vector<KeptFont> fonts_;
};

namespace {

void apply(QPainter& p, const State& s, const QTransform& base)
{
    using E = QPaintEngine;
    if (s.flags & E::DirtyPen)
        p.setPen(s.pen);
    if (s.flags & E::DirtyBrush)
        p.setBrush(s.brush);
    if (s.flags & E::DirtyBrushOrigin)
        p.setBrushOrigin(s.brushOrigin);
    if (s.flags & E::DirtyFont)
        p.setFont(s.font);
    if (s.flags & E::DirtyBackground)
        p.setBackground(s.background);
    if (s.flags & E::DirtyBackgroundMode)
        p.setBackgroundMode(s.backgroundMode);
    if (s.flags & E::DirtyTransform)
        p.setTransform(s.transform * base);
    if (s.flags & E::DirtyClipEnabled)
        p.setClipping(s.clipEnabled);
    if (s.flags & E::DirtyClipRegion)
        p.setClipRegion(s.clipRegion, s.clipOperation);
    if (s.flags & E::DirtyClipPath)
        p.setClipPath(s.clipPath, s.clipOperation);
    if (s.flags & E::DirtyHints) {
        // First clears every hint not in the recorded set, then sets the recorded ones, so the
        // painter ends with exactly that set.
        p.setRenderHints(~s.hints, false);
        p.setRenderHints(s.hints, true);
    }
    if (s.flags & E::DirtyCompositionMode)
        p.setCompositionMode(s.composition);
    if (s.flags & E::DirtyOpacity)
        p.setOpacity(s.opacity);
}

} // namespace

PageRecording::PageRecording(const PageFormat& format)
    : format_(format)
    , engine_(std::make_unique<PageRecordingEngine>(*this))
{
    calls_.reserve(4096);
}

PageRecording::~PageRecording() = default;

QPaintEngine* PageRecording::paintEngine() const
{
    return engine_.get();
}

int PageRecording::metric(PaintDeviceMetric m) const
{
    switch (m) {
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return format_.dpi;
    case PdmWidth:
        return format_.widthDots;
    case PdmHeight:
        return format_.heightDots;
    case PdmWidthMM:
        // Integer conversion truncates: 2480 dots at 300 dpi give 2480 * 25.4 / 300 = 209.97,
        // reported as 209.
        return int(format_.widthDots * 25.4 / format_.dpi);
    case PdmHeightMM:
        return int(format_.heightDots * 25.4 / format_.dpi);
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}

void DrawTextOnPage(QPainter& p, const QPointF& baseline, const QString& text)
{
    auto* page = dynamic_cast<PageRecording*>(p.device());
    // Falls back to ordinary drawing for a device other than a recording, a painter using another
    // engine, empty text, no pen, or an opaque background.
    if (!page || p.paintEngine() != page->engine_.get() || text.isEmpty() || p.pen().style() == Qt::NoPen
        || p.backgroundMode() == Qt::OpaqueMode) {
        p.drawText(baseline, text);
        return;
    }
    // The painter hands its state on (with the bookkeeping its save and restore rely on) before
    // any drawing call, even one that draws nothing.
    p.drawPath(QPainterPath());
    // The font is taken as the painter holds it at this moment.
    page->engine_->recordText(baseline, text, p.font());
}

void PageRecording::play(QPainter& p) const
{
    // save and restore leave the player's painter as it was, and `base` is captured once, before
    // any recorded transform is applied.
    p.save();
    const QTransform base = p.worldTransform();
    for (const page::Call& call : calls_) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, State>)
                    apply(p, c, base);
                else if constexpr (std::is_same_v<T, Rects>)
                    p.drawRects(c.rects.data(), int(c.rects.size()));
                else if constexpr (std::is_same_v<T, Lines>)
                    p.drawLines(c.lines.data(), int(c.lines.size()));
                else if constexpr (std::is_same_v<T, Ellipse>)
                    p.drawEllipse(c.rect);
                else if constexpr (std::is_same_v<T, Path>)
                    p.drawPath(c.path);
                else if constexpr (std::is_same_v<T, Polygon>) {
                    const int n = int(c.points.size());
                    // Polyline mode draws an open line; winding mode fills by winding, and every
                    // other mode uses odd-even fill.
                    if (c.mode == QPaintEngine::PolylineMode)
                        p.drawPolyline(c.points.data(), n);
                    else
                        p.drawPolygon(c.points.data(), n,
                            c.mode == QPaintEngine::WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
                } else if constexpr (std::is_same_v<T, Points>)
                    p.drawPoints(c.points.data(), int(c.points.size()));
                else if constexpr (std::is_same_v<T, Image>)
                    p.drawImage(c.target, c.image, c.source, c.flags);
                else if constexpr (std::is_same_v<T, Tiled>)
                    p.fillRect(c.target, [&] {
                        QBrush b(c.image);
                        // The tiling pattern starts at target minus offset: a target x of 10 with
                        // an offset of 3 places the first tile at x 7.
                        b.setTransform(QTransform::fromTranslate(
                            c.target.x() - c.offset.x(), c.target.y() - c.offset.y()));
                        return b;
                    }());
                else if constexpr (std::is_same_v<T, Text>) {
                    // Translating to the baseline before scaling keeps the baseline point fixed
                    // while the glyphs are resized around it; save and restore undo the font,
                    // translation and scale together.
                    if (c.scale != 1.0) {
                        p.save();
                        p.setFont(c.font);
                        p.translate(c.baseline);
                        p.scale(c.scale, c.scale);
                        p.drawText(QPointF(), c.text);
                        p.restore();
                    } else if (p.font() == c.font) {
                        p.drawText(c.baseline, c.text);
                    } else {
                        const QFont before = p.font();
                        p.setFont(c.font);
                        p.drawText(c.baseline, c.text);
                        p.setFont(before);
                    }
                }
            },
            call);
    }
    p.restore();
}

} // namespace sk
