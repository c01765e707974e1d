// "Print Labels" printing through a queue of the test's own print server: the job the queue's
// driver wrote to its device is rasterised and every label's barcode read back; and a queue that
// goes away between the printer setup and Print fails the run with the printer's message and
// leaves the template file as it was.
#include "PrivateCups.h"

#include "platform/print/PrinterBackend.h"
#include "print/ImportRun.h"
#include "print/PrintWindowRig.h"
#include "print/WindowDriving.h"
#include "print/printing/PageDecoder.h"
#include "print/ui/PrintCommands.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace sk {
namespace {

using test::click;
using test::PrivateCups;
using test::typeCount;
using test::WindowScript;

bool cupsdInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("cupsd")).isEmpty()
        || !QStandardPaths::findExecutable(QStringLiteral("cupsd"), { QStringLiteral("/usr/sbin") })
                .isEmpty();
}

// The print server of the tests, with an office queue as its default. The print system's client
// library keeps the server it first talked to for the whole process, so the tests of this file
// share one server and each adds queues of its own names.
class QueueServer {
public:
    QueueServer()
    {
        if (cups.startError().isEmpty())
            addQueue(QStringLiteral("office"), true);
    }
    QString device(const QString& queue) const
    {
        return cups.dir() + QStringLiteral("/out/") + queue + ".prn";
    }
    // A PostScript queue (the generic driver of CUPS) whose device writes the job to a file.
    test::CommandResult addQueue(const QString& queue, bool makeDefault = false)
    {
        return cups.addQueue(
            queue, QStringLiteral("drv:///sample.drv/generic.ppd"), device(queue), makeDefault);
    }

    // Waits until nothing is queued on `queue`; false after `seconds`.
    bool drained(const QString& queue, int seconds) const
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < seconds * 1000LL) {
            if (cups.pendingJobs(queue).isEmpty())
                return true;
            QThread::msleep(200);
        }
        return false;
    }

    PrivateCups cups;
};

// "Select Printer and Set Options" with `queue` chosen in its list and OK.
void chooseQueue(PrintWindows& windows, test::PrintWindowRig& rig, const QString& queue)
{
    WindowScript script;
    script.then(QStringLiteral("Select Printer and Set Options"), [&queue](QWidget* dlg) {
        auto* printers = test::byName<QComboBox>(dlg, QStringLiteral("Printer"));
        ASSERT_NE(printers, nullptr);
        const int index = printers->findText(queue);
        if (index < 0) {
            ADD_FAILURE() << "the queue is not listed";
            return qobject_cast<QDialog*>(dlg)->reject();
        }
        printers->setCurrentIndex(index);
        click(dlg, QStringLiteral("OK"));
    });
    EXPECT_TRUE(ShowPrinterSetup(windows, rig.context, rig.printer));
    EXPECT_TRUE(script.finished());
}

// The pages of a captured job: PostScript through Ghostscript, PDF through Poppler, whatever
// the driver put before the document (a printer job language header) left out.
std::vector<QImage> rasteriseJob(const QString& deviceFile, int dpi)
{
    QFile f(deviceFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray job = f.readAll();
    QTemporaryDir dir;
    const qsizetype pdfAt = job.indexOf("%PDF-");
    const qsizetype psAt = job.indexOf("%!PS");
    if (pdfAt >= 0 && (psAt < 0 || pdfAt < psAt)) {
        QFile pdf(dir.filePath(QStringLiteral("job.pdf")));
        if (!pdf.open(QIODevice::WriteOnly) || pdf.write(job.mid(pdfAt)) < 0)
            return {};
        pdf.close();
        return test::rasterisePdf(pdf.fileName(), dpi);
    }
    if (psAt < 0)
        return {};
    QFile ps(dir.filePath(QStringLiteral("job.ps")));
    if (!ps.open(QIODevice::WriteOnly) || ps.write(job.mid(psAt)) < 0)
        return {};
    ps.close();
    const auto gs = test::runCommand(QStringLiteral("gs"),
        { QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
            QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pnggray"), QStringLiteral("-r%1").arg(dpi),
            QStringLiteral("-sOutputFile=") + dir.filePath(QStringLiteral("page-%03d.png")), ps.fileName() },
        120);
    std::vector<QImage> pages;
    if (!gs.ok())
        return pages;
    for (const QString& name :
        QDir(dir.path()).entryList({ QStringLiteral("page-*.png") }, QDir::Files, QDir::Name))
        pages.emplace_back(dir.filePath(name));
    return pages;
}

class DesignerQueuePrint : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (cupsdInstalled())
            server = new QueueServer;
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // The queue `queue` on the test's print server and `sample` opened beside it; false
    // (the test skipped or failed) when either is missing.
    bool prepare(const QString& queue, const std::string& sample = "address-sheet.lbz")
    {
        if (!server) {
            test::missingDependency("cupsd (package cups)");
            return false;
        }
        if (!server->cups.startError().isEmpty()) {
            ADD_FAILURE() << server->cups.startError().toStdString();
            return false;
        }
        if (const auto added = server->addQueue(queue); !added.ok()) {
            ADD_FAILURE() << added.err.toStdString();
            return false;
        }
        rig = std::make_unique<test::PrintWindowRig>(sample, false, makeQueueBackend());
        EXPECT_TRUE(rig->opened);
        return rig->opened;
    }

    static QueueServer* server;
    std::unique_ptr<test::PrintWindowRig> rig;
};

QueueServer* DesignerQueuePrint::server = nullptr;

// Start label 5 of the 3 x 10 address sheet, three labels for each of the first two records:
// labels 5 to 7 carry the first customer number, 8 to 10 the second, every other cell is blank.
TEST_F(DesignerQueuePrint, PrintLabelsThroughTheQueueScansOnPaper)
{
    const QString kQueue = QStringLiteral("label-laser");
    if (!prepare(kQueue))
        return;
    PrintWindows windows(false);
    chooseQueue(windows, *rig, kQueue);
    ASSERT_EQ(rig->printer.device(), kQueue);

    RecordingStatusLog log;
    PrintCommandHooks hooks;
    hooks.statusLog = &log;
    WindowScript script;
    script.then(QStringLiteral("Print Labels"), [&kQueue](QWidget* dlg) {
        EXPECT_EQ(test::shown(dlg, QStringLiteral("Printer:")), kQueue);
        typeCount(dlg, QStringLiteral("Labels To Print:"), 3);
        typeCount(dlg, QStringLiteral("Start On Form Label#"), 5);
        typeCount(dlg, QStringLiteral("Records"), 2);
        click(dlg, QStringLiteral("Print"));
    });
    const std::optional<RunResult> result = PrintCommand(windows, rig->print, hooks);
    ASSERT_TRUE(script.finished());
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->failed) << result->error;
    EXPECT_EQ(result->labelsPrinted, 6);

    ASSERT_TRUE(server->drained(kQueue, 120)) << server->cups.errorLog().toStdString();
    EXPECT_EQ(server->cups.completedJobs(kQueue).size(), 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(rig->pdf.string()))) << "the queue took the job";

    const int dpi = 300;
    const std::vector<QImage> pages = rasteriseJob(server->device(kQueue), dpi);
    ASSERT_EQ(pages.size(), 1u) << "the job on the device is one sheet\n"
                                << server->cups.errorLog().toStdString();
    // The sheet's own geometry (left 0.1875, top 0.5 in, pitch 2.75 x 1 in) measured from the
    // paper's edge: the queue's unprintable edge must not shift the labels.
    const test::LabelGrid grid { 0.1875 * dpi, 0.5 * dpi, 2.75 * dpi, 1.0 * dpi, 2.625 * dpi, 1.0 * dpi, 3,
        10 };
    const std::vector<QImage> labels = test::cutLabels(pages[0], grid);
    ASSERT_EQ(labels.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        const int label = i + 1;
        const std::string expected = label >= 5 && label <= 7 ? "C1001"
            : label >= 8 && label <= 10                       ? "C1002"
                                                              : "";
        EXPECT_EQ(test::decodeOne(labels[size_t(i)], "Code128").text, expected) << "label " << label;
    }
}

// The chosen queue is deleted after the printer setup: Print reports the printer as not valid,
// prints nothing anywhere and the template file keeps every byte; both for the run with import
// (the address sheet and its data file) and for the run without (the asset tags' serials).
TEST_F(DesignerQueuePrint, QueueDeletedBeforePrintFailsTheRunAndKeepsTheTemplate)
{
    const struct {
        const char* sample;
        const char* queue;
    } cases[] = { { "address-sheet.lbz", "label-gone" }, { "asset-tags.lbz", "tags-gone" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        const QString queue = QString::fromLatin1(c.queue);
        if (!prepare(queue, c.sample))
            return;
        PrintWindows windows(false);
        chooseQueue(windows, *rig, queue);
        ASSERT_EQ(rig->printer.device(), queue);
        const std::string templateBefore = test::readFile(rig->templatePath);
        const std::string serialsBefore = test::readFile(rig->dir.file("savelbl.dbf"));

        const auto removed = test::runCommand(QStringLiteral("lpadmin"), { QStringLiteral("-x"), queue });
        ASSERT_TRUE(removed.ok()) << removed.err.toStdString();

        WindowScript script;
        script.then(QStringLiteral("Print Labels"), [](QWidget* dlg) {
            typeCount(dlg, QStringLiteral("Labels To Print:"), 2);
            click(dlg, QStringLiteral("Print"));
        });
        PrintCommandHooks hooks;
        RecordingStatusLog log;
        hooks.statusLog = &log;
        const std::optional<RunResult> result = PrintCommand(windows, rig->print, hooks);
        ASSERT_TRUE(script.finished());
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->failed);
        EXPECT_EQ(result->labelsPrinted, 0);
        EXPECT_TRUE(rig->rec.presenter.showedText("Printer selected is not valid"));
        EXPECT_FALSE(rig->printer.printing());
        EXPECT_FALSE(windows.progress().isVisible());
        EXPECT_EQ(test::readFile(rig->templatePath), templateBefore) << "the template file is untouched";
        EXPECT_EQ(test::readFile(rig->dir.file("savelbl.dbf")), serialsBefore) << "no serial advanced";
        EXPECT_TRUE(server->cups.completedJobs(QStringLiteral("office")).isEmpty())
            << "no other queue printed";
        EXPECT_TRUE(server->cups.pendingJobs(QStringLiteral("office")).isEmpty());
        EXPECT_FALSE(QFile::exists(server->device(queue)));
    }
}

} // namespace
} // namespace sk
