// Recorded pages played onto cairo's PDF surface. User space is the recording's device space
// (dots at its resolution) through a base matrix; the painter's transforms are applied on top.
// Text goes out as glyphs: their indices and advances from QRawFont, so they stand where Qt puts
// them, drawn in a cairo FreeType face of the file fontconfig picks for the font.
#include "CairoPdf.h"

#include <QRawFont>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace sk::bench {
namespace {

using namespace page;

// This is cairo's stream callback, where closure is the FILE* passed to
// cairo_pdf_surface_create_for_stream. A short write returns a write error, which cairo keeps as
// the surface status.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length)
{
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
        ? CAIRO_STATUS_SUCCESS
        : CAIRO_STATUS_WRITE_ERROR;
}

// Only the affine part of the QTransform is carried over. m11, m12, m21 and m22 become cairo's xx,
// yx, xy and yy, and dx and dy become the translation.
cairo_matrix_t matrixOf(const QTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
    return m;
}

void setColour(cairo_t* cr, const QColor& c)
{
    cairo_set_source_rgba(cr, c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

void addPath(cairo_t* cr, const QPainterPath& path)
{
    // Qt stores a cubic as a CurveToElement (the first control point) followed by two
    // CurveToDataElements (the second control point and the end). The curve case therefore reads
    // both and advances i past them.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            cairo_move_to(cr, e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            cairo_line_to(cr, e.x, e.y);
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            cairo_curve_to(cr, e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

// An image in cairo's own memory (ARGB32 premultiplied is Qt's matching layout), so the
// surface may keep it past the call.
cairo_surface_t* surfaceOf(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb.width(), argb.height());
    // Cairo requires a flush before its pixel data is written directly and mark_dirty afterwards.
    // Rows are copied one at a time, width × 4 bytes each, because cairo's stride may differ from
    // the QImage's.
    cairo_surface_flush(s);
    unsigned char* to = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < argb.height(); ++y)
        std::copy_n(argb.constScanLine(y), size_t(argb.width()) * 4, to + size_t(y) * size_t(stride));
    cairo_surface_mark_dirty(s);
    return s;
}

// A font as the page draws it: Qt's glyphs and advances at its size on the page, and the cairo
// face of the same file.
struct PageFont {
    // Qt's font is used for glyph indices and advances, face for drawing, and pixelSize is the
    // size in dots given to cairo.
    QRawFont raw;
    cairo_font_face_t* face = nullptr;
    double pixelSize = 0;
};

class Fonts {
public:
    explicit Fonts(int dpi)
        : dpi_(dpi)
    {
    }
    ~Fonts()
    {
        // Every cached face was created by faceFor and is owned here. Copying is deleted so that
        // no face is destroyed twice.
        for (auto& [key, font] : fonts_)
            cairo_font_face_destroy(font.face);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Fonts are cached by QFont::key. The returned reference stays valid because unordered_map
    // never moves its elements on insertion. For example, a 12-point font at 300 dpi gets a pixel
    // size of round(12 × 300 / 72) = 50.
    const PageFont& of(const QFont& font)
    {
        const QString key = font.key();
        if (const auto it = fonts_.find(key); it != fonts_.end())
            return it->second;
        PageFont f;
        // Qt lays a font out at a whole-pixel size on the page.
        f.pixelSize = font.pixelSize() > 0 ? font.pixelSize() : std::round(font.pointSizeF() * dpi_ / 72.0);
        f.raw = QRawFont::fromFont(font);
        f.raw.setPixelSize(f.pixelSize);
        f.face = faceFor(font);
        return fonts_.emplace(key, std::move(f)).first->second;
    }

private:
    static cairo_font_face_t* faceFor(const QFont& font)
    {
        // The fontconfig pattern is built from the family, the weight converted from Qt's
        // OpenType-scale weight, and the slant. It then goes through config and default
        // substitution before matching. If nothing matches, an empty pattern is passed, so a face
        // is still returned.
        FcPattern* want = FcPatternCreate();
        const QByteArray family = font.family().toUtf8();
        FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
        FcPatternAddInteger(want, FC_WEIGHT, FcWeightFromOpenType(font.weight()));
        FcPatternAddInteger(want, FC_SLANT, font.italic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, want, FcMatchPattern);
        FcDefaultSubstitute(want);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, want, &result);
        FcPatternDestroy(want);
        cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match ? match : FcPatternCreate());
        // The matched pattern is released once the face has been created from it.
        if (match)
            FcPatternDestroy(match);
        return face;
    }

    int dpi_;
    std::unordered_map<QString, PageFont> fonts_;
};

class Player {
public:
    Player(cairo_t* cr, const cairo_matrix_t& base, Fonts& fonts, bool mergeFills)
        : cr_(cr)
        , base_(base)
        , fonts_(fonts)
        , mergeFills_(mergeFills)
    {
        // Until a State brings a transform, coordinates are device dots scaled to points by the
        // base matrix alone.
        cairo_set_matrix(cr_, &base_);
    }

    // Fills rectangles still held back.
    void flush()
    {
        // The held rectangles already sit in cairo's current path, so one fill paints them all in
        // the held colour.
        if (!pendingFill_)
            return;
        pendingFill_ = false;
        setColour(cr_, pendingColour_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr_);
    }

    template <typename Call> void play(const Call& call)
    {
        // Every call except Rects and State paints the held rectangles first, so they are painted
        // before anything drawn after them. Rects decides for itself whether it can join them, and
        // State flushes only on transform or clip changes.
        if constexpr (!std::is_same_v<Call, Rects> && !std::is_same_v<Call, State>)
            flush();
        (*this)(call);
    }

    void operator()(const State& s)
    {
        using E = QPaintEngine;
        if (s.flags & E::DirtyPen)
            pen_ = s.pen;
        if (s.flags & E::DirtyBrush)
            brush_ = s.brush;
        if (s.flags & E::DirtyFont)
            font_ = s.font;
        // Held rectangles are filled before a transform or clip change, so they are painted under
        // the clip that was in force when they were added.
        if (s.flags & (E::DirtyTransform | E::DirtyClipRegion | E::DirtyClipPath | E::DirtyClipEnabled))
            flush();
        if (s.flags & E::DirtyTransform) {
            transform_ = s.transform;
            cairo_matrix_t m = matrixOf(transform_);
            // cairo_matrix_multiply applies its first matrix and then its second. The painter
            // transform therefore maps to dots, and the base matrix then scales dots to points.
            cairo_matrix_multiply(&m, &m, &base_);
            cairo_set_matrix(cr_, &m);
        }
        if (s.flags & (E::DirtyClipRegion | E::DirtyClipPath)) {
            QPainterPath path = s.clipPath;
            // When both clip flags are set, the region wins. The resulting path is mapped through
            // the current transform, so clip_ is always held in device dots.
            if (s.flags & E::DirtyClipRegion) {
                path = QPainterPath();
                path.addRegion(s.clipRegion);
            }
            clipTo(s.clipOperation, transform_.map(path));
        }
        if (s.flags & E::DirtyClipEnabled) {
            clipEnabled_ = s.clipEnabled;
            applyClip();
        }
    }
    void operator()(const Rects& r)
    {
        // Solid rectangles without an outline, one colour after another, go out as one path.
        const bool plainFill = brush_.style() == Qt::SolidPattern && pen_.style() == Qt::NoPen;
        // The held fill is flushed when these rectangles cannot join it, because they have an
        // outline, a non-solid brush or a different colour.
        if (pendingFill_ && !(plainFill && brush_.color() == pendingColour_))
            flush();
        // When merging is on, consecutive solid rectangles with no pen in the same colour (for
        // example three black Rects calls) end up as one cairo_fill. When merging is off,
        // pendingFill_ is never set and each call is filled and stroked at once.
        if (mergeFills_ && plainFill) {
            for (const QRectF& rect : r.rects)
                cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
            pendingFill_ = true;
            pendingColour_ = brush_.color();
            return;
        }
        for (const QRectF& rect : r.rects)
            cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
        fillAndStroke(CAIRO_FILL_RULE_WINDING);
    }
    void operator()(const Lines& l)
    {
        // All the lines of one call form a single path, which is stroked once.
        for (const QLineF& line : l.lines) {
            cairo_move_to(cr_, line.x1(), line.y1());
            cairo_line_to(cr_, line.x2(), line.y2());
        }
        stroke();
    }
    void operator()(const Ellipse& e)
    {
        // The unit circle is scaled inside save/restore. The path keeps its shape, but the stroke
        // runs under the restored matrix, so the pen width is not stretched with the ellipse.
        cairo_save(cr_);
        cairo_translate(cr_, e.rect.center().x(), e.rect.center().y());
        cairo_scale(cr_, e.rect.width() / 2, e.rect.height() / 2);
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr_);
        cairo_restore(cr_);
        fillAndStroke(CAIRO_FILL_RULE_WINDING);
    }
    void operator()(const Path& p)
    {
        addPath(cr_, p.path);
        fillAndStroke(ruleOf(p.path.fillRule()));
    }
    void operator()(const Polygon& p)
    {
        // An empty polygon draws nothing. PolylineMode is stroked open. Other modes are closed,
        // with WindingMode filled nonzero and every other mode filled even-odd.
        if (p.points.empty())
            return;
        cairo_move_to(cr_, p.points[0].x(), p.points[0].y());
        for (size_t i = 1; i < p.points.size(); ++i)
            cairo_line_to(cr_, p.points[i].x(), p.points[i].y());
        if (p.mode == QPaintEngine::PolylineMode) {
            stroke();
            return;
        }
        cairo_close_path(cr_);
        fillAndStroke(
            p.mode == QPaintEngine::WindingMode ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    }
    void operator()(const Points& p)
    {
        // Each point becomes a square of the pen width (at least 1) centred on it, filled with the
        // pen colour. With no pen, nothing is drawn.
        if (pen_.style() == Qt::NoPen)
            return;
        const double w = std::max(1.0, pen_.widthF());
        for (const QPointF& pt : p.points)
            cairo_rectangle(cr_, pt.x() - w / 2, pt.y() - w / 2, w, w);
        setColour(cr_, pen_.color());
        cairo_fill(cr_);
    }
    void operator()(const Image& i)
    {
        cairo_surface_t* image = surfaceOf(i.image);
        // A null source means the whole image. The source rectangle is scaled onto the target and
        // clipped to it, so a 100×50 source into a 200×100 target is drawn at scale 2.
        const QRectF source = i.source.isNull() ? QRectF(i.image.rect()) : i.source;
        cairo_save(cr_);
        cairo_rectangle(cr_, i.target.x(), i.target.y(), i.target.width(), i.target.height());
        cairo_clip(cr_);
        cairo_translate(cr_, i.target.x(), i.target.y());
        cairo_scale(cr_, i.target.width() / source.width(), i.target.height() / source.height());
        cairo_set_source_surface(cr_, image, -source.x(), -source.y());
        cairo_paint(cr_);
        cairo_restore(cr_);
        // The image surface is released once it has been painted.
        cairo_surface_destroy(image);
    }
    void operator()(const Tiled& t)
    {
        cairo_surface_t* image = surfaceOf(t.image);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t m;
        // The pattern matrix moves the repeating tile so that it lines up with offset relative to
        // the target's corner. The target rectangle is then filled with the pattern.
        cairo_matrix_init_translate(&m, t.offset.x() - t.target.x(), t.offset.y() - t.target.y());
        cairo_pattern_set_matrix(pattern, &m);
        cairo_rectangle(cr_, t.target.x(), t.target.y(), t.target.width(), t.target.height());
        cairo_set_source(cr_, pattern);
        cairo_fill(cr_);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(image);
    }
    void operator()(const Text& t)
    {
        const PageFont& font = fonts_.of(t.font);
        const QList<quint32> indices = font.raw.glyphIndexesForString(t.text);
        const QList<QPointF> advances = font.raw.advancesForGlyphIndexes(indices, QRawFont::KernedAdvances);
        glyphs_.resize(size_t(indices.size()));
        // Glyph x positions are running sums of the kerned advances from Qt, with y at 0 on the
        // baseline. Advances of 10 and 12 place three glyphs at x = 0, 10 and 22. glyphs_ is
        // reused between calls to avoid allocating.
        double x = 0;
        for (qsizetype i = 0; i < indices.size(); ++i) {
            glyphs_[size_t(i)] = { indices[i], x, 0 };
            x += advances[i].x();
        }
        cairo_save(cr_);
        cairo_translate(cr_, t.baseline.x(), t.baseline.y());
        // The scale is applied after the move to the baseline, so text grows about its own origin.
        if (t.scale != 1.0)
            cairo_scale(cr_, t.scale, t.scale);
        cairo_set_font_face(cr_, font.face);
        cairo_set_font_size(cr_, font.pixelSize);
        setColour(cr_, pen_.color());
        cairo_show_glyphs(cr_, glyphs_.data(), int(glyphs_.size()));
        cairo_restore(cr_);
    }

private:
    static cairo_fill_rule_t ruleOf(Qt::FillRule rule)
    {
        return rule == Qt::WindingFill ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
    }

    // Any brush style other than NoBrush fills with the brush's colour. With no pen the fill
    // consumes the path. With a pen, fill_preserve keeps the path for the stroke that follows.
    void fillAndStroke(cairo_fill_rule_t rule)
    {
        if (brush_.style() != Qt::NoBrush) {
            cairo_set_fill_rule(cr_, rule);
            setColour(cr_, brush_.color());
            if (pen_.style() == Qt::NoPen) {
                cairo_fill(cr_);
                return;
            }
            cairo_fill_preserve(cr_);
        }
        stroke();
    }

    void stroke()
    {
        // With no pen the path is cleared, so it cannot carry over into the next drawing call.
        if (pen_.style() == Qt::NoPen) {
            cairo_new_path(cr_);
            return;
        }
        setColour(cr_, pen_.color());
        cairo_set_line_cap(cr_,
            pen_.capStyle() == Qt::FlatCap        ? CAIRO_LINE_CAP_BUTT
                : pen_.capStyle() == Qt::RoundCap ? CAIRO_LINE_CAP_ROUND
                                                  : CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(cr_,
            pen_.joinStyle() == Qt::RoundJoin       ? CAIRO_LINE_JOIN_ROUND
                : pen_.joinStyle() == Qt::BevelJoin ? CAIRO_LINE_JOIN_BEVEL
                                                    : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr_, pen_.miterLimit());
        // A cosmetic pen (width 0 is one) is as wide in dots whatever the transform.
        const bool cosmetic = pen_.isCosmetic() || pen_.widthF() == 0;
        const double width = pen_.widthF() > 0 ? pen_.widthF() : 1.0;
        // Qt's dash pattern is in units of the pen width, so it is scaled here. An entry of 3 at
        // width 2 becomes 6 units.
        dashes_.clear();
        if (pen_.style() != Qt::SolidLine)
            for (const qreal d : pen_.dashPattern())
                dashes_.push_back(d * width);
        cairo_set_dash(cr_, dashes_.data(), int(dashes_.size()), pen_.dashOffset() * width);
        cairo_set_line_width(cr_, width);
        // A cosmetic stroke uses the base matrix alone, so its width is counted in dots rather
        // than in the painter's user units.
        if (cosmetic) {
            cairo_save(cr_);
            cairo_set_matrix(cr_, &base_);
            cairo_stroke(cr_);
            cairo_restore(cr_);
        } else {
            cairo_stroke(cr_);
        }
    }

    // The clip is kept in device dots, so it can be set again when clipping is switched back on.
    void clipTo(Qt::ClipOperation operation, const QPainterPath& path)
    {
        // NoClip clears the clip, and IntersectClip narrows an existing one. Any other operation,
        // or IntersectClip with no clip yet, replaces the clip.
        if (operation == Qt::NoClip)
            clip_.reset();
        else if (operation == Qt::IntersectClip && clip_)
            clip_ = clip_->intersected(path);
        else
            clip_ = path;
        clipEnabled_ = operation != Qt::NoClip;
        applyClip();
    }

    void applyClip()
    {
        // The clip path is held in dots, so it is rebuilt under the base matrix alone. Cairo's
        // path survives the restore, and cairo_clip then applies it.
        cairo_reset_clip(cr_);
        if (!clipEnabled_ || !clip_)
            return;
        cairo_save(cr_);
        cairo_set_matrix(cr_, &base_);
        addPath(cr_, *clip_);
        cairo_set_fill_rule(cr_, ruleOf(clip_->fillRule()));
        cairo_restore(cr_);
        cairo_clip(cr_);
    }

    cairo_t* cr_;
    cairo_matrix_t base_;
    Fonts& fonts_;
    bool mergeFills_;
    // pendingFill_ is true while rectangles wait in cairo's current path to be filled in
    // pendingColour_.
    bool pendingFill_ = false;
    QColor pendingColour_;
    QPen pen_;
    QBrush brush_;
    QFont font_;
    // The last painter transform is kept here to map later clip paths into dots.
    QTransform transform_;
    std::optional<QPainterPath> clip_;
    bool clipEnabled_ = false;
    std::vector<cairo_glyph_t> glyphs_;
    std::vector<double> dashes_;
};

class CairoPdfFile final : public CairoPdf {
public:
    CairoPdfFile(std::FILE* file, double widthPoints, double heightPoints, int dpi, bool mergeFills)
        : file_(file)
        , surface_(cairo_pdf_surface_create_for_stream(writeToFile, file, widthPoints, heightPoints))
        , cr_(cairo_create(surface_))
        , fonts_(dpi)
        , mergeFills_(mergeFills)
    {
        // Dots are converted to PDF points, so at 300 dpi one dot is 72 / 300 = 0.24 points.
        cairo_matrix_init_scale(&base_, 72.0 / dpi, 72.0 / dpi);
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Stikora benchmark");
    }
    ~CairoPdfFile() override { close(); }

    void play(const PageRecording& page) override
    {
        // Each page gets a fresh Player inside save/restore, so pen, transform and clip never
        // carry over to the next page. The final flush paints any held rectangles before the page
        // is emitted.
        cairo_save(cr_);
        Player player(cr_, base_, fonts_, mergeFills_);
        for (const Call& call : page.calls())
            std::visit([&player](const auto& c) { player.play(c); }, call);
        player.flush();
        cairo_restore(cr_);
        cairo_show_page(cr_);
    }

    bool finish() override
    {
        // Finishing writes out the rest of the PDF. Its status is read before the surface is
        // destroyed, and the result is false if either cairo or fclose failed.
        cairo_surface_finish(surface_);
        const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
        return close() && ok;
    }

private:
    // std::exchange nulls each handle as it is released. A second call, such as the destructor
    // after finish, therefore does nothing and returns true.
    bool close()
    {
        if (cr_)
            cairo_destroy(std::exchange(cr_, nullptr));
        if (surface_)
            cairo_surface_destroy(std::exchange(surface_, nullptr));
        return !file_ || std::fclose(std::exchange(file_, nullptr)) == 0;
    }

    std::FILE* file_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    cairo_matrix_t base_;
    Fonts fonts_;
    bool mergeFills_;
};

} // namespace

bool CairoPdf::available()
{
    return true;
}

std::unique_ptr<CairoPdf> CairoPdf::open(
    const std::string& path, double widthPoints, double heightPoints, int dpi, bool mergeFills)
{
    // nullptr is returned only when the file cannot be opened. Cairo errors show up later, in
    // finish.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return nullptr;
    return std::make_unique<CairoPdfFile>(file, widthPoints, heightPoints, dpi, mergeFills);
}

} // namespace sk::bench
