/*
 * Turns a TrueType font's tables into what a PDF embeds: the subset program, descriptor values
 * scaled to 1000 units per em, the widths of the used glyphs and the text of a ToUnicode CMap.
 * EmbedTrueTypeSubset reads the listed tables from a QRawFont and hands them to
 * EmbedTrueTypeTables. That function subsets first and describes second, and fails as a whole when
 * either step fails. Fixed-offset reads of a table are preceded by FitsIn length checks. The width
 * reads rely instead on the checks SubsetTrueTypeTables has already made.
 */
#include "platform/print/PdfFontProgram.h"

#include "platform/print/TrueTypeCmap.h"
#include "platform/print/TrueTypeNames.h"
#include "platform/print/TrueTypeSubset.h"

#include <QtMath>

#include <algorithm>

namespace sk {

namespace {

// Tables the program and its description are made of.
constexpr quint32 kReadTables[] = { TrueTypeTag("head"), TrueTypeTag("hhea"), TrueTypeTag("maxp"),
    TrueTypeTag("loca"), TrueTypeTag("glyf"), TrueTypeTag("hmtx"), TrueTypeTag("cvt "), TrueTypeTag("fpgm"),
    TrueTypeTag("prep"), TrueTypeTag("gasp"), TrueTypeTag("OS/2"), TrueTypeTag("post"), TrueTypeTag("name"),
    TrueTypeTag("cmap") };

// The shortest head, hhea and post tables whose fixed fields are read. DescribeTrueTypeFont reads
// head up to offset 44 and hhea up to offset 34 without further checks, and these sizes cover
// those reads.
constexpr qint64 kHeadSize = 54;
constexpr qint64 kHheaSize = 36;
constexpr qint64 kPostHeaderSize = 32;
constexpr int kMaxPostScriptName = 63;
constexpr double kCapHeightOfAscent = 0.8; // for fonts whose OS/2 table does not say
constexpr int kBfcharBlock = 100;
constexpr qsizetype kMaxTextUnits = 256; // 512 bytes, the longest destination string

enum Flag { FixedPitch = 1, Serif = 2, Symbolic = 4, Nonsymbolic = 32, Italic = 64 };

// A missing table yields a reference to one static empty array. Callers can then treat it like a
// too-short table in FitsIn, and the reference stays valid after the call.
const QByteArray& Table(const TrueTypeTables& tables, const char (&tag)[5])
{
    static const QByteArray none;
    const auto it = tables.find(TrueTypeTag(tag));
    return it == tables.end() ? none : it->second;
}

// The characters of a PostScript name that are regular characters of a PDF name.
QByteArray PdfNameCharacters(const QString& text)
{
    QByteArray name;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Only printable ASCII other than space, the PDF delimiters and '#' is kept, so the result
        // can follow '/' without escapes. For example, "Foo Bar(1)" becomes "FooBar1".
        if (u > 0x20 && u < 0x7F && !QByteArrayView("()<>[]{}/%#").contains(char(u)))
            name.append(char(u));
    }
    return name.left(kMaxPostScriptName);
}

// Prefers name ID 6, then the typographic family and style, then the legacy family and style, then
// the caller's names. A style other than "Regular" is appended after a hyphen, so "Sans" and
// "Bold" give "Sans-Bold". When nothing usable remains, the result is "Font".
QByteArray PostScriptName(const QByteArray& nameTable, const QString& familyName, const QString& styleName)
{
    QByteArray name = PdfNameCharacters(ReadTrueTypeName(nameTable, TrueTypeNameId::PostScript));
    if (!name.isEmpty())
        return name;
    QString family = ReadTrueTypeName(nameTable, TrueTypeNameId::TypographicFamily);
    QString style = ReadTrueTypeName(nameTable, TrueTypeNameId::TypographicStyle);
    // The style is replaced together with the family, so the family and style always come from the
    // same source.
    if (family.isEmpty()) {
        family = ReadTrueTypeName(nameTable, TrueTypeNameId::Family);
        style = ReadTrueTypeName(nameTable, TrueTypeNameId::Style);
    }
    if (family.isEmpty()) {
        family = familyName;
        style = styleName;
    }
    name = PdfNameCharacters(family);
    const QByteArray styleChars = PdfNameCharacters(style);
    if (!styleChars.isEmpty() && styleChars != "Regular")
        name += (name.isEmpty() ? "" : "-") + styleChars;
    return name.isEmpty() ? QByteArray("Font") : name.left(kMaxPostScriptName);
}

bool IsSerifClass(const QByteArray& os2)
{
    constexpr qint64 kFamilyClassOffset = 30;
    if (!FitsIn(os2, kFamilyClassOffset, 2))
        return false;
    // The high byte of sFamilyClass is the class. Classes 1 to 5 and 7 set the Serif flag.
    const int familyClass = ReadU16(os2, kFamilyClassOffset) >> 8;
    return (familyClass >= 1 && familyClass <= 5) || familyClass == 7;
}

int CapHeightUnits(const QByteArray& os2, int ascentUnits)
{
    constexpr qint64 kCapHeightOffset = 88;
    // The capHeight field exists only from OS/2 version 2 on, so the version word is checked
    // before offset 88 is read.
    if (FitsIn(os2, 0, 2) && ReadU16(os2, 0) >= 2 && FitsIn(os2, kCapHeightOffset, 2)) {
        const int capHeight = ReadS16(os2, kCapHeightOffset);
        if (capHeight > 0)
            return capHeight;
    }
    // Without a usable field, 80% of the ascent is used. For example, an ascent of 2000 units
    // gives 1600.
    return qRound(ascentUnits * kCapHeightOfAscent);
}

// The vertical stem width guessed from the weight class (viewers only use it when the font
// program is missing).
int StemV(const QByteArray& os2)
{
    constexpr qint64 kWeightOffset = 4;
    if (!FitsIn(os2, kWeightOffset, 2))
        return 80;
    const int weight = std::clamp(int(ReadU16(os2, kWeightOffset)), 100, 900);
    // The clamp keeps the result between 22 and 217. For example, weight 400 gives 10 + 77000 /
    // 900 = 10 + 85 = 95 with integer division.
    return 10 + 220 * (weight - 50) / 900;
}

void AppendHex(QByteArray& out, quint16 value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // Four hex digits, high nibble first, as the CMap's 2-byte codes and UTF-16BE destinations
    // need.
    out.append(kDigits[value >> 12]);
    out.append(kDigits[(value >> 8) & 0xF]);
    out.append(kDigits[(value >> 4) & 0xF]);
    out.append(kDigits[value & 0xF]);
}

QString DestinationText(const QString& text)
{
    // Cut to 256 UTF-16 units. A high surrogate left at the end without its low half is dropped,
    // leaving 255 units.
    QString limited = text.left(kMaxTextUnits);
    if (!limited.isEmpty() && limited.back().isHighSurrogate())
        limited.chop(1);
    return limited;
}

} // namespace

std::optional<PdfFontDescription> DescribeTrueTypeFont(
    const TrueTypeTables& tables, const QString& familyName, const QString& styleName)
{
    const QByteArray& head = Table(tables, "head");
    const QByteArray& hhea = Table(tables, "hhea");
    if (!FitsIn(head, 0, kHeadSize) || !FitsIn(hhea, 0, kHheaSize))
        return std::nullopt;
    // unitsPerEm sits at head offset 18. Zero would make the scale divide by zero.
    const int unitsPerEm = ReadU16(head, 18);
    if (unitsPerEm == 0)
        return std::nullopt;
    // For example, at 2048 units per em, 1434 units become qRound(700.2) = 700.
    const double scale = 1000.0 / unitsPerEm;
    const auto toPdf = [scale](int units) { return qRound(units * scale); };
    const QByteArray& post = Table(tables, "post");
    const QByteArray& os2 = Table(tables, "OS/2");
    const bool hasPost = FitsIn(post, 0, kPostHeaderSize);

    PdfFontDescription d;
    d.postScriptName = PostScriptName(Table(tables, "name"), familyName, styleName);
    // post's italicAngle is a signed 16.16 fixed number. For example, 0xFFF40000 gives -786432 /
    // 65536 = -12.0 degrees.
    d.italicAngle = hasPost ? qint32(ReadU32(post, 4)) / 65536.0 : 0.0;
    // Italic when head's macStyle italic bit is set or the angle is not zero.
    const bool italic = (ReadU16(head, 44) & 2) || d.italicAngle != 0;
    // isFixedPitch is the post field at offset 12. Symbolic and Nonsymbolic exclude each other,
    // and the choice is decided by whether the cmap has only a symbol subtable.
    d.flags = (hasPost && ReadU32(post, 12) != 0 ? FixedPitch : 0) | (IsSerifClass(os2) ? Serif : 0)
        | (HasOnlySymbolCmap(Table(tables, "cmap")) ? Symbolic : Nonsymbolic) | (italic ? Italic : 0);
    const int xMin = toPdf(ReadS16(head, 36));
    const int yMin = toPdf(ReadS16(head, 38));
    // The rectangle keeps font coordinates unflipped: left and top hold xMin and yMin, and the
    // width and height are the differences to xMax and yMax.
    d.boundingBox = QRectF(xMin, yMin, toPdf(ReadS16(head, 40)) - xMin, toPdf(ReadS16(head, 42)) - yMin);
    const int ascentUnits = ReadS16(hhea, 4);
    d.ascent = toPdf(ascentUnits);
    // The descent is forced to zero or below, whatever sign the hhea field has.
    d.descent = -std::abs(toPdf(ReadS16(hhea, 6)));
    d.capHeight = toPdf(CapHeightUnits(os2, ascentUnits));
    d.stemV = StemV(os2);
    return d;
}

QByteArray MakeToUnicodeCMap(const std::map<quint32, QString>& used)
{
    // Glyph numbers above 0xFFFF and empty texts are skipped, since codes are 2 bytes. Iterating
    // the map keeps the entries in glyph order.
    std::vector<std::pair<quint16, QString>> entries;
    for (const auto& [glyph, text] : used)
        if (glyph <= 0xFFFF && !text.isEmpty())
            entries.emplace_back(quint16(glyph), DestinationText(text));

    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n"
                     "<0000> <FFFF>\n"
                     "endcodespacerange\n";
    // For example, 250 entries give blocks of 100, 100 and 50.
    for (size_t first = 0; first < entries.size(); first += kBfcharBlock) {
        const size_t end = std::min(entries.size(), first + kBfcharBlock);
        out += QByteArray::number(qulonglong(end - first)) + " beginbfchar\n";
        for (size_t i = first; i < end; ++i) {
            out += '<';
            AppendHex(out, entries[i].first);
            out += "> <";
            for (const QChar c : entries[i].second)
                AppendHex(out, c.unicode());
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

std::optional<PdfEmbeddedFont> EmbedTrueTypeTables(const TrueTypeTables& tables,
    const std::map<quint32, QString>& used, const QString& familyName, const QString& styleName)
{
    std::optional<QByteArray> program = SubsetTrueTypeTables(tables, used);
    if (!program)
        return std::nullopt;
    std::optional<PdfFontDescription> description = DescribeTrueTypeFont(tables, familyName, styleName);
    if (!description)
        return std::nullopt;

    // The subset has checked hhea, hmtx and every used glyph number.
    const QByteArray& hmtx = Table(tables, "hmtx");
    // Glyphs numbered at or past numberOfHMetrics share the last entry's advance, hence the min.
    // Each hmtx entry is 4 bytes with the advance first. For example, with 300 metrics, glyph 500
    // reads offset 4 × 299 = 1196.
    const quint32 metrics = ReadU16(Table(tables, "hhea"), 34);
    const double scale = 1000.0 / ReadU16(Table(tables, "head"), 18);
    PdfEmbeddedFont font;
    for (const auto& entry : used)
        font.widths.emplace_hint(font.widths.end(), entry.first,
            qRound(ReadU16(hmtx, 4 * qint64(std::min(entry.first, metrics - 1))) * scale));
    font.program = std::move(*program);
    font.description = std::move(*description);
    font.toUnicode = MakeToUnicodeCMap(used);
    return font;
}

TrueTypeTables ReadEmbeddingTables(const QRawFont& font)
{
    TrueTypeTables tables;
    for (const quint32 tag : kReadTables) {
        // The packed tag is unpacked into the four-character C string that fontTable takes.
        const char name[5] = { char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), '\0' };
        QByteArray bytes = font.fontTable(name);
        // Tables the font lacks are left out, so later lookups find no entry and read the empty
        // array.
        if (!bytes.isEmpty())
            tables.emplace(tag, std::move(bytes));
    }
    return tables;
}

std::optional<PdfEmbeddedFont> EmbedTrueTypeSubset(
    const QRawFont& font, const std::map<quint32, QString>& used)
{
    if (!font.isValid())
        return std::nullopt;
    return EmbedTrueTypeTables(ReadEmbeddingTables(font), used, font.familyName(), font.styleName());
}

} // namespace sk
