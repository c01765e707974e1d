#pragma once
// Texts across the library boundary: 256-byte buffers, byte 0 the length (at most 255), then
// the bytes (Windows-1252).
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace sk::tddb {

inline constexpr size_t kShortTextSize = 256;
inline constexpr size_t kShortTextMax = 255;

inline std::string fromShortText(const unsigned char* buffer)
{
    if (!buffer)
        return {};
    return std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
}

// Writes `text` cut to 255 bytes.
inline void toShortText(std::string_view text, unsigned char* buffer)
{
    if (!buffer)
        return;
    const size_t n = std::min(text.size(), kShortTextMax);
    buffer[0] = static_cast<unsigned char>(n);
    std::memcpy(buffer + 1, text.data(), n);
}

} // namespace sk::tddb
