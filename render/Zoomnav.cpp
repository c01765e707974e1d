/*
 * Computes the navigator's caption, when it is shown, and its geometry. follow copies the main
 * rulers and sizes a second pair so the whole label fits the given area; visibleRect maps the main
 * window's scrolled span onto that pair; press and moveTo turn a drag of that rectangle into
 * scroll percentages. follow must run first, because visibleRect reads the copies it stores.
 */
#include "render/Zoomnav.h"

#include <algorithm>
#include <cmath>

namespace sk {

std::string ZoomNavigatorCaption(double zoom)
{
    // The zoom is rounded to a whole percent, e.g. 1.5 gives 150.
    return "Zoom Navigator (" + std::to_string(int(std::lround(zoom * 100.0))) + "%)";
}

bool ZoomShowsNavigator(double zoom, bool navigatorEnabled)
{
    return navigatorEnabled && zoom > 1.0;
}

void ZoomNavigator::follow(
    const RulerAxis& mainHorizontal, const RulerAxis& mainVertical, int maxWidth, int maxHeight)
{
    mainHorizontal_ = mainHorizontal;
    mainVertical_ = mainVertical;
    const double w = mainHorizontal.totalLength(), h = mainVertical.totalLength();
    // The smaller of the two ratios is used so both axes fit; each maximum is at least 1 pixel.
    const double scale = std::min(std::max(1, maxWidth) / w, std::max(1, maxHeight) / h);
    horizontal_.total = horizontal_.visible = w;
    vertical_.total = vertical_.visible = h;
    horizontal_.offset = vertical_.offset = 0.0;
    horizontal_.lengthPx = std::max(1, int(std::lround(w * scale)));
    vertical_.lengthPx = std::max(1, int(std::lround(h * scale)));
}

QRect ZoomNavigator::visibleRect() const
{
    const QPoint topLeft(
        horizontal_.unitsToPixels(mainHorizontal_.offset), vertical_.unitsToPixels(mainVertical_.offset));
    const QPoint bottomRight(
        horizontal_.unitsToPixels(mainHorizontal_.offset + mainHorizontal_.visibleLength()),
        vertical_.unitsToPixels(mainVertical_.offset + mainVertical_.visibleLength()));
    // A QRect built from two points includes the bottom-right one, so one pixel is taken off to
    // make the width equal the pixel span.
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

std::optional<QPoint> ZoomNavigator::press(QPoint p)
{
    const QRect r = visibleRect();
    if (!r.contains(p))
        return std::nullopt;
    tracking_ = true;
    grab_ = p - r.topLeft();
    return r.topLeft();
}

std::optional<ScrollPercent> ZoomNavigator::moveTo(QPoint p) const
{
    if (!tracking_)
        return std::nullopt;
    const QRect r = visibleRect();
    auto percent
        = [](int at, int room) { return room <= 0 ? 0.0 : std::clamp(at * 100.0 / room, 0.0, 100.0); };
    const QPoint at = p - grab_;
    return ScrollPercent { percent(at.x(), horizontal_.lengthPx - r.width()),
        percent(at.y(), vertical_.lengthPx - r.height()) };
}

} // namespace sk
