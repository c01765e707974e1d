#pragma once
// How a density entry follows from an X-dimension in dots and a wide-to-narrow ratio: the
// element widths (M or N) and the TrueType character-width value W. The build-time density table
// tool and the custom density installer both make their entries here, so an entry derived from
// the X-dimension a shipped entry was made from is byte for byte the shipped entry.
//
// Header only and free of the rest of the library, so the build-time tool can use it alone.
#include <algorithm>
#include <array>
#include <cmath>

namespace sk::density {

// Reference resolution (dpi) of printer classes 0..5.
inline constexpr std::array<int, 6> kClassReferenceDpi = { 600, 300, 300, 120, 180, 1200 };
inline constexpr int kInkJetClass = 2;

// Row of the per-density tables: High, Medium, B3, B4, Low (NoDensity and User are Medium).
constexpr int densityRow(int density)
{
    switch (density) {
    case 1:
        return 0;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    default:
        return 1;
    }
}

// PDF417 module widths in dots by density row and printer class 0..5.
inline constexpr std::array<std::array<int, 6>, 5> kPdf417ModuleWidths = { {
    { 4, 2, 2, 1, 1, 8 },
    { 5, 3, 3, 2, 2, 10 },
    { 8, 4, 4, 2, 2, 16 },
    { 6, 5, 5, 2, 2, 12 },
    { 10, 6, 6, 3, 3, 20 },
} };

// Which widths a field type's drawing takes from the table.
enum class WidthKind { None, WideNarrow, Modules };

constexpr WidthKind widthKindOf(int type)
{
    switch (type) {
    case 2:
    case 5:
    case 6:
    case 7:
        return WidthKind::WideNarrow; // Code 39, I 2of5, MSI, Codabar
    case 3:
    case 4:
    case 8:
        return WidthKind::Modules; // UPC/EAN, Code 128, Code 93
    default:
        return WidthKind::None;
    }
}

// Narrow element width in dots of an X-dimension in mils (thousandths of an inch): at least 1.
inline long dotsFromMils(double mils, int dpi)
{
    return std::max(1L, std::lround(mils * dpi / 1000.0));
}
inline double milsFromDots(long dots, int dpi)
{
    return double(dots) * 1000.0 / double(dpi);
}

// Width in dots of the reference character the W value describes: a Code 39 character with its
// gap, an Interleaved 2 of 5 digit pair, an MSI digit, a Codabar digit with its narrow space,
// a UPC/EAN digit (7 modules), a Code 128 character (11) or a Code 93 character (9).
constexpr long referenceCharacterDots(int type, long narrow, long wide)
{
    switch (type) {
    case 2:
        return 3 * wide + 7 * narrow; // 3 wide, 6 narrow, gap
    case 5:
        return 4 * wide + 6 * narrow; // digit pair
    case 6:
        return 4 * (wide + narrow); // one BCD digit
    case 7:
        return 2 * wide + 6 * narrow; // digit with its narrow space
    case 3:
        return 7 * narrow;
    case 4:
        return 11 * narrow;
    case 8:
        return 9 * narrow;
    default:
        return 0;
    }
}

// The character width in dots the drawing makes of W on a device of `dpi`.
inline long drawnCharacterDots(long w, int dpi)
{
    return std::lround(double(std::lround(double(w) * dpi / 96.0)) / 2.0);
}

// W: the reference character's width in 1/192 inch. Of the values next to the nearest one, the
// one the drawing turns back into exactly the reference width at the class's resolution is
// taken: at 180 dpi, 11 dots are W 11 (the nearest, 12, draws 12 dots and no longer scans).
inline long characterWidthValue(long referenceDots, int dpi)
{
    const long nearest = std::lround(2.0 * double(referenceDots) * 96.0 / double(dpi));
    for (long step : { 0L, -1L, 1L, -2L, 2L })
        if (nearest + step > 0 && drawnCharacterDots(nearest + step, dpi) == referenceDots)
            return nearest + step;
    return nearest;
}

// On the ink-jet class, module symbologies print bars one dot thinner and spaces one dot wider
// once a module is at least 3 dots, to allow for ink spread. The wide/narrow symbologies keep
// their widths: their 2..3:1 ratios absorb it.
constexpr long inkSpread(int type, int printerClass, long x)
{
    return (printerClass == kInkJetClass && x >= 3 && widthKindOf(type) == WidthKind::Modules) ? 1 : 0;
}

// An entry's widths before they are stored as bytes (callers clamp or validate them).
struct EntryWidths {
    long w = 0;
    std::array<long, 8> m {}; // bars of 1..4 modules, spaces of 1..4 modules
    std::array<long, 5> n {}; // narrow bar, narrow space, wide bar, wide space, inter-character gap
};

// The entry of a field type (2..8) and printer class (0..5) for narrow element / module width
// x in dots and, for the wide/narrow types, wide = round(ratio × x). The inter-character gap
// is one narrow space.
inline EntryWidths deriveEntry(int type, int printerClass, long x, double ratio)
{
    EntryWidths e;
    if (printerClass < 0 || printerClass >= int(kClassReferenceDpi.size()))
        return e;
    const int dpi = kClassReferenceDpi[size_t(printerClass)];
    const long spread = inkSpread(type, printerClass, x);
    long wide = 0;
    switch (widthKindOf(type)) {
    case WidthKind::WideNarrow:
        wide = std::lround(ratio * double(x));
        e.n = { x - spread, x + spread, wide - spread, wide + spread, x + spread };
        break;
    case WidthKind::Modules:
        for (long k = 1; k <= 4; ++k) {
            e.m[size_t(k - 1)] = k * x - spread;
            e.m[size_t(k + 3)] = k * x + spread;
        }
        break;
    case WidthKind::None:
        return e;
    }
    e.w = characterWidthValue(referenceCharacterDots(type, x, wide), dpi);
    return e;
}

} // namespace sk::density
