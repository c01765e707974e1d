/*
 * Works out where a linear barcode's human-readable text goes. A table maps each supported barcode
 * type to its four placement options. HriFlagsFor turns a field's options into on/top/alignment
 * flags, and HriAnchor picks the point on the symbol's edge in design units for the field's
 * rotation. After the caller maps that anchor to the device, HriShift moves it by the measured
 * text size, so the text ends up centred or aligned and placed beside the symbol.
 */
#include "render/HriPlacement.h"

#include <cmath>

namespace sk {
namespace {

struct HriOptionRow {
    FieldType type;
    Option bottom, top, left, right;
};

// Types absent from this table keep the default flags: off, below the symbol, centred.
constexpr HriOptionRow kHriOptions[] = {
    { FieldType::Code39, hriC39bot, hriC39top, hriC39lft, hriC39rit },
    { FieldType::Code128, hri128bot, hri128top, hri128lft, hri128rit },
    { FieldType::I2of5, hriI25bot, hriI25top, hriI25lft, hriI25rit },
    { FieldType::Msi, hriMSIbot, hriMSItop, hriMSIlft, hriMSIrit },
    { FieldType::Codabar, hriCODbot, hriCODtop, hriCODlft, hriCODrit },
    { FieldType::Code93, hriC93bot, hriC93top, hriC93lft, hriC93rit },
};

int r(double v)
{
    return int(std::lround(v));
}

} // namespace

HriFlags HriFlagsFor(const pFastRec& f)
{
    HriFlags out;
    for (const HriOptionRow& row : kHriOptions) {
        if (row.type != f.type)
            continue;
        // Either position option turns the text on, and top wins when both are set. Left is tested
        // before right.
        out.on = f.options.has(row.bottom) || f.options.has(row.top);
        out.top = f.options.has(row.top);
        if (f.options.has(row.left))
            out.align = HriAlign::Left;
        else if (f.options.has(row.right))
            out.align = HriAlign::Right;
    }
    return out;
}

QPointF HriAnchor(const HriFlags& hri, int rotation, double left, double top, double w, double h)
{
    // The anchor sits at the start, the end or the middle of the symbol's width.
    const double along = hri.align == HriAlign::Left ? 0.0 : hri.align == HriAlign::Right ? w : w / 2.0;
    // Only 90, 180 and 270 turn the anchor; any other rotation value is placed as unrotated.
    switch (rotation) {
    case 90:
        return { hri.top ? left : left + h, top - along };
    case 180:
        return { left - along, hri.top ? top : top - h };
    case 270:
        return { hri.top ? left : left - h, top + along };
    default:
        return { left + along, hri.top ? top : top + h };
    }
}

QPoint HriShift(const HriFlags& hri, int rotation, QPoint p, int cx, int cy)
{
    // The gap below the symbol is 3% of the text height: text 40 px high gives 1.2, rounded to 1.
    const int gap = r(0.03 * cy);
    // The text is moved back by its full width when right-aligned, by half its width when centred,
    // and not at all when left-aligned. Text on top is lifted by its full height; text below drops
    // by the gap.
    const int along = hri.align == HriAlign::Right ? cx : hri.align == HriAlign::Center ? r(cx / 2.0) : 0;
    switch (rotation) {
    case 90:
        return { p.x() + (hri.top ? -cy : gap), p.y() + along };
    case 180:
        return { p.x() + along, p.y() + (hri.top ? cy : -gap) };
    case 270:
        return { p.x() + (hri.top ? cy : -gap), p.y() - along };
    default:
        return { p.x() - along, p.y() + (hri.top ? -cy : gap) };
    }
}

} // namespace sk
