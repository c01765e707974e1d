/*
 * Reads and writes tab positions, in inches, as the first column of a dBase table. Each call opens
 * its own DbfTable on the path and lets it go before returning. Failures are recorded through fail
 * and reported as false. add and deleteAll create the file when it is missing and give an empty
 * table a 0.0 record first.
 */
#include "render/TabTable.h"

#include "model/TableLayouts.h"
#include "platform/dbase/DbfTable.h"

#include <system_error>

namespace sk {

namespace {

constexpr int kPositionColumn = 0;

dbf::DbfStatus appendPosition(dbf::DbfTable& table, double inches)
{
    // Returns the first failing step's status, otherwise the status of post.
    if (auto s = table.append(); !s)
        return s;
    if (auto s = table.setNumber(kPositionColumn, inches); !s)
        return s;
    return table.post();
}

} // namespace

TabTable::TabTable(std::filesystem::path dbf)
    : path_(std::move(dbf))
{
}

bool TabTable::fail(const std::string& message) const
{
    // Being const, fail lets positions record errors too, and returning false lets callers write
    // return fail(...).
    error_ = message;
    return false;
}

std::vector<double> TabTable::positions() const
{
    std::vector<double> result;
    dbf::DbfTable table;
    if (auto s = table.open(path_); !s) {
        fail(s.message());
        return result;
    }
    // A table without columns or without a first record yields an empty list and records no error.
    if (table.columnCount() < 1 || !table.first())
        return result;
    result.reserve(table.recordCount());
    while (table.next())
        result.push_back(table.number(kPositionColumn));
    return result;
}

bool TabTable::add(double inches)
{
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        if (auto s = dbf::DbfTable::create(path_, tabStopColumns()); !s)
            return fail(s.message());
    }
    dbf::DbfTable table;
    if (auto s = table.open(path_); !s)
        return fail(s.message());
    if (table.columnCount() < 1)
        return fail(path_.filename().string() + " has no position column.");
    // An empty table, whether new or emptied elsewhere, gets a 0.0 record before the new position,
    // the same start deleteAll leaves.
    if (table.recordCount() == 0) {
        if (auto s = appendPosition(table, 0.0); !s)
            return fail(s.message());
    }
    if (auto s = appendPosition(table, inches); !s)
        return fail(s.message());
    if (auto s = table.close(); !s)
        return fail(s.message());
    return true;
}

bool TabTable::removeAt(int index)
{
    if (index < 0)
        return fail("No tab at that position.");
    {
        dbf::DbfTable table;
        if (auto s = table.open(path_); !s)
            return fail(s.message());
        // Steps with first and then index + 1 calls to next, the same walk positions makes, so
        // index i is the i-th value positions returned.
        bool found = table.first();
        for (int i = 0; found && i <= index; ++i)
            found = table.next();
        if (!found)
            return fail("No tab at that position.");
        if (auto s = table.deleteRecord(); !s)
            return fail(s.message());
        if (auto s = table.close(); !s)
            return fail(s.message());
    }
    // Packing needs the table to itself; while another handle holds it the deleted record stays
    // in the file, hidden, until a later pack.
    dbf::DbfTable table;
    // A failed exclusive open or pack is ignored: the record is already deleted, so the removal
    // still counts as done.
    if (table.open(path_, dbf::OpenMode::Exclusive))
        table.pack();
    return true;
}

bool TabTable::deleteAll()
{
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        if (auto s = dbf::DbfTable::create(path_, tabStopColumns()); !s)
            return fail(s.message());
    }
    dbf::DbfTable table;
    // The table is opened exclusively for zap; when that open fails, nothing is deleted and the
    // message is kept.
    if (auto s = table.open(path_, dbf::OpenMode::Exclusive); !s)
        return fail(s.message());
    if (auto s = table.zap(); !s)
        return fail(s.message());
    if (auto s = appendPosition(table, 0.0); !s)
        return fail(s.message());
    if (auto s = table.close(); !s)
        return fail(s.message());
    return true;
}

} // namespace sk
