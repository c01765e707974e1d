/*
 * Builds a record table with the control columns, then n character fields F1..Fn, appending one
 * output record per source record. The data is copied from a window of source columns that depends
 * on the mode chosen by adaptModeFor().
 */
#include "tddb32/AdaptDbf.h"

#include <algorithm>

namespace sk::tddb {

using dbf::ColumnDef;
using dbf::DbfStatus;
using dbf::DbfTable;

std::string columnText(const DbfTable& table, int column)
{
    if (column < 0 || column >= table.columnCount())
        return {};
    // Memo columns ('M') are read through memo(); an index outside the table gives empty text.
    return table.columns()[size_t(column)].type == 'M' ? table.memo(column) : table.text(column);
}

AdaptMode adaptModeFor(int actual, int required)
{
    if (actual == required)
        return AdaptMode::JustRight;
    return actual < required ? AdaptMode::NotEnuf : AdaptMode::TooMany;
}

std::vector<ColumnDef> controlColumns()
{
    return { ColumnDef::logical("PRINT"), ColumnDef::numeric("COPIES", 9), ColumnDef::numeric("INCSTEP", 9),
        ColumnDef::numeric("INCVAL", 9), ColumnDef::character("COMMAND", 100) };
}

bool controlNameMatches(std::string_view actual, std::string_view upperName, std::string_view mixedName)
{
    return actual == upperName || actual == mixedName;
}

DbfStatus buildAdaptedTable(const AdaptRequest& request, int startColumn, const std::filesystem::path& target)
{
    DbfTable::remove(target); // with its memo and index; absent is fine
    std::vector<ColumnDef> columns = controlColumns();
    // Example: n = 3 adds F1, F2 and F3 after the five control columns.
    for (int i = 1; i <= request.required; ++i)
        columns.push_back(ColumnDef::character("F" + std::to_string(i), 254));
    if (auto s = DbfTable::create(target, columns); !s)
        return s;
    DbfTable source;
    if (auto s = source.open(request.source, dbf::OpenMode::Shared); !s)
        return s;
    DbfTable out;
    if (auto s = out.open(target, dbf::OpenMode::Exclusive); !s)
        return s;
    const int c = source.columnCount();
    const int n = request.required;
    int from = 0; // 0-based first source column
    int count = std::min(c, n);
    if (request.mode == AdaptMode::TooMany) {
        // Example: c = 10, n = 4 and startColumn 9 clamps to 7, so from = 6 and count = 4, which
        // copies source columns 7..10. JustRight and NotEnuf start at the first column and copy
        // min(c, n).
        from = std::clamp(startColumn, 1, std::max(1, c - n + 1)) - 1;
        count = std::min(n, c - from);
    }
    for (bool more = source.first(); more; more = source.next()) {
        if (auto s = out.append(); !s)
            return s;
        // PRINT is set true and COPIES, INCSTEP and INCVAL are set to 1; COMMAND is left unset.
        out.setBoolean(0, true);
        out.setNumber(1, 1);
        out.setNumber(2, 1);
        out.setNumber(3, 1);
        for (int i = 0; i < count; ++i)
            out.setText(5 + i, columnText(source, from + i));
        if (auto s = out.post(); !s)
            return s;
    }
    source.close();
    return out.close();
}

} // namespace sk::tddb
