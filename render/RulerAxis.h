#pragma once
// One ruler's axis: the conversion between design units (inches) and device pixels along it.
// The main rulers, the zoom navigator's rulers, the label canvas and the working field all
// convert through this, so a position means the same pixel everywhere.
//
// visible: inches shown across the ruler's pixel length; total: inches of the whole label or
// page; offset: inches scrolled off before the visible window; lengthPx: the ruler's length in
// pixels along its axis.
#include <algorithm>
#include <cmath>

namespace sk {

struct RulerAxis {
    static constexpr double kDefaultLength = 8.5;

    double visible = kDefaultLength;
    double total = kDefaultLength;
    double offset = 0.0;
    double unitFactor = 1.0; // display units per inch: 1 inch, 2.54 cm
    int lengthPx = 200;

    // A zero visible length reads as the default.
    double visibleLength() const { return visible == 0.0 ? kDefaultLength : visible; }
    double totalLength() const { return total == 0.0 ? kDefaultLength : total; }

    // Pixels of the whole label image along this axis.
    double imageLengthPx() const { return totalLength() / visibleLength() * lengthPx; }

    // Relative conversions (within the visible window).
    int unitsToPixels(double x) const { return int(std::lround(x / visibleLength() * lengthPx)); }
    double pixelsToUnits(double p) const
    {
        return lengthPx <= 0 ? 0.0 : std::max(0.0, p / lengthPx * visibleLength());
    }

    // Absolute conversions (on the whole label image, or a canvas pixel plus the scroll offset).
    int unitsToImagePixels(double x) const { return int(std::lround(x / totalLength() * imageLengthPx())); }
    double pixelsToUnitsAbsolute(double p) const
    {
        const double image = imageLengthPx();
        return (image <= 0.0 ? 0.0 : std::max(0.0, totalLength() * p / image)) + offset;
    }
    int scrollOffsetPx() const { return int(std::lround(offset / totalLength() * imageLengthPx())); }

    // Scrolling: f from 0 (start) to 1 (end).
    void setScrollFraction(double f) { offset = (totalLength() - visibleLength()) * std::clamp(f, 0.0, 1.0); }

    // Pixels per inch at this axis' scale.
    double pixelsPerInch() const { return lengthPx / visibleLength(); }

    // The tab position an "Add Tab" of `displayValue` (display units) stores, or a negative value
    // when nothing is added (a zero value).
    double tabPositionFor(double displayValue) const
    {
        if (displayValue == 0.0)
            return -1.0;
        return std::min(visibleLength(), displayValue / unitFactor);
    }
};

} // namespace sk
