/*
 * Converts design sizes into device sizes for three targets: the image export (scaled by
 * exportDpi), the printer (unless viewMode is 2), and otherwise the screen (scaled by zoom and
 * screenPpi). Text heights, character widths and pen widths are 96-dpi values, and barcode font
 * sizes are points over 72. Each result is rounded, and its sign is dropped.
 */
#include "render/FontMetrics.h"

#include <cmath>
#include <cstdlib>

namespace sk {
namespace {

int roundAbs(double v)
{
    return std::abs(int(std::lround(v)));
}

} // namespace

int TextFontHeight(const DrawState& s, bool printing, int h)
{
    if (printing && s.imageExport)
        return roundAbs(h * double(s.exportDpi) / 96.0);
    // A printing pass in view mode 2 falls through to the screen formula below.
    if (printing && s.viewMode != 2)
        return roundAbs(h * s.printerScale * s.printTextScale);
    return roundAbs(h * s.zoom * s.screenPpi / 96.0);
}

int BarcodeFontHeight(const DrawState& s, bool printing, int size)
{
    if (printing && s.imageExport)
        return roundAbs(size * double(s.exportDpi) / 72.0);
    if (printing && s.viewMode != 2)
        return roundAbs(size * double(s.printerDpi) / 72.0);
    return roundAbs(size * s.zoom * s.screenPpi / 72.0);
}

int BarcodeCharacterWidth(const DrawState& s, bool printing, int v)
{
    double w;
    if (printing && s.imageExport)
        w = std::lround(v * double(s.exportDpi) / 96.0);
    else if (printing && s.viewMode != 2)
        w = std::lround(v * s.printerScale);
    else
        w = std::lround(s.screenPpi / 96.0 * v * s.zoom);
    // The width is halved after the first rounding: a value of 10 at zoom 1 on a 96-ppi screen
    // gives 10, then 5.
    return roundAbs(w / 2.0);
}

int PenWidth(const DrawState& s, bool printing, bool preview, int t)
{
    if (printing && !preview)
        return roundAbs(t * (s.imageExport ? s.exportDpi / 96.0 : s.printerScale));
    // The preview and the screen get the width unscaled.
    return std::abs(t);
}

} // namespace sk
