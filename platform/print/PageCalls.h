#pragma once
// The calls a page recording keeps, one value per call of the painter as its engine received it.
// A writer of its own plays them (see PageRecording::calls()); `play` puts them onto a painter.
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <variant>
#include <vector>

namespace sk::page {

// What changed in the painter's state: only the members `flags` names carry a value.
struct State {
    QPaintEngine::DirtyFlags flags;
    QPen pen;
    QBrush brush;
    QPointF brushOrigin;
    QFont font;
    QBrush background;
    Qt::BGMode backgroundMode = Qt::TransparentMode;
    QTransform transform;
    bool clipEnabled = false;
    Qt::ClipOperation clipOperation = Qt::NoClip;
    QRegion clipRegion;
    QPainterPath clipPath;
    QPainter::RenderHints hints;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    qreal opacity = 1.0;
};
struct Rects {
    std::vector<QRectF> rects;
};
struct Lines {
    std::vector<QLineF> lines;
};
struct Ellipse {
    QRectF rect;
};
struct Path {
    QPainterPath path;
};
struct Polygon {
    std::vector<QPointF> points;
    QPaintEngine::PolygonDrawMode mode;
};
struct Points {
    std::vector<QPointF> points;
};
struct Image {
    QRectF target;
    QImage image;
    QRectF source;
    Qt::ImageConversionFlags flags;
};
struct Tiled {
    QRectF target;
    QImage image;
    QPointF offset;
};
// Text as the painter laid it out: a run in one font from `baseline`.
struct Text {
    QPointF baseline;
    QString text;
    QFont font;
    // Text laid out for another device (a window drawn onto the page) keeps the size it had
    // there: played with the font as this page resolves it, it would come out that much larger.
    qreal scale = 1.0;
};

using Call = std::variant<State, Rects, Lines, Ellipse, Path, Polygon, Points, Image, Tiled, Text>;

} // namespace sk::page
