// Taking a number from a master serial file under its lock: a take waits while another holds the
// lock, and reads the file that replaced the one it waited for.
#include "vardata/MasterFileLock.h"
#include "vardata/MasterSerialFile.h"

#include "support/DiskFull.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace sk {
namespace {

QByteArray native(const std::string& path)
{
    return QFile::encodeName(QString::fromStdString(path));
}

TEST(MasterFileLock, TakeWaitsForTheHolderAndReadsTheFileThatReplacedIt)
{
    QTemporaryDir dir;
    const std::string ser = dir.path().toStdString() + "/m.ser";
    test::writeFile(ser, "0041");
    auto held = std::make_unique<MasterFileLock>(native(ser));
    ASSERT_EQ(held->state(), MasterFileLock::State::Locked);
    EXPECT_EQ(held->firstLine(), "0041");

    std::atomic<bool> done { false };
    MasterTakeResult taken;
    std::thread other([&] {
        taken = takeMasterSerial(ser, 1);
        done = true;
    });
    QThread::msleep(150);
    EXPECT_FALSE(done) << "the take waits while another holds the lock";
    // The holder steps the file the way every step does (a new file renamed over it) and lets go.
    test::writeFile(ser + ".new", "0050");
    fs::rename(ser + ".new", ser);
    held.reset();
    other.join();
    EXPECT_EQ(taken.status, MasterTake::Taken);
    EXPECT_EQ(taken.text, "0050");
    EXPECT_EQ(test::readFile(ser), "0051");
}

struct TakeCase {
    const char* name;
    const char* bytes; // nullptr: no file
    int increment;
    MasterTake status;
    const char* taken;
    const char* after; // nullptr: no file
};

TEST(MasterFileLock, TakeSteppingAndRefusals)
{
    const std::vector<TakeCase> cases = {
        { "steps in its width", "0099\r\nnotes", 1, MasterTake::Taken, "0099", "0100" },
        { "wraps in its width", "999", 1, MasterTake::Taken, "999", "000" },
        { "never below 0", "003", -5, MasterTake::Taken, "003", "000" },
        { "missing is not created", nullptr, 1, MasterTake::Unreadable, "", nullptr },
        { "ten digits", "1234567890", 1, MasterTake::TooLong, "", "1234567890" },
        { "a note", "call Ann at ten", 1, MasterTake::NotANumber, "", "call Ann at ten" },
        { "empty", "", 1, MasterTake::NotANumber, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string ser = dir.path().toStdString() + "/m.ser";
        if (c.bytes)
            test::writeFile(ser, c.bytes);
        const MasterTakeResult r = takeMasterSerial(ser, c.increment);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text, c.taken);
        EXPECT_EQ(fs::exists(ser), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(test::readFile(ser), c.after);
        }
    }
}

// The new number cannot be written (the write fails only when the buffer goes to disk): the
// file keeps its number, and no short file takes its place.
TEST(MasterFileLock, FailedWriteKeepsTheRunningNumber)
{
    QTemporaryDir dir;
    const std::string ser = dir.path().toStdString() + "/m.ser";
    test::writeFile(ser, "0041");
    MasterTake take = MasterTake::Taken;
    MasterWrite edit = MasterWrite::Written;
    {
        const test::DiskFullAt diskFull { 0 };
        take = takeMasterSerial(ser, 1).status;
        edit = writeMasterSerialFile(ser, "0050");
    }
    EXPECT_EQ(take, MasterTake::WriteFailed);
    EXPECT_EQ(edit, MasterWrite::Failed);
    EXPECT_EQ(test::readFile(ser), "0041");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
}

TEST(MasterFileLock, DirectoryUnderTheNameIsUnreadable)
{
    QTemporaryDir dir;
    const std::string ser = dir.path().toStdString() + "/m.ser";
    fs::create_directory(ser);
    EXPECT_EQ(takeMasterSerial(ser, 1).status, MasterTake::Unreadable);
    EXPECT_EQ(masterTakeMessage(MasterTake::Unreadable), 39);
    EXPECT_EQ(masterTakeMessage(MasterTake::TooLong), 244);
}

} // namespace
} // namespace sk
