// The dBASE engine on its own: values, navigation, sharing, zap, pack, index, corrupt files.
#include "platform/dbase/DbfTable.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sk::dbf;
using sk::test::readFile;
using sk::test::writeFile;

namespace {

std::vector<ColumnDef> sampleColumns()
{
    return { ColumnDef::character("NAME", 20), ColumnDef::numeric("QTY", 8, 2), ColumnDef::logical("OK"),
        ColumnDef::date("WHEN"), ColumnDef::memo("NOTES") };
}

// Owns a temporary directory for one test. file() joins a bare name onto it, and QTemporaryDir
// removes the directory and its contents when Dir is destroyed.
struct Dir {
    QTemporaryDir tmp;
    fs::path file(const std::string& n) const { return fs::path(tmp.path().toStdString()) / n; }
};

// An empty notes leaves the memo unset rather than writing an empty one. OK is true only when qty
// > 1, and WHEN always gets a two-digit year. The ASSERTs return from this helper only, so a
// failure here does not stop the calling test.
void appendRow(DbfTable& t, const std::string& name, double qty, const std::string& notes = {})
{
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.setText("NAME", name));
    ASSERT_TRUE(t.setNumber("QTY", qty));
    ASSERT_TRUE(t.setBoolean("OK", qty > 1));
    ASSERT_TRUE(t.setText("WHEN", "12/31/99"));
    if (!notes.empty()) {
        ASSERT_TRUE(t.setText("NOTES", notes));
    }
    auto s = t.post();
    ASSERT_TRUE(s) << s.message();
}

// Starts at first() and moves while next() succeeds, so the list follows the current order, leaves
// out deleted records and leaves the cursor at end of file.
std::vector<std::string> names(DbfTable& t)
{
    std::vector<std::string> out;
    for (bool ok = t.first(); ok; ok = t.next())
        out.push_back(t.text("NAME"));
    return out;
}

} // namespace

TEST(DbfEngine, ValuesRoundTripThroughTheFile)
{
    Dir dir;
    const auto path = dir.file("t.dbf");
    ASSERT_TRUE(DbfTable::create(path, sampleColumns()));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(path));
        // The name carries bytes above 0x7F and the memo holds a CRLF plus 700 more bytes, to show
        // that raw bytes, line breaks and a long memo come back unchanged.
        appendRow(t, "caf\xE9 \x80", 12.5, std::string("line1\r\nline2") + std::string(700, 'x'));
        appendRow(t, "second", 1);
    }
    // The memo file is created beside the table, with the same stem and a .dbt extension.
    EXPECT_TRUE(fs::exists(dir.file("t.dbt")));
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    EXPECT_EQ(t.format(), DbfFormat::DBase4Memo);
    EXPECT_EQ(t.recordCount(), 2u);
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.text("NAME"), "caf\xE9 \x80");
    EXPECT_DOUBLE_EQ(t.number("QTY"), 12.5);
    // A numeric column's text is padded to its declared decimals, so 12.5 in N(8,2) reads back as
    // 12.50.
    EXPECT_EQ(t.text("QTY"), "12.50");
    EXPECT_TRUE(t.boolean("OK"));
    // The two-digit year 99 reads back with its full year, 1999.
    EXPECT_EQ(t.text("WHEN"), "12/31/1999");
    EXPECT_EQ(t.text("NOTES"), std::string("line1\r\nline2") + std::string(700, 'x'));
    ASSERT_TRUE(t.next());
    // The second row had qty 1, which is not > 1, so appendRow stored OK as false.
    EXPECT_EQ(t.text("OK"), "F");
    // The second row never set NOTES, so its memo reads as empty.
    EXPECT_EQ(t.text("NOTES"), "");
    EXPECT_FALSE(t.next());
    EXPECT_TRUE(t.eof());
    // The structure reads back as created.
    ASSERT_EQ(t.columnCount(), 5);
    EXPECT_EQ(t.columns()[1].type, 'N');
    EXPECT_EQ(t.columns()[1].length, 8);
    EXPECT_EQ(t.columns()[1].decimals, 2);
    // Column lookup ignores case, so "notes" finds NOTES at index 4; an unknown name gives -1.
    EXPECT_EQ(t.columnIndex("notes"), 4);
    EXPECT_EQ(t.columnIndex("nope"), -1);
    // The file ends with the end marker.
    EXPECT_EQ(readFile(path).back(), '\x1A');
}

TEST(DbfEngine, DatesUseTheEpoch1915)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = { { "01/02/15", "01/02/1915" }, { "01/02/14", "01/02/2014" }, { "02/29/2000", "02/29/2000" },
        { "20240131", "01/31/2024" }, { "", "" } };
    Dir dir;
    ASSERT_TRUE(DbfTable::create(dir.file("d.dbf"), { ColumnDef::date("D") }));
    DbfTable t;
    ASSERT_TRUE(t.open(dir.file("d.dbf")));
    // Each value is posted and then read back from the same handle. Two-digit years from 15 up
    // land in the 1900s and those below 15 land in the 2000s. The eight-digit CCYYMMDD form is
    // accepted, and an empty value stays empty.
    for (const auto& c : cases) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.setText(0, c.in)) << c.in;
        ASSERT_TRUE(t.post());
        EXPECT_EQ(t.text(0), c.out) << c.in;
    }
    // Invalid input is refused at setText: February 30 does not exist, and "hello" is not a date.
    ASSERT_TRUE(t.append());
    EXPECT_FALSE(t.setText(0, "02/30/2001"));
    EXPECT_FALSE(t.setText(0, "hello"));
}

TEST(DbfEngine, NumbersThatDoNotFitAreRefused)
{
    Dir dir;
    ASSERT_TRUE(DbfTable::create(dir.file("n.dbf"), { ColumnDef::numeric("N", 3) }));
    DbfTable t;
    ASSERT_TRUE(t.open(dir.file("n.dbf")));
    ASSERT_TRUE(t.append());
    // N(3) with no decimals holds at most three characters: 999 fits, 1000 would need four and is
    // refused, and so is non-numeric text. After both refusals the field still holds 999.
    EXPECT_TRUE(t.setNumber(0, 999));
    EXPECT_FALSE(t.setNumber(0, 1000));
    EXPECT_FALSE(t.setText(0, "abc"));
    EXPECT_TRUE(t.post());
    EXPECT_EQ(t.integer(0), 999);
}

TEST(DbfEngine, DeletedRecordsAreHiddenAndPackRemovesThemAndShrinksTheMemo)
{
    Dir dir;
    const auto path = dir.file("p.dbf");
    ASSERT_TRUE(DbfTable::create(path, sampleColumns()));
    DbfTable t;
    // Opened exclusively because pack refuses to run on a shared handle.
    ASSERT_TRUE(t.open(path, OpenMode::Exclusive));
    // Rows row0 to row5 become records 1 to 6, and each has a 2000-byte memo made of the letter
    // 'a' + i.
    for (int i = 0; i < 6; ++i)
        appendRow(t, "row" + std::to_string(i), i, std::string(2000, char('a' + i)));
    // Editing a memo leaves the old blocks behind until a pack.
    ASSERT_TRUE(t.go(1));
    ASSERT_TRUE(t.setText("NOTES", "short"));
    ASSERT_TRUE(t.post());
    // Records 2 and 4 are row1 and row3.
    for (uint32_t n : { 2u, 4u }) {
        ASSERT_TRUE(t.go(n));
        ASSERT_TRUE(t.deleteRecord());
    }
    EXPECT_EQ(names(t), (std::vector<std::string> { "row0", "row2", "row4", "row5" }));
    // go() still reaches a deleted record by its number; only first and next skip it.
    ASSERT_TRUE(t.go(2));
    EXPECT_TRUE(t.isDeleted());
    const auto memoBefore = fs::file_size(dir.file("p.dbt"));
    auto s = t.pack();
    ASSERT_TRUE(s) << s.message();
    EXPECT_EQ(t.fileRecordCount(), 4u);
    // The memo file shrinks because pack drops the memos of the two deleted rows and the 2000-byte
    // memo that row0 replaced.
    EXPECT_LT(fs::file_size(dir.file("p.dbt")), memoBefore);
    EXPECT_EQ(names(t), (std::vector<std::string> { "row0", "row2", "row4", "row5" }));
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.text("NOTES"), "short");
    // Survivors keep their order, so the second record is now row2, whose memo letter is 'c'.
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.text("NOTES"), std::string(2000, 'c'));
    ASSERT_TRUE(t.close());
    // A fresh handle agrees.
    ASSERT_TRUE(t.open(path));
    // After the pack, record 4 is row5, and its memo letter is 'f' ('a' + 5).
    ASSERT_TRUE(t.go(4));
    EXPECT_EQ(t.text("NOTES"), std::string(2000, 'f'));
}

TEST(DbfEngine, ZapAndPackNeedExclusiveUse)
{
    Dir dir;
    const auto path = dir.file("z.dbf");
    ASSERT_TRUE(DbfTable::create(path, sampleColumns()));
    DbfTable shared;
    ASSERT_TRUE(shared.open(path));
    appendRow(shared, "a", 1, "memo");
    const auto zap = shared.zap();
    EXPECT_FALSE(zap);
    EXPECT_EQ(zap.message(), "z.dbf must be opened exclusively to zap it.");
    EXPECT_EQ(shared.pack().message(), "z.dbf must be opened exclusively to pack it.");
    ASSERT_TRUE(shared.close());
    DbfTable t;
    ASSERT_TRUE(t.open(path, OpenMode::Exclusive));
    // Zap empties the table and cuts the memo file back to 512 bytes.
    ASSERT_TRUE(t.zap());
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_FALSE(t.first());
    EXPECT_EQ(fs::file_size(dir.file("z.dbt")), 512u);
}

TEST(DbfEngine, ExclusiveUseIsRefusedWhileAnotherHandleHoldsTheTable)
{
    Dir dir;
    const auto path = dir.file("x.dbf");
    ASSERT_TRUE(DbfTable::create(path, sampleColumns()));
    {
        DbfTable a, b;
        ASSERT_TRUE(a.open(path));
        ASSERT_TRUE(b.open(path)); // shared with shared is fine
        DbfTable c;
        EXPECT_FALSE(c.open(path, OpenMode::Exclusive));
        EXPECT_FALSE(DbfTable::create(path, sampleColumns())); // nor replaced under a reader
    }
    {
        DbfTable a;
        ASSERT_TRUE(a.open(path, OpenMode::Exclusive));
        DbfTable b;
        // An exclusive holder blocks even a shared open.
        EXPECT_FALSE(b.open(path));
    }
    // Another process holding it shared.
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DbfTable held;
        const char ok = held.open(path) ? '1' : '0';
        (void)!write(fromChild[1], &ok, 1);
        char c;
        (void)!read(toChild[0], &c, 1);
        // _exit skips the atexit handlers and test teardown that the child inherited from the
        // parent.
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(fromChild[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    DbfTable mine;
    EXPECT_FALSE(mine.open(path, OpenMode::Exclusive));
    (void)!write(toChild[1], "x", 1);
    int status = 0;
    waitpid(pid, &status, 0);
    // Once waitpid returns, the child's handle is gone, so the exclusive open now succeeds.
    EXPECT_TRUE(mine.open(path, OpenMode::Exclusive));
    for (int fd : { toChild[0], toChild[1], fromChild[0], fromChild[1] })
        close(fd);
}

TEST(DbfEngine, TwoSharedHandlesSeeEachOthersAppends)
{
    Dir dir;
    const auto path = dir.file("s.dbf");
    ASSERT_TRUE(DbfTable::create(path, sampleColumns()));
    DbfTable a, b;
    ASSERT_TRUE(a.open(path));
    ASSERT_TRUE(b.open(path));
    appendRow(a, "from a", 1);
    // b appends after a has posted, so its row lands second instead of over a's row, and a then
    // sees b's row without reopening.
    appendRow(b, "from b", 2);
    EXPECT_EQ(names(a), (std::vector<std::string> { "from a", "from b" }));
    EXPECT_EQ(b.recordCount(), 2u);
}

TEST(DbfEngine, IndexKeepsKeyOrderThroughAppendEditZapAndPack)
{
    Dir dir;
    const auto path = dir.file("LB.DBF");
    ASSERT_TRUE(DbfTable::create(path, { ColumnDef::logical("PRINT"), ColumnDef::character("F1", 12) }));
    DbfTable t;
    ASSERT_TRUE(t.open(path, OpenMode::Exclusive));
    // Enough keys for a tree of more than one level (about 60 keys of 12 bytes per page).
    std::vector<std::string> keys;
    // 7919 and 1000 share no factor, so i * 7919 % 1000 differs for every i below 1000, giving 400
    // distinct keys in scrambled order.
    for (int i = 0; i < 400; ++i)
        keys.push_back("K" + std::to_string((i * 7919) % 1000));
    for (const auto& k : keys) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.setText("F1", k));
        ASSERT_TRUE(t.post());
    }
    auto s = t.createIndex("F1", "F1");
    ASSERT_TRUE(s) << s.message();
    // The upper-case table name LB.DBF still gets a lower-case LB.mdx beside it.
    EXPECT_TRUE(fs::exists(dir.file("LB.mdx")));
    ASSERT_TRUE(t.setOrder("F1"));
    // Kept current on append and edit.
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.setText("F1", "A-first"));
    ASSERT_TRUE(t.post());
    // seek lands on the first key at or after "K5", and the edit moves that record to the end of
    // the order.
    ASSERT_TRUE(t.seek("K5"));
    ASSERT_TRUE(t.setText("F1", "ZZ-last"));
    ASSERT_TRUE(t.post());
    ASSERT_TRUE(t.close());

    ASSERT_TRUE(t.open(path));
    // After createIndex, the F1 descriptor carries the tagged flag on disk.
    EXPECT_TRUE(t.columns()[1].tagged);
    ASSERT_EQ(t.tags(), std::vector<std::string> { "F1" });
    ASSERT_TRUE(t.setOrder("F1"));
    std::vector<std::string> seen;
    for (bool ok = t.first(); ok; ok = t.next())
        seen.push_back(t.text("F1"));
    // The count is the 400 original keys plus A-first; the seeked record was renamed, not added.
    ASSERT_EQ(seen.size(), keys.size() + 1);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.front(), "A-first");
    EXPECT_EQ(seen.back(), "ZZ-last");
    // Seek: first key at or after the text.
    ASSERT_TRUE(t.seek("K50"));
    EXPECT_GE(t.text("F1"), std::string("K50"));
    // "ZZZ" sorts after every key, including "ZZ-last" because '-' is below 'Z', so seek finds
    // nothing.
    EXPECT_FALSE(t.seek("ZZZ"));
    ASSERT_TRUE(t.close());

    ASSERT_TRUE(t.open(path, OpenMode::Exclusive));
    ASSERT_TRUE(t.setOrder("F1"));
    // "A" sorts before every "K" key, so seek lands on A-first.
    ASSERT_TRUE(t.seek("A"));
    ASSERT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.pack());
    ASSERT_TRUE(t.first());
    // Pack also removes the deleted record's key, so the first key in order is no longer A-first.
    EXPECT_NE(t.text("F1"), "A-first");
    ASSERT_TRUE(t.zap());
    ASSERT_TRUE(t.close());
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.setOrder("F1"));
    // After zap and a reopen, the index is empty as well.
    EXPECT_FALSE(t.first());
}

TEST(DbfEngine, CompanionFilesAreFoundWhateverTheirCase)
{
    Dir dir;
    ASSERT_TRUE(DbfTable::create(dir.file("Mixed.dbf"), sampleColumns()));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(dir.file("Mixed.dbf")));
        appendRow(t, "x", 1, "the memo");
    }
    // The memo is renamed to an upper-case extension, and open must still find it.
    fs::rename(dir.file("Mixed.dbt"), dir.file("Mixed.DBT"));
    DbfTable t;
    ASSERT_TRUE(t.open(dir.file("Mixed.dbf")));
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.text("NOTES"), "the memo");
    ASSERT_TRUE(t.close());
    // A copy writes its companions lower-case.
    ASSERT_TRUE(DbfTable::copy(dir.file("Mixed.dbf"), dir.file("copy")));
    EXPECT_TRUE(fs::exists(dir.file("copy.dbt")));
    ASSERT_TRUE(t.open(dir.file("copy.dbf")));
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.text("NOTES"), "the memo");
}

// ---- corrupt input: a clear error, never a crash ----

namespace {
// Writes good.dbf with two rows whose memos are "memo one" and "memo two", closes it so that
// everything reaches disk, and returns the table's bytes. good.dbt stays on disk for callers to
// read. EXPECT is used because ASSERT cannot appear in a function that returns a value.
std::string validTable(Dir& dir)
{
    const auto p = dir.file("good.dbf");
    EXPECT_TRUE(DbfTable::create(p, sampleColumns()));
    DbfTable t;
    EXPECT_TRUE(t.open(p));
    appendRow(t, "one", 1, "memo one");
    appendRow(t, "two", 2, "memo two");
    t.close();
    return readFile(p);
}
} // namespace

TEST(DbfEngine, CorruptTablesGiveAClearError)
{
    Dir dir;
    const std::string good = validTable(dir);
    const std::string memo = readFile(dir.file("good.dbt"));
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* expect;
    };
    const std::vector<Case> cases = {
        { "zero-length file", [](std::string& b) { b.clear(); }, "empty" },
        { "short header", [](std::string& b) { b.resize(20); }, "too short" },
        { "unknown version", [](std::string& b) { b[0] = 0x30; }, "not a dBASE" },
        { "header length beyond the file",
            [](std::string& b) {
                // Per the case label, bytes 8-9 hold the header length in little-endian order;
                // 0x7FFF is 32767, far longer than the file.
                b[8] = char(0xFF);
                b[9] = char(0x7F);
            },
            "header length" },
        { "record count beyond the end",
            [](std::string& b) {
                // Bytes 4-7 become a record count of 0x7FFFFFFF, far more records than the file
                // holds.
                b[4] = char(0xFF);
                b[5] = char(0xFF);
                b[6] = char(0xFF);
                b[7] = char(0x7F);
            },
            "record count" },
        { "record length zero",
            [](std::string& b) {
                b[10] = 0;
                b[11] = 0;
            },
            "record length" },
        { "columns longer than the record",
            [](std::string& b) {
                // A record length of 5 is shorter than the 48 bytes that the deletion flag and the
                // five sample columns need (1+20+8+1+8+10).
                b[10] = 5;
                b[11] = 0;
            },
            "longer than the record" },
        { "no descriptor terminator", [](std::string& b) { b[32 + 32 * 5] = 'X'; }, "terminator" },
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        // The memo is rewritten from the good copy each time, so only the table bytes differ
        // between cases.
        writeFile(dir.file("bad.dbf"), bytes);
        writeFile(dir.file("bad.dbt"), memo);
        DbfTable t;
        const auto s = t.open(dir.file("bad.dbf"));
        EXPECT_FALSE(s) << c.what;
        // Each case matches its error by a substring, not by the whole message.
        EXPECT_NE(s.message().find(c.expect), std::string::npos) << c.what << ": " << s.message();
    }
}

TEST(DbfEngine, CorruptMemoPointersReadAsEmptyWithAnError)
{
    Dir dir;
    const std::string good = validTable(dir);
    std::string memo = readFile(dir.file("good.dbt"));
    // Record 1's pointer far past the end; record 2's memo with a huge length.
    std::string bytes = good;
    // 193 bytes: the 32-byte header, five 32-byte descriptors and the terminator byte.
    const size_t headerLength = 32 + 32 * 5 + 1;
    const size_t recordLength = 1 + 20 + 8 + 1 + 8 + 10;
    // NOTES starts 38 bytes into the first record (flag 1, NAME 20, QTY 8, OK 1, WHEN 8), and its
    // 10-character block pointer becomes 99999999.
    bytes.replace(headerLength + 1 + 20 + 8 + 1 + 8, 10, "  99999999");
    // The memo at offset 1024 belongs to record 2. Bytes 4-7 of its block header hold the length
    // in little-endian order, and raising the low and high bytes makes that length far larger than
    // the file.
    memo[1024 + 4] = char(0xFF);
    memo[1024 + 7] = char(0x7F);
    writeFile(dir.file("bad.dbf"), bytes);
    writeFile(dir.file("bad.dbt"), memo);
    DbfTable t;
    // Open still succeeds, because bad pointers surface only when the memo is read; the read
    // returns empty and sets lastError.
    ASSERT_TRUE(t.open(dir.file("bad.dbf")));
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.text("NOTES"), "");
    EXPECT_NE(t.lastError().find("past the end"), std::string::npos) << t.lastError();
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.text("NOTES"), "");
    EXPECT_NE(t.lastError().find("past the end"), std::string::npos) << t.lastError();
    (void)recordLength;
}

TEST(DbfEngine, CorruptIndexGivesAClearError)
{
    Dir dir;
    const auto path = dir.file("ix.dbf");
    ASSERT_TRUE(DbfTable::create(path, { ColumnDef::character("F1", 10) }));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(path, OpenMode::Exclusive));
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(t.append());
            ASSERT_TRUE(t.setText(0, std::to_string(i)));
        }
        ASSERT_TRUE(t.post());
        ASSERT_TRUE(t.createIndex("F1", "F1"));
    }
    const std::string good = readFile(dir.file("ix.mdx"));
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const std::vector<Case> cases = {
        { "truncated", [](std::string& b) { b.resize(300); } },
        { "tag header past the end",
            [](std::string& b) {
                b[544] = char(0xFF);
                b[545] = char(0xFF);
            } },
        { "root page past the end",
            [](std::string& b) {
                b[2048] = char(0xFF);
                b[2049] = char(0xFF);
            } },
        { "root page loops to itself",
            [](std::string& b) {
                // make the root (an interior node) point at itself
                const uint32_t root = uint8_t(b[2048]) | uint8_t(b[2049]) << 8;
                const size_t at = size_t(root) * 512 + 8;
                b[at] = char(root & 0xFF);
                b[at + 1] = char(root >> 8);
            } },
        { "key count too big",
            [](std::string& b) {
                b[3072] = char(0xFF);
                b[3073] = char(0xFF);
            } },
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        writeFile(dir.file("ix.mdx"), bytes);
        DbfTable t;
        const auto s = t.open(path);
        EXPECT_FALSE(s) << c.what;
        // Every index failure has to fail the whole open, with a message that mentions "index".
        EXPECT_NE(s.message().find("index"), std::string::npos) << c.what << ": " << s.message();
    }
}

#include "platform/dbase/DbfFile.h"

TEST(DbfEngine, PostingWaitsForARecordLockAndGivesUpAfterFiveAttempts)
{
    Dir dir;
    const auto path = dir.file("l.dbf");
    ASSERT_TRUE(DbfTable::create(path, sampleColumns()));
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    appendRow(t, "a", 1);
    // Another user holds record 1 (the engine's record lock, taken through a handle of its own).
    DbfFile other;
    ASSERT_EQ(other.open(path), "");
    // Takes the engine's lock for record 1 on a separate handle, so the same file is locked as if
    // by another user.
    ASSERT_TRUE(other.lockExclusive(kRecordLockBase + 1));
    ASSERT_TRUE(t.first());
    ASSERT_TRUE(t.setText("NAME", "changed"));
    const auto s = t.post();
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message(), "l.dbf: record 1 is locked by another user");
    EXPECT_TRUE(t.pending()); // the change is kept and can be posted later
    // Once the lock is released, the change that was kept after the failed post goes through.
    other.unlock(kRecordLockBase + 1);
    ASSERT_TRUE(t.post());
    DbfTable check;
    ASSERT_TRUE(check.open(path));
    ASSERT_TRUE(check.first());
    EXPECT_EQ(check.text("NAME"), "changed");
}

TEST(DbfEngine, SharedHandlesKeepOneIndexBetweenThem)
{
    Dir dir;
    const auto path = dir.file("shared.dbf");
    ASSERT_TRUE(DbfTable::create(path, { ColumnDef::character("F1", 8) }));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(path, OpenMode::Exclusive));
        ASSERT_TRUE(t.createIndex("F1", "F1"));
    }
    DbfTable a, b;
    ASSERT_TRUE(a.open(path));
    ASSERT_TRUE(b.open(path));
    // "c" goes through b while "m" and "x" go through a, interleaved, so each handle's appends
    // must update the one .mdx file that the other handle also reads.
    for (const char* k : { "m", "c", "x" }) {
        DbfTable& t = k[0] == 'c' ? b : a;
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.setText(0, k));
        ASSERT_TRUE(t.post());
    }
    for (DbfTable* t : { &a, &b }) {
        ASSERT_TRUE(t->setOrder("F1"));
        std::vector<std::string> keys;
        for (bool row = t->first(); row; row = t->next())
            keys.push_back(t->text(0));
        EXPECT_EQ(keys, (std::vector<std::string> { "c", "m", "x" }));
    }
}

TEST(DbfEngine, ReadsDBase4MemosOfAnyBlockSize)
{
    Dir dir;
    const auto path = dir.file("bs.dbf");
    ASSERT_TRUE(DbfTable::create(path, { ColumnDef::character("A", 3), ColumnDef::memo("M") }));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(path));
        // Two memos are written so that both records carry memo pointers; the memo file is then
        // replaced below.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(t.append());
            ASSERT_TRUE(t.setText("M", "x"));
            ASSERT_TRUE(t.post());
        }
    }
    // The same two memos in a memo file of 1024-byte blocks: block 1, and block 3 after a
    // memo of two blocks.
    const std::string first(2000, 'a'), second = "second memo";
    // Builds one memo as stored: FF FF 08 00, a four-byte little-endian length that counts those 8
    // header bytes, the text, then zero padding to a whole 1024-byte block. For example, 2000
    // characters give 2008 bytes, padded to 2048, which is two blocks.
    auto headed = [](const std::string& text) {
        std::string b("\xFF\xFF\x08\x00", 4);
        const uint32_t length = uint32_t(text.size() + 8);
        for (int i = 0; i < 4; ++i)
            b += char((length >> (8 * i)) & 0xFF);
        b += text;
        b.resize((b.size() + 1023) / 1024 * 1024, '\0');
        return b;
    };
    // Block 0 is the header, and bytes 20-21 hold the block size in little-endian order (0x0400).
    std::string dbt(1024, '\0');
    dbt[0] = 4;
    dbt[20] = 0x00;
    dbt[21] = 0x04; // 1024
    // first fills blocks 1 and 2, so second starts at block 3.
    dbt += headed(first) + headed(second);
    writeFile(dir.file("bs.dbt"), dbt);
    std::string dbf = readFile(path);
    // 97 header bytes for two descriptors, and 14 bytes per record: the flag, the 3-byte A field
    // and the 10-byte M pointer.
    const size_t headerLength = 32 + 2 * 32 + 1, recordLength = 1 + 3 + 10;
    // Only the second record's pointer is rewritten. The first keeps the pointer the engine wrote,
    // which this layout takes to be block 1.
    dbf.replace(headerLength + recordLength + 1 + 3, 10, "         3");
    writeFile(path, dbf);
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.text("M"), first);
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.text("M"), second);
}
