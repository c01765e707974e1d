/*
 * Keeps a small picture of the followed canvas' label with a red rectangle over the part the
 * canvas shows. refresh draws the canvas' fields into picture_ at the navigator's own scale, and
 * ZoomNavView paints that picture and the rectangle from nav_. ZoomNavView passes left-button
 * presses, drags and releases to pressAt, dragTo and releaseAt, which drive nav_. When nav_.moveTo
 * yields a position, scrollRequested carries it as percentages, and follow connects that signal to
 * the canvas' scrollTo. The canvas' labelRedrawn and scrolled signals keep the picture and
 * rectangle current.
 */
#include "render/ui/ZoomNavForm.h"

#include "render/ui/FieldsForm.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace sk {

// Pen width of the red rectangle in pixels; paintEvent insets the rectangle by half of it.
constexpr int kRectangleWidth = 4;

// The picture with the red rectangle; mouse input goes to the window's rules.
class ZoomNavView : public QWidget {
public:
    explicit ZoomNavView(TZoomNavForm& form)
        : QWidget(&form)
        , form_(form)
    {
        setObjectName("ZoomNavView");
        setAccessibleName("Zoom Navigator");
        // Tracking delivers moves with no button held, so the cursor can change over the rectangle
        // before any press.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, form_.picture_);
        const QRect r = form_.nav_.visibleRect();
        const int half = kRectangleWidth / 2;
        p.setPen(QPen(Qt::red, kRectangleWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on the outline, so insetting by half its width keeps the whole stroke
        // inside visibleRect: with width 4, each side moves in 2 pixels.
        p.drawRect(r.adjusted(half, half, -half, -half));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            form_.pressAt(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        // The move cursor also stays while nav_ is tracking, so it does not flip back when a drag
        // leaves the rectangle.
        setCursor(form_.nav_.visibleRect().contains(p) || form_.nav_.tracking() ? Qt::SizeAllCursor
                                                                                : Qt::ArrowCursor);
        // A move event has no button of its own, so the held buttons decide whether this is a
        // drag.
        if (e->buttons() & Qt::LeftButton)
            form_.dragTo(p);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            form_.releaseAt();
    }

private:
    TZoomNavForm& form_;
};

TZoomNavForm::TZoomNavForm(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName("ZoomNavForm");
    setWindowTitle("Zoom Navigator");
    setAccessibleName("Zoom Navigator");
    view_ = new ZoomNavView(*this);
    help_ = new QPushButton("Help", this);
    help_->setObjectName("HelpButton");
    help_->setAccessibleName("Help");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(help_, 0, Qt::AlignRight);
    // Help is not opened here; the owner receives the topic through helpRequested.
    connect(help_, &QPushButton::clicked, this,
        [this] { emit helpRequested(QString::fromLatin1(kZoomNavigatorHelpTopic)); });
}

TZoomNavForm::~TZoomNavForm() = default;

QWidget* TZoomNavForm::view() const
{
    return view_;
}

void TZoomNavForm::follow(tFieldsForm* canvas)
{
    // Both directions are cut: the old canvas' signals into this form, and scrollRequested into
    // the old canvas, so the old canvas is neither followed nor scrolled.
    if (canvas_) {
        disconnect(canvas_, nullptr, this, nullptr);
        disconnect(this, &TZoomNavForm::scrollRequested, canvas_, nullptr);
    }
    canvas_ = canvas;
    if (!canvas_)
        return;
    connect(canvas_, &tFieldsForm::labelRedrawn, this, &TZoomNavForm::refresh);
    connect(canvas_, &tFieldsForm::scrolled, this, [this] {
        nav_.follow(canvas_->horizontalAxis(), canvas_->verticalAxis(), kMaxSize, kMaxSize);
        view_->update();
    });
    // After the canvas is gone, refresh returns early instead of using the pointer.
    connect(canvas_, &QObject::destroyed, this, [this] { canvas_ = nullptr; });
    connect(this, &TZoomNavForm::scrollRequested, canvas_,
        [this](double x, double y) { canvas_->scrollTo(x / 100.0, y / 100.0); });
    refresh();
}

void TZoomNavForm::setZoom(double zoom)
{
    setWindowTitle(QString::fromStdString(ZoomNavigatorCaption(zoom)));
}

void TZoomNavForm::refresh()
{
    if (!canvas_)
        return;
    // The picture size comes from nav_ after it has fitted the canvas' axes into kMaxSize on each
    // side.
    nav_.follow(canvas_->horizontalAxis(), canvas_->verticalAxis(), kMaxSize, kMaxSize);
    const QSize size = nav_.size();
    // The image is reallocated only when the size changed; otherwise it is reused and just cleared
    // to white.
    if (picture_.size() != size)
        picture_ = QImage(size, QImage::Format_RGB32);
    picture_.fill(Qt::white);
    // Drawn from a copy at the navigator's own scale, so the canvas' measured extents stay its own.
    DrawState state = canvas_->drawState();
    state.zoom = 1.0;
    // The picture is drawn at the navigator's pixels per inch, rounded and kept at least 1, so a
    // scale under half a pixel per inch does not give 0.
    state.screenPpi = std::max(1, int(std::lround(nav_.horizontal().pixelsPerInch())));
    state.showAllFieldNumbers = state.showImportFieldNumbers = false;
    LabelRenderer renderer(state, canvas_->barcodes(), canvas_->pdf417());
    FieldList fields = canvas_->canvas().fields();
    QPainter p(&picture_);
    RenderContext ctx;
    ctx.canvas = &p;
    ctx.includeCurrent = true;
    ctx.scaleX = nav_.horizontal().pixelsPerInch();
    ctx.scaleY = nav_.vertical().pixelsPerInch();
    renderer.DrawLabelFields(ctx, fields);
    // Painting into the image is finished before the view is resized and asked to paint it.
    p.end();
    view_->setFixedSize(size);
    view_->update();
}

void TZoomNavForm::pressAt(QPoint p)
{
    // The view repaints only when nav_ reports that the press changed something.
    if (nav_.press(p))
        view_->update();
}

void TZoomNavForm::dragTo(QPoint p)
{
    if (const auto percent = nav_.moveTo(p))
        emit scrollRequested(percent->x, percent->y);
}

void TZoomNavForm::releaseAt()
{
    nav_.release();
}

} // namespace sk
