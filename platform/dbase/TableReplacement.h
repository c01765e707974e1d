#pragma once
// A table written beside an existing one and put in its place as a whole: the new .dbf and its
// companions (.dbt, .mdx) are written under a temporary name in the target's directory, synced,
// and only then renamed over the target's files, the .dbf last. The old files are kept as
// backups until every rename has succeeded; a failure puts them back. So a failed write at any
// point leaves the old table (or, once committed, the new one), never a mix of the two.
#include "platform/dbase/DbfTable.h"

#include <filesystem>
#include <string_view>

namespace sk::dbf {

class TableReplacement {
public:
    // `target` is the .dbf to replace (it need not exist yet).
    explicit TableReplacement(std::filesystem::path target);
    ~TableReplacement(); // removes the temporary files unless committed
    TableReplacement(const TableReplacement&) = delete;
    TableReplacement& operator=(const TableReplacement&) = delete;

    bool valid() const { return !tempDbf_.empty(); }
    const DbfStatus& error() const { return error_; }
    const std::filesystem::path& target() const { return target_; }
    // The new table's .dbf (an empty file once constructed) and its companion `ext`.
    const std::filesystem::path& tempDbf() const { return tempDbf_; }
    std::filesystem::path tempCompanion(std::string_view ext) const;

    // Puts the new files in place. With `dropMissingCompanions`, a companion of the target that
    // the new table does not have is removed; otherwise it stays.
    DbfStatus commit(bool dropMissingCompanions = true);

private:
    std::filesystem::path target_;
    std::filesystem::path tempDbf_;
    DbfStatus error_;
    bool committed_ = false;
};

} // namespace sk::dbf
