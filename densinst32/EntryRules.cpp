/*
 * Validates density entries and derives new ones from an X-dimension. checkKey gates every public
 * entry point except xDimensionOf. validateEntry then checks W and, depending on the type's width
 * kind, either the five wide/narrow widths against the symbology's ratio limits or the growing
 * module runs. deriveEntry takes raw widths from density::deriveEntry, refuses values outside
 * 1..255, copies them over a base entry and runs the result through validateEntry. xDimensionOf
 * works the other way, reading an X-dimension and a ratio back out of stored widths.
 */
#include "densinst32/EntryRules.h"

#include "model/FieldTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace sk::densinst {

namespace {

using density::WidthKind;

// 0.5 mm expressed in mils (thousandths of an inch), about 19.69. Narrow widths below this get the
// stricter lower ratio limit.
constexpr double kHalfMillimetreInMils = 500.0 / 25.4;
// Lets a ratio that lands exactly on a limit pass despite rounding, for example 11/5 checked
// against 2.2.
constexpr double kRatioTolerance = 1e-9;

std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Only the lower bound is tested here, although the callers' messages name 1..255.
template <typename Widths> bool allWidthsPositive(const Widths& widths)
{
    for (auto w : widths)
        if (w < 1)
            return false;
    return true;
}

// Compares wide/narrow with the type's range. The lower limit is chosen from the narrow width
// converted to mils at the printer class's reference resolution. For Code 39, narrow 5 and wide 10
// give 2.00, which is refused below 0.5 mm (limit 2.2) and accepted at or above it; narrow 4 and
// wide 9 give 2.25, which passes either way.
std::string checkRatio(const EntryKey& key, int narrow, int wide, const char* what)
{
    const RatioRange range = ratioRangeOf(key.type);
    const double xMils = density::milsFromDots(narrow, density::kClassReferenceDpi[size_t(key.printerClass)]);
    const double min = xMils < kHalfMillimetreInMils ? range.minBelowHalfMillimetre : range.min;
    const double ratio = double(wide) / double(narrow);
    if (ratio + kRatioTolerance < min || ratio - kRatioTolerance > range.max) {
        std::string text = std::string("The wide-to-narrow ratio of the ") + what + " is " + number(ratio)
            + "; " + std::string(fieldTypeName(key.type)) + " allows " + number(min) + " to "
            + number(range.max);
        // The X-dimension remark is added only when the stricter limit applied; for MSI and
        // Codabar both limits are 2.0, so it is never added.
        if (min != range.min)
            text += " at an X-dimension below 0.5 mm";
        return text + ".";
    }
    return {};
}

// Checks run in this order: positivity, wide above narrow for bars and then for spaces, and
// finally the ratio of bars and of spaces; the first failure is returned. The inter-character gap
// only has to be positive.
std::string validateWideNarrow(const EntryKey& key, const WideNarrowWidths& n)
{
    if (!allWidthsPositive(n))
        return "Every element width must be between 1 and 255 dots.";
    if (n[WideBar] <= n[NarrowBar])
        return "The wide bar must be wider than the narrow bar.";
    if (n[WideSpace] <= n[NarrowSpace])
        return "The wide space must be wider than the narrow space.";
    if (auto e = checkRatio(key, n[NarrowBar], n[WideBar], "bars"); !e.empty())
        return e;
    return checkRatio(key, n[NarrowSpace], n[WideSpace], "spaces");
}

// Indices 0..3 hold the bars of 1..4 modules and 4..7 the spaces, and each run must grow strictly.
// Bars 2 4 6 8 pass, while 2 4 4 8 fails at k = 2.
std::string validateModules(const ModuleWidths& m)
{
    if (!allWidthsPositive(m))
        return "Every module width must be between 1 and 255 dots.";
    for (size_t k = 1; k < 4; ++k) {
        if (m[k] <= m[k - 1])
            return "Each bar must be wider than the bar of one module less.";
        if (m[k + 4] <= m[k + 3])
            return "Each space must be wider than the space of one module less.";
    }
    return {};
}

} // namespace

bool isEditableType(int type)
{
    return density::widthKindOf(type) != WidthKind::None;
}

std::string checkKey(const EntryKey& key)
{
    if (!isEditableType(key.type))
        return "This symbology has no custom densities.";
    // Valid classes are the indices of kClassReferenceDpi, which checkRatio and deriveEntry then
    // index with.
    if (key.printerClass < 0 || key.printerClass >= int(density::kClassReferenceDpi.size()))
        return "Unknown printer class.";
    if (key.density < 0 || key.density >= kDensitySlots)
        return "Unknown density.";
    return {};
}

// Types 2 and 5 get the stricter limit below 0.5 mm, while 6 and 7 do not; any other type gets an
// all-zero range.
RatioRange ratioRangeOf(int type)
{
    switch (type) {
    case 2:
    case 5:
        return { 2.0, 3.0, 2.2 }; // Code 39, Interleaved 2 of 5
    case 6:
    case 7:
        return { 2.0, 3.0, 2.0 }; // MSI, Codabar
    default:
        return {};
    }
}

// The key is checked first, so later steps can rely on the width kind and the class index. The
// array the type does not draw with is not checked.
std::string validateEntry(const EntryKey& key, const DensityEntry& entry)
{
    if (auto e = checkKey(key); !e.empty())
        return e;
    if (entry.w < 1)
        return "The character width value must be between 1 and 255.";
    if (density::widthKindOf(key.type) == WidthKind::WideNarrow)
        return validateWideNarrow(key, entry.n);
    return validateModules(entry.m);
}

// Errors found before the derivation leave the entry equal to base. The ratio is checked only for
// wide/narrow types; module types ignore it, so any value, NaN included, passes. Element widths
// are checked before W, so an out-of-range element is reported even when W is also out of range.
DerivedEntry deriveEntry(const EntryKey& key, int xDots, double ratio, const DensityEntry& base)
{
    DerivedEntry out;
    out.entry = base;
    if (out.error = checkKey(key); !out.error.empty())
        return out;
    if (xDots < 1 || xDots > 255) {
        out.error = "The X-dimension must be between 1 and 255 dots.";
        return out;
    }
    const bool wideNarrow = density::widthKindOf(key.type) == WidthKind::WideNarrow;
    if (wideNarrow && !(std::isfinite(ratio) && ratio >= 1.0 && ratio <= 10.0)) {
        out.error = "The wide-to-narrow ratio must be a number between 1 and 10.";
        return out;
    }
    const density::EntryWidths widths = density::deriveEntry(key.type, key.printerClass, xDots, ratio);
    auto fits = [](long v) { return v >= 1 && v <= 255; };
    const bool widthsFit = wideNarrow ? std::all_of(widths.n.begin(), widths.n.end(), fits)
                                      : std::all_of(widths.m.begin(), widths.m.end(), fits);
    if (!widthsFit) {
        out.error = "These widths do not fit: every element width must be between 1 and 255 dots.";
        return out;
    }
    if (!fits(widths.w)) {
        out.error = "The character width value would be " + std::to_string(widths.w)
            + "; it must be between 1 and 255. Choose a smaller X-dimension.";
        return out;
    }
    // Only the array the type draws with is overwritten; the other stays as in base. validateEntry
    // can still refuse the result, for example for a ratio outside the symbology's range, and the
    // entry is then returned together with that error.
    out.entry.w = uint8_t(widths.w);
    if (wideNarrow)
        for (size_t i = 0; i < 5; ++i)
            out.entry.n[i] = uint8_t(widths.n[i]);
    else
        for (size_t i = 0; i < 8; ++i)
            out.entry.m[i] = uint8_t(widths.m[i]);
    out.error = validateEntry(key, out.entry);
    return out;
}

// For wide/narrow types the narrow bar is X and wide bar / narrow bar is the ratio; a narrow bar
// of 0 gives X 1 and the range's maximum ratio. For module types X is the mean of the one-module
// bar m[0] and space m[4], rounded half up: 3 and 4 give (3 + 4 + 1) / 2 = 4.
XDimension xDimensionOf(const EntryKey& key, const DensityEntry& entry)
{
    XDimension x;
    if (density::widthKindOf(key.type) == WidthKind::WideNarrow) {
        x.xDots = std::max(1, int(entry.n[NarrowBar]));
        x.ratio = entry.n[NarrowBar] > 0 ? double(entry.n[WideBar]) / entry.n[NarrowBar]
                                         : ratioRangeOf(key.type).max;
    } else {
        x.xDots = std::max(1, (int(entry.m[0]) + int(entry.m[4]) + 1) / 2);
    }
    return x;
}

} // namespace sk::densinst
