// Dumps the glyph table of every barcode font for the font builder (make_barcode_fonts.py):
// the bars of each character code, in font units, made from the same element tables and the
// same density file the Bitmap bars are drawn from. Usage:
//   dump_barcode_glyphs <density file> <output table>
//
// Table lines:
//   font <file base name>\t<face name>\t<units per em>\t<average char width>
//   glyph <code> <advance> [<x0> <y0> <x1> <y1>]...   (rectangles, y up from the baseline)
//
// Geometry: the em is the bar height; bars stand on the baseline and reach the ascender. At its
// default size of 36 points the em is 0.5 × dpi dots of the class's reference resolution, so a
// font draws the table's dots even without a width value. Each font's units per em is the
// largest whole multiple of that dot count the format allows (16384 at most): every bar edge and
// advance is then a whole number of dots, and a long symbol cannot drift by the rounding of its
// characters' widths. The average character width is the reference character the density
// table's W entry describes.
#include "barcode/CharacterContract.h"
#include "barcode/DensCtl.h"
#include "barcode/DrawBarcode.h"
#include "barcode/Elements.h"
#include "barcode/FontFace.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace sk;

namespace {

constexpr int kMaxUnitsPerEm = 16384;

// Units per em for a class: a whole number of units to the dot.
int unitsPerEmFor(int printerClass)
{
    const int emDots = ClassReferenceDpi(printerClass) / 2;
    return emDots * (kMaxUnitsPerEm / emDots);
}

struct Rect {
    long x0, y0, x1, y1;
};

struct Glyph {
    int code = 0;
    long advance = 0;
    std::vector<Rect> bars;
};

// A file class: its name part and the printer class whose dots and face it carries.
struct FileClass {
    const char* part;
    int printerClass;
};

class GlyphMaker {
public:
    GlyphMaker(const DensityTable& t, FieldType type, int cls, int density)
        : type_(type)
        , unitsPerEm_(unitsPerEmFor(cls))
        , unitsPerDot_(unitsPerEm_ / (ClassReferenceDpi(cls) / 2))
    {
        if (elementKind(type) == ElementKind::WideNarrow) {
            const auto& n = t.N(int(type), cls, density);
            bar_ = { 0, n[NarrowBar], n[WideBar], 0, 0 };
            space_ = { 0, n[NarrowSpace], n[WideSpace], 0, 0 };
            gap_ = type == FieldType::Code39 ? n[InterCharGap]
                : type == FieldType::Codabar ? n[NarrowSpace]
                                             : 0;
        } else {
            const auto& m = t.M(int(type), cls, density);
            for (size_t k = 1; k <= 4; ++k) {
                bar_[k] = m[k - 1];
                space_[k] = m[k + 3];
            }
        }
    }

    int unitsPerEm() const { return unitsPerEm_; }
    long units(long dots) const { return dots * unitsPerDot_; }

    Glyph make(unsigned char code) const
    {
        Glyph g;
        g.code = code;
        const ElementPattern& p = elementPattern(type_, code);
        long dots = 0;
        bool bar = !p.startsWithSpace;
        for (uint8_t i = 0; i < p.count; ++i) {
            const long w = bar ? bar_[p.widths[i]] : space_[p.widths[i]];
            if (bar)
                g.bars.push_back({ units(dots), 0, units(dots + w), unitsPerEm_ });
            dots += w;
            bar = !bar;
        }
        dots += gap_;
        const bool stop
            = (type_ == FieldType::Code128 && code == contract::code128Byte(contract::kCode128Stop))
            || (type_ == FieldType::Code93 && code == contract::kCode93Stop);
        if (stop) {
            const long w = bar_[size_t(terminationBarModules(type_))];
            g.bars.push_back({ units(dots), 0, units(dots + w), unitsPerEm_ });
            dots += w;
        }
        g.advance = units(dots);
        return g;
    }

    // The reference character of the density table's W entry (element widths before the
    // ink-jet spread, which moves dots between bars and spaces).
    long referenceWidth() const
    {
        const long n = (bar_[1] + space_[1]) / 2, w = (bar_[2] + space_[2]) / 2;
        switch (type_) {
        case FieldType::Code39:
            return units(3 * w + 7 * n);
        case FieldType::I2of5:
            return units(4 * w + 6 * n);
        case FieldType::Msi:
            return units(4 * (w + n));
        case FieldType::Codabar:
            return units(2 * w + 6 * n);
        case FieldType::Code128:
            return units(11 * n);
        case FieldType::Code93:
            return units(9 * n);
        default:
            return units(7 * n);
        }
    }

    // Interleaved 2 of 5 bearer piece: top and bottom bands one digit pair long.
    Glyph bearer() const
    {
        Glyph g;
        g.code = 169;
        g.advance = units(2 * bar_[2] + 3 * bar_[1] + 2 * space_[2] + 3 * space_[1]);
        const long band = unitsPerEm_ * 6 / 100;
        g.bars.push_back({ 0, 0, g.advance, band });
        g.bars.push_back({ 0, unitsPerEm_ - band, g.advance, unitsPerEm_ });
        return g;
    }

private:
    FieldType type_;
    int unitsPerEm_;
    long unitsPerDot_;
    std::array<long, 5> bar_ {}, space_ {};
    long gap_ = 0;
};

void writeFont(std::ostream& out, const std::string& file, const std::string& face, int unitsPerEm, long avg,
    const std::vector<Glyph>& glyphs)
{
    out << "font " << file << '\t' << face << '\t' << unitsPerEm << '\t' << avg << '\n';
    for (const Glyph& g : glyphs) {
        out << "glyph " << g.code << ' ' << g.advance;
        for (const Rect& r : g.bars)
            out << ' ' << r.x0 << ' ' << r.y0 << ' ' << r.x1 << ' ' << r.y1;
        out << '\n';
    }
}

// PostNet, 19 points high: bar pitch 0.0455 in, bar 0.020 in, full bar 0.125 in, half bar
// 0.050 in (USPS Publication 25 ranges: 20..24 bars per inch, 0.015..0.025 in wide, full bars
// 0.115..0.135 in, half bars 0.040..0.060 in).
std::vector<Glyph> postnetGlyphs()
{
    const double em = 19.0 / 72.0; // inches
    auto u = [&](double inches) { return std::lround(inches / em * kMaxUnitsPerEm); };
    const long pitch = u(0.0455), width = u(0.020), full = u(0.125), half = u(0.050);
    std::vector<Glyph> glyphs;
    for (int code = 0; code < 256; ++code) {
        const ElementPattern& p = elementPattern(FieldType::Zip, static_cast<unsigned char>(code));
        if (!p.count)
            continue;
        Glyph g;
        g.code = code;
        if (code == contract::kZipFrame) {
            g.bars.push_back({ 0, 0, width, full });
            g.advance = pitch;
        } else {
            for (uint8_t i = 0; i < p.count; ++i)
                g.bars.push_back({ i * pitch, 0, i * pitch + width, p.widths[i] ? full : half });
            g.advance = p.count * pitch;
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: dump_barcode_glyphs <density file> <output table>\n";
        return 2;
    }
    DensityTable table;
    if (!table.load(argv[1])) {
        std::cerr << "dump_barcode_glyphs: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::trunc);
    // The file table's classes (LJ4, LJ2, INK for UPC/EAN, D2) and the 1200-dpi faces (LJ5).
    const FileClass classes[] = { { "LJ4", 0 }, { "LJ2", 1 }, { "INK", 2 }, { "D2", 3 }, { "LJ5", 5 } };
    const char* prefixes[] = { "C39", "UPC", "128", "i25", "MSI", "COD", "C93" };
    const char* densities[] = { "hi", "md", "b3", "b4", "lo" };
    for (int type = 2; type <= 8; ++type)
        for (int density = 1; density <= 5; ++density)
            for (const FileClass& fc : classes) {
                if (std::string(fc.part) == "INK" && type != 3)
                    continue; // ink jet files: UPC/EAN only
                const std::string file = std::string(prefixes[type - 2]) + densities[density - 1] + fc.part;
                const FieldType t = FieldType(type);
                const GlyphMaker maker(table, t, fc.printerClass, density);
                std::vector<Glyph> glyphs;
                for (int code = 0; code < 256; ++code) {
                    const auto c = static_cast<unsigned char>(code);
                    if (inDrawingRange(t, c) && elementPattern(t, c).count)
                        glyphs.push_back(maker.make(c));
                }
                if (t == FieldType::I2of5)
                    glyphs.push_back(maker.bearer());
                // The average width is what the W entry makes of the reference character at the
                // class's resolution, so that the font draws the table's dots exactly there.
                const int w = table.W(type, fc.printerClass, density);
                const int dots = TrueTypeCharacterWidth(w, ClassReferenceDpi(fc.printerClass));
                const long average = dots > 0 ? maker.units(dots) : maker.referenceWidth();
                writeFont(out, file, BarcodeFaceName(type, density, fc.printerClass), maker.unitsPerEm(),
                    average, glyphs);
            }
    const auto postnet = postnetGlyphs();
    writeFont(out, "ZIP", kZipFace, kMaxUnitsPerEm, postnet.front().advance, postnet);
    writeFont(out, "ZIP4dpbc", kZipFace, kMaxUnitsPerEm, postnet.front().advance, postnet);
    if (!out) {
        std::cerr << "dump_barcode_glyphs: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
