// Writes the density file "_KOV.DNS": for every field type one 882-byte record holding, per
// printer class (0..8) and density (0..6), the TrueType character-width value W, the module
// widths M (bars of 1..4 modules, then spaces of 1..4 modules) and the wide/narrow widths N
// (narrow bar, narrow space, wide bar, wide space, inter-character gap), all in dots of the
// class's reference resolution. Usage: make_density_table <output file>
//
// Where the numbers come from. Each symbology gets an X-dimension (narrow element or module
// width) per density, and the wide/narrow types a wide-to-narrow ratio:
//
//   symbology       High   Medium  Alt 1/B3  Alt 2/B4  Low    ratio   published basis
//   Code 39         7.5    10      10        13        20     3.0     ISO/IEC 16388 (ratio 2.0..3.0,
//                                                                     at least 2.2 below 0.5 mm X);
//                                                                     AIAG B-3 / B-4 label standards:
//                                                                     Code 39 at a 10 mil and 13 mil
//                                                                     X with a 3:1 ratio
//   Code 93         7.5    10      10        13        20     -       ISO/IEC 15417-style module
//                                                                     widths, same AIAG X as Code 39
//   Code 128        7.5    10      12        15        20     -       ISO/IEC 15417 (X >= 0.19 mm);
//                                                                     GS1-128 logistics labels use
//                                                                     0.495..1.016 mm (Low and above)
//   UPC/EAN         10.4   13      11.7      15.6      20     -       GS1 General Specifications:
//                                                                     nominal 0.330 mm (13 mil),
//                                                                     magnification 80 %..200 %
//                                                                     (0.264..0.660 mm)
//   Int. 2 of 5     7.5    10      12        15        20     3.0     ISO/IEC 16390 (ratio 2.0..3.0);
//                                                                     ITF-14 shipping symbols
//                                                                     (Low, used by "UPS") GS1:
//                                                                     X >= 0.495 mm, ratio 2.25..3.0
//   MSI/Plessey     7.5    10      12        15        20     2.5     common practice, ratio 2..3
//   Codabar         7.5    10      12        15        20     3.0     ANSI/AIM BC3 (ratio 2.0..3.0)
//   PDF417          module widths of the PDF417 drawing (4..10 dots at 600 dpi), ISO/IEC 15438
//   (X-dimensions in mils, thousandths of an inch; 1 mil = 0.0254 mm)
//
// Dots: narrow = max(1, round(X × dpi / 1000)); wide = round(ratio × narrow); a module run of
// k modules is k × narrow. For the module symbologies the ink-jet class (2) prints bars one dot
// thinner and spaces one dot wider once a module is at least 3 dots, to allow for ink spread
// (the wide/narrow symbologies keep their widths: their 2.5..3:1 ratios absorb it). The
// inter-character gap of Code 39 is one narrow space. Densities 0 ("NoDensity") and 6 ("User")
// carry the Medium values. Classes 6..8 are reserved and stay zero; so do the records of types
// that are not barcodes, and Zip, which ignores density.
//
// W is the width of one reference character in 1/192 inch (the drawing turns it into dots as
// round(round(W × dpi / 96) / 2)): a Code 39 character with its gap, a Code 93 (9 modules),
// Code 128 (11 modules) or UPC/EAN digit (7 modules), an Interleaved 2 of 5 digit pair, an MSI
// digit, a Codabar digit with its gap. Where a value next to the nearest one draws the exact
// width at the class's resolution, that one is taken. The barcode fonts use the same reference
// characters.
// These formulas live in barcode/DensityFormulas.h, shared with the custom density installer.
#include "barcode/DensityFormulas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

constexpr int kTypes = 18;
constexpr int kClasses = 9;
constexpr int kDensities = 7;
constexpr int kRecordSize = 882;
constexpr auto kClassDpi = sk::density::kClassReferenceDpi;

struct Symbology {
    int type;
    std::array<double, 5> mils; // High, Medium, B3, B4, Low
    double ratio; // 0 for module symbologies
};

constexpr std::array<Symbology, 7> kSymbologies = { {
    { 2, { 7.5, 10, 10, 13, 20 }, 3.0 }, // Code 39
    { 3, { 10.4, 13, 11.7, 15.6, 20 }, 0 }, // UPC/EAN
    { 4, { 7.5, 10, 12, 15, 20 }, 0 }, // Code 128
    { 5, { 7.5, 10, 12, 15, 20 }, 3.0 }, // Interleaved 2 of 5
    { 6, { 7.5, 10, 12, 15, 20 }, 2.5 }, // MSI
    { 7, { 7.5, 10, 12, 15, 20 }, 3.0 }, // Codabar
    { 8, { 7.5, 10, 10, 13, 20 }, 0 }, // Code 93
} };

uint8_t byte(long v)
{
    return uint8_t(std::clamp(v, 0L, 255L));
}

struct Entry {
    uint8_t w = 0;
    std::array<uint8_t, 8> m {};
    std::array<uint8_t, 5> n {};
};

Entry entryFor(const Symbology& s, int cls, int density)
{
    const int dpi = kClassDpi[size_t(cls)];
    const long x = sk::density::dotsFromMils(s.mils[size_t(sk::density::densityRow(density))], dpi);
    const sk::density::EntryWidths d = sk::density::deriveEntry(s.type, cls, x, s.ratio);
    Entry e;
    e.w = byte(d.w);
    for (size_t i = 0; i < 8; ++i)
        e.m[i] = byte(d.m[i]);
    for (size_t i = 0; i < 5; ++i)
        e.n[i] = byte(d.n[i]);
    return e;
}

void put(std::vector<char>& record, int cls, int density, const Entry& e)
{
    const size_t slot = size_t(cls * kDensities + density);
    record[slot] = char(e.w);
    for (size_t i = 0; i < 8; ++i)
        record[63 + slot * 8 + i] = char(e.m[i]);
    for (size_t i = 0; i < 5; ++i)
        record[567 + slot * 5 + i] = char(e.n[i]);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_density_table <output file>\n";
        return 2;
    }
    std::vector<char> file(size_t(kTypes * kRecordSize), 0);
    for (const auto& s : kSymbologies) {
        std::vector<char> record(kRecordSize, 0);
        for (int cls = 0; cls < int(kClassDpi.size()); ++cls)
            for (int d = 0; d < kDensities; ++d)
                put(record, cls, d, entryFor(s, cls, d));
        std::copy(record.begin(), record.end(), file.begin() + s.type * kRecordSize);
    }
    // PDF417 (type 10): its module widths as 1..4-module runs, for the record's completeness.
    std::vector<char> pdf(kRecordSize, 0);
    for (int cls = 0; cls < int(kClassDpi.size()); ++cls)
        for (int d = 0; d < kDensities; ++d) {
            Entry e;
            const int mw = sk::density::kPdf417ModuleWidths[size_t(sk::density::densityRow(d))][size_t(cls)];
            for (int k = 1; k <= 4; ++k)
                e.m[size_t(k - 1)] = e.m[size_t(k + 3)] = byte(k * mw);
            put(pdf, cls, d, e);
        }
    std::copy(pdf.begin(), pdf.end(), file.begin() + 10 * kRecordSize);

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(file.data(), std::streamsize(file.size()));
    if (!out) {
        std::cerr << "make_density_table: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
