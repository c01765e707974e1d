#pragma once
// Turning an arbitrary dBASE file into a printable record table: five control columns first,
// then F1..Fn (character, 254) filled from the source columns.
#include "platform/dbase/DbfTable.h"

#include <filesystem>
#include <string>

namespace sk::tddb {

enum class AdaptMode {
    JustRight, // the data columns are complete, the control columns are missing
    NotEnuf, // fewer columns than the template needs: the rest stay blank
    TooMany // more columns: n of them, from a chosen start column
};

struct AdaptRequest {
    std::filesystem::path source;
    int required = 0; // n, the template's field count
    int actual = 0; // c, the source's column count
    AdaptMode mode = AdaptMode::JustRight;
};

// The mode for c source columns and n template fields (c = n: JustRight).
AdaptMode adaptModeFor(int actual, int required);

// Builds `target` (removing a previous one and its memo) from the source. `startColumn`
// (1-based, TooMany only) is kept within 1 .. c - n + 1.
dbf::DbfStatus buildAdaptedTable(
    const AdaptRequest& request, int startColumn, const std::filesystem::path& target);

// A column of the current record as text (memo columns: the memo text).
std::string columnText(const dbf::DbfTable& table, int column);

// The five control columns of a record table.
std::vector<dbf::ColumnDef> controlColumns();

// Column names compare in upper case or with only the first letter capital.
bool controlNameMatches(std::string_view actual, std::string_view upperName, std::string_view mixedName);

} // namespace sk::tddb
