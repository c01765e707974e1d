#pragma once
// Cutting a TrueType font down to the glyphs a document uses, glyph numbers kept.
#include "platform/print/TrueTypeTables.h"

#include <QString>

#include <map>
#include <optional>

namespace sk {

// The TrueType file holding the glyphs of `used` (glyph number to the text it stands for), glyph
// 0 and the glyphs composite ones are built of; every other glyph is empty and keeps its
// number. Kept are the tables the outlines and their hinting need (head, hhea, maxp, hmtx whole,
// loca rebuilt, glyf, cvt, fpgm, prep, gasp), OS/2, post without glyph names, the basic names
// and a small cmap of the used glyphs' text. Nothing when a needed table is missing or damaged
// (a short head, loca past glyf, a composite glyph that points out of range or at itself) or a
// used glyph is not in the font.
std::optional<QByteArray> SubsetTrueTypeTables(
    const TrueTypeTables& tables, const std::map<quint32, QString>& used);

} // namespace sk
