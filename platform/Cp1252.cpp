/*
 * Converts between Windows-1252 bytes and UTF-16 text, one byte to one QChar and back. Bytes
 * 0x80..0x9F go through the kHigh table; every other byte keeps its value as the code point.
 * toCp1252 reverses this with byteFor and writes '?' for anything it cannot map.
 */
#include "platform/Cp1252.h"

#include <array>

namespace sk {
namespace {

// Unicode code points of bytes 0x80..0x9F.
constexpr std::array<char16_t, 32> kHigh = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D,
    0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

int byteFor(char16_t c)
{
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; anything else needs a
    // search of kHigh.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QString fromCp1252(std::string_view bytes)
{
    QString out;
    out.resize(static_cast<qsizetype>(bytes.size()));
    QChar* d = out.data();
    for (unsigned char b : bytes)
        *d++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    return out;
}

std::string toCp1252(const QString& text, bool* lossless)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    bool ok = true;
    // Each QChar is one UTF-16 unit, so a character outside the Basic Multilingual Plane comes out
    // as two '?' bytes.
    for (QChar ch : text) {
        const int b = byteFor(ch.unicode());
        if (b < 0) {
            ok = false;
            out.push_back('?');
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    if (lossless)
        *lossless = ok;
    return out;
}

} // namespace sk
