/*
 * Implements table operations on DataTable objects, each of which builds its file path from a name
 * plus a pointer to one of this unit's two directory members. Open and close call the engine and
 * turn a failing status into a reporter message. Empty and pack reopen the table exclusively and
 * then put back its earlier open state through OpenState. Column upgrades copy a table to a
 * scratch file, create a new file with the extra column, copy the rows by position and move the
 * result over the original.
 */
#include "model/BDEDataUnit.h"

#include "model/Reporter.h"
#include "model/TableLayouts.h"

#include <vector>

namespace fs = std::filesystem;

namespace sk {

namespace {
constexpr const char* kScratch = "_scratch";
constexpr const char* kRebuild = "_rebuild";

// Remembers whether a table was open and how, and puts it back that way.
class OpenState {
public:
    // Takes its snapshot when constructed, so it must be created before the caller closes the
    // handle.
    explicit OpenState(DataTable& t)
        : table_(t)
        , wasOpen_(t.isOpen())
        , wasExclusive_(t.engine().isExclusive())
    {
    }
    void restore()
    {
        // Always closes first; a table that was closed before stays closed.
        table_.engine().close();
        if (wasOpen_)
            table_.engine().open(
                table_.filePath(), wasExclusive_ ? dbf::OpenMode::Exclusive : dbf::OpenMode::Shared);
    }

private:
    DataTable& table_;
    bool wasOpen_;
    bool wasExclusive_;
};
} // namespace

// Each table keeps a pointer to programDir_ or externalDir_, which is why copying the unit is
// deleted. external_ starts in the program directory because externalDir_ is copied from
// programDir_, and only PointExternalTable moves it.
BDEDataUnit::BDEDataUnit(fs::path programDir, Reporter* reporter)
    : programDir_(std::move(programDir))
    , externalDir_(programDir_)
    , reporter_(reporter)
    , fieldTable_("savelbl", &programDir_, false)
    , overlayTable_("saveovl", &programDir_, false)
    , formData_("formdata", &programDir_, false)
    , tabHorz_("tabhorz", &programDir_, false)
    , tabVert_("tabvert", &programDir_, false)
    , tmplData_("tmpldata", &programDir_, false)
    , promptBase_("ledgras", &programDir_, false)
    , external_("", &externalDir_, true)
{
}

void BDEDataUnit::report(const std::string& text) const
{
    // With no reporter, messages are dropped but the return values still show the failure.
    if (reporter_)
        reporter_->ShowText(text);
}

void BDEDataUnit::SwitchFieldTable(bool overlayView)
{
    // Closes before renaming so the engine never holds the old file under the new name; the next
    // OpenTable opens the other file.
    fieldTable_.engine().close();
    fieldTable_.setTableName(overlayView ? "saveovl" : "savelbl");
}

bool BDEDataUnit::OpenTable(DataTable& table)
{
    // An already-open table counts as success even if its mode differs from exclusive().
    if (table.isOpen())
        return true;
    auto s = table.engine().open(
        table.filePath(), table.exclusive() ? dbf::OpenMode::Exclusive : dbf::OpenMode::Shared);
    if (!s)
        report(s.message());
    return s.ok();
}

bool BDEDataUnit::CloseTable(DataTable& table)
{
    auto s = table.engine().close();
    if (!s)
        report(s.message());
    return s.ok();
}

bool BDEDataUnit::EmptyTable(DataTable& table)
{
    OpenState previous(table);
    table.engine().close();
    const std::string name = table.tableName();
    // Fails when any other handle holds the file, because this handle was just closed and needs
    // exclusive access.
    if (!table.engine().open(table.filePath(), dbf::OpenMode::Exclusive)) {
        report(name + " must be opened exclusively to zap it.");
        previous.restore();
        return false;
    }
    auto s = table.engine().zap();
    // The engine's text is reduced to one of two fixed messages, depending on whether it mentions
    // the memo compress failure.
    if (!s)
        report(s.message().find("Memo compress failed.") != std::string::npos ? "Memo compress failed."
                                                                              : "Zap failed.");
    previous.restore();
    return s.ok();
}

bool BDEDataUnit::PackTable(DataTable& table)
{
    OpenState previous(table);
    table.engine().close();
    if (!table.engine().open(table.filePath(), dbf::OpenMode::Exclusive)) {
        report(table.tableName() + " must be opened exclusively to pack it.");
        previous.restore();
        return false;
    }
    auto s = table.engine().pack();
    if (!s)
        report(s.message().find("Memo compress failed.") != std::string::npos ? "Memo compress failed."
                                                                              : "Pack failed.");
    previous.restore();
    return s.ok();
}

// Algorithm of the column upgrade: pack, copy to _scratch, build the table anew with every
// column of the copy plus the new one, copy each row by position and give the new column its
// default. The new table is built under another name and put in place only when complete, so a
// failure half way never leaves the template without its table.
bool BDEDataUnit::rebuildWithColumn(DataTable& table, const AddedColumn& added, bool packFirst)
{
    const fs::path original = table.filePath();
    const fs::path scratch = programDir_ / (std::string(kScratch) + ".dbf");
    const fs::path rebuilt = programDir_ / (std::string(kRebuild) + ".dbf");
    // Every failure after this point removes both temporary files, so the next upgrade starts
    // clean.
    const auto fail = [&](const std::string& text) {
        report(text);
        dbf::DbfTable::remove(rebuilt);
        dbf::DbfTable::remove(scratch);
        return false;
    };
    table.engine().close();
    // PackTable restores the closed state captured here, so the table is still closed afterwards.
    if (packFirst && !PackTable(table))
        return false;
    table.engine().close();
    if (auto s = dbf::DbfTable::copy(original, scratch, false); !s)
        return fail(s.message());
    dbf::DbfTable copy;
    if (auto s = copy.open(scratch, dbf::OpenMode::Exclusive); !s)
        return fail(s.message());
    // If the column already exists, the scratch copy is dropped and true is returned without a
    // rebuild, which leaves the table closed.
    if (copy.columnIndex(added.column.name) >= 0) {
        copy.close();
        dbf::DbfTable::remove(scratch);
        return true;
    }
    std::vector<dbf::ColumnDef> columns = copy.columns();
    // The new column is appended last, at index n (the old column count), which the loop below
    // relies on.
    columns.push_back(added.column);
    if (auto s = dbf::DbfTable::create(rebuilt, columns); !s)
        return fail(s.message());
    {
        dbf::DbfTable target;
        if (auto s = target.open(rebuilt, dbf::OpenMode::Exclusive); !s)
            return fail(s.message());
        const int n = copy.columnCount();
        // Values are copied as text by column position. For example, with 12 old columns, indices
        // 0..11 come from the copy and index 12 gets the default.
        for (bool row = copy.first(); row; row = copy.next()) {
            if (auto s = target.append(); !s)
                return fail(s.message());
            for (int i = 0; i < n; ++i)
                if (auto s = target.setText(i, copy.text(i)); !s)
                    return fail(s.message());
            if (auto s = target.setText(n, added.defaultText); !s)
                return fail(s.message());
            if (auto s = target.post(); !s)
                return fail(s.message());
        }
        if (auto s = target.close(); !s)
            return fail(s.message());
    }
    copy.close();
    // The rebuilt table takes the old one's place in one step (the old files stay until then).
    if (auto s = dbf::DbfTable::move(rebuilt, original); !s)
        return fail(s.message());
    dbf::DbfTable::remove(scratch);
    return true;
}

bool BDEDataUnit::AddColumn(DataTable& fieldTable, const std::string& name)
{
    const AddedColumn* added = findAddedColumn(fieldTableAddedColumns(), name);
    if (!added) {
        report("Unknown column " + name);
        return false;
    }
    // Field tables are packed first so deleted records are not carried into the rebuilt file;
    // formdata, below, is not packed.
    return rebuildWithColumn(fieldTable, *added, true);
}

bool BDEDataUnit::AddFormDataColumn(const std::string& name)
{
    const AddedColumn* added = findAddedColumn(formDataAddedColumns(), name);
    if (!added) {
        report("Unknown column " + name);
        return false;
    }
    return rebuildWithColumn(formData_, *added, false);
}

void BDEDataUnit::EnsureFieldColumns()
{
    // Uses its own DataTable objects, not the members. The table is reopened before each column
    // check because AddColumn leaves it closed. Any failure skips the table's remaining columns
    // and moves on to the next table.
    for (const char* tableName : { "savelbl", "saveovl" }) {
        DataTable table(tableName, &programDir_, false);
        for (const char* column : { "HRISize", "HRIName" }) {
            if (!OpenTable(table))
                break;
            const bool present = table.engine().columnIndex(column) >= 0;
            CloseTable(table);
            if (!present && !AddColumn(table, column))
                break;
        }
    }
    // Handles of the field table objects may still show the old structure.
    fieldTable_.engine().close();
    overlayTable_.engine().close();
}

void BDEDataUnit::PointExternalTable(DataTable& table, const std::string& filePath)
{
    table.engine().close();
    // Trace: "D:\data\prompts.dbf" gives cut 7, name "prompts" and directory "D:\data".
    // "C:name.dbf" has no separator, so the drive is stripped, the name is "name" and the
    // directory is ".". "/x.dbf" has cut 0, so the directory is "/".
    const auto cut = filePath.find_last_of("/\\");
    std::string bare = cut == std::string::npos ? filePath : filePath.substr(cut + 1);
    if (cut == std::string::npos && bare.size() >= 2 && bare[1] == ':')
        bare = bare.substr(2); // "C:name.dbf"
    // A dot at position 0 is kept, so ".dbf" stays the whole name.
    if (const auto dot = bare.rfind('.'); dot != std::string::npos && dot > 0)
        bare = bare.substr(0, dot);
    table.setTableName(bare);
    // A program-database table is only renamed; only an external table moves externalDir_.
    if (table.external())
        externalDir_
            = cut == std::string::npos ? fs::path(".") : fs::path(filePath.substr(0, cut == 0 ? 1 : cut));
}

bool BDEDataUnit::NewTemplateTables()
{
    DataTable label("savelbl", &programDir_, false);
    DataTable overlay("saveovl", &programDir_, false);
    // The member handles are closed so the exclusive opens inside EmptyTable and PackTable are not
    // refused.
    fieldTable_.engine().close();
    overlayTable_.engine().close();
    // Short-circuits: the first failure stops the remaining steps, and those tables are left as
    // they are.
    bool ok = EmptyTable(label) && EmptyTable(overlay);
    ok = ok && PackTable(label) && PackTable(overlay);
    return ok;
}

bool BDEDataUnit::CopyFieldTablesToWork()
{
    fieldTable_.engine().close();
    overlayTable_.engine().close();
    const std::pair<const char*, const char*> copies[]
        = { { "savelbl", "worklbl" }, { "saveovl", "workovl" } };
    // Stops at the first failing copy; worklbl may already be replaced when workovl fails.
    for (const auto& [from, to] : copies) {
        if (auto s = dbf::DbfTable::copy(
                programDir_ / (std::string(from) + ".dbf"), programDir_ / (std::string(to) + ".dbf"), false);
            !s) {
            report(s.message());
            return false;
        }
    }
    return true;
}

} // namespace sk
