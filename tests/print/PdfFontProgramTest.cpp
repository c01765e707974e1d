// The font program a PDF document embeds: a subset of a TrueType font that keeps glyph numbers,
// read back by FreeType (through QRawFont) and by fontTools, with its description, widths and
// ToUnicode map; damaged tables give nothing.
#include "platform/print/PdfFontProgram.h"
#include "platform/print/TrueTypeCmap.h"
#include "platform/print/TrueTypeSubset.h"
#include "platform/print/TrueTypeTables.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace sk {
namespace {

constexpr qreal kPixelSize = 1000; // one pixel per PDF glyph-space unit
const QString kDejaVuDir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
// Windows-1252 letters, accented letters DejaVu builds of components (é ü Ñ ú), and ǻ whose
// component aring is composite itself.
const QString kSampleText = QStringLiteral("Héllo Straße 12,50 € für Ñandú Ǻǻ");

// Hinting is turned off so that outlines are the font's own coordinates, scaled. This lets
// SamePath compare the subset and the original with a tight tolerance.
QRawFont LoadFont(const QString& file)
{
    return QRawFont(file, kPixelSize, QFont::PreferNoHinting);
}

// Loads a font program from bytes in memory; a program QRawFont cannot read gives a font whose
// isValid() is false, which the tests assert on.
QRawFont LoadProgram(const QByteArray& program)
{
    return QRawFont(program, kPixelSize, QFont::PreferNoHinting);
}

// Every character of `text` (one UTF-16 unit each) by its glyph in `font`.
std::map<quint32, QString> UsedGlyphs(const QRawFont& font, const QString& text)
{
    std::map<quint32, QString> used;
    for (const QChar c : text) {
        const QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
        // A character that maps to several glyphs, or to glyph 0 (not in the font), is skipped.
        // When two characters share a glyph, the first one keeps it, because emplace does not
        // overwrite.
        if (glyphs.size() == 1 && glyphs[0] != 0)
            used.emplace(glyphs[0], QString(c));
    }
    return used;
}

testing::AssertionResult SamePath(const QPainterPath& actual, const QPainterPath& expected)
{
    // A different element count fails at once, before elements are indexed.
    if (actual.elementCount() != expected.elementCount())
        return testing::AssertionFailure()
            << actual.elementCount() << " path elements instead of " << expected.elementCount();
    for (int i = 0; i < actual.elementCount(); ++i) {
        const QPainterPath::Element a = actual.elementAt(i);
        const QPainterPath::Element e = expected.elementAt(i);
        // Element types must match exactly, and coordinates within 1e-3, which leaves room only
        // for floating-point noise.
        if (a.type != e.type || std::abs(a.x - e.x) > 1e-3 || std::abs(a.y - e.y) > 1e-3)
            return testing::AssertionFailure() << "element " << i << " at (" << a.x << ", " << a.y
                                               << ") instead of (" << e.x << ", " << e.y << ")";
    }
    return testing::AssertionSuccess();
}

// The bfchar entries of a ToUnicode CMap, checking the block sizes on the way.
std::map<quint32, QString> ParseToUnicode(const QByteArray& cmap)
{
    const QString text = QString::fromLatin1(cmap);
    // The codespace must be the single two-byte range, matching the four-hex-digit glyph codes of
    // the entries.
    EXPECT_TRUE(text.contains("1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange"));
    std::map<quint32, QString> entries;
    const QRegularExpression block(
        QStringLiteral("(\\d+) beginbfchar\n((?:<[0-9A-F]{4}> <[0-9A-F]+>\n)*)endbfchar"));
    const QRegularExpression entry(QStringLiteral("<([0-9A-F]{4})> <([0-9A-F]+)>"));
    for (auto b = block.globalMatch(text); b.hasNext();) {
        const QRegularExpressionMatch match = b.next();
        EXPECT_LE(match.captured(1).toInt(), 100);
        // Each block may hold at most 100 entries, and the count before beginbfchar must equal its
        // entry lines, each of which ends in a newline.
        EXPECT_EQ(match.captured(1).toInt(), match.captured(2).count('\n'));
        for (auto e = entry.globalMatch(match.captured(2)); e.hasNext();) {
            const QRegularExpressionMatch pair = e.next();
            QString unicode;
            const QString hex = pair.captured(2);
            // The destination is UTF-16 in hex, four digits per code unit, so D83DDE00 becomes a
            // surrogate pair of two QChars.
            for (int i = 0; i + 4 <= hex.size(); i += 4)
                unicode.append(QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16))));
            // A failed emplace means a glyph is listed twice across blocks, which fails the test.
            EXPECT_TRUE(entries.emplace(pair.captured(1).toUInt(nullptr, 16), unicode).second);
        }
    }
    // An unbalanced count would reveal a block the pattern did not match, whose entries would
    // otherwise be dropped without notice.
    EXPECT_EQ(text.count("beginbfchar"), text.count("endbfchar"));
    return entries;
}

// Glyphs with empty text are expected to be left out of the ToUnicode map, so the expected map
// drops them.
std::map<quint32, QString> WithText(const std::map<quint32, QString>& used)
{
    std::map<quint32, QString> out;
    for (const auto& [glyph, text] : used)
        if (!text.isEmpty())
            out.emplace(glyph, text);
    return out;
}

// Checks a subset of `file` for the characters of `text`: outlines of the used glyphs (and so of
// their components) as in the font, every other glyph but 0 empty, widths, ToUnicode and the
// small cmap, and the program under 1/sizeShare of the font file; returns the embedded font for
// further checks.
PdfEmbeddedFont CheckSubset(const QString& file, const QString& text, int sizeShare)
{
    const QRawFont font = LoadFont(file);
    EXPECT_TRUE(font.isValid()) << file.toStdString();
    const std::map<quint32, QString> used = UsedGlyphs(font, text);
    // Glyph numbers are kept in the subset, so the subset is queried below with the original
    // font's glyph numbers.
    const std::optional<PdfEmbeddedFont> embedded = EmbedTrueTypeSubset(font, used);
    if (!embedded) {
        ADD_FAILURE() << "no subset of " << file.toStdString();
        return {};
    }
    // With sizeShare 10, for example, the program must be under a tenth of the font file's size.
    EXPECT_LT(embedded->program.size(), QFileInfo(file).size() / sizeShare);

    const QRawFont subset = LoadProgram(embedded->program);
    EXPECT_TRUE(subset.isValid());
    for (const auto& [glyph, character] : used) {
        EXPECT_TRUE(SamePath(subset.pathForGlyph(glyph), font.pathForGlyph(glyph)))
            << "glyph " << glyph << " of '" << character.toStdString() << "'";
        // The subset's cmap must still map each used character to its original glyph number.
        EXPECT_EQ(subset.glyphIndexesForString(character), QList<quint32> { glyph })
            << character.toStdString();
    }
    // Glyph 0, the glyph for missing characters, must be kept whole even though no character maps
    // to it.
    EXPECT_TRUE(SamePath(subset.pathForGlyph(0), font.pathForGlyph(0)));
    int drawn = 0;
    // The glyph count is read from maxp at offset 4 of the original. The subset keeps every glyph
    // number, so the loop walks the same range in both fonts.
    const quint32 glyphCount = ReadU16(font.fontTable("maxp"), 4);
    for (quint32 glyph = 1; glyph < glyphCount; ++glyph) {
        const QPainterPath path = subset.pathForGlyph(glyph);
        if (path.isEmpty())
            continue;
        ++drawn;
        EXPECT_TRUE(SamePath(path, font.pathForGlyph(glyph))) << "glyph " << glyph;
    }
    // The used glyphs, and at most a few components beside them.
    EXPECT_GE(drawn, int(used.size()) - 1);
    // The lower bound's minus one allows for one used glyph that has no outline, such as the
    // space.
    EXPECT_LE(drawn, int(used.size()) + 12);

    // Metrics: the used glyphs' advances as in the font; a left-out glyph's entry is zeros (but
    // the last full entry, whose advance the glyphs after it take).
    const std::optional<TrueTypeTables> tables = ReadTrueTypeFile(embedded->program);
    EXPECT_TRUE(tables.has_value());
    if (tables) {
        const QByteArray hmtx = tables->at(TrueTypeTag("hmtx"));
        // hhea's numberOfHMetrics sits at offset 34. Glyphs below it have 4-byte entries (advance
        // and side bearing); later glyphs have only a 2-byte side bearing, placed after the long
        // entries.
        const int longMetrics = ReadU16(tables->at(TrueTypeTag("hhea")), 34);
        int zeroed = 0;
        for (quint32 glyph = 1; glyph < glyphCount; ++glyph) {
            // Skips used glyphs, glyphs kept as components (non-empty path), and the last long
            // entry, whose advance is taken by every glyph after it and so must stay.
            if (used.count(glyph) || !subset.pathForGlyph(glyph).isEmpty() || int(glyph) == longMetrics - 1)
                continue;
            const bool isLong = int(glyph) < longMetrics;
            // With longMetrics = 10, for example, glyph 4 reads 4 bytes at 16, and glyph 12 reads
            // 2 bytes at 10 * 4 + 2 * 2 = 44.
            const qint64 at
                = isLong ? qint64(glyph) * 4 : qint64(longMetrics) * 4 + (qint64(glyph) - longMetrics) * 2;
            const bool zero = isLong ? ReadU32(hmtx, at) == 0 : ReadU16(hmtx, at) == 0;
            EXPECT_TRUE(zero) << "metrics of left-out glyph " << glyph;
            zeroed += zero;
        }
        // At least one left-out glyph must have been checked, so the loop cannot pass by skipping
        // everything.
        EXPECT_GT(zeroed, 0);
    }
    std::vector<quint32> usedGlyphs;
    for (const auto& entry : used)
        usedGlyphs.push_back(entry.first);
    const QList<quint32> asked(usedGlyphs.begin(), usedGlyphs.end());
    // Design metrics compare the advances stored in the font rather than hinted ones, so a kept
    // entry must match exactly.
    EXPECT_EQ(subset.advancesForGlyphIndexes(asked, QRawFont::UseDesignMetrics),
        font.advancesForGlyphIndexes(asked, QRawFont::UseDesignMetrics));

    std::vector<quint32> glyphs;
    for (const auto& entry : used)
        glyphs.push_back(entry.first);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>(glyphs.begin(), glyphs.end()),
        QRawFont::UseDesignMetrics | QRawFont::SeparateAdvances);
    std::map<quint32, int> expectedWidths;
    for (size_t i = 0; i < glyphs.size(); ++i)
        expectedWidths[glyphs[i]] = qRound(advances[qsizetype(i)].x() * 1000 / kPixelSize);
    EXPECT_EQ(embedded->widths, expectedWidths);
    // The ToUnicode map must list exactly the used glyphs that carry text, no more.
    EXPECT_EQ(ParseToUnicode(embedded->toUnicode), WithText(used));
    return *embedded;
}

// Returns a reference to one static empty array when the table is absent, so the result is always
// a valid reference that outlives the call.
const QByteArray& Table(const TrueTypeTables& tables, const char (&tag)[5])
{
    static const QByteArray none;
    const auto it = tables.find(TrueTypeTag(tag));
    return it == tables.end() ? none : it->second;
}

TEST(PdfFontProgram, DejaVuSubsetsKeepTheUsedOutlinesAndNothingElse)
{
    struct Case {
        const char* file;
        QByteArray postScriptName;
    };
    for (const Case& c :
        { Case { "DejaVuSans.ttf", "DejaVuSans" }, Case { "DejaVuSans-Bold.ttf", "DejaVuSans-Bold" } }) {
        SCOPED_TRACE(c.file);
        const QString file = kDejaVuDir + c.file;
        // A missing font ends the whole test through test::missingDependency instead of failing
        // it; the return also skips any faces left in the loop.
        if (!QFileInfo::exists(file))
            return test::missingDependency("the DejaVu fonts (fonts-dejavu-core)");
        // A share of 10 requires the program to be under a tenth of the font file.
        const PdfEmbeddedFont embedded = CheckSubset(file, kSampleText, 10);
        // Compressed as the document stores it, the program is mostly the used glyphs.
        // (About 6,700 bytes of 46,000; with the left-out glyphs' metrics kept, 15,800.)
        EXPECT_LT(qCompress(embedded.program, 9).size(), 10000);
        const QRawFont font = LoadFont(file);
        const PdfFontDescription& d = embedded.description;
        EXPECT_EQ(d.postScriptName, c.postScriptName);
        // In the PDF font descriptor flags, 32 is Nonsymbolic; these upright sans faces set no
        // FixedPitch, Serif or Italic bit.
        EXPECT_EQ(d.flags, 32);
        EXPECT_EQ(d.italicAngle, 0);
        EXPECT_NEAR(d.ascent, font.ascent(), 1.5);
        // QRawFont gives descent as a positive distance below the baseline, while PDF wants it
        // negative, hence the sign flip. The 1.5 allows for rounding.
        EXPECT_NEAR(d.descent, -font.descent(), 1.5);
        EXPECT_GT(d.capHeight, 600);
        EXPECT_LT(d.capHeight, d.ascent);
        // Every used glyph lies inside the bounding box (y up in the box, down in the paths).
        for (const auto& entry : UsedGlyphs(font, kSampleText)) {
            const QRectF r = font.pathForGlyph(entry.first).boundingRect();
            if (r.isEmpty())
                continue;
            // Flips the path box into y-up coordinates: a glyph spanning y = -700 to 10 in the
            // path spans -10 to 700 in the box.
            const QRectF up(r.left(), -r.bottom(), r.width(), r.height());
            // One unit of slack on each side allows for rounding of the box.
            EXPECT_TRUE(d.boundingBox.adjusted(-1, -1, 1, 1).contains(up)) << entry.second.toStdString();
        }
    }
}

TEST(PdfFontProgram, BarcodeFontSubsetKeepsItsBars)
{
    // This font comes from the project's own build, so its absence fails the test instead of
    // skipping it.
    const QString file = QString::fromStdString((test::builtProgramDir() / "128mdLJ4.ttf").string());
    ASSERT_TRUE(QFileInfo::exists(file)) << "built by the barcode_fonts target";
    // A share of 3 allows a larger program relative to the file than the DejaVu cases do.
    const PdfEmbeddedFont embedded = CheckSubset(file, QStringLiteral("!Hi7~") + QChar(0xF068), 3);
    EXPECT_EQ(embedded.description.postScriptName, "128mdLJ4");
    EXPECT_EQ(embedded.description.flags, 32);
    EXPECT_EQ(embedded.description.descent, 0);
}

TEST(PdfFontProgram, DescriptionFlagsOfDejaVuFaces)
{
    struct Case {
        const char* file;
        int flags;
        qreal italicAngle;
    };
    // The flags combine FixedPitch (1), Nonsymbolic (32) and Italic (64); the italic angle comes
    // from the face itself.
    for (const Case& c : { Case { "DejaVuSansMono.ttf", 1 | 32, 0 },
             Case { "DejaVuSans-Oblique.ttf", 32 | 64, -11 }, Case { "DejaVuSerif.ttf", 32, 0 } }) {
        SCOPED_TRACE(c.file);
        const QString file = kDejaVuDir + c.file;
        if (!QFileInfo::exists(file))
            return test::missingDependency("the DejaVu fonts (fonts-dejavu-core)");
        const QRawFont font = LoadFont(file);
        const auto embedded = EmbedTrueTypeSubset(font, UsedGlyphs(font, "Ag"));
        ASSERT_TRUE(embedded);
        EXPECT_EQ(embedded->description.flags, c.flags);
        EXPECT_EQ(embedded->description.italicAngle, c.italicAngle);
    }
}

TEST(PdfFontProgram, ToUnicodeBlocksOfAHundredWithoutEmptyTexts)
{
    // 250 glyphs, each with one distinct character, so the entries fill more than two blocks of
    // 100.
    std::map<quint32, QString> used;
    for (quint32 glyph = 1; glyph <= 250; ++glyph)
        used[glyph] = QString(QChar(char16_t(0x100 + glyph)));
    used[3] = QStringLiteral("ffi"); // a ligature
    used[4] = QString::fromUcs4(U"\U0001F600"); // outside the BMP: a surrogate pair
    used[5] = QString(); // text unknown
    used[300] = QString();
    const QByteArray cmap = MakeToUnicodeCMap(used);
    EXPECT_TRUE(cmap.contains("<0003> <006600660069>\n"));
    EXPECT_TRUE(cmap.contains("<0004> <D83DDE00>\n"));
    // After glyph 5's text is emptied, 249 of the 250 entries have text (glyph 300 adds none),
    // giving blocks of 100, 100 and 49.
    EXPECT_EQ(cmap.count("beginbfchar"), 3);
    EXPECT_EQ(ParseToUnicode(cmap), WithText(used));
    // An empty map must still give a well-formed CMap: the codespace range and no bfchar blocks.
    EXPECT_EQ(ParseToUnicode(MakeToUnicodeCMap({})), (std::map<quint32, QString> {}));
}

// A small TrueType font built here: glyph 0 and 1 simple squares, 2 a composite of 1, 3 a
// composite of 2 and 0; tests damage its tables one at a time.
QByteArray SquareGlyph(qint16 size, quint16 instructionBytes = 0)
{
    // A simple glyph: a header with one contour and the bounding box, the last point index,
    // optional instructions that only make the glyph longer, then one flag per point and 16-bit
    // deltas.
    QByteArray g;
    AppendU16(g, 1); // contours
    for (const qint16 v : { qint16(0), qint16(0), size, size })
        AppendU16(g, quint16(v));
    AppendU16(g, 3); // last point
    AppendU16(g, instructionBytes);
    g.append(QByteArray(instructionBytes, char(0x4B))); // MPPEM, harmless
    g.append(QByteArray(4, 0x01)); // on curve, 16-bit coordinates
    // The coordinates are deltas, so the points are (0,0), (size,0), (size,size) and (0,size): a
    // square.
    for (const qint16 dx : { qint16(0), size, qint16(0), qint16(-size) })
        AppendU16(g, quint16(dx));
    for (const qint16 dy : { qint16(0), qint16(0), size, qint16(0) })
        AppendU16(g, quint16(dy));
    return g;
}

// A composite glyph: a 10-byte header with -1 contours and a zero box, then an 8-byte record per
// component. One component makes 18 bytes; two make 26.
QByteArray CompositeGlyph(const std::vector<quint16>& components)
{
    QByteArray g;
    AppendU16(g, 0xFFFF); // -1 contours
    for (int i = 0; i < 4; ++i)
        AppendU16(g, 0);
    for (size_t i = 0; i < components.size(); ++i) {
        // Every record but the last sets the more-components bit (0x0020), and component i is
        // shifted 10 * i units along x.
        const bool more = i + 1 < components.size();
        AppendU16(g, quint16(0x0001 | 0x0002 | (more ? 0x0020 : 0))); // word x/y offsets
        AppendU16(g, components[i]);
        AppendU16(g, quint16(10 * i));
        AppendU16(g, 0);
    }
    return g;
}

// A four-glyph TrueType font whose fields switch the loca format, the italic bit of macStyle,
// post's fixed-pitch flag, a symbol cmap and the OS/2 family class. Tests change them before
// calling tables().
struct TinyFont {
    std::vector<QByteArray> glyphs { SquareGlyph(500), SquareGlyph(300), CompositeGlyph({ 1 }),
        CompositeGlyph({ 2, 0 }) };
    bool longLoca = false;
    quint16 macStyle = 0;
    bool fixedPitch = false;
    bool symbolic = false;
    quint16 familyClass = 0;

    TrueTypeTables tables() const
    {
        // The head layout follows TrueType: version, revision, checksum adjustment, the head magic
        // number at offset 12, flags, unitsPerEm at 18, dates, box at 36, macStyle at 44, and
        // indexToLocFormat at 50.
        const quint16 count = quint16(glyphs.size());
        TrueTypeTables t;
        QByteArray& head = t[TrueTypeTag("head")];
        AppendU32(head, 0x00010000);
        AppendU32(head, 0x00010000);
        AppendU32(head, 0); // checkSumAdjustment
        AppendU32(head, 0x5F0F3CF5);
        AppendU16(head, 0); // flags
        AppendU16(head, 1000); // unitsPerEm
        head.append(QByteArray(16, '\0')); // created, modified
        // Box xMin 0, yMin -100, xMax 600, yMax 900. The description reports it as QRectF(0, -100,
        // 600, 1000).
        for (const quint16 v : { quint16(0), quint16(-100), quint16(600), quint16(900) })
            AppendU16(head, v);
        AppendU16(head, macStyle);
        AppendU16(head, 8); // lowestRecPPEM
        AppendU16(head, 2); // fontDirectionHint
        AppendU16(head, longLoca ? 1 : 0);
        AppendU16(head, 0);

        QByteArray& hhea = t[TrueTypeTag("hhea")];
        AppendU32(hhea, 0x00010000);
        // Ascender 800 and descender -200. The 26 zero bytes bring numberOfHMetrics to offset 34
        // (4 + 2 + 2 + 26).
        AppendU16(hhea, 800);
        AppendU16(hhea, quint16(-200));
        hhea.append(QByteArray(26, '\0'));
        AppendU16(hhea, count); // numberOfHMetrics
        QByteArray& hmtx = t[TrueTypeTag("hmtx")];
        // Every glyph gets a long entry with advance 550 + g, so glyph 3 advances 553.
        for (quint16 g = 0; g < count; ++g) {
            AppendU16(hmtx, quint16(550 + g));
            AppendU16(hmtx, 0);
        }

        QByteArray& maxp = t[TrueTypeTag("maxp")];
        AppendU32(maxp, 0x00010000);
        // numGlyphs at offset 4, followed by the version 1.0 maxp fields.
        AppendU16(maxp, count);
        for (const quint16 v : { 4, 1, 8, 2, 2, 0, 0, 0, 0, 0, 0, 0, 2, 2 })
            AppendU16(maxp, v);

        QByteArray& glyf = t[TrueTypeTag("glyf")];
        QByteArray& loca = t[TrueTypeTag("loca")];
        for (const QByteArray& g : glyphs) {
            // The short format stores offset / 2, so every glyph must start at an even offset; the
            // padding added to each glyph keeps it so. The long format stores byte offsets.
            longLoca ? AppendU32(loca, quint32(glyf.size())) : AppendU16(loca, quint16(glyf.size() / 2));
            glyf += g + QByteArray(g.size() % 2, '\0');
        }
        // The extra final entry marks where the last glyph ends.
        longLoca ? AppendU32(loca, quint32(glyf.size())) : AppendU16(loca, quint16(glyf.size() / 2));

        QByteArray& post = t[TrueTypeTag("post")];
        AppendU32(post, 0x00030000);
        // post version 3 (no glyph names), then italicAngle in 16.16 fixed point: -12 * 65536 when
        // macStyle's italic bit 2 is set. Then underline fields, isFixedPitch, and 16 bytes of
        // memory fields.
        AppendU32(post, (macStyle & 2) ? quint32(-12 * 65536) : 0);
        AppendU32(post, 0);
        AppendU32(post, fixedPitch ? 1 : 0);
        post.append(QByteArray(16, '\0'));

        QByteArray& os2 = t[TrueTypeTag("OS/2")];
        AppendU16(os2, 4); // version
        os2.append(QByteArray(28, '\0'));
        // sFamilyClass lands at offset 30, with the class in the high byte and subclass 0.
        AppendU16(os2, quint16(familyClass << 8));
        os2.append(QByteArray(56, '\0'));
        // After the 56 zero bytes it lands at offset 88.
        AppendU16(os2, 700); // sCapHeight
        os2.append(QByteArray(6, '\0'));
        // Written afterwards at offset 4, over the zeros appended above.
        WriteU16(os2, 4, 400); // weight class

        QByteArray& name = t[TrueTypeTag("name")];
        // Contains a space, parentheses and a slash, which the description must drop to give
        // "TinyTest1x".
        const QString psName = QStringLiteral("Tiny Test(1)/x");
        // Format 0 with one record, so strings start at 18 (6-byte header plus a 12-byte record).
        // The record is Windows platform 3, Unicode BMP encoding 1, language 0x409, name ID 6 (the
        // PostScript name), length in bytes, offset 0; the string follows as UTF-16 big-endian.
        AppendU16(name, 0);
        AppendU16(name, 1);
        AppendU16(name, 18);
        for (const quint16 v : { 3, 1, 0x409, 6, int(psName.size() * 2), 0 })
            AppendU16(name, v);
        for (const QChar c : psName)
            AppendU16(name, c.unicode());

        std::map<quint32, QString> map;
        for (quint16 g = 1; g < count; ++g)
            map[g] = QString(QChar(char16_t((symbolic ? 0xF040 : 0x40) + g)));
        t[TrueTypeTag("cmap")] = MakeTrueTypeCmap(map, symbolic);
        return t;
    }
};

// Every glyph but 0, each with the letter TinyFont's cmap gives it; AllGlyphs(4) yields glyphs 1
// to 3.
std::map<quint32, QString> AllGlyphs(size_t count)
{
    std::map<quint32, QString> used;
    for (quint32 g = 1; g < count; ++g)
        used[g] = QString(QChar(char16_t(0x40 + g)));
    return used;
}

TEST(PdfFontProgram, TinyFontComposites)
{
    const TinyFont tiny;
    const TrueTypeTables tables = tiny.tables();
    // The unsubset font, packed into a file, serves as the reference for comparing outlines.
    const QRawFont original = LoadProgram(WriteTrueTypeFile(tables));
    ASSERT_TRUE(original.isValid());

    // Glyph 3 alone keeps 2 and 1 (its components, nested) and 0.
    const auto embedded = EmbedTrueTypeTables(tables, { { 3, "C" } });
    ASSERT_TRUE(embedded);
    const QRawFont subset = LoadProgram(embedded->program);
    ASSERT_TRUE(subset.isValid());
    for (quint32 g = 0; g < 4; ++g)
        EXPECT_TRUE(SamePath(subset.pathForGlyph(g), original.pathForGlyph(g))) << "glyph " << g;
    EXPECT_FALSE(subset.pathForGlyph(3).isEmpty());
    // Only glyph 3 is listed: its advance is 550 + 3 in a 1000-unit em.
    EXPECT_EQ(embedded->widths, (std::map<quint32, int> { { 3, 553 } }));

    // Glyph 1 alone: the composites are left empty.
    const QRawFont one = LoadProgram(EmbedTrueTypeTables(tables, { { 1, "A" } })->program);
    EXPECT_TRUE(SamePath(one.pathForGlyph(1), original.pathForGlyph(1)));
    // Glyph 1 is a component of 2 and 3, not the other way round, so the composites are not pulled
    // in.
    EXPECT_TRUE(one.pathForGlyph(2).isEmpty());
    EXPECT_TRUE(one.pathForGlyph(3).isEmpty());
}

TEST(PdfFontProgram, TinyFontDescriptions)
{
    struct Case {
        const char* what;
        std::function<void(TinyFont&)> change;
        int flags;
    };
    // Symbolic (4) replaces Nonsymbolic (32); Italic is 64, FixedPitch 1 and Serif 2.
    const std::vector<Case> cases {
        { "plain", [](TinyFont&) {}, 32 },
        { "symbol cmap only", [](TinyFont& f) { f.symbolic = true; }, 4 },
        { "italic", [](TinyFont& f) { f.macStyle = 2; }, 32 | 64 },
        { "fixed pitch", [](TinyFont& f) { f.fixedPitch = true; }, 1 | 32 },
        { "serif class", [](TinyFont& f) { f.familyClass = 1; }, 2 | 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TinyFont tiny;
        c.change(tiny);
        const std::optional<PdfFontDescription> d = DescribeTrueTypeFont(tiny.tables());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->flags, c.flags);
        // Characters not allowed in a PostScript name are dropped from "Tiny Test(1)/x".
        EXPECT_EQ(d->postScriptName, "TinyTest1x");
        // head's box (0, -100) to (600, 900) becomes top -100 and height 1000.
        EXPECT_EQ(d->boundingBox, QRectF(0, -100, 600, 1000));
        EXPECT_EQ(d->ascent, 800);
        EXPECT_EQ(d->descent, -200);
        EXPECT_EQ(d->capHeight, 700);
        EXPECT_EQ(d->italicAngle, (tiny.macStyle & 2) ? -12 : 0);
    }

    // Without a name table: the family and style given.
    TrueTypeTables tables = TinyFont().tables();
    tables.erase(TrueTypeTag("name"));
    tables.erase(TrueTypeTag("OS/2"));
    // With no name table, the name joins the family and style with spaces removed and a hyphen
    // between them. With no OS/2, the cap height comes from the ascent: 800 gives 640.
    const auto d = DescribeTrueTypeFont(tables, "Label Sans", "Bold Italic");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->postScriptName, "LabelSans-BoldItalic");
    EXPECT_EQ(d->capHeight, 640); // a fraction of the ascent
    // With no name table and no family given, the name falls back to "Font".
    EXPECT_EQ(DescribeTrueTypeFont(tables)->postScriptName, "Font");
}

TEST(PdfFontProgram, LocaFormatFollowsTheNewOffsets)
{
    TinyFont tiny;
    tiny.longLoca = true;
    for (const qint16 size : { 200, 100, 50 })
        tiny.glyphs.push_back(SquareGlyph(size, 65000));
    const TrueTypeTables tables = tiny.tables();
    const QRawFont original = LoadProgram(WriteTrueTypeFile(tables));
    struct Case {
        std::map<quint32, QString> used;
        qint16 locFormat;
    };
    // Each added glyph is 34 + 65000 = 65034 bytes. Glyphs 1 and 4, plus glyph 0, come to about
    // 65,100 bytes, which fits short offsets (at most 131070). Glyphs 4, 5 and 6 come to about
    // 195,100 bytes, so the subset needs long offsets even though the source font already uses
    // them.
    for (const Case& c :
        { Case { { { 1, "A" }, { 4, "D" } }, 0 }, Case { { { 4, "D" }, { 5, "E" }, { 6, "F" } }, 1 } }) {
        const std::optional<QByteArray> program = SubsetTrueTypeTables(tables, c.used);
        ASSERT_TRUE(program);
        const std::optional<TrueTypeTables> written = ReadTrueTypeFile(*program);
        ASSERT_TRUE(written);
        // indexToLocFormat at head offset 50: 0 for short offsets, 1 for long.
        EXPECT_EQ(ReadS16(Table(*written, "head"), 50), c.locFormat);
        const QRawFont subset = LoadProgram(*program);
        for (const auto& entry : c.used)
            EXPECT_TRUE(SamePath(subset.pathForGlyph(entry.first), original.pathForGlyph(entry.first)));
    }
}

TEST(PdfFontProgram, DamagedTablesGiveNothing)
{
    using Damage = std::function<void(TrueTypeTables&)>;
    // Builds a damage that applies `change` to the one table named by `tag`, capturing the tag's
    // number and not the string.
    const auto edit = [](const char(&tag)[5], std::function<void(QByteArray&)> change) -> Damage {
        const quint32 t = TrueTypeTag(tag);
        return [t, change](TrueTypeTables& tables) { change(tables[t]); };
    };
    const auto drop = [](const char(&tag)[5]) -> Damage {
        const quint32 t = TrueTypeTag(tag);
        return [t](TrueTypeTables& tables) { tables.erase(t); };
    };
    // Replaces a glyph's bytes before tables() builds loca and glyf, so the offsets match the
    // damaged glyph and only the glyph itself is wrong.
    const auto glyph = [](quint16 index, QByteArray bytes) {
        return [index, bytes](TinyFont& f) { f.glyphs[index] = bytes; };
    };
    struct Case {
        const char* what;
        std::function<void(TinyFont&)> font;
        Damage tables;
    };
    const auto noFontChange = [](TinyFont&) {};
    // Worked sizes: glyph 0 is 34 bytes, so loca entry 1 is 17, and "loca going back" writes 1
    // into entry 2, before it. Six bytes are short of the 10-byte glyph header. "composite cycle"
    // runs 1 → 3 → 2 → 1. A one-component composite is 18 bytes, so left(16) cuts its record.
    // left(18) of a two-component glyph keeps a first record whose more-components bit promises a
    // second.
    const std::vector<Case> cases {
        { "no head", noFontChange, drop("head") },
        { "no hhea", noFontChange, drop("hhea") },
        { "no maxp", noFontChange, drop("maxp") },
        { "no hmtx", noFontChange, drop("hmtx") },
        { "no loca", noFontChange, drop("loca") },
        { "no glyf", noFontChange, drop("glyf") },
        { "short head", noFontChange, edit("head", [](QByteArray& b) { b.chop(1); }) },
        { "head magic", noFontChange, edit("head", [](QByteArray& b) { b[12] = 0; }) },
        { "units per em 0", noFontChange, edit("head", [](QByteArray& b) { WriteU16(b, 18, 0); }) },
        { "loca format 2", noFontChange, edit("head", [](QByteArray& b) { WriteU16(b, 50, 2); }) },
        { "short maxp", noFontChange, edit("maxp", [](QByteArray& b) { b.truncate(5); }) },
        { "no glyphs", noFontChange, edit("maxp", [](QByteArray& b) { WriteU16(b, 4, 0); }) },
        { "short hhea", noFontChange, edit("hhea", [](QByteArray& b) { b.chop(1); }) },
        { "no metrics", noFontChange, edit("hhea", [](QByteArray& b) { WriteU16(b, 34, 0); }) },
        { "more metrics than glyphs", noFontChange, edit("hhea", [](QByteArray& b) { WriteU16(b, 34, 5); }) },
        { "short hmtx", noFontChange, edit("hmtx", [](QByteArray& b) { b.chop(1); }) },
        { "short loca", noFontChange, edit("loca", [](QByteArray& b) { b.chop(2); }) },
        { "more glyphs than loca", noFontChange, edit("maxp", [](QByteArray& b) { WriteU16(b, 4, 9); }) },
        { "loca past glyf", noFontChange, edit("glyf", [](QByteArray& b) { b.chop(2); }) },
        { "loca going back", noFontChange, edit("loca", [](QByteArray& b) { WriteU16(b, 4, 1); }) },
        { "glyph shorter than its header", glyph(1, QByteArray(6, '\0')), {} },
        { "composite of itself", glyph(2, CompositeGlyph({ 2 })), {} },
        { "composite cycle", glyph(1, CompositeGlyph({ 3 })), {} },
        { "component out of range", glyph(2, CompositeGlyph({ 4 })), {} },
        { "component past the end", glyph(2, CompositeGlyph({ 0xFFFF })), {} },
        { "truncated component", glyph(2, CompositeGlyph({ 1 }).left(16)), {} },
        { "missing next component", glyph(2, CompositeGlyph({ 1, 0 }).left(18)), {} },
    };
    // The undamaged font embeds, so each case below fails for its damage alone.
    ASSERT_TRUE(EmbedTrueTypeTables(TinyFont().tables(), AllGlyphs(4)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TinyFont tiny;
        c.font(tiny);
        TrueTypeTables tables = tiny.tables();
        if (c.tables)
            c.tables(tables);
        // Each case asks for all three glyphs, so every damaged table or glyph is reached.
        EXPECT_FALSE(EmbedTrueTypeTables(tables, AllGlyphs(4)));
    }
    // A glyph the font does not have.
    EXPECT_FALSE(EmbedTrueTypeTables(TinyFont().tables(), { { 4, "x" } }));
    // Damaged tables the program can do without are left out.
    TrueTypeTables tables = TinyFont().tables();
    // The name table becomes six bytes of header with nothing behind it, post is cut short of its
    // header, and cmap is cut to three bytes.
    tables[TrueTypeTag("name")] = QByteArray("\0\0\0\x09\0\x06", 6);
    tables[TrueTypeTag("post")].truncate(20);
    tables[TrueTypeTag("cmap")].truncate(3);
    // The name table cannot be read, so the PostScript name comes from the family given as the
    // last argument.
    const auto embedded = EmbedTrueTypeTables(tables, AllGlyphs(4), "Tiny");
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->description.postScriptName, "Tiny");
    const std::optional<TrueTypeTables> written = ReadTrueTypeFile(embedded->program);
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->count(TrueTypeTag("name")));
    EXPECT_FALSE(written->count(TrueTypeTag("post")));
}

TEST(PdfFontProgram, DamagedFileDirectoriesGiveNothing)
{
    // The file has a 12-byte offset table, then one 16-byte record per table: tag, checksum,
    // offset at +8, and length.
    const QByteArray file = WriteTrueTypeFile(TinyFont().tables());
    ASSERT_TRUE(ReadTrueTypeFile(file));
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
    };
    // "collection" puts the TrueType collection tag first, which the reader rejects. "directory
    // past the end" keeps only three table records. The last case gives the first table an offset
    // near the 32-bit limit, so that offset plus length would wrap if added in 32 bits.
    const std::vector<Case> cases {
        { "empty", [](QByteArray& f) { f.clear(); } },
        { "short offset table", [](QByteArray& f) { f.truncate(11); } },
        { "collection", [](QByteArray& f) { f.replace(0, 4, "ttcf"); } },
        { "directory past the end", [](QByteArray& f) { f.truncate(12 + 16 * 3); } },
        { "table past the end", [](QByteArray& f) { f.chop(8); } },
        { "table offset past the end", [](QByteArray& f) { WriteU32(f, 12 + 8, 0xFFFFFFF0); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = file;
        c.damage(damaged);
        EXPECT_FALSE(ReadTrueTypeFile(damaged));
    }
}

// A one-page PDF showing `glyphs` in a CIDFontType2 font with Identity-H encoding and an
// identity CIDToGIDMap, the way the PDF writer uses an embedded font, with `program` as its
// font file.
QByteArray OnePagePdf(
    const PdfEmbeddedFont& font, const QByteArray& program, const std::vector<quint32>& glyphs)
{
    // Identity-H takes two-byte codes, written as four hex digits per glyph; the identity
    // CIDToGIDMap makes each code the glyph number itself.
    QByteArray text;
    for (const quint32 g : glyphs)
        text += QByteArray::number(g, 16).rightJustified(4, '0');
    QByteArray widths;
    for (const auto& [glyph, width] : font.widths)
        widths += QByteArray::number(glyph) + " [" + QByteArray::number(width) + "] ";
    const PdfFontDescription& d = font.description;
    const QRectF& box = d.boundingBox;
    // Six capital letters and a plus sign mark the font name as a subset's, as PDF names subset
    // fonts.
    const QByteArray name = "ABCDEF+" + d.postScriptName;
    const QByteArray content = "BT /F1 24 Tf 10 40 Td <" + text + "> Tj ET";
    const auto stream = [](const QByteArray& dict, const QByteArray& data) {
        return "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
            + "\nendstream";
    };
    // Objects are numbered from 1 in vector order, which the references inside them rely on:
    // catalog 1, pages 2, page 3, content 4, Type0 font 5, CID font 6, descriptor 7, ToUnicode 8,
    // font file 9.
    const std::vector<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 100] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        stream("", content),
        "<< /Type /Font /Subtype /Type0 /BaseFont /" + name
            + " /Encoding /Identity-H /DescendantFonts [6 0 R] /ToUnicode 8 0 R >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 7 "
              "0 R "
              "/DW 0 /W ["
            + widths + "] /CIDToGIDMap /Identity >>",
        "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray::number(d.flags)
            + " /FontBBox [" + QByteArray::number(box.left()) + " " + QByteArray::number(box.top()) + " "
            + QByteArray::number(box.right()) + " " + QByteArray::number(box.bottom()) + "] /ItalicAngle "
            + QByteArray::number(d.italicAngle) + " /Ascent " + QByteArray::number(d.ascent) + " /Descent "
            + QByteArray::number(d.descent) + " /CapHeight " + QByteArray::number(d.capHeight) + " /StemV "
            + QByteArray::number(d.stemV) + " /FontFile2 9 0 R >>",
        stream("", font.toUnicode),
        stream("/Length1 " + QByteArray::number(program.size()), program),
    };
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Records each object's byte offset for the cross-reference table. Each entry is 10
        // digits, a 5-digit generation and "n", padded to 20 bytes by the space before the
        // newline.
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the head of the free list, so the table and /Size count one more than the
    // objects.
    pdf += "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1))
        + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout or a non-zero exit records a failure and returns empty bytes, so the test goes on
    // to its other checks.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// Poppler, as a PDF viewer, draws the page with the subset exactly as with the whole font, and
// pdftotext gets the text back through the ToUnicode map.
TEST(PdfFontProgram, PopplerDrawsTheSubsetAsTheWholeFont)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()
        || QStandardPaths::findExecutable("pdftotext").isEmpty())
        return test::missingDependency("pdftoppm and pdftotext (poppler-utils)");
    for (const char* fontFile : { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf" }) {
        SCOPED_TRACE(fontFile);
        const QString file = kDejaVuDir + fontFile;
        if (!QFileInfo::exists(file))
            return test::missingDependency("the DejaVu fonts (fonts-dejavu-core)");
        const QRawFont font = LoadFont(file);
        const std::map<quint32, QString> used = UsedGlyphs(font, kSampleText);
        const auto embedded = EmbedTrueTypeSubset(font, used);
        ASSERT_TRUE(embedded);
        std::vector<quint32> glyphs;
        // value(0) gives glyph 0 for a character the font lacks, keeping exactly one glyph per
        // character.
        for (const QChar c : kSampleText)
            glyphs.push_back(font.glyphIndexesForString(QString(c)).value(0));

        QTemporaryDir dir;
        QFile whole(file);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        std::map<QString, QByteArray> pages;
        // Builds the same PDF twice, differing only in the font file stream: the subset, then the
        // whole TTF. The description, widths and ToUnicode map are the subset's in both.
        for (const auto& [name, program] : { std::pair { QString("subset"), embedded->program },
                 std::pair { QString("whole"), whole.readAll() } }) {
            const QString pdf = dir.filePath(name + ".pdf");
            test::writeFile(pdf.toStdString(), OnePagePdf(*embedded, program, glyphs).toStdString());
            // -singlefile writes <name>.pgm without a page-number suffix, which is the file read
            // back below.
            RunTool("pdftoppm", { "-r", "150", "-gray", "-singlefile", pdf, dir.filePath(name) });
            pages[name]
                = QByteArray::fromStdString(test::readFile(dir.filePath(name + ".pgm").toStdString()));
            if (name == "subset") {
                EXPECT_EQ(QString::fromUtf8(RunTool("pdftotext", { pdf, "-" })).trimmed(), kSampleText);
            }
        }
        EXPECT_FALSE(pages["subset"].isEmpty());
        // Compares the whole grey maps byte for byte, header included.
        EXPECT_TRUE(pages["subset"] == pages["whole"]) << "the page drawn with the subset differs";
        // Not a blank page: the glyphs were drawn.
        const QByteArray& page = pages["subset"];
        // More than 500 bytes of the 8-bit grey map are darker than mid-grey.
        EXPECT_GT(std::count_if(page.begin(), page.end(), [](char c) { return quint8(c) < 128; }), 500);
    }
}

// fontTools reads the program on its own: table checksums (it raises on a wrong one), the
// whole-file checksum behind head.checkSumAdjustment, every table decompiled, and the point
// count of every used glyph as in the original font.
TEST(PdfFontProgram, FontToolsReadsTheProgram)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    const QString file = kDejaVuDir + "DejaVuSans.ttf";
    if (QProcess::execute(python, { "-c", "import fontTools.ttLib" }) != 0)
        return test::missingDependency("Debian's python3-fonttools");
    if (!QFileInfo::exists(file))
        return test::missingDependency("the DejaVu fonts (fonts-dejavu-core)");
    const QRawFont font = LoadFont(file);
    const std::map<quint32, QString> used = UsedGlyphs(font, kSampleText);
    const auto embedded = EmbedTrueTypeSubset(font, used);
    ASSERT_TRUE(embedded);
    QTemporaryDir dir;
    const QString subsetFile = dir.filePath("subset.ttf");
    QFile out(subsetFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(embedded->program);
    out.close();

    const char* script = R"(
import struct, sys
from fontTools.ttLib import TTFont
data = open(sys.argv[1], 'rb').read()
words = data + b'\0' * (-len(data) % 4)
assert sum(struct.unpack('>%dI' % (len(words) // 4), words)) & 0xFFFFFFFF == 0xB1B0AFBA, 'file checksum'
subset = TTFont(sys.argv[1], checkChecksums=2)
original = TTFont(sys.argv[2])
for tag in subset.keys():
    subset[tag]
order, glyf, glyf0 = subset.getGlyphOrder(), subset['glyf'], original['glyf']
assert len(order) == len(original.getGlyphOrder())
for gid in map(int, sys.argv[3:]):
    name = original.getGlyphOrder()[gid]
    coords = glyf[order[gid]].getCoordinates(glyf)[0]
    assert list(coords) == list(glyf0[name].getCoordinates(glyf0)[0]), name
    assert len(coords) > 0, name
print('ok', len(sys.argv) - 3)
)";
    QStringList arguments { "-c", script, subsetFile, file };
    int drawnGlyphs = 0;
    // Spaces are left out because they have no points, and the script asserts that every glyph it
    // is given has some.
    for (const auto& [glyph, text] : used)
        if (text != " ") {
            arguments << QString::number(glyph);
            ++drawnGlyphs;
        }
    QProcess check;
    check.start(python, arguments);
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    // "ok N" is printed only after the script has checked every glyph number passed to it.
    EXPECT_EQ(check.readAllStandardOutput().trimmed(), "ok " + QByteArray::number(drawnGlyphs));
}

} // namespace
} // namespace sk
