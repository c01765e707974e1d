#pragma once
// The .dbt memo file: dBASE III (512-byte blocks, text ended by 0x1A) read; dBASE IV (block
// size in the header, each memo headed by FF FF 08 00 and a length that includes those 8
// bytes) read and written.
#include "platform/dbase/DbfFile.h"
#include "platform/dbase/DbfTable.h"

#include <filesystem>
#include <string>

namespace sk::dbf {

inline constexpr uint32_t kMemoBlockSize = 512;

class DbtMemo {
public:
    // `dBase3` selects the dBASE III reading rules.
    DbfStatus open(const std::filesystem::path& path, bool dBase3);
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }

    // Reads the memo starting at `block` (0: none).
    DbfStatus read(uint32_t block, std::string& text) const;
    // Appends `text` (in the file's own style); returns its first block in `block` (0 for empty
    // text).
    DbfStatus append(std::string_view text, uint32_t& block);
    // Replaces the whole file with the header alone.
    DbfStatus clear();
    // Replaces the whole contents with `blocks` (already laid out from block 1 on).
    DbfStatus rewrite(const std::string& blocks, uint32_t nextFree);

    // Creates a new empty dBASE IV memo file.
    static DbfStatus create(const std::filesystem::path& path);
    // A memo as a run of 512-byte blocks: dBASE IV headed, or dBASE III ended by 0x1A 0x1A.
    static std::string layout(std::string_view text, bool dBase3);
    bool isDBase3() const { return dBase3_; }

private:
    DbfFile file_;
    bool dBase3_ = false;
    uint32_t blockSize_ = kMemoBlockSize;
    std::string name_;
};

} // namespace sk::dbf
