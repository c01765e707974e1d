/*
 * Splits a TrueType font file into its tables and builds one back from them, using big-endian byte
 * order throughout. Reading checks the offset table and every directory entry with FitsIn before
 * copying any table. Writing lays out the offset table, a directory sorted by tag and tables
 * padded to 4 bytes, then patches head's checkSumAdjustment over the finished file.
 */
#include "platform/print/TrueTypeTables.h"

namespace sk {

namespace {

constexpr quint32 kTrueTypeVersion = 0x00010000;
constexpr quint32 kAppleTrueTypeVersion = TrueTypeTag("true");
constexpr quint32 kChecksumMagic = 0xB1B0AFBA;
constexpr qint64 kOffsetTableSize = 12;
constexpr qint64 kDirectoryEntrySize = 16;
constexpr qint64 kHeadAdjustmentOffset = 8;

qint64 Padded(qint64 size)
{
    // Rounds up to a multiple of 4: Padded(5) is 8, and Padded(8) stays 8.
    return (size + 3) & ~qint64(3);
}

} // namespace

bool FitsIn(const QByteArray& bytes, qint64 offset, qint64 count)
{
    // Compares count with the room left after offset rather than adding the two, so nothing can
    // wrap: with size 12, offset 10 and count 5, the check fails because 5 > 2.
    return offset >= 0 && count >= 0 && offset <= bytes.size() && count <= bytes.size() - offset;
}

void AppendU16(QByteArray& bytes, quint16 value)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}

void AppendU32(QByteArray& bytes, quint32 value)
{
    AppendU16(bytes, quint16(value >> 16));
    AppendU16(bytes, quint16(value & 0xFFFF));
}

quint32 TrueTypeChecksum(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    const qint64 whole = bytes.size() & ~qint64(3);
    quint32 sum = 0;
    for (qint64 i = 0; i < whole; i += 4)
        sum += quint32(p[i]) << 24 | quint32(p[i + 1]) << 16 | quint32(p[i + 2]) << 8 | p[i + 3];
    // A 6-byte array gives one full word, then its last two bytes are added as the top two bytes
    // of a zero-padded word (shifts 24 and 16).
    for (qint64 i = whole; i < bytes.size(); ++i)
        sum += quint32(p[i]) << (24 - 8 * (i - whole));
    return sum;
}

std::optional<TrueTypeTables> ReadTrueTypeFile(const QByteArray& file)
{
    if (!FitsIn(file, 0, kOffsetTableSize))
        return std::nullopt;
    const quint32 version = ReadU32(file, 0);
    if (version != kTrueTypeVersion && version != kAppleTrueTypeVersion)
        return std::nullopt;
    const qint64 count = ReadU16(file, 4);
    // count has only 16 bits, so count * 16 cannot overflow.
    if (!FitsIn(file, kOffsetTableSize, count * kDirectoryEntrySize))
        return std::nullopt;
    TrueTypeTables tables;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 entry = kOffsetTableSize + i * kDirectoryEntrySize;
        const quint32 tag = ReadU32(file, entry);
        const qint64 offset = ReadU32(file, entry + 8);
        const qint64 length = ReadU32(file, entry + 12);
        if (!FitsIn(file, offset, length))
            return std::nullopt;
        // When a tag repeats, emplace keeps the first table.
        tables.emplace(tag, file.mid(qsizetype(offset), qsizetype(length)));
    }
    return tables;
}

QByteArray WriteTrueTypeFile(const TrueTypeTables& tables)
{
    const qint64 count = qint64(tables.size());
    int log2 = 0;
    // Finds the largest power of two not above count: 10 tables give log2 3, a searchRange of 8 *
    // 16 = 128 and a rangeShift of 160 - 128 = 32.
    while ((qint64(2) << log2) <= count)
        ++log2;
    const quint16 searchRange = quint16((1 << log2) * kDirectoryEntrySize);

    qint64 size = kOffsetTableSize + count * kDirectoryEntrySize;
    for (const auto& entry : tables)
        size += Padded(entry.second.size());
    QByteArray file;
    file.reserve(qsizetype(size));
    AppendU32(file, kTrueTypeVersion);
    AppendU16(file, quint16(count));
    AppendU16(file, searchRange);
    AppendU16(file, quint16(log2));
    AppendU16(file, quint16(count * kDirectoryEntrySize - searchRange));

    qint64 offset = kOffsetTableSize + count * kDirectoryEntrySize;
    qint64 headOffset = -1;
    for (const auto& [tag, bytes] : tables) {
        quint32 checksum = 0;
        if (tag == TrueTypeTag("head")) {
            QByteArray head = bytes;
            // head's own checksum is taken with checkSumAdjustment zeroed, on a copy, so the
            // caller's tables stay unchanged.
            WriteU32(head, kHeadAdjustmentOffset, 0);
            checksum = TrueTypeChecksum(head);
            headOffset = offset;
        } else {
            checksum = TrueTypeChecksum(bytes);
        }
        AppendU32(file, tag);
        AppendU32(file, checksum);
        AppendU32(file, quint32(offset));
        AppendU32(file, quint32(bytes.size()));
        offset += Padded(bytes.size());
    }
    for (const auto& entry : tables) {
        file.append(entry.second);
        file.append(QByteArray(qsizetype(Padded(entry.second.size()) - entry.second.size()), '\0'));
    }
    if (headOffset >= 0) {
        // The field is zeroed first so its old value is not summed; because it sits on a 4-byte
        // boundary, storing kChecksumMagic minus the sum makes the whole file sum to
        // kChecksumMagic.
        WriteU32(file, headOffset + kHeadAdjustmentOffset, 0);
        WriteU32(file, headOffset + kHeadAdjustmentOffset, kChecksumMagic - TrueTypeChecksum(file));
    }
    return file;
}

} // namespace sk
