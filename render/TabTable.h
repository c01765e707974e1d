#pragma once
// The tab stops of one ruler axis, kept in a one-column table (tabhorz.dbf or tabvert.dbf in the
// program directory). The first record is a placeholder holding 0 and is never a tab; the tabs
// are the records after it, in inches. Every call opens the table and closes it again, so the
// table on disk is always what the user sees.
#include <filesystem>
#include <string>
#include <vector>

namespace sk {

class TabTable {
public:
    explicit TabTable(std::filesystem::path dbf);

    const std::filesystem::path& path() const { return path_; }

    // The tab positions in inches, in table order. A table that cannot be read gives none (and
    // lastError() says why).
    std::vector<double> positions() const;
    // Appends a tab. A missing table is created, and an empty one gets its placeholder first, so
    // the new tab is never taken for the placeholder.
    bool add(double inches);
    // Deletes the tab at `index` of positions() and packs the table.
    bool removeAt(int index);
    // Leaves exactly the placeholder record.
    bool deleteAll();

    const std::string& lastError() const { return error_; }

private:
    bool fail(const std::string& message) const;

    std::filesystem::path path_;
    mutable std::string error_;
};

} // namespace sk
