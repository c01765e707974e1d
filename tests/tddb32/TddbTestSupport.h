#pragma once
// Small dBASE fixtures built by code, and the import calls of the designer over a library.
#include "platform/dbase/DbfTable.h"
#include "support/TestSupport.h"
#include "tddb32/TddbLibrary.h"
#include "vardata/ImportSource.h"

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

namespace sk::tddb::test {

using Row = std::vector<std::string>;

// A table of character columns named `names` (width 30) holding `rows`.
inline std::filesystem::path makeTable(const std::filesystem::path& path,
    const std::vector<std::string>& names, const std::vector<Row>& rows,
    std::vector<dbf::ColumnDef> leading = {})
{
    std::vector<dbf::ColumnDef> columns = std::move(leading);
    for (const auto& n : names)
        columns.push_back(dbf::ColumnDef::character(n, 30));
    dbf::DbfTable::create(path, columns);
    dbf::DbfTable t;
    t.open(path, dbf::OpenMode::Exclusive);
    for (const auto& row : rows) {
        t.append();
        for (size_t i = 0; i < row.size(); ++i)
            t.setText(int(i), row[i]);
        t.post();
    }
    t.close();
    return path;
}

// The record-table control columns in the given spelling.
inline std::vector<dbf::ColumnDef> controls(bool mixedCase)
{
    return { dbf::ColumnDef::logical(mixedCase ? "Print" : "PRINT"),
        dbf::ColumnDef::numeric(mixedCase ? "Copies" : "COPIES", 9),
        dbf::ColumnDef::numeric(mixedCase ? "IncStep" : "INCSTEP", 9),
        dbf::ColumnDef::numeric(mixedCase ? "IncVal" : "INCVAL", 9),
        dbf::ColumnDef::character("COMMAND", 100) };
}

// Records what the library would show.
struct RecordingUi final : LibraryUi {
    void message(const std::string& text) override { messages.push_back(text); }
    std::optional<int> adapt(const AdaptRequest& request, Library&) override
    {
        requests.push_back(request);
        return answer;
    }
    bool viewTable(const std::filesystem::path& table, Library&, std::string& error) override
    {
        viewed.push_back(table);
        if (!viewFailure)
            return true;
        error = *viewFailure;
        return false;
    }
    std::vector<std::string> messages;
    std::vector<AdaptRequest> requests;
    std::vector<std::filesystem::path> viewed;
    std::optional<int> answer; // nothing: "Cancel"
    std::optional<std::string> viewFailure; // the window cannot show the table, for this reason
};

// The designer's import calls over a library object.
struct LibraryImportApi final : TddbImportApi {
    explicit LibraryImportApi(Library& l)
        : lib(l)
    {
    }
    void CloseDataBases() override { lib.CloseDataBases(); }
    std::string GetField(const std::string& name, int column) override { return lib.GetField(name, column); }
    std::string InitImport(const std::string& name, int n, bool unattended) override
    {
        return lib.InitImport(name, n, unattended);
    }
    bool SeekFirst() override { return lib.SeekFirst(); }
    bool SeekNext() override { return lib.SeekNext(); }
    bool EOFxBASE() override { return lib.EOFxBASE(); }
    std::string ViewTable(const std::string& name) override { return lib.ViewTable(name); }
    Library& lib;
};

} // namespace sk::tddb::test
