/*
 * Reads and writes the dBASE III/IV table header. Little-endian helpers serve the byte-level reads
 * and writes. parseFixedHeader and parseDescriptors fill one DbfHeader in two steps, and the
 * second checks the columns against the record length the first read. validateColumns checks a new
 * column list, which buildHeader turns into header bytes; stampHeader refreshes an existing
 * header's date and count. Failures come back as DbfStatus messages.
 */
#include "platform/dbase/DbfHeader.h"

#include <cctype>
#include <ctime>

namespace sk::dbf {

uint32_t readLe32(const char* p)
{
    auto b = reinterpret_cast<const unsigned char*>(p);
    // Bytes go through unsigned char so values above 127 are not sign-extended.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t readLe16(const char* p)
{
    auto b = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(b[0] | b[1] << 8);
}

void writeLe32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void writeLe16(char* p, uint16_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

DbfStatus parseFixedHeader(std::string_view b, uint64_t fileSize, DbfHeader& out)
{
    // Checks the file size first, then the version byte, then the counts at bytes 4, 8 and 10,
    // each against the file size.
    if (fileSize == 0)
        return DbfStatus::failure("the file is empty");
    if (b.size() < kFixedHeaderSize)
        return DbfStatus::failure("the file is too short for a dBASE header");
    const auto version = uint8_t(b[0]);
    if (version != kVersion3 && version != kVersion3Memo && version != kVersion4Memo)
        return DbfStatus::failure(
            "not a dBASE III or IV table (version byte " + std::to_string(version) + ")");
    out.version = version;
    out.recordCount = readLe32(b.data() + 4);
    out.headerLength = readLe16(b.data() + 8);
    out.recordLength = readLe16(b.data() + 10);
    out.hasMdx = b[28] == 0x01;
    // A header must hold at least the fixed part plus the descriptor terminator.
    if (out.headerLength < kFixedHeaderSize + 1)
        return DbfStatus::failure("the header length is too small");
    if (out.headerLength > fileSize)
        return DbfStatus::failure("the header length is beyond the end of the file");
    if (out.recordLength < 1)
        return DbfStatus::failure("the record length is zero");
    // Computed in 64 bits so a large count times the record length cannot wrap. Example: a 65-byte
    // header with 10 records of 20 bytes needs a file of at least 265 bytes.
    const uint64_t end = uint64_t(out.headerLength) + uint64_t(out.recordCount) * out.recordLength;
    if (end > fileSize)
        return DbfStatus::failure(
            "the record count (" + std::to_string(out.recordCount) + ") reaches beyond the end of the file");
    return {};
}

DbfStatus parseDescriptors(std::string_view h, DbfHeader& out)
{
    out.columns.clear();
    out.offsets.clear();
    size_t pos = kFixedHeaderSize;
    // Offsets start at 1 because byte 0 of each record is the deletion flag.
    uint32_t offset = 1;
    bool terminated = false;
    while (pos < h.size()) {
        // A 0x0D byte where a descriptor would start ends the list; running out of header first
        // fails below.
        if (h[pos] == 0x0D) {
            terminated = true;
            break;
        }
        if (pos + 32 > h.size())
            break;
        const char* d = h.data() + pos;
        ColumnDef c;
        size_t n = 0;
        // A name takes up to 11 bytes, stops at the first NUL and loses trailing spaces.
        while (n < 11 && d[n] != '\0')
            ++n;
        c.name.assign(d, n);
        while (!c.name.empty() && c.name.back() == ' ')
            c.name.pop_back();
        c.type = char(std::toupper(static_cast<unsigned char>(d[11])));
        c.length = static_cast<unsigned char>(d[16]);
        c.decimals = static_cast<unsigned char>(d[17]);
        c.tagged = d[31] == 0x01;
        if (c.type == 'C' && c.decimals > 0) {
            // Character columns wider than 255 keep the high byte in the decimals.
            c.length += c.decimals * 256;
            c.decimals = 0;
        }
        out.columns.push_back(std::move(c));
        out.offsets.push_back(offset);
        offset += uint32_t(out.columns.back().length);
        pos += 32;
    }
    if (!terminated)
        return DbfStatus::failure("the column descriptors have no terminator");
    if (out.columns.empty())
        return DbfStatus::failure("the table has no columns");
    // offset ends one past the last column, so columns that exactly fill the record pass.
    if (offset > out.recordLength)
        return DbfStatus::failure("the columns are longer than the record length");
    return {};
}

DbfStatus validateColumns(const std::vector<ColumnDef>& columns)
{
    if (columns.empty())
        return DbfStatus::failure("a table needs at least one column");
    if (columns.size() > 255)
        return DbfStatus::failure("a table holds at most 255 columns");
    // Rules per kind: C is 1 to 254 wide with no decimals. N and F are up to 20 wide, with
    // decimals leaving two characters (width 5 allows 3). L is 1 wide, D 8 and M 10. Any other
    // kind fails.
    size_t recordLength = 1;
    for (const auto& c : columns) {
        if (c.name.empty() || c.name.size() > 10)
            return DbfStatus::failure("column name \"" + c.name + "\" must have 1 to 10 characters");
        for (unsigned char ch : c.name)
            if (!(std::isalnum(ch) || ch == '_'))
                return DbfStatus::failure(
                    "column name \"" + c.name + "\" holds a character other than letters, digits and _");
        bool ok = false;
        switch (c.type) {
        case 'C':
            ok = c.length >= 1 && c.length <= 254 && c.decimals == 0;
            break;
        case 'N':
        case 'F':
            ok = c.length >= 1 && c.length <= 20 && c.decimals >= 0
                && (c.decimals == 0 || c.decimals <= c.length - 2);
            break;
        case 'L':
            ok = c.length == 1;
            break;
        case 'D':
            ok = c.length == 8;
            break;
        case 'M':
            ok = c.length == 10;
            break;
        default:
            break;
        }
        if (!ok)
            return DbfStatus::failure("column \"" + c.name + "\" has an unusable kind, width or decimals");
        recordLength += size_t(c.length);
    }
    // The record length must fit the 16-bit header field.
    if (recordLength > 65535)
        return DbfStatus::failure("the record is longer than 65535 bytes");
    return {};
}

namespace {
void stampDate(char* p)
{
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    // Each date part is one byte; the year 2000 is stored as 100.
    p[0] = char(tm.tm_year); // years since 1900, as dBASE does
    p[1] = char(tm.tm_mon + 1);
    p[2] = char(tm.tm_mday);
}
} // namespace

// Updates an existing fixed header's date and record count and leaves its other bytes unchanged.
void stampHeader(std::string& fixed32, uint32_t recordCount)
{
    stampDate(fixed32.data() + 1);
    writeLe32(fixed32.data() + 4, recordCount);
}

std::string buildHeader(const std::vector<ColumnDef>& columns, bool hasMdx)
{
    bool memo = false;
    size_t recordLength = 1;
    for (const auto& c : columns) {
        memo = memo || c.type == 'M';
        recordLength += size_t(c.length);
    }
    // The fixed part, 32 bytes per column and a 0x0D terminator; the columns are expected to have
    // passed validateColumns.
    const size_t headerLength = kFixedHeaderSize + 32 * columns.size() + 1;
    std::string h(headerLength, '\0');
    // Any memo column marks the table as dBASE IV with memo; otherwise it is plain dBASE III.
    h[0] = char(memo ? kVersion4Memo : kVersion3);
    stampDate(h.data() + 1);
    writeLe16(h.data() + 8, uint16_t(headerLength));
    writeLe16(h.data() + 10, uint16_t(recordLength));
    h[28] = hasMdx ? 0x01 : 0x00;
    h[29] = char(kLanguageAnsi);
    size_t pos = kFixedHeaderSize;
    for (const auto& c : columns) {
        char* d = h.data() + pos;
        // At most 10 name bytes are written; the zero-filled string supplies each name's NUL end
        // and the unused descriptor bytes.
        for (size_t i = 0; i < c.name.size() && i < 10; ++i)
            d[i] = c.name[i];
        d[11] = c.type;
        // Only the low byte of the width is written, which is enough for every width
        // validateColumns allows.
        d[16] = char(c.length & 0xFF);
        d[17] = char(c.decimals);
        d[31] = c.tagged ? 0x01 : 0x00;
        pos += 32;
    }
    h[pos] = 0x0D;
    return h;
}

} // namespace sk::dbf
