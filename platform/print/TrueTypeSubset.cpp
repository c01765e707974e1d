/*
 * Builds a reduced TrueType font that keeps every glyph number. SubsetTrueTypeTables first checks
 * head, maxp, hhea and hmtx, then GlyphTable marks glyph 0, each used glyph and, through composite
 * records, the glyphs they are built of; that marking must finish before ThinMetrics and
 * GlyphTable::write read it. The subset then gets the copied tables, thinned hmtx, rebuilt glyf
 * and loca, a post header without names, trimmed names and a new cmap, all handed to
 * WriteTrueTypeFile.
 */
#include "platform/print/TrueTypeSubset.h"

#include "platform/print/TrueTypeCmap.h"
#include "platform/print/TrueTypeNames.h"

#include <algorithm>
#include <vector>

namespace sk {

namespace {

constexpr qint64 kHeadSize = 54;
constexpr qint64 kHeadMagicOffset = 12;
constexpr quint32 kHeadMagic = 0x5F0F3CF5;
constexpr qint64 kUnitsPerEmOffset = 18;
constexpr qint64 kIndexToLocFormatOffset = 50;
constexpr qint64 kHheaSize = 36;
constexpr qint64 kNumberOfHMetricsOffset = 34;
constexpr qint64 kMaxpSize = 6;
constexpr qint64 kNumGlyphsOffset = 4;
constexpr qint64 kPostHeaderSize = 32;
// Post version 3.0, which carries no glyph names.
constexpr quint32 kPostWithoutNames = 0x00030000;
// numberOfContours and the bounding box.
constexpr qint64 kGlyphHeaderSize = 10;
constexpr int kMaxComponentDepth = 32;

// Composite glyph component flags.
constexpr quint16 kArgsAreWords = 0x0001;
constexpr quint16 kHaveScale = 0x0008;
constexpr quint16 kMoreComponents = 0x0020;
constexpr quint16 kHaveXYScale = 0x0040;
constexpr quint16 kHaveTwoByTwo = 0x0080;

// Tables copied as they are when the font has them.
constexpr quint32 kCopiedTables[] = { TrueTypeTag("head"), TrueTypeTag("hhea"), TrueTypeTag("maxp"),
    TrueTypeTag("cvt "), TrueTypeTag("fpgm"), TrueTypeTag("prep"), TrueTypeTag("gasp"), TrueTypeTag("OS/2") };

// Byte range of one glyph in glyf, end exclusive; equal ends mean a glyph with no outline.
struct GlyphRange {
    qint64 start = 0;
    qint64 end = 0;
};

// The glyph outlines of a font, checked as far as the subset reads them.
class GlyphTable {
public:
    // Holds references to glyf and loca, which must outlive it; state_ has one entry per glyph.
    GlyphTable(const QByteArray& glyf, const QByteArray& loca, bool longOffsets, int numGlyphs)
        : glyf_(glyf)
        , loca_(loca)
        , longOffsets_(longOffsets)
        , numGlyphs_(numGlyphs)
        , state_(size_t(numGlyphs), State::Unseen)
    {
    }

    // rangeOf reads loca entries g and g + 1 for any g below numGlyphs, so this check must pass
    // before keep is called.
    bool locaFits() const { return FitsIn(loca_, 0, (qint64(numGlyphs_) + 1) * (longOffsets_ ? 4 : 2)); }
    bool kept(quint32 glyph) const { return glyph < state_.size() && state_[glyph] == State::Kept; }

    // Marks the glyph and the glyphs it is built of as kept; false for damaged data.
    bool keep(quint32 glyph, int depth = 0)
    {
        if (glyph >= quint32(numGlyphs_) || depth > kMaxComponentDepth)
            return false;
        if (state_[glyph] == State::Kept)
            return true;
        // Visiting means the glyph is on the component path being followed.
        if (state_[glyph] == State::Visiting)
            return false; // a composite glyph built of itself
        state_[glyph] = State::Visiting;
        const std::optional<GlyphRange> range = rangeOf(glyph);
        if (!range || !keepComponents(*range, depth))
            return false;
        state_[glyph] = State::Kept;
        return true;
    }

    // glyf and loca with only the kept glyphs' data; loca in the short form when it fits.
    void write(QByteArray* glyf, QByteArray* loca, bool* longOffsets) const
    {
        std::vector<quint32> offsets;
        offsets.reserve(size_t(numGlyphs_) + 1);
        for (int g = 0; g < numGlyphs_; ++g) {
            offsets.push_back(quint32(glyf->size()));
            if (state_[size_t(g)] != State::Kept)
                continue;
            // Every kept glyph got its range from rangeOf inside keep, so this optional holds a
            // value.
            const GlyphRange range = *rangeOf(quint32(g));
            glyf->append(glyf_.constData() + range.start, qsizetype(range.end - range.start));
            // Pads to a multiple of 4: a size of 13 gets 3 zero bytes. Dropped glyphs add nothing,
            // so their loca entry equals the next one.
            glyf->append(QByteArray(qsizetype(-glyf->size() & 3), '\0'));
        }
        // Short loca stores offset / 2, so it serves up to 131070 bytes; a glyf of 140000 bytes
        // gives 70000 and needs long entries.
        offsets.push_back(quint32(glyf->size()));
        *longOffsets = offsets.back() / 2 > 0xFFFF;
        const qint64 entrySize = *longOffsets ? 4 : 2;
        loca->resize(qsizetype(qint64(offsets.size()) * entrySize));
        for (size_t i = 0; i < offsets.size(); ++i) {
            if (*longOffsets)
                WriteU32(*loca, qint64(i) * entrySize, offsets[i]);
            else
                WriteU16(*loca, qint64(i) * entrySize, quint16(offsets[i] / 2));
        }
    }

private:
    enum class State : quint8 { Unseen, Visiting, Kept };

    std::optional<GlyphRange> rangeOf(quint32 glyph) const
    {
        // Short loca entries hold half the byte offset.
        const GlyphRange range = longOffsets_
            ? GlyphRange { ReadU32(loca_, glyph * 4), ReadU32(loca_, glyph * 4 + 4) }
            : GlyphRange { 2 * qint64(ReadU16(loca_, glyph * 2)), 2 * qint64(ReadU16(loca_, glyph * 2 + 2)) };
        // A range that runs backwards, leaves glyf, or is non-empty but shorter than the 10-byte
        // header fails.
        if (range.start > range.end || !FitsIn(glyf_, range.start, range.end - range.start))
            return std::nullopt;
        if (range.end > range.start && range.end - range.start < kGlyphHeaderSize)
            return std::nullopt;
        return range;
    }

    bool keepComponents(const GlyphRange& range, int depth)
    {
        // A negative numberOfContours marks a composite glyph.
        if (range.end == range.start || ReadS16(glyf_, range.start) >= 0)
            return true; // empty or simple
        qint64 at = range.start + kGlyphHeaderSize;
        for (;;) {
            // Each component needs at least its flags and glyph index.
            if (at + 4 > range.end)
                return false;
            const quint16 flags = ReadU16(glyf_, at);
            const quint16 component = ReadU16(glyf_, at + 2);
            const qint64 arguments = (flags & kArgsAreWords) ? 4 : 2;
            // Arguments take 2 or 4 bytes and the transform 2, 4 or 8; flags 0x0021 advance by 4 +
            // 4 + 0 = 8.
            const qint64 transform = (flags & kHaveScale) ? 2
                : (flags & kHaveXYScale)                  ? 4
                : (flags & kHaveTwoByTwo)                 ? 8
                                                          : 0;
            at += 4 + arguments + transform;
            if (at > range.end || !keep(component, depth + 1))
                return false;
            if (!(flags & kMoreComponents))
                return true;
        }
    }

    const QByteArray& glyf_;
    const QByteArray& loca_;
    bool longOffsets_;
    int numGlyphs_;
    std::vector<State> state_;
};

const QByteArray* Find(const TrueTypeTables& tables, const char (&tag)[5])
{
    const auto it = tables.find(TrueTypeTag(tag));
    return it == tables.end() ? nullptr : &it->second;
}

// The head must carry its magic number, unitsPerEm from 16 to 16384 and a loca format of 0 or 1.
bool HeadIsSound(const QByteArray& head)
{
    if (!FitsIn(head, 0, kHeadSize) || ReadU32(head, kHeadMagicOffset) != kHeadMagic)
        return false;
    const quint16 unitsPerEm = ReadU16(head, kUnitsPerEmOffset);
    const qint16 locFormat = ReadS16(head, kIndexToLocFormatOffset);
    return unitsPerEm >= 16 && unitsPerEm <= 16384 && (locFormat == 0 || locFormat == 1);
}

// The horizontal metrics with the glyphs left out written as zeros: the table keeps its layout
// (glyph numbers stay), and its zeros take next to no room once the program is compressed. The
// last full entry stays whole, since the glyphs after it take their advance from it.
QByteArray ThinMetrics(const QByteArray& hmtx, int longMetrics, const GlyphTable& glyphs, int numGlyphs)
{
    QByteArray thin(hmtx.size(), '\0');
    auto keep = [&](qint64 at, qint64 size) {
        if (FitsIn(hmtx, at, size))
            std::copy_n(hmtx.constData() + at, size, thin.data() + at);
    };
    // MetricsAreSound ensures longMetrics is at least 1, so this copies the last long entry.
    keep(qint64(longMetrics - 1) * 4, 4);
    for (int g = 0; g < numGlyphs; ++g)
        if (glyphs.kept(quint32(g))) {
            // Glyphs past the long entries have only a 2-byte left side bearing: with 3 long
            // entries glyph 5 sits at 12 + 2 * 2 = 16.
            if (g < longMetrics)
                keep(qint64(g) * 4, 4);
            else
                keep(qint64(longMetrics) * 4 + qint64(g - longMetrics) * 2, 2);
        }
    return thin;
}

bool MetricsAreSound(const QByteArray& hhea, const QByteArray& hmtx, int numGlyphs)
{
    if (!FitsIn(hhea, 0, kHheaSize))
        return false;
    const int metrics = ReadU16(hhea, kNumberOfHMetricsOffset);
    // Only the long entries are checked; ThinMetrics copies the short bearings after them only
    // where they fit.
    return metrics >= 1 && metrics <= numGlyphs && FitsIn(hmtx, 0, qint64(metrics) * 4);
}

} // namespace

std::optional<QByteArray> SubsetTrueTypeTables(
    const TrueTypeTables& tables, const std::map<quint32, QString>& used)
{
    const QByteArray* head = Find(tables, "head");
    const QByteArray* hhea = Find(tables, "hhea");
    const QByteArray* maxp = Find(tables, "maxp");
    const QByteArray* hmtx = Find(tables, "hmtx");
    const QByteArray* loca = Find(tables, "loca");
    const QByteArray* glyf = Find(tables, "glyf");
    if (!head || !hhea || !maxp || !hmtx || !loca || !glyf || !HeadIsSound(*head)
        || !FitsIn(*maxp, 0, kMaxpSize))
        return std::nullopt;
    const int numGlyphs = ReadU16(*maxp, kNumGlyphsOffset);
    if (numGlyphs < 1 || !MetricsAreSound(*hhea, *hmtx, numGlyphs))
        return std::nullopt;

    GlyphTable glyphs(*glyf, *loca, ReadS16(*head, kIndexToLocFormatOffset) == 1, numGlyphs);
    // Glyph 0 is always kept; a used glyph missing from the font or with damaged data ends the
    // subset.
    if (!glyphs.locaFits() || !glyphs.keep(0))
        return std::nullopt;
    for (const auto& entry : used)
        if (!glyphs.keep(entry.first))
            return std::nullopt;

    TrueTypeTables subset;
    for (const quint32 tag : kCopiedTables)
        if (const auto it = tables.find(tag); it != tables.end())
            subset.emplace(tag, it->second);
    // Reads the marks set above; the count of long metrics still matches because hhea is copied as
    // it is.
    subset[TrueTypeTag("hmtx")]
        = ThinMetrics(*hmtx, ReadU16(*hhea, kNumberOfHMetricsOffset), glyphs, numGlyphs);
    bool longOffsets = false;
    // head was copied above (it is required), so this sets the copy's loca format to match the
    // rebuilt loca.
    glyphs.write(&subset[TrueTypeTag("glyf")], &subset[TrueTypeTag("loca")], &longOffsets);
    WriteU16(subset[TrueTypeTag("head")], kIndexToLocFormatOffset, longOffsets ? 1 : 0);

    if (const QByteArray* post = Find(tables, "post"); post && FitsIn(*post, 0, kPostHeaderSize)) {
        QByteArray header = post->left(kPostHeaderSize);
        // Keeps the 32-byte header with its metrics and changes only the version.
        WriteU32(header, 0, kPostWithoutNames);
        subset.emplace(TrueTypeTag("post"), header);
    }
    if (const QByteArray* name = Find(tables, "name")) {
        const QByteArray names = KeepBasicNames(*name);
        if (!names.isEmpty())
            subset.emplace(TrueTypeTag("name"), names);
    }
    const QByteArray* cmap = Find(tables, "cmap");
    // A font whose own cmap is symbol-only gets a symbol subtable.
    subset.emplace(TrueTypeTag("cmap"), MakeTrueTypeCmap(used, cmap && HasOnlySymbolCmap(*cmap)));
    return WriteTrueTypeFile(subset);
}

} // namespace sk
