#pragma once
// Length-prefixed texts at the library boundary: byte 0 is the length (at most 255), then the
// bytes. A null pointer reads as the empty text.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace sk::kovsys {

inline std::string fromShortString(const unsigned char* text)
{
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Writes at most 255 bytes of `text` into a 256-byte buffer.
inline void toShortString(std::string_view text, unsigned char* buffer)
{
    if (!buffer)
        return;
    const size_t n = std::min<size_t>(text.size(), 255);
    buffer[0] = static_cast<unsigned char>(n);
    std::memcpy(buffer + 1, text.data(), n);
}

} // namespace sk::kovsys
