// Writes the empty tables a fresh installation starts from into the program directory:
// "null.kov", the template archive a new template is opened from (empty field tables, tab
// tables and template information table, a default form-data record, an empty prompt base),
// and "ledgras.new", the empty prompt base copied in when a template brings none.
//
// Usage: make_null_template <program directory>
#include "model/FieldRecordLayout.h"
#include "model/FormData.h"
#include "model/TableLayouts.h"
#include "platform/dbase/DbfTable.h"
#include "platform/zip/SafeArchiveWrite.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using namespace sk;

namespace {

bool check(const dbf::DbfStatus& s)
{
    if (!s)
        std::fprintf(stderr, "make_null_template: %s\n", s.message().c_str());
    return s.ok();
}

bool createEmpty(const fs::path& dir, const char* name, const std::vector<dbf::ColumnDef>& columns)
{
    return check(dbf::DbfTable::create(dir / (std::string(name) + ".dbf"), columns));
}

bool createFormData(const fs::path& dir)
{
    const fs::path path = dir / "formdata.dbf";
    const auto columns = formDataColumns();
    const auto values = defaultFormDataValues();
    if (values.size() != columns.size()) {
        std::fprintf(stderr, "make_null_template: %zu form-data values for %zu columns\n", values.size(),
            columns.size());
        return false;
    }
    if (!check(dbf::DbfTable::create(path, columns)))
        return false;
    dbf::DbfTable t;
    if (!check(t.open(path, dbf::OpenMode::Exclusive)) || !check(t.append()))
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        if (!check(t.setText(int(i), values[i])))
            return false;
    return check(t.post()) && check(t.close());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_null_template <program directory>\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    const fs::path work = out / ".null_template";
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec) {
        std::fprintf(stderr, "make_null_template: cannot create %s\n", work.c_str());
        return 1;
    }
    const bool tablesMade = createEmpty(work, "savelbl", fieldRecordColumns())
        && createEmpty(work, "saveovl", fieldRecordColumns()) && createFormData(work)
        && createEmpty(work, "tabvert", tabStopColumns()) && createEmpty(work, "tabhorz", tabStopColumns())
        && createEmpty(work, "ledgras", promptBaseColumns())
        && createEmpty(work, "tmpldata", templateInfoColumns());
    if (!tablesMade)
        return 1;

    // Members in the order a template save writes them.
    std::vector<ArchiveItem> items;
    for (const char* member : { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt", "formdata.dbf",
             "tabvert.dbf", "tabhorz.dbf", "ledgras.dbf", "tmpldata.dbf" })
        items.push_back({ member, work / member });
    if (auto s = WriteArchiveSafely(out / "null.kov", items); !s.ok()) {
        std::fprintf(stderr, "make_null_template: null.kov: %s\n", s.text.c_str());
        return 1;
    }
    fs::copy_file(work / "ledgras.dbf", out / "ledgras.new", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "make_null_template: ledgras.new: %s\n", ec.message().c_str());
        return 1;
    }
    fs::remove_all(work, ec);
    return 0;
}
