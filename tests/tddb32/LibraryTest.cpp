/*
 * Tests the tddb Library class directly: its export table, the claim UseDLL makes, the label and
 * prompt tables built from field entries, and indexes. It also covers GetField's range errors,
 * adapting users' dBASE files for import and restoring them at ExitDLL, and ViewTable. LibFixture
 * claims a fresh Library over a temporary folder with a RecordingUi, whose answer, messages,
 * dialog requests and viewed paths the tests set and read. columnNames() and rows() reopen tables
 * on their own, so each check sees what is on disk.
 */
#include "TddbTestSupport.h"

#include "tddb32/AdaptDbf.h"
#include "tddb32/Ordinals.h"
#include "tddb32/ShortText.h"
#include "tddb32/TddbLibrary.h"

#include <gtest/gtest.h>

#include <set>

namespace sk::tddb {
namespace {

namespace fs = std::filesystem;
using dbf::DbfTable;
using dbf::OpenMode;
using test::Row;

struct LibFixture {
    QTemporaryDir dir;
    // root is declared after dir and before lib, so it is built from the temporary folder's path
    // and lib is built from root.
    fs::path root { dir.path().toStdString() };
    Library lib { root };
    test::RecordingUi ui;
    LibFixture()
    {
        lib.setUi(&ui);
        // Every test starts from a library claimed once and successfully.
        EXPECT_EQ(lib.UseDLL(), "");
    }
    fs::path file(const std::string& name) const { return root / name; }
    std::string name(const std::string& n) const { return file(n).string(); }
};

std::vector<std::string> columnNames(const fs::path& p)
{
    DbfTable t;
    t.open(p, OpenMode::Shared);
    std::vector<std::string> out;
    for (const auto& c : t.columns())
        out.push_back(c.name);
    return out;
}

std::vector<Row> rows(const fs::path& p)
{
    DbfTable t;
    t.open(p, OpenMode::Shared);
    std::vector<Row> out;
    // first() and next() return false past the last record, so an empty table gives no rows. Every
    // column, control columns included, becomes text.
    for (bool more = t.first(); more; more = t.next()) {
        Row r;
        for (int c = 0; c < t.columnCount(); ++c)
            r.push_back(columnText(t, c));
        out.push_back(r);
    }
    return out;
}

TEST(TddbExports, OrdinalsAndShortTexts)
{
    std::set<int> ordinals;
    std::set<std::string_view> names;
    for (const auto& e : kExports) {
        ordinals.insert(e.ordinal);
        names.insert(e.name);
    }
    // There are 24 distinct ordinals and 24 distinct names. Ordinals 24 to 27 are unassigned while
    // 28 is SetLedgra, so the numbering has a gap.
    EXPECT_EQ(ordinals.size(), 24u);
    EXPECT_EQ(names.size(), 24u);
    for (int unassigned = 24; unassigned <= 27; ++unassigned)
        EXPECT_TRUE(exportName(unassigned).empty());
    EXPECT_EQ(exportName(28), "SetLedgra");
    EXPECT_EQ(exportName(16), "GetField");

    // The first byte holds the length. 300 characters are cut to 255, the most one byte can count,
    // and reading the text back gives those 255.
    unsigned char buf[kShortTextSize];
    toShortText(std::string(300, 'x'), buf);
    EXPECT_EQ(buf[0], 255);
    EXPECT_EQ(fromShortText(buf), std::string(255, 'x'));
}

TEST(TddbLibrary, UseAfterExitAndFromAnotherProcess)
{
    LibFixture fx;
    // While the fixture's claim stands, UseDLL(false) is refused as use by another application.
    // Once ExitDLL has unloaded the library, it cannot be claimed again.
    EXPECT_EQ(fx.lib.UseDLL(false), "The DLL is already in use by another application");
    fx.lib.ExitDLL();
    EXPECT_TRUE(fx.lib.unloaded());
    EXPECT_EQ(fx.lib.UseDLL(), "The DLL must first be unloaded before re-use");
}

TEST(TddbLibrary, FieldDataListsHold107EntriesOf100Characters)
{
    LibFixture fx;
    // 120 entries of 150 characters: the count stops at kFieldDataCapacity, firstList(1) holds 100
    // characters, and ClearFldData empties the list.
    for (int i = 0; i < 120; ++i)
        fx.lib.AddFldData(std::string(150, char('a' + i % 26)), "m");
    EXPECT_EQ(fx.lib.fieldDataCount(), kFieldDataCapacity);
    EXPECT_EQ(fx.lib.firstList(1).size(), 100u);
    fx.lib.ClearFldData();
    EXPECT_EQ(fx.lib.fieldDataCount(), 0);
}

TEST(TddbLibrary, InitLedgraWidthsAndAppendedRecords)
{
    LibFixture fx;
    fx.lib.AddFldData(std::string(10, 'A'), "");
    fx.lib.AddFldData(std::string(25, 'B'), "");
    // The name is given without ".dbf". The table gets five control columns, then F1 and F2 as
    // wide as the two entries, 10 and 25.
    fx.lib.InitLedgra(fx.name("labels"));
    DbfTable t;
    ASSERT_TRUE(t.open(fx.file("labels.dbf"), OpenMode::Shared));
    ASSERT_EQ(t.columnCount(), 7);
    EXPECT_EQ(t.columns()[5].name, "F1");
    EXPECT_EQ(t.columns()[5].length, 10);
    EXPECT_EQ(t.columns()[6].length, 25);
    t.close();
    // An appended record starts with "F","1","1","1" and the text passed in, then each entry's
    // data.
    fx.lib.AppendLBLData("INCVAL");
    EXPECT_EQ(rows(fx.file("labels.dbf")),
        (std::vector<Row> { { "F", "1", "1", "1", "INCVAL", std::string(10, 'A'), std::string(25, 'B') } }));
    EXPECT_EQ(fx.lib.RecordCount(), 1);
    EXPECT_EQ(fx.lib.FieldCount(), 7);

    fx.lib.SetLedgra(fx.name("labels")); // exists: used as it stands
    EXPECT_EQ(fx.lib.RecordCount(), 1);
}

TEST(TddbLibrary, RecordCountAndTableNamesTooLong)
{
    LibFixture fx;
    fx.lib.AddFldData("value", "");
    fx.lib.InitLedgra(fx.name("labels"));
    for (int i = 0; i < 3; ++i)
        fx.lib.AppendLBLData("");
    {
        DbfTable t;
        ASSERT_TRUE(t.open(fx.file("labels.dbf"), OpenMode::Shared));
        // The block ends this DbfTable before the library counts the records again.
        ASSERT_TRUE(t.go(2));
        ASSERT_TRUE(t.deleteRecord());
    }
    EXPECT_EQ(fx.lib.RecordCount(), 2) << "deleted records are not counted";

    // A name over 79 characters is refused: cut short it would name another table.
    const fs::path sub = fx.file(std::string(60, 'd'));
    fs::create_directories(sub);
    // 60 characters of folder, 30 of name, the root path and two separators add up to well over
    // 79.
    const std::string tooLong = (sub / std::string(30, 'n')).string();
    ASSERT_GT(tooLong.size(), 79u);
    // InitLedgra and SetLedgra each give the same single message, create nothing in sub and keep
    // the two-record table.
    for (const bool init : { true, false }) {
        fx.ui.messages.clear();
        if (init)
            fx.lib.InitLedgra(tooLong);
        else
            fx.lib.SetLedgra(tooLong);
        ASSERT_EQ(fx.ui.messages.size(), 1u) << init;
        EXPECT_EQ(fx.ui.messages.front(), "The table name is longer than 79 characters: " + tooLong);
        EXPECT_TRUE(fs::is_empty(sub)) << "no table was created";
        EXPECT_EQ(fx.lib.RecordCount(), 2) << "the record table stays the one it was";
    }
}

TEST(TddbLibrary, PromptBaseColumnsAndRecord)
{
    LibFixture fx;
    fx.lib.InitPromptBase();
    const auto names = columnNames(fx.lib.promptBasePath());
    // 207 columns: seven leading ones (TEMPLATE at 0, INDEX at 3), then F1 to F100 at 7 to 106,
    // then M1 to M100 at 107 to 206.
    ASSERT_EQ(names.size(), 207u);
    EXPECT_EQ(names[0], "TEMPLATE");
    EXPECT_EQ(names[3], "INDEX");
    EXPECT_EQ(names[7], "F1");
    EXPECT_EQ(names[107], "M1");
    EXPECT_EQ(names[206], "M100");
    // The first entry gives TEMPLATE, the second LGTABLE and the seventh OPT3. The eighth and
    // ninth become F1 and F2, each with its second text in M1 and M2, so FIELDS is 2.
    const std::vector<std::string> entries
        = { "t.lbz", "t.dbf", "x", "y", "o1", "o2", "o3", "Part?", "Lot?" };
    for (const auto& e : entries)
        fx.lib.AddFldData(e, "m" + e);
    // SetIndex returns 2 here, GetIndex reads back the same value, and AppendPromptData stores it
    // in INDEX.
    EXPECT_EQ(fx.lib.SetIndex(), 2);
    EXPECT_EQ(fx.lib.GetIndex(), 2);
    fx.lib.AppendPromptData();
    DbfTable t;
    ASSERT_TRUE(t.open(fx.lib.promptBasePath(), OpenMode::Shared));
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.text("TEMPLATE"), "t.lbz");
    EXPECT_EQ(t.text("LGTABLE"), "t.dbf");
    EXPECT_EQ(t.number("FIELDS"), 2);
    EXPECT_EQ(t.number("INDEX"), 2);
    EXPECT_EQ(t.text("OPT3"), "o3");
    EXPECT_EQ(t.text("F2"), "Lot?");
    EXPECT_EQ(t.text("M1"), "mPart?");
}

TEST(TddbLibrary, CreateIndexF0DoesNothing)
{
    LibFixture fx;
    fx.lib.AddFldData("aaa", "");
    fx.lib.AddFldData("bbb", "");
    fx.lib.InitLedgra(fx.name("lb"));
    // F0 names no column, so no lb.mdx appears. F2 then yields exactly one tag.
    fx.lib.CreateIndex("F0", fx.name("lb"));
    EXPECT_FALSE(fs::exists(fx.file("lb.mdx")));
    fx.lib.CreateIndex("F2", fx.name("lb"));
    DbfTable t;
    ASSERT_TRUE(t.open(fx.file("lb.dbf"), OpenMode::Shared));
    EXPECT_EQ(t.tags(), std::vector<std::string> { "F2" });
}

TEST(TddbLibrary, GetFieldOutsideTheColumns)
{
    LibFixture fx;
    test::makeTable(fx.file("d.dbf"), { "A", "B" }, { { "x", "y" } });
    // A file name opens that table and reads column 2 of its first record. An empty name keeps the
    // open table. Columns 0 and 3 are out of range for two columns: both return the marker text,
    // together they leave two messages, and the first one puts the table at end of file.
    EXPECT_EQ(fx.lib.GetField(fx.name("d.dbf"), 2), "y");
    EXPECT_FALSE(fx.lib.EOFxBASE());
    EXPECT_EQ(fx.lib.GetField("", 0), "GetFieldErrorTDS");
    EXPECT_TRUE(fx.lib.EOFxBASE());
    EXPECT_EQ(fx.lib.GetField("", 3), "GetFieldErrorTDS");
    EXPECT_EQ(fx.ui.messages,
        (std::vector<std::string> { "GetField beyond list range!", "List range error detected" }));
}

TEST(TddbLibrary, PrintableTableUsedAsIsInEitherSpelling)
{
    // A table that already has the control columns, in either spelling, is used as it stands: no
    // dialog, no adaptation, and column 6 is the first data column.
    for (const bool mixed : { true, false }) {
        LibFixture fx;
        test::makeTable(fx.file("lb.dbf"), { "F1", "F2" }, { { "T", "2", "1", "1", "", "a", "b" } },
            test::controls(mixed));
        EXPECT_EQ(fx.lib.InitImport(fx.name("lb.dbf"), 2, false), "");
        EXPECT_TRUE(fx.ui.requests.empty());
        EXPECT_FALSE(fx.lib.adapted());
        EXPECT_TRUE(fx.lib.SeekFirst());
        EXPECT_EQ(fx.lib.GetField("", 6), "a");
    }
}

TEST(TddbLibrary, JustRightUnattendedIsAdaptedAndRestoredAtExit)
{
    LibFixture fx;
    const fs::path data
        = test::makeTable(fx.file("cust.dbf"), { "NAME", "CITY" }, { { "Ann", "Oslo" }, { "Bob", "Rome" } });
    const std::string original = sk::test::readFile(data);
    // Unattended and with exactly the two columns needed, the file is converted without asking. A
    // backup kov_save.dbf is written, and each row gains the control values T,1,1,1 and an empty
    // fifth.
    EXPECT_EQ(fx.lib.InitImport(fx.name("cust.dbf"), 2, true), "");
    EXPECT_TRUE(fx.ui.requests.empty()); // no dialog
    EXPECT_TRUE(fx.lib.adapted());
    EXPECT_TRUE(fs::exists(fx.file("kov_save.dbf")));
    EXPECT_EQ(rows(data),
        (std::vector<Row> {
            { "T", "1", "1", "1", "", "Ann", "Oslo" }, { "T", "1", "1", "1", "", "Bob", "Rome" } }));
    ASSERT_TRUE(fx.lib.SeekFirst());
    // Counting from 1 after five control columns, 7 is CITY.
    EXPECT_EQ(fx.lib.GetField("", 7), "Oslo");
    fx.lib.ExitDLL();
    EXPECT_EQ(sk::test::readFile(data), original);
}

TEST(TddbLibrary, AdaptModesThroughTheDialog)
{
    struct Case {
        const char* name;
        int expected;
        std::optional<int> answer;
        AdaptMode mode;
        std::string error;
        Row firstRow;
    };
    // expected is the field count the template needs, against the table's 3 columns. Equal asks
    // JustRight; 4 asks NotEnuf and pads one blank column; 2 asks TooMany, and answer 2 starts
    // from column 2, dropping "a". With no answer the import is cancelled and the file is not
    // adapted.
    const std::vector<Case> cases = {
        { "JustRight attended asks", 3, 1, AdaptMode::JustRight, "",
            { "T", "1", "1", "1", "", "a", "b", "c" } },
        { "NotEnuf pads blanks", 4, 1, AdaptMode::NotEnuf, "",
            { "T", "1", "1", "1", "", "a", "b", "c", "" } },
        { "TooMany from column 2", 2, 2, AdaptMode::TooMany, "", { "T", "1", "1", "1", "", "b", "c" } },
        { "Cancel", 4, std::nullopt, AdaptMode::NotEnuf, "Print Cancelled", { "a", "b", "c" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LibFixture fx;
        fx.ui.answer = c.answer;
        test::makeTable(fx.file("src.dbf"), { "A", "B", "C" }, { { "a", "b", "c" } });
        EXPECT_EQ(fx.lib.InitImport(fx.name("src.dbf"), c.expected, false), c.error);
        ASSERT_EQ(fx.ui.requests.size(), 1u);
        EXPECT_EQ(fx.ui.requests[0].mode, c.mode);
        EXPECT_EQ(fx.ui.requests[0].actual, 3);
        EXPECT_EQ(fx.lib.adapted(), c.answer.has_value());
        EXPECT_EQ(rows(fx.file("src.dbf")).at(0), c.firstRow);
        fx.lib.ExitDLL();
        // ExitDLL puts each case's file back, whether the dialog was answered or cancelled.
        EXPECT_EQ(rows(fx.file("src.dbf")).at(0), (Row { "a", "b", "c" }));
    }
}

TEST(TddbLibrary, SecondAdaptationNeverOverwritesTheFirstBackup)
{
    LibFixture fx;
    test::makeTable(fx.file("one.dbf"), { "A" }, { { "1" } });
    test::makeTable(fx.file("two.dbf"), { "A" }, { { "2" } });
    EXPECT_EQ(fx.lib.InitImport(fx.name("one.dbf"), 1, true), "");
    // Both calls are unattended exact fits, so both rewrite their file. two.dbf is back to its
    // plain single row only after ExitDLL.
    EXPECT_EQ(fx.lib.InitImport(fx.name("two.dbf"), 1, true), "");
    EXPECT_EQ(rows(fx.file("one.dbf")), (std::vector<Row> { { "1" } })); // restored before the second
    fx.lib.ExitDLL();
    EXPECT_EQ(rows(fx.file("two.dbf")), (std::vector<Row> { { "2" } }));
}

// A cancelled "Adapt DBF" in between leaves the earlier conversion on record: its original
// comes back (before the next conversion takes the backup, and at exit), and the user's files
// all end up as they were.
TEST(TddbLibrary, CancelledAdaptationKeepsEveryOriginalForRestoring)
{
    LibFixture fx;
    test::makeTable(fx.file("one.dbf"), { "A" }, { { "1" } });
    test::makeTable(fx.file("two.dbf"), { "A", "B" }, { { "2", "2" } });
    test::makeTable(fx.file("three.dbf"), { "A" }, { { "3" } });
    const std::string two = sk::test::readFile(fx.file("two.dbf"));
    EXPECT_EQ(fx.lib.InitImport(fx.name("one.dbf"), 1, true), "");
    fx.ui.answer = std::nullopt;
    // Three fields are asked of a two-column table and the dialog is cancelled. two.dbf keeps its
    // bytes, and adapted() still reports the conversion of one.dbf.
    EXPECT_EQ(fx.lib.InitImport(fx.name("two.dbf"), 3, false), "Print Cancelled");
    EXPECT_TRUE(fx.lib.adapted());
    EXPECT_EQ(fx.lib.InitImport(fx.name("three.dbf"), 1, true), "");
    EXPECT_EQ(rows(fx.file("one.dbf")), (std::vector<Row> { { "1" } }));
    fx.lib.ExitDLL();
    EXPECT_EQ(rows(fx.file("one.dbf")), (std::vector<Row> { { "1" } }));
    EXPECT_EQ(sk::test::readFile(fx.file("two.dbf")), two);
    EXPECT_EQ(rows(fx.file("three.dbf")), (std::vector<Row> { { "3" } }));
}

// Converting a file again for a template with another field count starts from the user's data,
// not from the control columns of the adapted copy.
TEST(TddbLibrary, AdaptingAnAdaptedFileAgainStartsFromTheOriginal)
{
    LibFixture fx;
    test::makeTable(fx.file("src.dbf"), { "A", "B", "C" }, { { "a", "b", "c" } });
    // The first conversion is unattended and exact. The second asks for 2 fields; the dialog
    // reports the user's 3 columns, not the 8 of the adapted copy, and answer 2 drops "a".
    EXPECT_EQ(fx.lib.InitImport(fx.name("src.dbf"), 3, true), "");
    fx.ui.answer = 2;
    EXPECT_EQ(fx.lib.InitImport(fx.name("src.dbf"), 2, false), "");
    ASSERT_EQ(fx.ui.requests.size(), 1u);
    EXPECT_EQ(fx.ui.requests[0].actual, 3);
    EXPECT_EQ(rows(fx.file("src.dbf")).at(0), (Row { "T", "1", "1", "1", "", "b", "c" }));
    fx.lib.ExitDLL();
    EXPECT_EQ(rows(fx.file("src.dbf")).at(0), (Row { "a", "b", "c" }));
}

// In an unattended run, or with no window to show, nothing waits for an answer: messages go to
// standard error, and a file that needs the "Adapt DBF" dialog fails the import with a text
// that says why.
TEST(TddbLibrary, UnattendedRunsAndRunsWithoutWindowsNeverAsk)
{
    LibFixture fx;
    test::makeTable(fx.file("cust.dbf"), { "A", "B" }, { { "a", "b" } });
    EXPECT_EQ(fx.lib.InitImport(fx.name("cust.dbf"), 2, true), "");
    // The range error message of this unattended run goes to standard error, which is captured
    // here, and the recording UI gets nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(fx.lib.GetField("", 99), "GetFieldErrorTDS");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("List range error detected"), std::string::npos);
    EXPECT_TRUE(fx.ui.messages.empty());
    fx.lib.ExitDLL();

    LibFixture bare;
    // No UI at all and a table two columns short: the import fails with a reason naming the
    // dialog, and the file keeps its bytes.
    bare.lib.setUi(nullptr);
    const fs::path data = test::makeTable(bare.file("few.dbf"), { "A" }, { { "a" } });
    const std::string original = sk::test::readFile(data);
    const std::string error = bare.lib.InitImport(bare.name("few.dbf"), 3, true);
    EXPECT_EQ(error.rfind("Print Cancelled: few.dbf has 1 fields, the template needs 3", 0), 0u) << error;
    EXPECT_NE(error.find("Adapt DBF"), std::string::npos);
    EXPECT_FALSE(bare.lib.adapted());
    EXPECT_EQ(sk::test::readFile(data), original);
}

TEST(TddbLibrary, ViewTableThroughTheWindowOrAnError)
{
    LibFixture fx;
    // ".dbf" is added to the name, and the full path goes to the UI.
    EXPECT_EQ(fx.lib.ViewTable(fx.name("lb")), "");
    ASSERT_EQ(fx.ui.viewed.size(), 1u);
    EXPECT_EQ(fx.ui.viewed[0], fx.file("lb.dbf"));
    // The window's own reason, or none.
    fx.ui.viewFailure = "Cannot open lb.dbf";
    EXPECT_EQ(fx.lib.ViewTable(fx.name("lb")), "The table could not be viewed: Cannot open lb.dbf");
    fx.ui.viewFailure = "";
    EXPECT_EQ(fx.lib.ViewTable(fx.name("lb")), "The table could not be viewed: Unknown error");
    // Failed views are recorded too: three calls, three entries. With no UI the reason is always
    // "Unknown error".
    EXPECT_EQ(fx.ui.viewed.size(), 3u);
    fx.lib.setUi(nullptr);
    EXPECT_EQ(fx.lib.ViewTable(fx.name("lb")), "The table could not be viewed: Unknown error");
}

} // namespace
} // namespace sk::tddb
