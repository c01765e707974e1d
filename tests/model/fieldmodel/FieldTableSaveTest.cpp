// Saving a field list into its table and loading it back: a save never loses the old rows, never
// leaves deleted rows behind, and a load numbers the fields as the list finds them.
#include "model/FieldList.h"
#include "model/FieldRow.h"

#include "support/DiskFull.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

#include <sys/resource.h>

namespace sk {
namespace {

namespace fs = std::filesystem;
using dbf::DbfTable;
using dbf::OpenMode;

// `count` fields, numbered 1..count, text and journal boxes in turn.
FieldList sampleList(int count, const std::string& tag)
{
    // Every third field (i = 3, 6, ..., 30) is a journal box, so sampleList(30, ...) gives ten
    // journals and twenty text fields. Each journal's data also gets 600 'j' characters, which
    // makes it far longer than the text fields' data.
    FieldList list;
    for (int i = 1; i <= count; ++i) {
        // The data is built from the number addField returns, not from the loop counter, so each
        // text names the field as the list numbered it.
        const int n = list.addField(i % 3 ? FieldType::Text : FieldType::Journal);
        pFastRec& f = list.at(n);
        f.data = tag + " field " + std::to_string(n)
            + (f.type == FieldType::Journal ? std::string(600, 'j') : "");
        f.mainFont = { "Arial", 12, 0, kBlack, 0 };
        f.hriFont = { "Arial", 10, 0, kBlack, 0 };
        // Each field gets its own position: field i sits at 0.25 * i, so the fourth field is at
        // 1.0.
        f.left = 0.25 * i;
    }
    return list;
}

// Reads back through a fresh handle and a fresh list, so a test sees what a later load would see
// rather than the list it saved. Each entry comes out as "number:data", for example "29:new field
// 29".
std::vector<std::string> storedData(const fs::path& table)
{
    DbfTable t;
    EXPECT_TRUE(t.open(table).ok());
    FieldList list;
    // No reporter is passed and the result is not checked, so a failing load shows up only as
    // missing or wrong rows.
    LoadTableIntoFieldList(t, list, nullptr);
    std::vector<std::string> out;
    for (const auto& e : list.entries())
        out.push_back(std::to_string(e.fieldNum) + ":" + e.data);
    return out;
}

// Each test gets its own temporary folder. SetUp creates the table and saves 30 fields into it, so
// every test starts from 30 rows whose data reads "old field n".
struct FieldTableSave : ::testing::Test {
    QTemporaryDir tmp;
    fs::path dir { tmp.path().toStdString() };
    fs::path path { dir / "savelbl.dbf" };
    test::RecordingReporter rec;

    void SetUp() override
    {
        ASSERT_TRUE(DbfTable::create(path, fieldRecordColumns()).ok());
        DbfTable t;
        ASSERT_TRUE(t.open(path).ok());
        FieldList old = sampleList(30, "old");
        std::string error;
        ASSERT_TRUE(SaveFieldListIntoTable(old, t, nullptr, &error)) << error;
    }
};

TEST_F(FieldTableSave, DataEndingInALiteralEscapeStartIsSavedWithEveryOtherField)
{
    // Longer than the Data column once escaped, and ending in "(#" that is no escape.
    FieldList list = sampleList(30, "new");
    // "(#" followed by anything other than digits and ")" is no escape. Yet a decoder that took it
    // as the start of one could swallow or fail on it.
    list.at(2).data = std::string(253, 'x') + "(#";
    // "\r" is stored as the six characters "(#013)". After 250 'y' that needs 256 characters, more
    // than the column holds.
    list.at(4).data = std::string(250, 'y') + "\r" + "z"; // an escape across the column's end
    DbfTable t;
    ASSERT_TRUE(t.open(path).ok());
    std::string error;
    bool saved = false;
    // A throw on these inputs would otherwise abort the test. Here it counts as a failure, and the
    // remaining checks still run.
    EXPECT_NO_THROW(saved = SaveFieldListIntoTable(list, t, &rec.reporter, &error));
    EXPECT_TRUE(saved) << error;
    const auto rows = storedData(path);
    ASSERT_EQ(rows.size(), 30u);
    // The column keeps 254 characters, so only the 253 'x' and the "(" survive. The lone "(" is
    // loaded as a literal character.
    EXPECT_EQ(rows[1], "2:" + std::string(253, 'x') + "(");
    // 250 + 6 = 256 would not fit, so the whole escape is left out rather than a broken "(#0"
    // being kept.
    EXPECT_EQ(rows[3], "4:" + std::string(250, 'y')) << "the escape is never cut in two";
    // The field after the long ones is untouched, so the cut does not spill into later rows.
    EXPECT_EQ(rows[28], "29:new field 29");
}

// The table is opened in shared mode. The first save sets the baseline sizes for both the .dbf and
// the .dbt.
TEST_F(FieldTableSave, SavesOnASharedTableLeaveNoDeletedRowsBehind)
{
    DbfTable t;
    ASSERT_TRUE(t.open(path, OpenMode::Shared).ok());
    FieldList list = sampleList(30, "again");
    std::string error;
    ASSERT_TRUE(SaveFieldListIntoTable(list, t, nullptr, &error)) << error;
    const auto sizeAfterOne = fs::file_size(path);
    const auto memoAfterOne = fs::file_size(dir / "savelbl.dbt");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(SaveFieldListIntoTable(list, t, nullptr, &error)) << error;
    // Four more saves of the same 30 fields leave both files the same size. Old rows and their
    // memo texts do not pile up.
    EXPECT_EQ(fs::file_size(path), sizeAfterOne);
    EXPECT_EQ(fs::file_size(dir / "savelbl.dbt"), memoAfterOne);
    // The handle shows the new rows and stays shared.
    EXPECT_EQ(t.recordCount(), 30u);
    DbfTable other;
    // A second shared open succeeds, which shows the saving handle did not switch to exclusive
    // access.
    EXPECT_TRUE(other.open(path, OpenMode::Shared).ok());
    ASSERT_TRUE(t.first());
    // The saving handle itself reads the new first row, with no reopen needed.
    EXPECT_EQ(t.text(ColData), "again field 1");
    EXPECT_EQ(storedData(path)[28], "29:again field 29");
}

// The disk limit rises by 1024 bytes per round until the save succeeds. Each failed round must
// return false, give a reason, and leave the folder exactly as the snapshot taken before the loop.
TEST_F(FieldTableSave, AFailedSaveLeavesTheOldTableByteForByteAndSaysSo)
{
    const auto before = test::folderSnapshot(dir);
    FieldList list = sampleList(30, "new");
    int failures = 0;
    for (rlim_t limit = 0;; limit += 1024) {
        DbfTable t;
        ASSERT_TRUE(t.open(path).ok());
        std::string error;
        bool saved = false;
        {
            // The guard lives only for the save call, so the snapshot, the next open and the final
            // load run without a limit.
            test::DiskFullAt full(limit);
            saved = SaveFieldListIntoTable(list, t, nullptr, &error);
        }
        if (saved)
            break;
        ++failures;
        EXPECT_FALSE(error.empty()) << "a failed save names its reason";
        ASSERT_EQ(test::folderSnapshot(dir), before) << "disk full at " << limit;
        // 1 << 22 is 4,194,304 bytes. If the save still fails at that limit, the test stops
        // instead of looping forever.
        ASSERT_LT(limit, rlim_t(1) << 22);
    }
    // More than ten failures means the limits 0 through 10240 all failed. The rollback is
    // therefore checked at at least eleven points during the save.
    EXPECT_GT(failures, 10);
    EXPECT_EQ(storedData(path).front(), "1:new field 1");
}

// The inner block rewrites the stored numbers of the first four rows and deletes the other 26. Its
// handle closes before the load opens the table again.
TEST_F(FieldTableSave, LoadingNumbersTheFieldsInStoredOrderAndSaysSoOnce)
{
    {
        // Stored numbers 1, 3, 4, 7: number 2 is missing.
        DbfTable t;
        ASSERT_TRUE(t.open(path).ok());
        int n = 0;
        const int stored[] = { 1, 3, 4, 7 };
        for (bool row = t.first(); row; row = t.next()) {
            if (n < 4) {
                ASSERT_TRUE(t.setNumber(ColFieldNum, stored[n]).ok());
                if (n == 0) { // links to the fields stored as 4 and 7
                    ASSERT_TRUE(t.setText(ColData, "see @4@ and @7:1:3@").ok());
                }
            } else {
                ASSERT_TRUE(t.deleteRecord().ok());
            }
            ++n;
        }
    }
    DbfTable t;
    ASSERT_TRUE(t.open(path).ok());
    FieldList list;
    // Loading renumbers by stored order: 1, 3, 4, 7 become 1, 2, 3, 4. Message 180 is shown once,
    // and its detail "2" is the first number the stored rows skip.
    EXPECT_TRUE(LoadTableIntoFieldList(t, list, &rec.reporter));
    EXPECT_TRUE(list.modified()) << "the renumbered list differs from its table";
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { 180 });
    ASSERT_FALSE(rec.presenter.shown.empty());
    EXPECT_EQ(rec.presenter.shown.front().detail, "2");
    ASSERT_EQ(list.count(), 4);
    std::vector<int> numbers;
    for (const auto& e : list.entries())
        numbers.push_back(e.fieldNum);
    EXPECT_EQ(numbers, (std::vector<int> { 1, 2, 3, 4 }));
    // Links are rewritten along with the numbers. Stored 4 is now field 3, and stored 7 is now
    // field 4; the ":1:3" part is kept.
    EXPECT_EQ(list.at(1).data, "see @3@ and @4:1:3@") << "links follow the fields they named";
    // Deleting field 2 deletes the field the user sees as 2: the second stored row.
    ASSERT_TRUE(list.deleteField(2, &rec.reporter));
    // That row came from a journal field, so its data is "old field 3" followed by 600 'j'. Only
    // the first 11 characters are compared.
    EXPECT_EQ(list.at(2).data.substr(0, 11), "old field 3");
    EXPECT_EQ(list.at(2).fieldNum, 2);

    // A table numbered 1..N in order loads without a word.
    rec.presenter.shown.clear();
    // The save reuses the handle opened for the load. Afterwards the stored numbers run 1..3 in
    // order, so the reload gives no message.
    ASSERT_TRUE(SaveFieldListIntoTable(list, t, nullptr));
    LoadTableIntoFieldList(t, list, &rec.reporter);
    EXPECT_TRUE(rec.presenter.shown.empty());
}

TEST_F(FieldTableSave, ADamagedMemoFileFailsTheLoad)
{
    // The memo file loses its data blocks: the journal boxes' texts are gone.
    fs::resize_file(dir / "savelbl.dbt", 512);
    DbfTable t;
    ASSERT_TRUE(t.open(path).ok());
    FieldList list;
    // The load fails as a whole rather than loading the text fields and dropping only the
    // journals.
    EXPECT_FALSE(LoadTableIntoFieldList(t, list, &rec.reporter)) << "the caller learns that the load failed";
    EXPECT_TRUE(list.empty()) << "no field is shown or printed without its data";
    ASSERT_FALSE(rec.presenter.shown.empty());
    EXPECT_TRUE(rec.presenter.showedText("memo")) << rec.presenter.shown.front().text;
}

} // namespace
} // namespace sk
