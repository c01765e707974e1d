/*
 * Reads and trims a TrueType name table. Records parses the header and keeps the entries whose
 * strings lie inside the table; ReadTrueTypeName ranks them with Preference and decodes the best,
 * while KeepBasicNames rewrites those with identifiers 0 to 6 into a new table with its own string
 * storage.
 */
#include "platform/print/TrueTypeNames.h"

#include "platform/print/TrueTypeTables.h"

#include <vector>

namespace sk {

namespace {

constexpr qint64 kHeaderSize = 6;
constexpr qint64 kRecordSize = 12;
constexpr quint16 kLastBasicName = 6;
constexpr quint16 kPlatformUnicode = 0;
constexpr quint16 kPlatformMac = 1;
constexpr quint16 kPlatformWindows = 3;
constexpr quint16 kLanguageUsEnglish = 0x409;

struct NameRecord {
    quint16 platform = 0;
    quint16 encoding = 0;
    quint16 language = 0;
    quint16 nameId = 0;
    qint64 offset = 0; // from the start of the table
    qint64 length = 0;
};

// The records whose strings lie inside the table; nothing for a damaged header.
std::vector<NameRecord> Records(const QByteArray& table)
{
    std::vector<NameRecord> records;
    if (!FitsIn(table, 0, kHeaderSize))
        return records;
    // The header holds format, record count, then where string storage starts; each record's
    // string offset counts from there.
    const qint64 count = ReadU16(table, 2);
    const qint64 storage = ReadU16(table, 4);
    if (!FitsIn(table, kHeaderSize, count * kRecordSize))
        return records;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = kHeaderSize + i * kRecordSize;
        // Record fields are platform, encoding, language, name id, length, then offset; the
        // initialiser follows NameRecord's order, so length comes from byte 8 and offset from byte
        // 10.
        NameRecord r { ReadU16(table, at), ReadU16(table, at + 2), ReadU16(table, at + 4),
            ReadU16(table, at + 6), storage + ReadU16(table, at + 10), ReadU16(table, at + 8) };
        if (FitsIn(table, r.offset, r.length))
            records.push_back(r);
    }
    return records;
}

// Lower is better; -1 for records that cannot be decoded.
int Preference(const NameRecord& r)
{
    // Encodings 1 and 10 are Windows Unicode BMP and full repertoire, 0 is Windows symbol;
    // platform 1 with encoding 0 is Macintosh Roman.
    if (r.platform == kPlatformWindows && (r.encoding == 1 || r.encoding == 10))
        return r.language == kLanguageUsEnglish ? 0 : 1;
    if (r.platform == kPlatformWindows && r.encoding == 0)
        return 2;
    if (r.platform == kPlatformUnicode)
        return 3;
    if (r.platform == kPlatformMac && r.encoding == 0)
        return 4;
    return -1;
}

QString Decode(const QByteArray& table, const NameRecord& r)
{
    // Macintosh strings are one byte per character, read as Latin-1; all others are big-endian
    // UTF-16 units, an odd trailing byte dropped.
    if (r.platform == kPlatformMac)
        return QString::fromLatin1(table.constData() + r.offset, qsizetype(r.length));
    QString text;
    text.reserve(qsizetype(r.length / 2));
    for (qint64 i = 0; i + 1 < r.length; i += 2)
        text.append(QChar(ReadU16(table, r.offset + i)));
    return text;
}

} // namespace

QString ReadTrueTypeName(const QByteArray& nameTable, TrueTypeNameId id)
{
    const NameRecord* best = nullptr;
    const std::vector<NameRecord> records = Records(nameTable);
    for (const NameRecord& r : records) {
        if (r.nameId != quint16(id) || Preference(r) < 0 || r.length == 0)
            continue;
        // Strict comparison keeps the first record among equally preferred ones.
        if (!best || Preference(r) < Preference(*best))
            best = &r;
    }
    return best ? Decode(nameTable, *best) : QString();
}

QByteArray KeepBasicNames(const QByteArray& nameTable)
{
    std::vector<NameRecord> kept;
    for (const NameRecord& r : Records(nameTable))
        if (r.nameId <= kLastBasicName)
            kept.push_back(r);
    if (kept.empty())
        return {};
    QByteArray table;
    QByteArray strings;
    AppendU16(table, 0);
    AppendU16(table, quint16(kept.size()));
    // String storage starts right after the header and the kept records.
    AppendU16(table, quint16(kHeaderSize + qint64(kept.size()) * kRecordSize));
    for (const NameRecord& r : kept) {
        AppendU16(table, r.platform);
        AppendU16(table, r.encoding);
        AppendU16(table, r.language);
        AppendU16(table, r.nameId);
        AppendU16(table, quint16(r.length));
        // Each string is copied on its own, in record order, at the storage size reached so far;
        // once storage passes 0xFFFF bytes the 16-bit offsets cannot reach it and the table is
        // dropped.
        AppendU16(table, quint16(strings.size()));
        strings.append(nameTable.constData() + r.offset, qsizetype(r.length));
        if (strings.size() > 0xFFFF)
            return {};
    }
    return table + strings;
}

} // namespace sk
