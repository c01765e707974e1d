/*
 * Turns a ruler axis into tick marks. rulerTicks states the whole label in display units and image
 * pixels. scaleTicks then spaces one tick per tenth of a unit over that extent, visiting only the
 * indices near the visible window.
 */
#include "render/RulerScale.h"

#include <algorithm>
#include <cmath>

namespace sk {

namespace {

// A product such as 2.54 x 10 lands a hair off its whole value; the count must not lose a tick
// to that.
constexpr double kCountSlack = 1e-9;

int tickLength(int h, const TickLengths& lengths)
{
    if (h % 10 == 0)
        return lengths.whole;
    if (h % 5 == 0)
        return lengths.half;
    return lengths.tenth;
}

} // namespace

std::vector<RulerTick> scaleTicks(double displayUnits, double extentPx, int originPx, int lengthPx,
    const TickLengths& lengths, bool numbers)
{
    std::vector<RulerTick> ticks;
    // The guard also turns away NaN, an extent or ruler length of zero or less, and counts above
    // ten million, each with an empty list.
    const double count = std::trunc(displayUnits * 10.0 + kCountSlack);
    if (!(count >= 1.0) || !(extentPx > 0.0) || lengthPx <= 0 || count > 1e7)
        return ticks;
    const double spacing = extentPx / count;
    const int last = int(count);
    // With 4 units over 800 px (count 40, spacing 20), origin -100 and length 200: from = floor(5)
    // - 1 = 4 and to = ceil(15) + 1 = 16. Tick 4 lands at -20 and tick 16 at 220, so both are
    // skipped; tick 5 lands at 0 and is kept.
    const int from = std::clamp(int(std::floor(-originPx / spacing)) - 1, 0, last);
    const int to = std::clamp(int(std::ceil((lengthPx - originPx) / spacing)) + 1, 0, last);
    ticks.reserve(size_t(to - from + 1));
    for (int h = from; h <= to; ++h) {
        const int px = originPx + int(std::lround(spacing * h));
        if (px < 0 || px > lengthPx)
            continue;
        const bool whole = h % 10 == 0;
        ticks.push_back({ px, tickLength(h, lengths), numbers && whole ? h / 10 : -1 });
    }
    return ticks;
}

std::vector<RulerTick> rulerTicks(const RulerAxis& axis, const TickLengths& lengths, bool numbers)
{
    return scaleTicks(axis.unitFactor * axis.totalLength(), axis.imageLengthPx(), -axis.scrollOffsetPx(),
        axis.lengthPx, lengths, numbers);
}

} // namespace sk
