#pragma once
// A font as a PDF document embeds it: the TrueType program cut down to the glyphs the document
// used, glyph numbers kept (so the text written with them needs no renumbering: a CIDFontType2
// with an identity CIDToGIDMap), with what the font descriptor, the width array and the
// ToUnicode map of the font need.
#include "platform/print/TrueTypeTables.h"

#include <QByteArray>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <map>
#include <optional>

namespace sk {

// The font descriptor's values, in glyph space of 1000 units per em.
struct PdfFontDescription {
    QByteArray postScriptName; // PDF name characters only, without the subset tag
    int flags = 32; // PDF font flags: 1 fixed pitch, 2 serif, 4 symbolic, 32 nonsymbolic, 64 italic
    QRectF boundingBox; // x from left to right, y from bottom (descent, negative) to top
    qreal italicAngle = 0;
    int ascent = 0;
    int descent = 0; // negative below the baseline
    int capHeight = 0;
    int stemV = 80;
};

struct PdfEmbeddedFont {
    QByteArray program; // a complete TrueType file for /FontFile2
    PdfFontDescription description;
    std::map<quint32, int> widths; // every used glyph's advance, 1000 units per em
    QByteArray toUnicode; // the text of a ToUnicode CMap stream (2-byte glyph codes)
};

// `used` maps every glyph the document wrote to the text it stands for (usually one
// character; empty when unknown). Glyphs a used composite glyph is built of are kept too.
// Nothing when the font has no TrueType outlines (a 'glyf' table), when a table it needs is
// damaged (see SubsetTrueTypeTables) or when a used glyph is not in the font: the caller then
// draws the glyphs as outlines. About 80 microseconds of CPU for 100 glyphs of DejaVu Sans.
std::optional<PdfEmbeddedFont> EmbedTrueTypeSubset(
    const QRawFont& font, const std::map<quint32, QString>& used);

// The same from the font's tables (see TrueTypeTables.h). The family and style name the font
// when its name table gives no PostScript name. Nothing for a missing or damaged table.
std::optional<PdfEmbeddedFont> EmbedTrueTypeTables(const TrueTypeTables& tables,
    const std::map<quint32, QString>& used, const QString& familyName = {}, const QString& styleName = {});

// The tables the program and its description are made of, as the font has them.
TrueTypeTables ReadEmbeddingTables(const QRawFont& font);

// The font descriptor's values from the font's tables; nothing when head or hhea is missing or
// too short.
std::optional<PdfFontDescription> DescribeTrueTypeFont(
    const TrueTypeTables& tables, const QString& familyName = {}, const QString& styleName = {});

// The text of the ToUnicode CMap: codespace <0000> <FFFF>, one bfchar line per glyph with text
// (UTF-16BE hex), at most 100 lines to a block. Glyphs with empty text are left out.
QByteArray MakeToUnicodeCMap(const std::map<quint32, QString>& used);

} // namespace sk
