#pragma once
// The zoom navigator's rules: its own ruler pair spans the whole label, a rectangle marks the
// part the main window shows, and dragging that rectangle scrolls the main window.
#include "render/RulerAxis.h"

#include <QPoint>
#include <QRect>

#include <optional>
#include <string>

namespace sk {

inline constexpr const char* kZoomNavigatorHelpTopic = "Zoom_Navigator";

// "Zoom Navigator (150%)" and so on.
std::string ZoomNavigatorCaption(double zoom);
// Whether a zoom chosen from the menu shows the navigator (150, 200 and 300 % when enabled).
bool ZoomShowsNavigator(double zoom, bool navigatorEnabled);

// Scroll bar positions of the main window, 0 to 100 each.
struct ScrollPercent {
    double x = 0, y = 0;
};

class ZoomNavigator {
public:
    // Follows the main rulers: the navigator spans their whole length, fitted into the area.
    void follow(const RulerAxis& mainHorizontal, const RulerAxis& mainVertical, int maxWidth, int maxHeight);

    const RulerAxis& horizontal() const { return horizontal_; }
    const RulerAxis& vertical() const { return vertical_; }
    QSize size() const { return { horizontal_.lengthPx, vertical_.lengthPx }; }
    // The part the main window shows, in navigator pixels.
    QRect visibleRect() const;

    // A press inside the rectangle starts tracking and returns its top-left; elsewhere nothing.
    std::optional<QPoint> press(QPoint p);
    // While tracking: the main window's scroll positions with the mouse at p (the rectangle's
    // top-left follows the mouse as grabbed).
    std::optional<ScrollPercent> moveTo(QPoint p) const;
    void release() { tracking_ = false; }
    bool tracking() const { return tracking_; }

private:
    RulerAxis horizontal_, vertical_;
    RulerAxis mainHorizontal_, mainVertical_;
    bool tracking_ = false;
    QPoint grab_; // mouse minus the rectangle's top-left at the press
};

} // namespace sk
