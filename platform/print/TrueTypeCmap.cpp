/*
 * Builds the format 4 cmap an embedded subset carries and tells whether a font's own cmap is
 * symbol-only. Segments groups the used glyphs into runs of consecutive codes that share one
 * delta, and MakeTrueTypeCmap writes those runs as a single Windows subtable with no glyph index
 * array.
 */
#include "platform/print/TrueTypeCmap.h"

#include "platform/print/TrueTypeTables.h"

#include <vector>

namespace sk {

namespace {

constexpr qint64 kHeaderSize = 4;
constexpr qint64 kRecordSize = 8;
constexpr quint16 kPlatformUnicode = 0;
constexpr quint16 kPlatformWindows = 3;
constexpr quint16 kEncodingSymbol = 0;
constexpr quint16 kEncodingUnicodeBmp = 1;
constexpr quint16 kEncodingUnicodeFull = 10;
constexpr quint16 kFormatSegments = 4;
constexpr quint16 kLastCode = 0xFFFF;
// A format 4 subtable is at most 65535 bytes long: 16 bytes and 8 per segment.
constexpr size_t kMaxSegments = 8000;

struct Segment {
    quint16 first = 0;
    quint16 last = 0;
    quint16 delta = 0; // glyph = code + delta (modulo 65536)
};

std::vector<Segment> Segments(const std::map<quint32, QString>& used)
{
    // std::map walks glyphs in ascending order and emplace skips a code already present, so the
    // lowest glyph number wins a text that several glyphs share.
    std::map<quint16, quint16> glyphOfCode;
    for (const auto& [glyph, text] : used)
        if (text.size() == 1 && text.at(0).unicode() != kLastCode && glyph <= 0xFFFF)
            glyphOfCode.emplace(text.at(0).unicode(), quint16(glyph));
    std::vector<Segment> segments;
    for (const auto& [code, glyph] : glyphOfCode) {
        const quint16 delta = quint16(glyph - code);
        // Example: 0x41 to glyph 36 and 0x42 to glyph 37 both give delta 65507 (36 - 65 wrapped),
        // so they form one segment 0x41..0x42.
        if (!segments.empty() && segments.back().last + 1 == code && segments.back().delta == delta) {
            segments.back().last = code;
            continue;
        }
        // Stops one short of the cap so the closing segment still fits; codes after this point
        // stay unmapped.
        if (segments.size() + 1 == kMaxSegments)
            break;
        segments.push_back({ code, code, delta });
    }
    // Format 4 must end with a segment at 0xFFFF; delta 1 wraps that code to glyph 0.
    segments.push_back({ kLastCode, kLastCode, 1 });
    return segments;
}

} // namespace

bool HasOnlySymbolCmap(const QByteArray& cmapTable)
{
    if (!FitsIn(cmapTable, 0, kHeaderSize))
        return false;
    const qint64 count = ReadU16(cmapTable, 2);
    if (!FitsIn(cmapTable, kHeaderSize, count * kRecordSize))
        return false;
    bool symbol = false;
    bool unicode = false;
    for (qint64 i = 0; i < count; ++i) {
        const quint16 platform = ReadU16(cmapTable, kHeaderSize + i * kRecordSize);
        const quint16 encoding = ReadU16(cmapTable, kHeaderSize + i * kRecordSize + 2);
        symbol = symbol || (platform == kPlatformWindows && encoding == kEncodingSymbol);
        unicode = unicode || platform == kPlatformUnicode
            || (platform == kPlatformWindows
                && (encoding == kEncodingUnicodeBmp || encoding == kEncodingUnicodeFull));
    }
    return symbol && !unicode;
}

QByteArray MakeTrueTypeCmap(const std::map<quint32, QString>& used, bool symbolic)
{
    const std::vector<Segment> segments = Segments(used);
    const quint16 segCount = quint16(segments.size());
    // For 5 segments the loop stops at 2, giving searchRange 8 and rangeShift 10 - 8 = 2.
    int log2 = 0;
    while ((2 << log2) <= segCount)
        ++log2;
    const quint16 searchRange = quint16(2 << log2);

    QByteArray table;
    AppendU16(table, 0); // version
    AppendU16(table, 1); // one subtable
    AppendU16(table, kPlatformWindows);
    AppendU16(table, symbolic ? kEncodingSymbol : kEncodingUnicodeBmp);
    // Offset 12: the subtable follows the 4-byte header and its one 8-byte record.
    AppendU32(table, quint32(kHeaderSize + kRecordSize));
    AppendU16(table, kFormatSegments);
    AppendU16(table, quint16(16 + 8 * segCount));
    AppendU16(table, 0); // language
    AppendU16(table, quint16(2 * segCount));
    AppendU16(table, searchRange);
    AppendU16(table, quint16(log2));
    AppendU16(table, quint16(2 * segCount - searchRange));
    for (const Segment& s : segments)
        AppendU16(table, s.last);
    AppendU16(table, 0); // reserved
    for (const Segment& s : segments)
        AppendU16(table, s.first);
    for (const Segment& s : segments)
        AppendU16(table, s.delta);
    // With every range offset zero, each code maps straight to code + delta.
    for (size_t i = 0; i < segments.size(); ++i)
        AppendU16(table, 0); // no glyph index array
    return table;
}

} // namespace sk
