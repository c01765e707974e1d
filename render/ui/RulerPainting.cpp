/*
 * Provides drawing helpers shared by both ruler widgets. RulerGeometry maps a position along the
 * ruler and a depth measured from its inner edge (bottom of a horizontal ruler, right of a
 * vertical one) to widget pixels, so each helper serves both orientations.
 */
#include "render/ui/RulerPainting.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace sk {

QPoint RulerGeometry::at(int along, int fromInner) const
{
    // On a 20-pixel-high horizontal ruler at(30, 0) gives (30, 19) and at(30, 19) gives (30, 0).
    if (orientation_ == Qt::Horizontal)
        return { along, size_.height() - 1 - fromInner };
    return { size_.width() - 1 - fromInner, along };
}

void paintRulerFace(QPainter& painter, const RulerGeometry& g, const QBrush& brush, const QPen& pen)
{
    const QSize size
        = g.orientation() == Qt::Horizontal ? QSize(g.length(), g.depth()) : QSize(g.depth(), g.length());
    const QRect r(QPoint(0, 0), size);
    painter.fillRect(r, brush);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    // The bottom and right edges are drawn white over the outline drawn just before.
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void paintTicks(QPainter& painter, const RulerGeometry& g, const std::vector<RulerTick>& ticks,
    const QPen& pen, int numberRoom)
{
    painter.setPen(pen);
    const QFontMetrics metrics = painter.fontMetrics();
    for (const RulerTick& tick : ticks) {
        if (tick.length > 0)
            painter.drawLine(g.across(tick.px, 1, tick.length));
        // A negative number marks a tick without a label; no room means no labels at all.
        if (tick.number < 0 || numberRoom <= 0)
            continue;
        const QString text = QString::number(tick.number);
        if (g.orientation() == Qt::Horizontal) {
            // The baseline is capped at numberRoom so the text stays clear of the ticks.
            const int baseline = std::min(numberRoom, metrics.ascent() + 1);
            painter.drawText(QPoint(tick.px + 2, baseline), text);
        } else {
            painter.save();
            // Vertical numbers are rotated a quarter turn and start numberRoom − ascent from the
            // left edge, at least 1.
            painter.translate(std::max(1, numberRoom - metrics.ascent()), tick.px + 2);
            painter.rotate(90);
            painter.drawText(QPoint(0, 0), text);
            painter.restore();
        }
    }
}

void paintMarker(QPainter& painter, const RulerGeometry& g, int along, int width, int stripDepth,
    const QBrush& brush, const QPen& pen, bool triangle)
{
    const int half = width / 2;
    painter.setPen(pen);
    painter.setBrush(brush);
    if (triangle) {
        const QPolygon shape(
            { g.at(along - half, stripDepth), g.at(along + half, stripDepth), g.at(along, 0) });
        painter.drawPolygon(shape);
    } else {
        // A non-triangle marker fills a strip from the inner edge to stripDepth − 1; the triangle
        // instead has its point on the inner edge and its base at stripDepth.
        const QRect strip = QRect(g.at(along - half, 0), g.at(along + half, stripDepth - 1)).normalized();
        painter.fillRect(strip, brush);
    }
    // Both shapes continue as a line from the strip out to the far edge.
    painter.drawLine(g.across(along, stripDepth, g.depth() - 1));
}

void paintInvertedLine(QPainter& painter, const RulerGeometry& g, int along)
{
    // Every channel flips its top bit: the line stands out by half the range on any colour,
    // also on the grey rulers where a plain inversion would change a pixel by one level.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(g.across(along, 0, g.depth() - 1));
    // Restoring returns the composition mode to normal for anything painted later.
    painter.restore();
}

} // namespace sk
