// Table writes that replace files (pack, copy, the column upgrade) either finish or leave the
// old table byte for byte: each is run against a disk that fills up at every size in turn.
#include "model/BDEDataUnit.h"
#include "model/FieldRecordLayout.h"
#include "platform/dbase/DbfTable.h"
#include "support/DiskFull.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>

#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace sk;
using dbf::ColumnDef;
using dbf::DbfStatus;
using dbf::DbfTable;
using dbf::OpenMode;

namespace {

// The record count in the file's header (deleted records included).
uint32_t recordsInFile(const fs::path& table)
{
    const std::string bytes = test::readFile(table);
    return bytes.size() < 8 ? 0
                            : uint32_t(uint8_t(bytes[4])) | uint32_t(uint8_t(bytes[5])) << 8
            | uint32_t(uint8_t(bytes[6])) << 16 | uint32_t(uint8_t(bytes[7])) << 24;
}

// A field table of the older layout (no HRI columns) with memo texts and two deleted rows.
void writeFieldTable(const fs::path& path)
{
    auto columns = fieldRecordColumns();
    columns.resize(kPositionalFieldColumns);
    ASSERT_TRUE(DbfTable::create(path, columns));
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    for (int i = 1; i <= 12; ++i) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.setText(ColFieldType, i % 2 ? "TXT" : "JRNL"));
        ASSERT_TRUE(t.setNumber(ColFieldNum, i));
        ASSERT_TRUE(t.setText(ColData, "text " + std::to_string(i)));
        ASSERT_TRUE(t.setText(ColLongData, std::string(700 + 90 * size_t(i), char('a' + i))));
        ASSERT_TRUE(t.post());
    }
    for (uint32_t n : { 3u, 8u }) {
        ASSERT_TRUE(t.go(n));
        ASSERT_TRUE(t.deleteRecord());
    }
}

struct Operation {
    const char* name;
    std::function<bool()> run; // true when it reported success
};

// Runs `op` with the disk full at every size from 0 up (in steps of `step` bytes) until it
// succeeds; every failure must leave the files of `dir` exactly as they were, every success
// must be reported as one.
void failAtEverySize(const fs::path& dir, const Operation& op, rlim_t step)
{
    const auto before = test::folderSnapshot(dir);
    int failures = 0;
    for (rlim_t limit = 0;; limit += step) {
        bool ok = false;
        {
            test::DiskFullAt full(limit);
            ok = op.run();
        }
        if (ok)
            break;
        ++failures;
        ASSERT_EQ(test::folderSnapshot(dir), before)
            << op.name << " failed with the disk full at " << limit << " bytes";
        ASSERT_LT(limit, rlim_t(1) << 22) << op.name << " never succeeds";
    }
    EXPECT_GT(failures, 3) << op.name;
}

} // namespace

TEST(AtomicTableWrites, RecordCountLeavesDeletedRecordsOut)
{
    test::TempProgramDir dir;
    writeFieldTable(dir.file("savelbl.dbf"));
    DbfTable t;
    ASSERT_TRUE(t.open(dir.file("savelbl.dbf")));
    EXPECT_EQ(t.recordCount(), 10u);
    EXPECT_EQ(recordsInFile(dir.file("savelbl.dbf")), 12u);
}

TEST(AtomicTableWrites, PackCopyAndUpgradeLeaveTheOldTableWhenTheDiskFills)
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    const fs::path table = dir / "savelbl.dbf";
    test::RecordingReporter rec;
    BDEDataUnit unit(dir, &rec.reporter);
    const Operation operations[] = {
        { "pack",
            [&] {
                DbfTable t;
                return t.open(table, OpenMode::Exclusive).ok() && t.pack().ok();
            } },
        { "copy onto an existing table", [&] { return DbfTable::copy(dir / "other.dbf", table).ok(); } },
        { "column upgrade", [&] { return unit.AddColumn(unit.FieldTable(), "HRISize"); } },
    };
    for (const auto& op : operations) {
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove(e.path());
        writeFieldTable(table);
        writeFieldTable(dir / "other.dbf");
        {
            // The copy must be told apart from the table it replaces.
            DbfTable other;
            ASSERT_TRUE(other.open(dir / "other.dbf"));
            ASSERT_TRUE(other.first());
            ASSERT_TRUE(other.setText(ColLongData, "the other table"));
            ASSERT_TRUE(other.post());
        }
        failAtEverySize(dir, op, 512);
        // Then it did its work, and left nothing of its own behind.
        DbfTable t;
        ASSERT_TRUE(t.open(table)) << op.name;
        EXPECT_EQ(t.recordCount(), 10u) << op.name;
        ASSERT_TRUE(t.first());
        const std::string memo = t.memo(ColLongData);
        if (std::string(op.name).find("copy") != std::string::npos)
            EXPECT_EQ(memo, "the other table");
        else
            EXPECT_EQ(memo, std::string(790, 'b')) << op.name;
        if (std::string(op.name) != "copy onto an existing table") {
            EXPECT_EQ(recordsInFile(table), 10u) << op.name << ": no deleted rows left";
        }
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_NE(e.path().filename().string()[0], '.') << op.name << " left " << e.path();
        EXPECT_FALSE(fs::exists(dir / "_rebuild.dbf")) << op.name;
    }
}

TEST(AtomicTableWrites, PackedTableStaysExclusiveAndUsable)
{
    QTemporaryDir tmp;
    const fs::path table = fs::path(tmp.path().toStdString()) / "savelbl.dbf";
    writeFieldTable(table);
    DbfTable t;
    ASSERT_TRUE(t.open(table, OpenMode::Exclusive));
    ASSERT_TRUE(t.pack());
    DbfTable other;
    EXPECT_FALSE(other.open(table)) << "the packed table is still held exclusively";
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.setText(ColLongData, "after the pack"));
    ASSERT_TRUE(t.post());
    ASSERT_TRUE(t.close());
    ASSERT_TRUE(other.open(table));
    EXPECT_EQ(other.recordCount(), 11u);
    ASSERT_TRUE(other.go(11));
    EXPECT_EQ(other.memo(ColLongData), "after the pack");
    ASSERT_TRUE(other.go(2));
    EXPECT_EQ(other.memo(ColLongData), std::string(880, 'c'));
}
