#pragma once
// A page's calls as PDF page content. Geometry is mapped by the painter's transform here and
// written in device dots (the page's one `cm` turns dots into points); the graphics state is
// written only where it changes, a clip inside a `q`/`Q` pair of its own, and rectangles filled
// one after another in one colour go out as one path.
#include "platform/print/PageCalls.h"

#include <QByteArray>
#include <QColor>
#include <QTransform>

#include <map>
#include <vector>

namespace sk {

class PdfFonts;
class PdfImages;
struct PdfLayoutFont;

class PdfContentStream {
public:
    PdfContentStream(PdfFonts& fonts, PdfImages& images, qreal pageHeightPoints, int dpi);

    // The content of a page made of `calls` (valid until the next page).
    const QByteArray& page(const std::vector<page::Call>& calls);
    // "/GS1 <<...>>..." for the resource dictionary.
    QByteArray alphaStates() const;

private:
    struct Clip {
        QPainterPath path; // in dots
    };

    void apply(const page::State& s);
    void setClip(const QPainterPath& logical, Qt::ClipOperation op);
    void prepare(); // the clip and alpha before anything is drawn
    // After a restore of the saved state: nothing set since is known to be in force any more.
    void forgetGraphicsState();
    void flushFill();
    void setFill(const QColor& c);
    void setStroke(const QColor& c);
    void setAlpha(int stroke, int fill);
    bool setupPen(); // false without a pen
    bool hasBrush() const { return brush().style() != Qt::NoBrush; }
    QColor brushColour() const;
    void point(const QPointF& logical);
    void pathOps(const QPainterPath& path, const QTransform& t);
    void paint(bool fill, bool stroke, bool oddEven);

    void rects(const page::Rects& c);
    void lines(const page::Lines& c);
    void ellipse(const page::Ellipse& c);
    void path(const page::Path& c);
    void polygon(const page::Polygon& c);
    void points(const page::Points& c);
    void image(const QRectF& target, const QImage& image, const QRectF& source);
    void tiled(const page::Tiled& c);
    void text(const page::Text& c);
    qreal run(PdfLayoutFont& font, const char16_t* chars, qsizetype n, const QPointF& baseline, qreal scale);
    void textAsOutlines(PdfLayoutFont& font, const QPointF& baseline, qreal scale);
    void decoration(qreal x, qreal y, qreal width, qreal thickness, const QPointF& baseline, qreal scale);

    PdfFonts& fonts_;
    PdfImages& images_;
    qreal pageHeight_;
    int dpi_;
    QByteArray out_;

    // The painter's state.
    // The pen and brush of the last state that set them, read in place: the page's calls outlive
    // their playing.
    const QPen* penAt_ = nullptr;
    const QBrush* brushAt_ = nullptr;
    const QPen& pen() const { return *penAt_; }
    const QBrush& brush() const { return *brushAt_; }
    QTransform transform_;
    bool translateOnly_ = true;
    qreal opacity_ = 1;
    bool clipEnabled_ = false;
    std::vector<QPainterPath> clips_; // in dots, intersected
    bool clipDirty_ = false;

    // What the content has set (reset by every `Q`).
    QRgb fill_ = 0;
    QRgb stroke_ = 0;
    bool fillSet_ = false;
    bool strokeSet_ = false;
    qreal lineWidth_ = -1;
    int cap_ = -1;
    int join_ = -1;
    QByteArray dash_;
    std::pair<int, int> alpha_ { 255, 255 };
    bool pendingFill_ = false; // rectangles waiting for their `f`
    bool invisibleText_ = false; // text render mode 3 set

    std::map<std::pair<int, int>, QByteArray> alphaStates_;
    std::vector<quint32> glyphs_;
    std::vector<qreal> xs_;
    QList<quint32> glyphList_;
    QList<QPointF> advances_;
};

} // namespace sk
