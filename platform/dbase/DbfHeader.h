#pragma once
// The .dbf file header and column descriptors: parsed from bytes (checked against the file
// size, so a corrupt number never drives an allocation) and built for new tables.
#include "platform/dbase/DbfTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sk::dbf {

inline constexpr uint8_t kVersion3 = 0x03; // no memo (dBASE III and IV)
inline constexpr uint8_t kVersion3Memo = 0x83; // dBASE III with .dbt
inline constexpr uint8_t kVersion4Memo = 0x8B; // dBASE IV with .dbt
inline constexpr uint8_t kLanguageAnsi = 0x03; // Windows ANSI (code page 1252)

struct DbfHeader {
    uint8_t version = kVersion3;
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    bool hasMdx = false;
    std::vector<ColumnDef> columns;
    std::vector<uint32_t> offsets; // of each column within the record (after the delete flag)
};

// Bytes needed before the descriptors can be parsed.
inline constexpr size_t kFixedHeaderSize = 32;

// Reads the 32 fixed bytes; checks version and lengths against `fileSize`.
DbfStatus parseFixedHeader(std::string_view bytes, uint64_t fileSize, DbfHeader& out);
// Reads the descriptors out of the whole header (`headerLength` bytes).
DbfStatus parseDescriptors(std::string_view header, DbfHeader& out);

// Checks a column list for creation (names, kinds, widths).
DbfStatus validateColumns(const std::vector<ColumnDef>& columns);
// The header bytes of a new table with these columns (record count 0).
std::string buildHeader(const std::vector<ColumnDef>& columns, bool hasMdx);
// The 32 fixed bytes with this count and today's date, for rewriting in place.
void stampHeader(std::string& fixed32, uint32_t recordCount);

uint32_t readLe32(const char* p);
uint16_t readLe16(const char* p);
void writeLe32(char* p, uint32_t v);
void writeLe16(char* p, uint16_t v);

} // namespace sk::dbf
