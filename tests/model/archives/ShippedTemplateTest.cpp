// The archive commands over the shipped empty template and the real working-set module: start-up
// with "null.kov", the column upgrade of an older template on open, and the information record
// in its real layout.
#include "model/BDEDataUnit.h"
#include "model/FieldRecordLayout.h"
#include "model/Filectl.h"
#include "model/Settings.h"
#include "platform/dbase/DbfTable.h"
#include "platform/zip/SafeArchiveWrite.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace fs = std::filesystem;
using namespace sk;
using sk::dbf::DbfTable;

namespace {

// Every control in these tests gets its converter directory from this lambda, which returns an
// empty string.
FilectlOptions withoutConverter()
{
    FilectlOptions options;
    options.converterDirectory = [] { return std::string(); };
    return options;
}

class ShippedTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion failing in SetUp stops the test before its body runs, so no test works on a
        // program directory lacking the shipped template.
        ASSERT_TRUE(fs::exists(dir.file(kNullTemplate)))
            << "the build writes null.kov into the program directory";
        ctx.programDir = dir.path();
        ctx.settings = &settings;
        ctx.reporter = &rec.reporter;
    }

    // Members are built in declaration order: dir comes first because settings and unit read its
    // path, and ctl is built from ctx, tables, host and options, declared above it, although ctx
    // only gets its fields in SetUp.
    test::TempProgramDir dir;
    test::RecordingReporter rec;
    Settings settings { dir.path() };
    ProgramContext ctx;
    BDEDataUnit unit { dir.path(), &rec.reporter };
    WorkingSetTables tables { unit };
    FilectlHost host;
    FilectlOptions options = withoutConverter();
    TFileCtlForm ctl { ctx, tables, host, options };
    QTemporaryDir outDir;
    // Saved and hand-built archives go under a QTemporaryDir, which is removed with the fixture.
    fs::path out { outDir.path().toStdString() };
};

} // namespace

TEST_F(ShippedTemplateTest, StartsWithTheEmptyTemplateAndSavesItsInformationRecord)
{
    ctl.LoadStartupTemplate("");
    EXPECT_TRUE(rec.presenter.shown.empty());
    EXPECT_EQ(ctl.CurrentTemplatePath(), kNoName);
    DbfTable label;
    ASSERT_TRUE(label.open(dir.file("savelbl.dbf")).ok());
    // first() returning false shows the empty template holds no field records, yet its table
    // already carries the HRI name column.
    EXPECT_FALSE(label.first());
    EXPECT_GE(label.columnIndex(kHriNameColumn), 0);
    label.close();
    EXPECT_TRUE(fs::exists(dir.file("ledgras.dbf")));

    const std::string path = (out / "new.lbz").string();
    ctl.SetCurrentTemplatePath(path);
    // Saving and reopening the same path reads the information record back in the layout it was
    // written in.
    ASSERT_TRUE(ctl.SaveTemplate());
    ASSERT_EQ(ctl.OpenTemplate(path, true), OpenResult::Opened);
    const TemplateInfo& info = ctl.CurrentTemplateInfo();
    EXPECT_EQ(info.savedByVersion, "3.46");
    EXPECT_EQ(info.winVersion, "4.0");
    EXPECT_EQ(info.templatePath, path);
}

TEST_F(ShippedTemplateTest, OlderTemplateGainsItsHriColumnsOnOpen)
{
    // Loading the start-up template first puts its tables in the program directory, where the
    // copies below come from.
    ctl.LoadStartupTemplate("");
    // The empty template's tables, with a savelbl of the older layout holding one field.
    const fs::path src = out / "old";
    fs::create_directories(src);
    for (const char* f :
        { "saveovl.dbf", "saveovl.dbt", "formdata.dbf", "tabvert.dbf", "tabhorz.dbf", "tmpldata.dbf" })
        fs::copy_file(dir.file(f), src / f);
    // The older layout is the current column list with the two HRI columns removed, in the same
    // order.
    std::vector<dbf::ColumnDef> older;
    for (const auto& c : fieldRecordColumns())
        if (c.name != kHriSizeColumn && c.name != kHriNameColumn)
            older.push_back(c);
    ASSERT_TRUE(DbfTable::create(src / "savelbl.dbf", older).ok());
    {
        DbfTable t;
        ASSERT_TRUE(t.open(src / "savelbl.dbf").ok());
        ASSERT_TRUE(t.append().ok());
        ASSERT_TRUE(t.setText(ColFieldType, "TXT").ok());
        ASSERT_TRUE(t.setText(ColData, "kept through the upgrade").ok());
        ASSERT_TRUE(t.setNumber(ColFieldNum, 1).ok());
        ASSERT_TRUE(t.post().ok());
    }
    std::vector<ArchiveItem> items;
    for (const char* f : { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt", "formdata.dbf",
             "tabvert.dbf", "tabhorz.dbf", "tmpldata.dbf" })
        items.push_back({ f, src / f });
    ASSERT_TRUE(WriteArchiveSafely(out / "old.lbz", items).ok());

    ASSERT_EQ(ctl.OpenTemplate((out / "old.lbz").string(), true), OpenResult::Opened);
    EXPECT_TRUE(rec.presenter.shown.empty());
    DbfTable t;
    ASSERT_TRUE(t.open(dir.file("savelbl.dbf")).ok());
    // The upgrade appends both columns after the older ones: with N older columns, the size column
    // lands at index N and the name column at N+1.
    ASSERT_EQ(t.columnCount(), int(older.size()) + 2);
    EXPECT_EQ(t.columnIndex(kHriSizeColumn), int(older.size()));
    EXPECT_EQ(t.columnIndex(kHriNameColumn), int(older.size()) + 1);
    ASSERT_TRUE(t.first());
    // The existing record keeps its data, and the new columns hold "10" and "Arial".
    EXPECT_EQ(t.text(ColData), "kept through the upgrade");
    EXPECT_EQ(t.text(std::string_view(kHriSizeColumn)), "10");
    EXPECT_EQ(t.text(std::string_view(kHriNameColumn)), "Arial");
}
