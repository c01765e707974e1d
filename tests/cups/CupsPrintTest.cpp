// The real print path: a print server of the test's own, a queue with a driver, and kov3_32 in
// print mode sending a bundled sample through it and waiting for the queue to empty.
#include "PrivateCups.h"

#include "platform/print/PdfPrinter.h"
#include "platform/print/PrinterBackend.h"
#include "print/SysPrint.h"
#include "support/RunDirectory.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace sk;
using sk::test::PrivateCups;
using sk::test::RunDirectory;

// What the printer object sees of a queue: its name in the list (the PDF printer still last), the
// driver's make and model, the resolution the driver prints at (not the 1200 Qt reports for every
// queue) and the printer class that driver name gives.
TEST(PrivateCupsServer, PrinterObjectListsQueuesWithDriverResolutionAndClass)
{
    PrivateCups cups;
    ASSERT_TRUE(cups.startError().isEmpty()) << cups.startError().toStdString();
    struct Queue {
        const char* name;
        const char* model;
        const char* driver;
        int resolution; // the driver's default (Qt lists 150, 300, 600 or 203, 300, 600)
        int printerClass;
    };
    const Queue queues[] = {
        { "office-laser", "drv:///sample.drv/laserjet.ppd", "HP LaserJet Series PCL 4/5", 300, 1 },
        { "label-zebra", "drv:///sample.drv/zebra.ppd", "Zebra ZPL Label Printer", 203, 4 },
        { "desk-inkjet", "drv:///sample.drv/deskjet.ppd", "HP DeskJet Series", 300, 2 },
    };
    for (const Queue& q : queues) {
        const auto added = cups.addQueue(QString::fromLatin1(q.name), QString::fromLatin1(q.model),
            cups.dir() + QStringLiteral("/out/") + QString::fromLatin1(q.name), false);
        ASSERT_TRUE(added.ok()) << q.name << ": " << added.err.toStdString();
    }

    TSysPrinter printer(makeQueueBackend());
    const QStringList names = printer.printerNames();
    ASSERT_EQ(names.size(), 4) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(printer.printers().back().device, PdfPrinterBackend::deviceName());
    for (const Queue& q : queues) {
        SCOPED_TRACE(q.name);
        EXPECT_TRUE(names.contains(QString::fromLatin1(q.name)));
        ASSERT_TRUE(printer.setPrinter(QString::fromLatin1(q.name), {}, {}));
        EXPECT_EQ(printer.device(), QString::fromLatin1(q.name));
        EXPECT_EQ(printer.driver(), QString::fromLatin1(q.driver));
        EXPECT_EQ(printer.resolution(), q.resolution);
        EXPECT_EQ(DetectPrinterClass(printer.driver(), printer.resolution()), q.printerClass);
        const PageGeometry page = printer.pageGeometry();
        EXPECT_GT(page.physicalWidth, 0);
        EXPECT_GT(page.dpiX, 0);
    }
}

// kov3_32 named with a template prints it through the default queue, unattended and without a
// display, and does not exit before the job has left the queue: the driver's output is on the
// device, the job is among the completed ones and nothing is pending when the program ends.
TEST(PrivateCupsServer, PrintModeSendsTheSampleThroughTheQueueAndWaitsForIt)
{
    PrivateCups cups;
    ASSERT_TRUE(cups.startError().isEmpty()) << cups.startError().toStdString();
    const QString deviceFile = cups.dir() + QStringLiteral("/out/office-laser.prn");
    const auto added = cups.addQueue(
        QStringLiteral("office-laser"), QStringLiteral("drv:///sample.drv/laserjet.ppd"), deviceFile, true);
    ASSERT_TRUE(added.ok()) << added.err.toStdString();

    RunDirectory run;
    const QProcessEnvironment env = run.environment(cups.socket());
    const auto printed = test::runCommand(
        run.file("kov3_32"), { run.file("samples/address-sheet.lbz") }, 60, run.pathText(), &env);
    const QStringList pendingAtExit = cups.pendingJobs(QStringLiteral("office-laser"));

    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString() << cups.errorLog().toStdString();
    EXPECT_TRUE(pendingAtExit.isEmpty())
        << "still queued when kov3_32 ended: " << pendingAtExit.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cups.completedJobs(QStringLiteral("office-laser")).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(run.file("address-sheet.pdf")))
        << "the queue, not the PDF printer, took the job";

    QFile device(deviceFile);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly)) << "nothing reached the device\n"
                                                  << cups.errorLog().toStdString();
    const QByteArray pcl = device.readAll();
    EXPECT_GT(pcl.size(), 1000);
    EXPECT_TRUE(pcl.startsWith("\x1b"
                               "E"))
        << "the driver's printer reset opens the job";
}
