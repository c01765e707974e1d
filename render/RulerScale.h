#pragma once
// The scale a ruler draws: one tick per tenth of a display unit, long at whole units (where the
// unit number may be written), middling at halves, short otherwise. Only the ticks that fall on
// the ruler are produced, so a ruler zoomed far in costs no more to paint than one zoomed out.
#include "render/RulerAxis.h"

#include <vector>

namespace sk {

struct TickLengths {
    int whole = 8; // at every whole display unit
    int half = 4; // at every half
    int tenth = 2; // elsewhere
};

struct RulerTick {
    int px = 0; // along the ruler
    int length = 0; // across it
    int number = -1; // the display unit written beside the tick, -1 for none
};

// Ticks h = 0 .. trunc(displayUnits x 10) spread over `extentPx` pixels, tick h at
// originPx + round(extentPx / count x h); those outside [0, lengthPx] are left out.
std::vector<RulerTick> scaleTicks(double displayUnits, double extentPx, int originPx, int lengthPx,
    const TickLengths& lengths, bool numbers);

// The scale of a designer's ruler: the whole label in display units over the label image,
// scrolled by the axis' offset.
std::vector<RulerTick> rulerTicks(const RulerAxis& axis, const TickLengths& lengths, bool numbers);

} // namespace sk
