// The working set of template tables: emptying, packing, the column upgrade and the external
// database.
#include "model/BDEDataUnit.h"
#include "model/FieldRecordLayout.h"
#include "model/TableLayouts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace sk;
using dbf::ColumnDef;
using dbf::DbfTable;
using dbf::OpenMode;

namespace {

// A field table as older versions wrote it: the 33 positional columns, no HRI columns.
std::vector<ColumnDef> oldFieldColumns()
{
    // Cutting the current layout to kPositionalFieldColumns gives the column set of a table
    // without the HRI columns.
    auto c = fieldRecordColumns();
    c.resize(kPositionalFieldColumns);
    return c;
}

// Three fields (one with a journal text in the memo) and one deleted row.
void writeOldFieldTable(const fs::path& path)
{
    ASSERT_TRUE(DbfTable::create(path, oldFieldColumns()));
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    const struct {
        const char* type;
        int num;
        const char* data;
        const char* longData;
    } rows[] = { { "TXT", 1, "hello", "" }, { "JRNL", 2, "", "journal\r\ntext" },
        { "Code 39", 3, "ABC!123!", "" }, { "BOX", 9, "", "" } };
    for (const auto& r : rows) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.setText(ColFieldType, r.type));
        ASSERT_TRUE(t.setNumber(ColFieldNum, r.num));
        ASSERT_TRUE(t.setText(ColData, r.data));
        ASSERT_TRUE(t.setText(ColLongData, r.longData));
        ASSERT_TRUE(t.setNumber(ColLeft, 1.25));
        ASSERT_TRUE(t.post());
    }
    // The fourth row (BOX, number 9) is deleted, leaving three live rows and four rows in the
    // file.
    ASSERT_TRUE(t.go(4));
    ASSERT_TRUE(t.deleteRecord());
}

// The unit works on the fixture's temporary program folder, and everything it reports lands in
// rec.
struct WorkingSet : ::testing::Test {
    test::TempProgramDir dir;
    test::RecordingReporter rec;
    BDEDataUnit unit { dir.path(), &rec.reporter };
};

} // namespace

TEST_F(WorkingSet, UpgradeAppendsTheHriColumnsAndKeepsEveryField)
{
    writeOldFieldTable(dir.file("savelbl.dbf"));
    writeOldFieldTable(dir.file("saveovl.dbf"));
    // The upgrade appends HRISize and HRIName to both field tables. It packs first, so the file
    // holds the three live rows, each keeping its old values and getting 10 and the font name in
    // the new columns.
    unit.EnsureFieldColumns();
    EXPECT_TRUE(rec.presenter.shown.empty()) << rec.presenter.shown.front().text;
    for (const char* name : { "savelbl.dbf", "saveovl.dbf" }) {
        DbfTable t;
        ASSERT_TRUE(t.open(dir.file(name)));
        ASSERT_EQ(t.columnCount(), kPositionalFieldColumns + 2) << name;
        EXPECT_EQ(t.columns()[kPositionalFieldColumns].name, "HRISize");
        EXPECT_EQ(t.columns()[kPositionalFieldColumns + 1].name, "HRIName");
        EXPECT_EQ(t.fileRecordCount(), 3u) << "packed before copying: no deleted rows";
        std::vector<std::string> seen;
        for (bool row = t.first(); row; row = t.next()) {
            seen.push_back(t.text(ColFieldType) + "|" + t.text(ColFieldNum) + "|" + t.text(ColData) + "|"
                + t.text(ColLongData));
            EXPECT_DOUBLE_EQ(t.number(ColLeft), 1.25);
            EXPECT_EQ(t.integer(kPositionalFieldColumns), 10);
            EXPECT_EQ(t.text(kPositionalFieldColumns + 1), "Arial");
        }
        EXPECT_EQ(seen,
            (std::vector<std::string> { "TXT|1|hello|", "JRNL|2||journal\r\ntext", "Code 39|3|ABC!123!|" }));
    }
    // No _scratch.dbf is left in the folder after the upgrade.
    EXPECT_FALSE(fs::exists(dir.file("_scratch.dbf")));
    // A second run finds nothing to do.
    const auto before = fs::last_write_time(dir.file("savelbl.dbf"));
    // The columns are already there, so the second run leaves the file's write time unchanged.
    unit.EnsureFieldColumns();
    EXPECT_EQ(fs::last_write_time(dir.file("savelbl.dbf")), before);
}

TEST_F(WorkingSet, LocalMstrCanBeAddedToAFieldTable)
{
    writeOldFieldTable(dir.file("saveovl.dbf"));
    // LocalMstr is appended last as a 254-character text column. It is blank in the existing rows,
    // and their data is kept.
    ASSERT_TRUE(unit.AddColumn(unit.OverlayTable(), "LocalMstr"));
    DbfTable t;
    ASSERT_TRUE(t.open(dir.file("saveovl.dbf")));
    ASSERT_EQ(t.columns().back().name, "LocalMstr");
    EXPECT_EQ(t.columns().back().length, 254);
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.text("LocalMstr"), "");
    EXPECT_EQ(t.text(ColData), "hello");
}

TEST_F(WorkingSet, EmptyAndPackAreRefusedWhileAnotherHandleHoldsTheTable)
{
    writeOldFieldTable(dir.file("savelbl.dbf"));
    DbfTable other;
    ASSERT_TRUE(other.open(dir.file("savelbl.dbf")));
    // Both calls fail while another handle has the table open. The reporter gets one message per
    // refusal naming the table, and the other handle still sees all four rows, the deleted one
    // included.
    EXPECT_FALSE(unit.EmptyTable(unit.FieldTable()));
    EXPECT_FALSE(unit.PackTable(unit.FieldTable()));
    ASSERT_EQ(rec.presenter.shown.size(), 2u);
    EXPECT_EQ(rec.presenter.shown[0].text, "savelbl must be opened exclusively to zap it.");
    EXPECT_EQ(rec.presenter.shown[1].text, "savelbl must be opened exclusively to pack it.");
    EXPECT_EQ(other.fileRecordCount(), 4u);
    ASSERT_TRUE(other.first());
    EXPECT_EQ(other.text(ColData), "hello");
    other.close();

    // Once free: emptied, the memo file back to its header, the table open again as before.
    ASSERT_TRUE(unit.OpenTable(unit.FieldTable()));
    // Emptying cuts the memo file to 512 bytes. The table stays open afterwards, not exclusive,
    // with no records.
    ASSERT_TRUE(unit.EmptyTable(unit.FieldTable()));
    EXPECT_TRUE(unit.FieldTable().isOpen());
    EXPECT_FALSE(unit.FieldTable().engine().isExclusive());
    EXPECT_EQ(unit.FieldTable().engine().recordCount(), 0u);
    EXPECT_EQ(fs::file_size(dir.file("savelbl.dbt")), 512u);
}

TEST_F(WorkingSet, PackRemovesDeletedRowsAndShrinksTheMemo)
{
    writeOldFieldTable(dir.file("savelbl.dbf"));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(dir.file("savelbl.dbf")));
        // Deleting row 2 as well leaves only two live rows. Row 2 holds the only journal memo
        // text.
        ASSERT_TRUE(t.go(2));
        ASSERT_TRUE(t.deleteRecord());
    }
    const auto memoBefore = fs::file_size(dir.file("savelbl.dbt"));
    ASSERT_TRUE(unit.PackTable(unit.FieldTable()));
    DbfTable t;
    ASSERT_TRUE(t.open(dir.file("savelbl.dbf")));
    EXPECT_EQ(t.fileRecordCount(), 2u);
    // Packing drops the deleted rows from the file and makes the memo file smaller than before.
    EXPECT_LT(fs::file_size(dir.file("savelbl.dbt")), memoBefore);
}

TEST_F(WorkingSet, FormDataUpgradeKnowsEveryPrinterColumnAndItsDefault)
{
    std::vector<ColumnDef> columns
        = { ColumnDef::numeric("LabelHt", 12, 6), ColumnDef::character("Units", 4) };
    ASSERT_TRUE(DbfTable::create(dir.file("formdata.dbf"), columns));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(dir.file("formdata.dbf")));
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.setNumber(0, 1.5));
        ASSERT_TRUE(t.setText(1, "cm"));
        ASSERT_TRUE(t.post());
    }
    // The table starts with only LabelHt and Units. Each known form-data column is added by name,
    // and a name outside formDataAddedColumns is refused.
    for (const auto& added : formDataAddedColumns())
        ASSERT_TRUE(unit.AddFormDataColumn(added.column.name)) << added.column.name;
    EXPECT_FALSE(unit.AddFormDataColumn("NoSuchCol"));
    DbfTable t;
    ASSERT_TRUE(t.open(dir.file("formdata.dbf")));
    ASSERT_TRUE(t.first());
    EXPECT_DOUBLE_EQ(t.number(0), 1.5);
    EXPECT_EQ(t.text(1), "cm");
    const std::vector<std::pair<std::string, std::string>> expected = {
        { "PprSrc", "7" },
        { "Correction", "0" },
        { "ImgSet", "F" },
        { "PrnType", "0" },
        { "PrnSpeed", "2" },
        { "PrnSlew", "2" },
        { "PrnDark", "10" },
        { "ComPort", "1" },
        { "ComBaud", "9600" },
        { "ComData", "8" },
        { "ComStop", "1" },
        { "Offset", "220" },
        { "BackFeed", "0" },
        { "ContLength", "0" },
        { "MaxLength", "1800" },
        { "CutBy", "1" },
        { "Sensor", "0" },
        { "FeedOffset", "0.000" },
        { "ComParity", "N" },
        { "Pause", "F" },
        { "EnblOffset", "T" },
        { "EnblCntLen", "F" },
        { "EnblMaxLen", "T" },
        { "EnblCutBy", "F" },
        { "DoubleBuff", "F" },
        { "CommLine", "" },
    };
    // 2 original columns + 26 added ones. Each added column holds its default text in the one
    // existing record, and LabelHt and Units keep 1.5 and "cm".
    ASSERT_EQ(t.columnCount(), 2 + int(expected.size()));
    for (const auto& [name, value] : expected)
        EXPECT_EQ(t.text(name), value) << name;
    EXPECT_EQ(t.columns()[t.columnIndex("FeedOffset")].decimals, 3);
    EXPECT_EQ(t.columns()[t.columnIndex("CommLine")].length, 254);
}

// For an external table, the name is the file name without its last extension, so "My.Base.DBF"
// gives "My.Base" and a name without an extension stays as it is. The directory is the parent
// folder, or "." for a bare file name. Backslash paths are split too.
TEST_F(WorkingSet, PointExternalTableTakesTheBareNameAndTheDirectory)
{
    struct Case {
        const char* path;
        const char* name;
        const char* directory;
    } cases[] = {
        { "/data/labels/My.Base.DBF", "My.Base", "/data/labels" },
        { "/data/x", "x", "/data" },
        { "C:\\TDS\\LABELS\\STOCK.DBF", "STOCK", "C:\\TDS\\LABELS" },
        { "plain.dbf", "plain", "." },
    };
    for (const auto& c : cases) {
        unit.PointExternalTable(unit.ExternalTable(), c.path);
        EXPECT_EQ(unit.ExternalTable().tableName(), c.name) << c.path;
        EXPECT_EQ(unit.externalDir(), fs::path(c.directory)) << c.path;
    }
    // A table of the program database keeps its directory.
    unit.PointExternalTable(unit.FieldTable(), "/elsewhere/worklbl.dbf");
    EXPECT_EQ(unit.FieldTable().tableName(), "worklbl");
    EXPECT_EQ(unit.FieldTable().filePath(), dir.path() / "worklbl.dbf");
}

TEST_F(WorkingSet, NewTemplateEmptiesBothFieldTablesAndWorkCopiesFollowThem)
{
    writeOldFieldTable(dir.file("savelbl.dbf"));
    writeOldFieldTable(dir.file("saveovl.dbf"));
    // Copying keeps the deleted row (four rows in the file) and the memo text of the journal row.
    ASSERT_TRUE(unit.CopyFieldTablesToWork());
    DbfTable work;
    ASSERT_TRUE(work.open(dir.file("worklbl.dbf")));
    EXPECT_EQ(work.fileRecordCount(), 4u);
    ASSERT_TRUE(work.go(2));
    EXPECT_EQ(work.text(ColLongData), "journal\r\ntext");
    work.close();
    // Both save tables are left with no live records.
    ASSERT_TRUE(unit.NewTemplateTables());
    for (const char* name : { "savelbl.dbf", "saveovl.dbf" }) {
        DbfTable t;
        ASSERT_TRUE(t.open(dir.file(name)));
        EXPECT_EQ(t.recordCount(), 0u) << name;
    }
}
