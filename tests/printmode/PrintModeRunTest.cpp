// kov3_32 in print mode as the operators and their scripts run it: killed at any moment, two
// runs at once in one program directory, a template that cannot be saved, data and PDF files
// that fail. The runs are real processes over a program directory of their own; what they
// published is read back with pdftotext, what they kept from the saved template.
#include "model/BDEDataUnit.h"
#include "model/FieldRow.h"
#include "model/Filectl.h"
#include "model/ProgramContext.h"
#include "model/WorkingSetLock.h"
#include "platform/dbase/DbfTable.h"
#include "print/PrintMode.h"
#include "support/RunDirectory.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sk;

namespace {

using test::RunDirectory;

std::string pdfText(const fs::path& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QString::fromStdString(pdf.string()), QStringLiteral("-") });
    if (!p.waitForFinished(60000))
        return {};
    return p.readAllStandardOutput().toStdString();
}

// The carton serials of a printed shipping-label file, page by page.
std::vector<int> cartonSerials(const fs::path& pdf)
{
    std::vector<int> serials;
    static const QRegularExpression carton(QStringLiteral("Carton\\s+(\\d{6})"));
    auto it = carton.globalMatch(QString::fromStdString(pdfText(pdf)));
    while (it.hasNext())
        serials.push_back(it.next().captured(1).toInt());
    return serials;
}

// The serial the shipping-label template holds for its next label (its carton field).
std::string keptCartonSerial(const fs::path& templateFile)
{
    QTemporaryDir scratch;
    ProgramContext context;
    context.programDir = scratch.path().toStdString();
    test::RecordingReporter rec;
    context.reporter = &rec.reporter;
    fs::copy_file(test::builtProgramDir() / "ledgras.new", context.programDir / "ledgras.new");
    WorkingSetTables tables(context.programDir);
    FilectlHost host;
    TFileCtlForm files(context, tables, host);
    if (files.OpenTemplate(templateFile.string(), true) != OpenResult::Opened)
        return "not opened";
    dbf::DbfTable table;
    if (!table.open(context.programDir / "savelbl.dbf"))
        return "no savelbl";
    FieldList fields;
    LoadTableIntoFieldList(table, fields, &rec.reporter);
    for (const pFastRec& f : fields.entries())
        if (f.data.size() == 8 && f.data.front() == '!' && f.data.back() == '!')
            return f.data.substr(1, 6);
    return "no carton serial";
}

// Makes `path` unwritable for this process, also when it runs as root (then through the
// immutable flag); undone when it goes out of scope.
class Unwritable {
public:
    explicit Unwritable(fs::path path)
        : path_(std::move(path))
    {
        fs::permissions(path_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
            fs::perm_options::remove);
        if (::geteuid() == 0)
            immutable_ = QProcess::execute(QStringLiteral("chattr"),
                             { QStringLiteral("+i"), QString::fromStdString(path_.string()) })
                == 0;
        else
            immutable_ = true;
    }
    ~Unwritable()
    {
        if (::geteuid() == 0)
            QProcess::execute(
                QStringLiteral("chattr"), { QStringLiteral("-i"), QString::fromStdString(path_.string()) });
        fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
    }
    bool works() const { return immutable_; }

private:
    fs::path path_;
    bool immutable_ = false;
};

} // namespace

// Killed at any moment, a run may leave numbers unused but never lets the next run print a
// serial that an output already published: the template with the advanced serials is saved
// before the document goes into place. Temporary files of an interrupted save are gone after
// the next run.
TEST(PrintModeRun, KilledRunsNeverReissueASerial)
{
    RunDirectory dir;
    const fs::path tmpl = dir.path() / "samples" / "shipping-label.lbz";
    const fs::path pdf = dir.path() / "shipping-label.pdf";
    const fs::path published = dir.path() / "published";
    fs::create_directory(published);
    const QStringList args = { QString::fromStdString(tmpl.string()), QStringLiteral("##12##") };

    // How long a whole run takes here, to spread the kills over it.
    QElapsedTimer timer;
    timer.start();
    const auto first = dir.run(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const qint64 wholeRun = std::max<qint64>(timer.elapsed(), 200);
    fs::rename(pdf, published / "run-0.pdf");

    constexpr int kTrials = 35;
    for (int trial = 1; trial <= kTrials; ++trial) {
        QProcess p;
        dir.start(p, args);
        ASSERT_TRUE(p.waitForStarted());
        // Kill moments from the start to past the end of a whole run, denser near the end
        // (where the template is saved and the PDF goes into place).
        const double share
            = trial % 2 ? double(trial) / kTrials : 0.7 + 0.35 * QRandomGenerator::global()->generateDouble();
        QThread::msleep(static_cast<unsigned long>(share * double(wholeRun)));
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        if (fs::exists(pdf))
            fs::rename(pdf, published / ("run-" + std::to_string(trial) + ".pdf"));
    }
    // What a save killed before its rename leaves (the temporary archive and the archive
    // writer's file inside it) goes with the next save; other files stay.
    const fs::path shelf = tmpl.parent_path();
    test::writeFile(shelf / ".shipping-label.lbz.Ab3xQ9", "");
    test::writeFile(shelf / ".shipping-label.lbz.Ab3xQ9.k2PzT0", "PK");
    test::writeFile(shelf / "shipping-label.lbz.old", "kept");
    const auto last = dir.run(args);
    ASSERT_EQ(last.exitCode, 0) << last.err;
    EXPECT_TRUE(fs::exists(shelf / "shipping-label.lbz.old"));
    fs::rename(pdf, published / "run-last.pdf");

    std::map<int, std::string> seen;
    int outputs = 0;
    for (const auto& e : fs::directory_iterator(published)) {
        const std::vector<int> serials = cartonSerials(e.path());
        EXPECT_FALSE(serials.empty()) << e.path();
        ++outputs;
        for (int s : serials) {
            const auto [it, inserted] = seen.emplace(s, e.path().filename().string());
            EXPECT_TRUE(inserted) << "carton " << s << " printed by " << it->second << " and by "
                                  << e.path().filename().string();
        }
    }
    EXPECT_GE(outputs, 2);
    for (const auto& e : fs::directory_iterator(tmpl.parent_path()))
        EXPECT_EQ(e.path().filename().string().rfind(".shipping-label.lbz.", 0), std::string::npos)
            << "left over: " << e.path();
}

// Two runs at once in one program directory share its working set of tables: the second waits
// for the first, so each prints its own template's labels, saves them into its own archive, and
// two runs of one template never print the same serial.
TEST(PrintModeRun, TwoRunsAtOnceNeverMixTheirTemplates)
{
    RunDirectory dir;
    const fs::path shipping = dir.path() / "samples" / "shipping-label.lbz";
    const fs::path assets = dir.path() / "samples" / "asset-tags.lbz";
    fs::copy_file(shipping, dir.path() / "samples" / "cartons.lbz");
    const fs::path cartons = dir.path() / "samples" / "cartons.lbz";

    {
        SCOPED_TRACE("two templates");
        QProcess a;
        QProcess b;
        dir.start(a, { QString::fromStdString(shipping.string()), QStringLiteral("##8##") });
        dir.start(b, { QString::fromStdString(assets.string()), QStringLiteral("##30##") });
        ASSERT_TRUE(a.waitForFinished(120000));
        ASSERT_TRUE(b.waitForFinished(120000));
        EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
        EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
        const std::string shippingText = pdfText(dir.path() / "shipping-label.pdf");
        const std::string assetText = pdfText(dir.path() / "asset-tags.pdf");
        EXPECT_NE(shippingText.find("SHIP FROM"), std::string::npos);
        EXPECT_EQ(shippingText.find("ASSET"), std::string::npos)
            << "the asset tags went into the shipping labels";
        EXPECT_NE(assetText.find("ASSET"), std::string::npos);
        EXPECT_EQ(assetText.find("SHIP FROM"), std::string::npos)
            << "the shipping labels went into the asset tags";
        EXPECT_EQ(keptCartonSerial(shipping), "000009") << "the shipping template keeps its own serials";
    }
    {
        SCOPED_TRACE("one template twice");
        const fs::path one = dir.path() / "one";
        const fs::path two = dir.path() / "two";
        fs::create_directory(one);
        fs::create_directory(two);
        test::writeFile(dir.path() / "KO3_32.INI", "[PROGRAM]\r\n");
        QProcess a;
        QProcess b;
        dir.start(a, { QString::fromStdString(cartons.string()), QStringLiteral("##10##") }, one);
        dir.start(b, { QString::fromStdString(cartons.string()), QStringLiteral("##10##") }, two);
        ASSERT_TRUE(a.waitForFinished(120000));
        ASSERT_TRUE(b.waitForFinished(120000));
        EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
        EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
        std::set<int> serials;
        for (const fs::path& pdf : { one / "cartons.pdf", two / "cartons.pdf" })
            for (int s : cartonSerials(pdf))
                EXPECT_TRUE(serials.insert(s).second) << "carton " << s << " printed by both runs";
        EXPECT_EQ(serials.size(), 20u);
        EXPECT_EQ(keptCartonSerial(cartons), "000021");
    }
}

// The working-set lock: held by another process, a run waits, says so once after the notice
// time, and gives up with a message naming the directory at its limit; the process holding it
// may take it again (an open inside a print run), and another program directory has its own.
TEST(WorkingSetLock, ASecondHolderWaitsSaysSoAndGivesUpAtItsLimit)
{
    test::TempProgramDir dir;
    const QString lockFile = QString::fromStdString((dir.path() / kWorkingSetLockFile).string());
    QProcess holder; // another run: holds the lock for two seconds
    holder.start(QStringLiteral("flock"), { lockFile, QStringLiteral("sleep"), QStringLiteral("2") });
    ASSERT_TRUE(holder.waitForStarted());
    QThread::msleep(300);

    WorkingSetWait giveUp;
    giveUp.limit = std::chrono::milliseconds(300);
    const WorkingSetLock refused(dir.path(), giveUp);
    EXPECT_FALSE(refused.held());
    EXPECT_NE(refused.error().find(dir.path().string()), std::string::npos) << refused.error();

    std::vector<std::string> notices;
    WorkingSetWait wait;
    wait.notice = std::chrono::milliseconds(200);
    wait.onNotice = [&](const std::string& text) { notices.push_back(text); };
    QElapsedTimer timer;
    timer.start();
    const WorkingSetLock waited(dir.path(), wait);
    EXPECT_TRUE(waited.held()) << waited.error();
    EXPECT_GE(timer.elapsed(), 1000) << "it waited for the other run";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("Waiting"), std::string::npos);
    holder.waitForFinished();

    const WorkingSetLock nested(dir.path(), giveUp);
    EXPECT_TRUE(nested.held()) << "the holder takes its own lock again";
    QTemporaryDir other;
    const WorkingSetLock elsewhere(other.path().toStdString(), giveUp);
    EXPECT_TRUE(elsewhere.held()) << "another program directory has a lock of its own";
}

// A template whose archive cannot be written would print serials it then fails to save, and the
// next run would print the same numbers: the run finds out before the first label, prints
// nothing and ends with its own status and the file named on standard error.
TEST(PrintModeRun, ATemplateThatCannotBeSavedPrintsNothing)
{
    for (const bool folder : { false, true }) {
        SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
        RunDirectory dir;
        const fs::path shelf = dir.path() / "shelf";
        fs::create_directory(shelf);
        const fs::path tmpl = shelf / "cartons.lbz";
        fs::copy_file(dir.path() / "samples" / "shipping-label.lbz", tmpl);
        const Unwritable locked(folder ? shelf : tmpl);
        if (!locked.works())
            GTEST_SKIP() << "cannot make a file unwritable here";
        const auto ended = dir.run({ QString::fromStdString(tmpl.string()) });
        EXPECT_EQ(ended.exitCode, kExitSerialsNotKept) << ended.err;
        EXPECT_NE(ended.err.find(tmpl.string()), std::string::npos) << ended.err;
        EXPECT_FALSE(fs::exists(dir.path() / "cartons.pdf"))
            << "labels printed whose serials cannot be saved";
    }
}

// Failures an unattended run used to end with status 0: an empty data file (the previous output
// stays where it is) and a PDF file that cannot be written (the message names the file and the
// reason, not the printer).
TEST(PrintModeRun, FailuresEndWithTheirStatusAndTheirMessage)
{
    {
        SCOPED_TRACE("empty data file");
        RunDirectory dir;
        fs::copy_file(dir.path() / "samples" / "address-sheet.lbz", dir.path() / "address.lbz");
        test::writeFile(dir.path() / "empty.txt", "");
        test::writeFile(dir.path() / "address.pdf", "the previous run's labels");
        const auto ended = dir.run({ QStringLiteral("address.lbz/empty.txt") });
        EXPECT_EQ(ended.exitCode, 5) << ended.err;
        EXPECT_NE(ended.err.find("holds no records"), std::string::npos) << ended.err;
        EXPECT_NE(ended.err.find("empty.txt"), std::string::npos) << ended.err;
        EXPECT_EQ(test::readFile(dir.path() / "address.pdf"), "the previous run's labels");
    }
    for (const bool missing : { true, false }) {
        SCOPED_TRACE(missing ? "PDF folder missing" : "PDF folder read-only");
        RunDirectory dir;
        const fs::path folder = dir.path() / "out";
        if (!missing)
            fs::create_directory(folder);
        const fs::path pdf = folder / "labels.pdf";
        test::writeFile(dir.path() / "KO3_32.INI", "[PROGRAM]\r\nPdfOutput=" + pdf.string() + "\r\n");
        std::unique_ptr<Unwritable> locked;
        if (!missing) {
            locked = std::make_unique<Unwritable>(folder);
            if (!locked->works())
                GTEST_SKIP() << "cannot make a folder unwritable here";
        }
        const auto ended = dir.run({ dir.file("samples/shipping-label.lbz") });
        EXPECT_EQ(ended.exitCode, 4) << ended.err;
        EXPECT_NE(ended.err.find(pdf.string()), std::string::npos) << ended.err;
        EXPECT_EQ(ended.err.find("Printer selected is not valid"), std::string::npos) << ended.err;
        EXPECT_EQ(keptCartonSerial(dir.path() / "samples" / "shipping-label.lbz"), "000001")
            << "nothing printed, nothing counted";
    }
}

// Print mode ends only once the queue has no job of the run left. A print system that cannot
// be asked (its answer is an error, not an empty list) or a job that stays queued is a failure
// the run reports, never an empty queue.
TEST(PrintModeQueueWait, OnlyAnEmptyListMeansTheQueueIsEmpty)
{
    struct Case {
        const char* name;
        const char* lpstat; // the stand-in's script body
        bool empty;
    };
    const Case cases[] = {
        { "no job left", "exit 0", true },
        { "print server unreachable", "echo 'lpstat: Unable to connect to server.' >&2; exit 1", false },
        { "a job stays queued", "echo 'office-laser-7 root 1024 Sun 13 Dec 2026'; exit 0", false },
    };
    const QByteArray path = qgetenv("PATH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir bin;
        const fs::path lpstat = fs::path(bin.path().toStdString()) / "lpstat";
        test::writeFile(lpstat, std::string("#!/bin/sh\n") + c.lpstat + "\n");
        fs::permissions(lpstat, fs::perms::owner_all);
        qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
        EXPECT_EQ(WaitForEmptyQueue(QStringLiteral("office-laser"), 1), c.empty);
        qputenv("PATH", path);
    }
}
