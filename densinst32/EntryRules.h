#pragma once
// What makes a density entry usable: every width 1..255, wide elements wider than narrow ones,
// module runs growing with the module count, and a wide-to-narrow ratio the symbology allows.
// And the entry a symbology gets from an X-dimension in dots and a ratio.
#include "barcode/DensCtl.h"
#include "barcode/DensityFormulas.h"

#include <string>

namespace sk::densinst {

// One entry of the density table: W, M and N of a field type, printer class and density.
struct DensityEntry {
    uint8_t w = 0;
    ModuleWidths m {};
    WideNarrowWidths n {};
    bool operator==(const DensityEntry&) const = default;
};

// Which entry: field type 2..8, printer class 0..5, density 0..6.
struct EntryKey {
    int type = 2;
    int printerClass = 0;
    int density = 6;
};

// Field types the installer edits (those whose drawing reads the table): 2..8.
bool isEditableType(int type);
// Empty when the key names an editable entry, otherwise why not.
std::string checkKey(const EntryKey& key);

// Wide-to-narrow ratios a wide/narrow symbology allows (Code 39, I 2of5: 2.0..3.0 and at least
// 2.2 below an X-dimension of 0.5 mm; MSI and Codabar 2.0..3.0).
struct RatioRange {
    double min = 0;
    double max = 0;
    double minBelowHalfMillimetre = 0; // the lower limit when X < 0.5 mm
};
RatioRange ratioRangeOf(int type);

// Empty when `entry` is usable for `key`, otherwise a sentence saying what is wrong.
std::string validateEntry(const EntryKey& key, const DensityEntry& entry);

// The entry of X-dimension `xDots` (narrow element / module width in dots of the class's
// reference resolution) and, for wide/narrow types, `ratio`: W and the widths the symbology
// draws with (N or M) are derived, the other array is kept from `base`. Fails (with the
// reason) when a width would leave 1..255 or the result is not usable.
struct DerivedEntry {
    DensityEntry entry;
    std::string error;
};
DerivedEntry deriveEntry(const EntryKey& key, int xDots, double ratio, const DensityEntry& base = {});

// The X-dimension (narrow element or one-module width, in dots) and ratio an entry was made
// with, as far as its widths tell: the narrow bar and wide bar / narrow bar for wide/narrow
// types, the mean of the one-module bar and space for module types. At least 1 dot.
struct XDimension {
    int xDots = 1;
    double ratio = 0; // 0 for module types
};
XDimension xDimensionOf(const EntryKey& key, const DensityEntry& entry);

} // namespace sk::densinst
