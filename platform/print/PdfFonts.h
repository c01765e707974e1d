#pragma once
// The fonts of our PDF writer. A face (one font file) becomes one PDF font whatever the sizes
// drawn with it: a CIDFontType2 written as 2-byte glyph numbers, embedded at the end of the
// document with the glyphs the document used. Text is laid out per font as drawn (face, size,
// stretch) with the font's own glyphs and kerned advances; characters are looked up once.
#include <QByteArray>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sk {

class PdfObjects;

// One face as the document embeds it.
struct PdfFontFace {
    QRawFont raw;
    QByteArray name; // resource name, "F1"
    int object = 0; // the Type0 font's object number
    bool asText = false; // glyphs written as text of the embedded font; else as outlines (and
                         // again as invisible text without a font program)
    int unitsPerEm = 1000;
    std::vector<quint16> advances; // design advances by glyph, font units
    // Faces whose horizontal metrics cannot be read: widths as drawn, by glyph, 1000 per em.
    bool measured = false;
    std::unordered_map<quint32, int> measuredWidths;
    std::map<quint32, QString> used; // every glyph written, with the text it stands for

    int width1000(quint32 glyph) const;
};

// A font as drawn: a face at a size and horizontal scale.
struct PdfLayoutFont {
    struct Glyph {
        quint32 glyph = 0;
        bool known = false;
    };
    QFont font; // as drawn
    QRawFont raw; // at the drawn size, advances as Qt lays them out
    PdfFontFace* face = nullptr;
    qreal pixelSize = 0;
    qreal stretch = 1; // horizontal scale the glyphs are drawn with
    qreal underlinePosition = 0;
    qreal lineThickness = 1;
    qreal ascent = 0;
    // Asked bold or italic of a face that is neither: drawn twice a little apart, or slanted, as
    // Qt's writer draws it.
    bool emboldened = false;
    bool slanted = false;
    std::array<Glyph, 256> latin {};
    std::unordered_map<char16_t, quint32> other;
    std::unordered_map<quint32, QByteArray> outlines; // path operators by glyph, in pixels
    PdfLayoutFont* fallback = nullptr; // for characters the font lacks

    quint32 glyphFor(char16_t c);
};

class PdfFonts {
public:
    explicit PdfFonts(PdfObjects& objects);
    ~PdfFonts();

    PdfLayoutFont& layoutFont(const QFont& font);
    // The font Qt takes characters from that `font` lacks: the system's general font.
    PdfLayoutFont& fallbackFor(PdfLayoutFont& font);
    // Writes every face used (in the order first used).
    void writeFaces();
    // "/F1 5 0 R..." for the resource dictionary.
    QByteArray dictionaryEntries() const;

private:
    PdfFontFace& face(const QRawFont& raw);
    void writeFace(PdfFontFace& face);

    PdfObjects& objects_;
    std::vector<std::unique_ptr<PdfLayoutFont>> layouts_;
    std::vector<std::unique_ptr<PdfFontFace>> faces_;
    PdfLayoutFont* last_ = nullptr;
};

} // namespace sk
