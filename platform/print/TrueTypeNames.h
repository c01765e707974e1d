#pragma once
// The name table of a TrueType font: reading a name, and the short table an embedded font keeps.
#include <QByteArray>
#include <QString>

namespace sk {

// Name identifiers of the name table.
enum class TrueTypeNameId {
    Family = 1,
    Style = 2,
    PostScript = 6,
    TypographicFamily = 16,
    TypographicStyle = 17
};

// The name with this identifier: a Windows Unicode record (US English first), else a Unicode
// record, else a Macintosh Roman one; empty when there is none or the table is damaged.
QString ReadTrueTypeName(const QByteArray& nameTable, TrueTypeNameId id);

// The name table cut down to the records a font file is known by (copyright, family, style,
// unique name, full name, version, PostScript name), dropping descriptions and licence texts;
// empty when the table is damaged or holds none of them.
QByteArray KeepBasicNames(const QByteArray& nameTable);

} // namespace sk
