#pragma once
// Drawing shared by the designer's rulers and the form rulers. A ruler is measured along its
// axis (x of a horizontal ruler, y of a vertical one) and across it by depth from its inner
// edge, the edge that faces the label (bottom of a horizontal ruler, right of a vertical one).
#include "render/RulerScale.h"

#include <QColor>
#include <QLine>
#include <QPoint>
#include <QSize>

#include <vector>

class QPainter;
class QBrush;
class QPen;

namespace sk {

class RulerGeometry {
public:
    RulerGeometry(Qt::Orientation orientation, QSize size)
        : orientation_(orientation)
        , size_(size)
    {
    }

    Qt::Orientation orientation() const { return orientation_; }
    int length() const { return orientation_ == Qt::Horizontal ? size_.width() : size_.height(); }
    int depth() const { return orientation_ == Qt::Horizontal ? size_.height() : size_.width(); }
    // The widget point `along` the axis at `depth` pixels from the inner edge.
    QPoint at(int along, int fromInner) const;
    // The pixel along the axis of a widget point.
    int alongOf(QPoint p) const { return orientation_ == Qt::Horizontal ? p.x() : p.y(); }
    // A line across the ruler at `along`, from depth `from` to depth `to`.
    QLine across(int along, int from, int to) const { return { at(along, from), at(along, to) }; }
    // A line along the whole ruler at `fromInner`.
    QLine lengthwise(int fromInner) const { return { at(0, fromInner), at(length() - 1, fromInner) }; }

private:
    Qt::Orientation orientation_;
    QSize size_;
};

// The ruler's face: the rectangle in the brush and pen, white lines along its bottom and right.
void paintRulerFace(QPainter& painter, const RulerGeometry& g, const QBrush& brush, const QPen& pen);
// Ticks standing on the inner edge, with their numbers beside them (turned on a vertical ruler)
// in the space the ticks leave free up to `numberDepth` from the far edge.
void paintTicks(QPainter& painter, const RulerGeometry& g, const std::vector<RulerTick>& ticks,
    const QPen& pen, int numberRoom);
// A marker: a shape of `width` pixels in the strip of `stripDepth` at the inner edge (a triangle
// pointing at the label, or a rectangle) and a line from the strip to the far edge.
void paintMarker(QPainter& painter, const RulerGeometry& g, int along, int width, int stripDepth,
    const QBrush& brush, const QPen& pen, bool triangle);
// The mouse marker line across the ruler, drawn so that it shows on any ruler colour.
void paintInvertedLine(QPainter& painter, const RulerGeometry& g, int along);

} // namespace sk
