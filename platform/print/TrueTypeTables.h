#pragma once
// The tables of a TrueType font as plain bytes, with the bounds-checked big-endian reads the
// font code needs, and the reading and writing of a whole font file (its table directory).
#include <QByteArray>

#include <map>
#include <optional>

namespace sk {

// A font's tables by tag; the tag is the four characters as a big-endian number, so the map
// is in the order of the table directory.
using TrueTypeTables = std::map<quint32, QByteArray>;

constexpr quint32 TrueTypeTag(const char (&name)[5])
{
    return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 | quint32(quint8(name[2])) << 8
        | quint32(quint8(name[3]));
}

// True when `count` bytes from `offset` lie inside `bytes` (negative values never fit).
bool FitsIn(const QByteArray& bytes, qint64 offset, qint64 count);

// Big-endian reads; the caller has checked the bytes with FitsIn.
inline quint16 ReadU16(const QByteArray& bytes, qint64 offset)
{
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData()) + offset;
    return quint16(p[0] << 8 | p[1]);
}
inline qint16 ReadS16(const QByteArray& bytes, qint64 offset)
{
    return qint16(ReadU16(bytes, offset));
}
inline quint32 ReadU32(const QByteArray& bytes, qint64 offset)
{
    return quint32(ReadU16(bytes, offset)) << 16 | ReadU16(bytes, offset + 2);
}

// Big-endian writes: at an offset inside `bytes`, or appended.
inline void WriteU16(QByteArray& bytes, qint64 offset, quint16 value)
{
    char* p = bytes.data() + offset;
    p[0] = char(value >> 8);
    p[1] = char(value & 0xFF);
}
inline void WriteU32(QByteArray& bytes, qint64 offset, quint32 value)
{
    WriteU16(bytes, offset, quint16(value >> 16));
    WriteU16(bytes, offset + 2, quint16(value & 0xFFFF));
}
void AppendU16(QByteArray& bytes, quint16 value);
void AppendU32(QByteArray& bytes, quint32 value);

// The table checksum: the sum of the big-endian 32-bit words, the last one padded with zeros.
quint32 TrueTypeChecksum(const QByteArray& bytes);

// The tables of a TrueType file (a single font, not a collection); nothing when the directory
// or a table lies outside the file.
std::optional<TrueTypeTables> ReadTrueTypeFile(const QByteArray& file);

// A TrueType file of the tables: the directory sorted by tag, every table on a 4-byte
// boundary with its checksum, and head.checkSumAdjustment set for the whole file. The head
// table must be there (at least its first 12 bytes).
QByteArray WriteTrueTypeFile(const TrueTypeTables& tables);

} // namespace sk
