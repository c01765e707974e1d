// Print runs whose label takes its serial from a master serial file: a file that cannot give a
// number, or cannot take the next one, stops the run before a label would print a wrong or a
// repeated number; two programs printing from one file at the same time never print the same
// number.
#include "MasterSerialRig.h"

#include "model/SerialMarker.h"
#include "support/DiskFull.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace sk;

namespace {

using Texts = std::vector<std::string>;

std::optional<std::string> contents(const fs::path& file)
{
    if (!fs::is_regular_file(file))
        return std::nullopt;
    return test::readFile(file);
}

struct BadFileCase {
    const char* name;
    std::optional<std::string> bytes; // nullopt: no file
    int message;
};

} // namespace

TEST(MasterSerialRun, NumbersAreTakenOncePerLabelAndTheFileKeepsTheNext)
{
    QTemporaryDir dir;
    const std::string ser = dir.path().toStdString() + "/lot.ser";
    test::writeFile(ser, "0041\r\n");
    test::RecordingReporter rec;
    test::MasterSerialRun run(ser, &rec.reporter);
    const RunResult r = run.print(4);
    EXPECT_EQ(r.labelsPrinted, 4);
    EXPECT_EQ(run.preparer.printed, (Texts { "0041", "0042", "0043", "0044" }));
    EXPECT_EQ(test::readFile(ser), "0045");
    EXPECT_TRUE(rec.presenter.shown.empty());
}

TEST(MasterSerialRun, FileThatGivesNoNumberStopsTheRunBeforeAnyLabel)
{
    const std::vector<BadFileCase> cases = {
        { "missing", std::nullopt, kMsgMasterSerialBad },
        { "not a number", "12x", kMsgMasterSerialBad },
        { "empty", "", kMsgMasterSerialBad },
        { "ten digits", "1234567890", kMsgMasterSerialTooLong },
        { "a note", "meeting at ten\n", kMsgMasterSerialBad },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const fs::path ser = dir.path().toStdString() + "/lot.ser";
        if (c.bytes)
            test::writeFile(ser, *c.bytes);
        test::RecordingReporter rec;
        test::MasterSerialRun run(ser.string(), &rec.reporter);
        const RunResult r = run.print(3);
        EXPECT_EQ(r.labelsPrinted, 0);
        EXPECT_TRUE(run.preparer.printed.empty()) << run.preparer.printed.front();
        EXPECT_EQ(contents(ser), c.bytes) << "the file is neither recreated nor changed";
        ASSERT_TRUE(rec.presenter.showed(c.message));
        EXPECT_TRUE(rec.presenter.showedText(ser.string()));
        EXPECT_TRUE(r.serialFailed);
        EXPECT_NE(r.error.find(ser.string()), std::string::npos) << r.error;
        ASSERT_EQ(run.spool.documents.size(), 1u);
        EXPECT_FALSE(run.spool.documents[0].finished) << "nothing was printed: no page goes out";
    }
}

TEST(MasterSerialRun, FileThatCannotBeWrittenStopsTheRunAfterTheLabelsPrinted)
{
    QTemporaryDir dir;
    const std::string ser = dir.path().toStdString() + "/lot.ser";
    test::writeFile(ser, "0041");
    test::RecordingReporter rec;
    test::MasterSerialRun run(ser, &rec.reporter);
    std::optional<test::DiskFullAt> diskFull;
    run.monitor.onLabel = [&diskFull](int printed) {
        if (printed == 2)
            diskFull.emplace(0);
    };
    const RunResult r = run.print(5);
    diskFull.reset();
    EXPECT_EQ(run.preparer.printed, (Texts { "0041", "0042" })) << "no number is printed twice";
    EXPECT_EQ(r.labelsPrinted, 2);
    EXPECT_TRUE(rec.presenter.showed(kMsgMasterSerialBad));
    EXPECT_EQ(test::readFile(ser), "0043") << "the file holds the next number to print";
    EXPECT_TRUE(r.serialFailed);
    ASSERT_EQ(run.spool.documents.size(), 1u);
    EXPECT_TRUE(run.spool.documents[0].finished) << "the labels drawn are printed";
}

// Two programs print from one master file at the same time, each in a process of its own: the
// numbers on their labels together hold no repeat, and the file ends after the last of them.
TEST(MasterSerialProcesses, TwoRunsSharingOneFileNeverPrintTheSameNumber)
{
    QTemporaryDir dir;
    const std::string ser = dir.path().toStdString() + "/shared.ser";
    test::writeFile(ser, "000100");
    constexpr int kLabels = 240;
    std::vector<std::unique_ptr<QProcess>> runs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(SK_MASTER_SERIAL_LABELS),
            { QString::fromStdString(ser), QString::number(kLabels) });
        ASSERT_TRUE(p->waitForStarted(30000));
        runs.push_back(std::move(p));
    }
    test::writeFile(ser + ".go", ""); // both start printing now
    Texts all;
    for (auto& p : runs) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                all.push_back(line.toStdString());
    }
    ASSERT_EQ(all.size(), size_t(2 * kLabels));
    const std::set<std::string> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), all.size()) << "a number was printed twice";
    EXPECT_EQ(*distinct.begin(), "000100");
    EXPECT_EQ(*distinct.rbegin(), "000579");
    EXPECT_EQ(test::readFile(ser), "000580");
}
