#pragma once
// The character map of a TrueType font: what kind it is, and the small one an embedded font
// carries.
#include <QByteArray>
#include <QString>

#include <map>

namespace sk {

// True when the font maps only symbol codes (a Windows symbol subtable and no Unicode one).
bool HasOnlySymbolCmap(const QByteArray& cmapTable);

// A cmap table with one Windows subtable (Unicode, or symbol when `symbolic`) in format 4 that
// maps the text of each glyph in `used` that is one UTF-16 unit to that glyph (the first glyph
// for a text that several glyphs stand for).
QByteArray MakeTrueTypeCmap(const std::map<quint32, QString>& used, bool symbolic);

} // namespace sk
