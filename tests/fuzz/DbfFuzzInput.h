#pragma once
// The input layout of the table-reader fuzzer: one byte string holding a table and its
// companions. Bytes 0-3: length of the .dbf part, 4-7: length of the .dbt part (little-endian),
// then the .dbf, the .dbt and, for the rest, the .mdx.
#include <cstdint>
#include <string>
#include <string_view>

namespace sk::fuzz {

struct TableFiles {
    std::string_view dbf, dbt, mdx;
};

inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline TableFiles splitInput(const uint8_t* data, size_t size)
{
    TableFiles f;
    if (size < 8)
        return f;
    const auto* p = reinterpret_cast<const char*>(data) + 8;
    size_t rest = size - 8;
    const size_t dbfLength = std::min<size_t>(le32(data), rest);
    f.dbf = std::string_view(p, dbfLength);
    p += dbfLength;
    rest -= dbfLength;
    const size_t dbtLength = std::min<size_t>(le32(data + 4), rest);
    f.dbt = std::string_view(p, dbtLength);
    f.mdx = std::string_view(p + dbtLength, rest - dbtLength);
    return f;
}

inline std::string joinInput(std::string_view dbf, std::string_view dbt, std::string_view mdx)
{
    std::string out(8, '\0');
    for (int i = 0; i < 4; ++i) {
        out[size_t(i)] = char((dbf.size() >> (8 * i)) & 0xFF);
        out[size_t(4 + i)] = char((dbt.size() >> (8 * i)) & 0xFF);
    }
    return out.append(dbf).append(dbt).append(mdx);
}

} // namespace sk::fuzz
