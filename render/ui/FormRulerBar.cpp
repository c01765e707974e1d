/*
 * Implements the form ruler widget around a FormRulerAxis whose pixel length follows the widget's
 * length. Painting draws the face, then a scale of the axis page length in the current unit
 * anchored at the margin pixel, then (unless scale-only) the margin, label and optional pitch
 * markers, then the mouse marker line. A left press asks the axis to grab the marker under the
 * mouse, moves report the value at the drag pixel through markerDragged, and a release inside the
 * widget drops it (emitting layoutChanged when the axis reports a change) while a release outside
 * cancels. Scale-only mode switches off tracking, markers and dragging.
 */
#include "render/ui/FormRulerBar.h"

#include "render/ui/RulerPainting.h"

#include <QMouseEvent>
#include <QPainter>

namespace sk {

tFormRulerBar::tFormRulerBar(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , orientation_(orientation)
{
    setAccessibleName(orientation == Qt::Horizontal ? "Horizontal Form Ruler" : "Vertical Form Ruler");
    setMouseTracking(true);
    QFont small = font();
    small.setPixelSize(9);
    setFont(small);
    const QSize initial = sizeHint();
    resize(initial);
    // The axis gets its pixel length here from the initial size; resizeEvent keeps it current
    // afterwards.
    axis_.lengthPx = RulerGeometry(orientation_, initial).length();
}

QSize tFormRulerBar::sizeHint() const
{
    return orientation_ == Qt::Horizontal ? QSize(200, 24) : QSize(24, 200);
}

void tFormRulerBar::loadFrom(const FormData& record)
{
    axis_.load(record, axisKind());
    update();
}

bool tFormRulerBar::saveTo(FormData& record) const
{
    return axis_.save(record, axisKind());
}

void tFormRulerBar::setCentimetres(bool on)
{
    // The factor scales the page length that paintEvent passes to the scale, so an 8.5 inch page
    // reads as 21.59 with centimetres.
    axis_.setUnitFactor(on ? 2.54 : 1.0);
    update();
}

void tFormRulerBar::setRulerColor(QColor color)
{
    rulerBrush_.setColor(color);
    update();
}

void tFormRulerBar::setTicks(int t1, int t2, int t3)
{
    ticks_ = { t1, t2, t3 };
    update();
}

void tFormRulerBar::showMarker(int px)
{
    markerPx_ = px;
    update();
}

void tFormRulerBar::hideMarker()
{
    // Zero means no line, since paintEvent draws the marker only for a positive pixel.
    showMarker(0);
}

void tFormRulerBar::setScaleOnly(bool on)
{
    scaleOnly_ = on;
    // Moves are ignored in scale-only mode anyway, so tracking is turned off with it.
    setMouseTracking(!on);
    update();
}

void tFormRulerBar::resizeEvent(QResizeEvent*)
{
    axis_.lengthPx = RulerGeometry(orientation_, size()).length();
}

void tFormRulerBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const RulerGeometry g(orientation_, size());
    paintRulerFace(painter, g, rulerBrush_, rulerPen_);
    const std::vector<RulerTick> ticks = scaleTicks(axis_.unitFactor() * axis_.pageLength(),
        double(axis_.lengthPx), axis_.marginPx(), axis_.lengthPx, ticks_, true);
    // Numbers get the depth left beside the longest tick: with a 24-pixel-deep ruler and ticks
    // {12, 7, 5}, 24 − 12 − 2 = 10 pixels.
    const int tickZone = std::max({ ticks_.whole, ticks_.half, ticks_.tenth });
    paintTicks(painter, g, ticks, rulerPen_, g.depth() - tickZone - 2);
    if (scaleOnly_)
        return;

    const FormRulerAxis::Marker dragged = axis_.grabbed();
    // The grabbed marker is drawn at the drag pixel while a drag runs (dragPx_ ≥ 0); every other
    // marker is drawn at its axis position.
    const auto place
        = [&](FormRulerAxis::Marker m, int px) { return dragged == m && dragPx_ >= 0 ? dragPx_ : px; };
    const auto mark = [&](int px, const QBrush& brush) {
        paintMarker(painter, g, px, FormRulerAxis::kMarkerWidth, FormRulerAxis::kStripDepth, brush,
            markerLinePen_, false);
    };
    mark(place(FormRulerAxis::Marker::Margin, axis_.marginPx()), marginBrush_);
    mark(place(FormRulerAxis::Marker::Label, axis_.labelPx()), labelBrush_);
    if (axis_.pitchShown())
        mark(place(FormRulerAxis::Marker::Pitch, axis_.pitchPx()), offsetBrush_);
    // The cross-hair position is drawn inverted, so it stays visible over the markers drawn just
    // before.
    if (markerPx_ > 0)
        paintInvertedLine(painter, g, markerPx_);
}

void tFormRulerBar::updateCursor(int along)
{
    // The resize cursor shows while a marker is held, even when the mouse has left every marker,
    // and whenever the mouse is over one.
    const bool over = axis_.grabbed() != FormRulerAxis::Marker::None
        || axis_.markerAt(along) != FormRulerAxis::Marker::None;
    if (!over)
        unsetCursor();
    else
        setCursor(orientation_ == Qt::Horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void tFormRulerBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || scaleOnly_)
        return QWidget::mousePressEvent(event);
    const int along = alongOf(event->position().toPoint());
    // dragPx_ stays −1 when nothing was grabbed, so paintEvent keeps every marker in place.
    if (axis_.grab(along) != FormRulerAxis::Marker::None)
        dragPx_ = axis_.dragPixel(along);
    updateCursor(along);
    update();
}

void tFormRulerBar::mouseMoveEvent(QMouseEvent* event)
{
    if (scaleOnly_)
        return QWidget::mouseMoveEvent(event);
    const int along = alongOf(event->position().toPoint());
    if ((event->buttons() & Qt::LeftButton) && axis_.grabbed() != FormRulerAxis::Marker::None) {
        dragPx_ = axis_.dragPixel(along);
        update();
        // The value is reported for every move while the button is down, so the listener can
        // preview the change before the drop.
        emit markerDragged(axis_.grabbed(), axis_.valueAt(dragPx_));
    }
    updateCursor(along);
}

void tFormRulerBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || axis_.grabbed() == FormRulerAxis::Marker::None)
        return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    bool changed = false;
    // Only a release inside the widget commits the drag; outside, the axis drops the grab
    // unchanged.
    if (rect().contains(at))
        changed = axis_.drop(alongOf(at));
    else
        axis_.cancelDrag();
    // dragPx_ is reset in both cases so paintEvent falls back to the axis positions.
    dragPx_ = -1;
    updateCursor(alongOf(at));
    update();
    if (changed)
        emit layoutChanged();
}

} // namespace sk
