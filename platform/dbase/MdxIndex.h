#pragma once
// The production index (.mdx) in dBASE IV layout: a 2048-byte file header with the tag table
// at byte 544, 1024-byte blocks addressed by 512-byte page numbers, per tag a header block
// (root page, key type, key length, item length, key expression at byte 24) and a B-tree whose
// nodes hold a key count and (pointer, key) items; interior nodes end with the rightmost
// pointer, leaves hold record numbers.
//
// The engine keeps each tag as a sorted list in memory and writes the whole file anew after a
// change; the tables it serves (label bases, prompt bases) are small.
#include "platform/dbase/DbfTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sk::dbf {

struct MdxEntry {
    std::string key; // exactly the key length, blank-padded
    uint32_t recno = 0;
};

struct MdxTag {
    std::string name; // upper-case, at most 10 characters
    std::string expression; // a column name for tags this engine maintains
    char keyType = 'C';
    uint16_t keyLength = 0;
    std::vector<MdxEntry> entries; // in key order, then record order
};

// Key order: bytes compared unsigned, then record numbers.
bool entryLess(const MdxEntry& a, const MdxEntry& b);

// Parses a whole .mdx file. Pages, counts and lengths are checked against the file; loops and
// runaway depth are refused.
DbfStatus parseMdx(std::string_view file, std::vector<MdxTag>& tags);
// The bytes of an .mdx file holding `tags` (entries already sorted). `dbfName` is the table's
// base name without extension.
std::string buildMdx(const std::vector<MdxTag>& tags, std::string_view dbfName);

} // namespace sk::dbf
