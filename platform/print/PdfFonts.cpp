/*
 * Keeps the document's fonts. Each QFont asked for becomes a layout font resolved at 600 dots an
 * inch. Layout fonts that resolve to the same face share one PdfFontFace, which gets a resource
 * name and a reserved object number at first use. Glyphs recorded in a face's used map decide what
 * writeFaces emits. For each face it writes a Type0 font, its CIDFontType2 descendant, a
 * descriptor, a ToUnicode stream and, when the face can be embedded, the subset program. Faces
 * come into being through layoutFont, which must therefore run before dictionaryEntries and
 * writeFaces.
 */
#include "platform/print/PdfFonts.h"

#include "platform/print/PdfFontProgram.h"
#include "platform/print/PdfObjects.h"
#include "platform/print/TrueTypeTables.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtEndian>

#include <cmath>

namespace sk {
namespace {

// Out-of-range reads give 0, so a missing or short table reads as zeros instead of failing.
quint16 be16(const QByteArray& table, qsizetype at)
{
    if (at + 2 > table.size())
        return 0;
    return qFromBigEndian<quint16>(table.constData() + at);
}

// The advance of every glyph in font units, from the font's horizontal metrics.
std::vector<quint16> designAdvances(const QRawFont& raw)
{
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray hmtx = raw.fontTable("hmtx");
    const QByteArray maxp = raw.fontTable("maxp");
    const int metrics = be16(hhea, 34);
    const int glyphs = std::max<int>(be16(maxp, 4), metrics);
    std::vector<quint16> advances(size_t(std::max(glyphs, 1)), 0);
    quint16 last = 0;
    for (int g = 0; g < glyphs; ++g) {
        if (g < metrics)
            last = be16(hmtx, qsizetype(g) * 4);
        advances[size_t(g)] = last;
    }
    return advances;
}

// PDF name characters of `text` (letters, digits and a few marks).
QByteArray nameChars(const QString& text)
{
    QByteArray out;
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_')
            out.append(char(c.unicode()));
    return out.isEmpty() ? QByteArray("Font") : out;
}

// Six capital letters naming a subset: the same glyphs give the same tag.
QByteArray subsetTag(const std::map<quint32, QString>& used, const QByteArray& name)
{
    // Each byte of the name, then each glyph number in ascending order, is xored in and
    // multiplied. The tag therefore depends only on the name and the set of glyphs, not on their
    // texts.
    quint64 h = 1469598103934665603ull;
    const auto mix = [&h](quint64 v) { h = (h ^ v) * 1099511628211ull; };
    for (const char c : name)
        mix(quint8(c));
    for (const auto& [glyph, text] : used)
        mix(glyph);
    QByteArray tag(6, 'A');
    // The hash is written as six base-26 digits, lowest first, each mapped to 'A' to 'Z'.
    for (int i = 0; i < 6; ++i) {
        tag[i] = char('A' + h % 26);
        h /= 26;
    }
    return tag;
}

void appendHex4(QByteArray& out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    out.append(digits[(v >> 12) & 15]);
    out.append(digits[(v >> 8) & 15]);
    out.append(digits[(v >> 4) & 15]);
    out.append(digits[v & 15]);
}

// A ToUnicode map of 2-byte glyph codes to the text they stand for.
QByteArray toUnicodeMap(const std::map<quint32, QString>& used)
{
    QByteArray out("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    std::vector<std::pair<quint32, QString>> mapped;
    for (const auto& entry : used)
        if (!entry.second.isEmpty())
            mapped.push_back(entry);
    // Glyphs with empty text were left out above. Blocks hold at most 100 lines, so 150 mapped
    // glyphs give blocks of 100 and 50.
    for (size_t at = 0; at < mapped.size(); at += 100) {
        const size_t n = std::min<size_t>(100, mapped.size() - at);
        appendInt(out, qint64(n));
        out.append(" beginbfchar\n");
        for (size_t i = at; i < at + n; ++i) {
            out.append('<');
            appendHex4(out, mapped[i].first);
            out.append("> <");
            for (const QChar c : mapped[i].second)
                appendHex4(out, c.unicode());
            out.append(">\n");
        }
        out.append("endbfchar\n");
    }
    out.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return out;
}

} // namespace

int PdfFontFace::width1000(quint32 glyph) const
{
    // A measured face has no hmtx, so it takes the widths recorded for it, and a glyph missing
    // from them counts as 0. Otherwise the design advance is scaled: 1233 units at 2048 per em
    // gives lround(602.05) = 602.
    if (measured) {
        const auto found = measuredWidths.find(glyph);
        return found == measuredWidths.end() ? 0 : found->second;
    }
    const quint16 units = glyph < advances.size() ? advances[glyph] : 0;
    return int(std::lround(units * 1000.0 / unitsPerEm));
}

quint32 PdfLayoutFont::glyphFor(char16_t c)
{
    // Code points below 256 are cached in the array, with a known flag because glyph 0 is also a
    // valid answer. Others go in the map. A character Qt maps to no glyph gets glyph 0.
    if (c < 256) {
        Glyph& g = latin[c];
        if (!g.known) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(c)));
            g.glyph = glyphs.isEmpty() ? 0 : glyphs.front();
            g.known = true;
        }
        return g.glyph;
    }
    const auto found = other.find(c);
    if (found != other.end())
        return found->second;
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(c)));
    const quint32 glyph = glyphs.isEmpty() ? 0 : glyphs.front();
    other.emplace(c, glyph);
    return glyph;
}

PdfFonts::PdfFonts(PdfObjects& objects)
    : objects_(objects)
{
}

PdfFonts::~PdfFonts() = default;

namespace {

// Whether a face is bold and italic in itself, as FreeType reads its style: from the OS/2
// selection flags when the face has them, else from head's style bits. Unknown counts as both,
// so that nothing is drawn apart from what the face has.
struct FaceStyle {
    bool bold = true;
    bool italic = true;
};
FaceStyle faceStyle(const QRawFont& raw)
{
    constexpr qint64 kSelectionOffset = 62; // OS/2 fsSelection
    constexpr qint64 kMacStyleOffset = 44; // head macStyle
    if (const QByteArray os2 = raw.fontTable("OS/2"); FitsIn(os2, kSelectionOffset, 2)) {
        const quint16 selection = ReadU16(os2, kSelectionOffset);
        return { (selection & 0x20) != 0, (selection & 0x201) != 0 }; // bold; italic or oblique
    }
    if (const QByteArray head = raw.fontTable("head"); FitsIn(head, kMacStyleOffset, 2)) {
        const quint16 style = ReadU16(head, kMacStyleOffset);
        return { (style & 1) != 0, (style & 2) != 0 };
    }
    return {};
}

} // namespace

PdfLayoutFont& PdfFonts::layoutFont(const QFont& font)
{
    // The font asked for last is checked first, since consecutive calls mostly repeat it.
    if (last_ && last_->font == font)
        return *last_;
    for (const auto& layout : layouts_)
        if (layout->font == font) {
            last_ = layout.get();
            return *last_;
        }
    auto layout = std::make_unique<PdfLayoutFont>();
    layout->font = font;
    // The size as a page of 600 dots an inch resolves it: Qt lays fonts out at whole pixels.
    QFont sized(font);
    // A font sized in points gets a whole pixel size at 600 dots an inch, at least 1. For example,
    // 12 pt gives 12 × 600 / 72 = 100 pixels.
    if (font.pixelSize() <= 0)
        sized.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * 600 / 72.0))));
    layout->raw = QRawFont::fromFont(sized);
    layout->pixelSize = layout->raw.pixelSize();
    layout->face = &face(layout->raw);
    layout->underlinePosition = layout->raw.underlinePosition();
    // The line thickness is at least one dot.
    layout->lineThickness = std::max<qreal>(1, layout->raw.lineThickness());
    layout->ascent = layout->raw.ascent();
    const FaceStyle style = faceStyle(layout->raw);
    // The flags are set only when the QFont asks for bold or a slant that the face itself lacks.
    // An unknown face style counts as both, so neither flag is set for it.
    layout->emboldened = sized.weight() >= QFont::Bold && !style.bold;
    layout->slanted = sized.style() != QFont::StyleNormal && !style.italic;
    // Stretched fonts come with stretched advances: the glyphs are scaled as much.
    if (sized.stretch() != QFont::AnyStretch && sized.stretch() != QFont::Unstretched) {
        qreal drawn = 0;
        qreal design = 0;
        // A range-for over the literal also visits its terminating zero, hence the break. For
        // example, 90 dots drawn against 100 designed gives a stretch of 0.9.
        for (const char16_t c : u"HMOWmow0") {
            if (c == 0)
                break;
            const quint32 g = layout->glyphFor(c);
            const QList<QPointF> adv = layout->raw.advancesForGlyphIndexes(QList<quint32> { g });
            drawn += adv.isEmpty() ? 0 : adv.front().x();
            design += layout->face->width1000(g) * layout->pixelSize / 1000.0;
        }
        // The stretch is set only when both sums are positive, and is rounded to three decimals.
        if (design > 0 && drawn > 0)
            layout->stretch = std::round(drawn / design * 1000) / 1000;
    }
    layouts_.push_back(std::move(layout));
    last_ = layouts_.back().get();
    return *last_;
}

PdfLayoutFont& PdfFonts::fallbackFor(PdfLayoutFont& font)
{
    // The fallback is resolved once per layout font and cached. It keeps the font's size and style
    // but uses the default family.
    if (!font.fallback) {
        QFont general(font.font);
        general.setFamilies({ general.defaultFamily() });
        font.fallback = &layoutFont(general);
    }
    return *font.fallback;
}

PdfFontFace& PdfFonts::face(const QRawFont& raw)
{
    // Faces are matched by family, style name, weight and style, not size, so every size of one
    // face shares a single embedded font.
    for (const auto& f : faces_)
        if (f->raw.familyName() == raw.familyName() && f->raw.styleName() == raw.styleName()
            && f->raw.weight() == raw.weight() && f->raw.style() == raw.style())
            return *f;
    auto f = std::make_unique<PdfFontFace>();
    f->raw = raw;
    f->unitsPerEm = std::max(1, int(raw.unitsPerEm()));
    f->advances = designAdvances(raw);
    // A face without hmtx is marked as measured, so width1000 reads measuredWidths instead of the
    // design advances.
    f->measured = raw.fontTable("hmtx").isEmpty();
    // Resource names are F1, F2 and so on, in order of first use.
    f->name = "F" + QByteArray::number(qsizetype(faces_.size() + 1));
    // Text the embedded font shows when the font can be embedded; its outlines otherwise.
    f->asText
        = !raw.fontTable("glyf").isEmpty() && EmbedTrueTypeSubset(raw, { { 0u, QString() } }).has_value();
    // Reserved now so dictionaryEntries and the pages can name the font before writeFace fills the
    // object.
    f->object = objects_.reserve();
    faces_.push_back(std::move(f));
    return *faces_.back();
}

QByteArray PdfFonts::dictionaryEntries() const
{
    QByteArray out;
    for (const auto& f : faces_) {
        out.append('/');
        out.append(f->name);
        out.append(' ');
        appendInt(out, f->object);
        out.append(" 0 R");
    }
    return out;
}

void PdfFonts::writeFaces()
{
    for (const auto& f : faces_)
        writeFace(*f);
}

void PdfFonts::writeFace(PdfFontFace& face)
{
    // A face with no recorded glyphs still gets glyph 0, so the subset and the W array have at
    // least one entry.
    if (face.used.empty())
        face.used.emplace(0u, QString());
    // A face drawn as outlines is written without its program: its text is invisible.
    const std::optional<PdfEmbeddedFont> embedded
        = face.asText ? EmbedTrueTypeSubset(face.raw, face.used) : std::nullopt;
    PdfFontDescription description;
    if (embedded)
        description = embedded->description;
    else
        description.postScriptName = nameChars(face.raw.familyName() + face.raw.styleName());
    // The base name is the subset tag, '+', then the PostScript name, with "Font" when that name
    // is empty.
    const QByteArray baseName = subsetTag(face.used, description.postScriptName) + '+'
        + (description.postScriptName.isEmpty() ? QByteArray("Font") : description.postScriptName);

    const int cidFont = objects_.reserve();
    const int descriptor = objects_.reserve();
    const int toUnicode = objects_.reserve();
    // program stays 0 when nothing is embedded. The later `if (program)` tests rely on that to
    // leave out /FontFile2 and its stream.
    const int program = embedded ? objects_.reserve() : 0;

    QByteArray& out = objects_.out();
    objects_.begin(face.object);
    out.append("<</Type/Font/Subtype/Type0/BaseFont/");
    out.append(baseName);
    out.append("/Encoding/Identity-H/DescendantFonts[");
    appendInt(out, cidFont);
    out.append(" 0 R]/ToUnicode ");
    appendInt(out, toUnicode);
    out.append(" 0 R>>");
    objects_.end();

    objects_.begin(cidFont);
    out.append("<</Type/Font/Subtype/CIDFontType2/BaseFont/");
    out.append(baseName);
    out.append("/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ");
    appendInt(out, descriptor);
    out.append(" 0 R/CIDToGIDMap/Identity/W[");
    // Runs of consecutive glyphs share one array.
    qint64 previous = -2;
    for (const auto& entry : face.used) {
        const quint32 g = entry.first;
        if (qint64(g) != previous + 1) {
            if (previous >= 0)
                out.append(']');
            appendInt(out, g);
            out.append('[');
        } else
            out.append(' ');
        appendInt(out, face.width1000(g));
        previous = g;
    }
    if (previous >= 0)
        out.append(']');
    out.append("]>>");
    objects_.end();

    objects_.begin(descriptor);
    out.append("<</Type/FontDescriptor/FontName/");
    out.append(baseName);
    out.append("/Flags ");
    appendInt(out, description.flags);
    out.append("/FontBBox[");
    // The rectangle was built from yMin upward, so left, top, right and bottom are xMin, yMin,
    // xMax and yMax: the lower-left and upper-right corners.
    const QRectF box = description.boundingBox;
    appendNumber(out, box.left());
    out.append(' ');
    appendNumber(out, box.top());
    out.append(' ');
    appendNumber(out, box.right());
    out.append(' ');
    appendNumber(out, box.bottom());
    out.append("]/ItalicAngle ");
    appendNumber(out, description.italicAngle);
    out.append("/Ascent ");
    appendInt(out, description.ascent);
    out.append("/Descent ");
    appendInt(out, description.descent);
    out.append("/CapHeight ");
    appendInt(out, description.capHeight);
    out.append("/StemV ");
    appendInt(out, description.stemV);
    if (program) {
        out.append("/FontFile2 ");
        appendInt(out, program);
        out.append(" 0 R");
    }
    out.append(">>");
    objects_.end();

    // The embedded program's map is preferred. The face's own map is used when nothing was
    // embedded, as for a face drawn as outlines.
    const QByteArray map
        = embedded && !embedded->toUnicode.isEmpty() ? embedded->toUnicode : toUnicodeMap(face.used);
    objects_.stream(toUnicode, QByteArray(), map.constData(), size_t(map.size()), true);
    if (program) {
        // /Length1 is the program's uncompressed length, which a FontFile2 stream carries
        // alongside its data.
        const QByteArray dict = "/Length1 " + QByteArray::number(embedded->program.size());
        objects_.stream(program, dict, embedded->program.constData(), size_t(embedded->program.size()), true);
    }
}

} // namespace sk
