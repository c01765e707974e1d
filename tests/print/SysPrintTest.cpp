/*
 * Tests the system printer object over a queue backend that lists no printers, so the built-in PDF
 * printer is the only one it can choose. The tests cover how a printer class is detected from a
 * driver name and resolution, the fallback and message when a template names an unknown printer,
 * and the errors raised by calls made in the wrong document state. The PDF tests run twice, once
 * writing pages on the drawing thread and once with a writer thread. They read the page count back
 * with pdfinfo and check that a failed or aborted document leaves the earlier file untouched.
 */
#include "print/SysPrint.h"

#include "support/DiskFull.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sk;

namespace {

// A queue backend with nothing in it: a machine without a print system.
class NoQueues final : public PrinterBackend {
public:
    // Every query answers empty, false or null, so TSysPrinter has only its built-in PDF printer
    // to offer.
    QList<PrinterDevice> printers() const override { return {}; }
    QString defaultPrinter() const override { return {}; }
    bool owns(const PrinterDevice&) const override { return false; }
    std::optional<DeviceMode> defaultDeviceMode(const PrinterDevice&) const override { return std::nullopt; }
    PageGeometry geometry(const PrinterDevice&, const DeviceMode&) const override { return {}; }
    std::unique_ptr<PrintSurface> begin(
        const PrinterDevice&, const DeviceMode&, const QString&, QString*) override
    {
        return nullptr;
    }
};

// Reads the "Pages:" line from pdfinfo's output. mid(6) skips that 6-character prefix. Returns -1
// when no such line appears.
int pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { file });
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

TEST(PrinterClass, DetectedFromDriverName)
{
    // Each case is a driver name, a resolution and the class expected back. One case has
    // resolution 0.
    struct Case {
        const char* driver;
        int resolution;
        int cls;
    } cases[] = {
        { "HP LaserJet 4", 600, 0 },
        { "HP LaserJet II", 300, 1 },
        { "Generic laser", 0, 1 },
        { "Epson Stylus Color", 720, 2 },
        { "Canon Bubble Jet", 360, 2 },
        { "Zebra ZPL Label Printer", 203, 4 },
        { "Stikora PDF Laser 600", 600, 0 },
        { "Brother HL-2270DW", 600, 0 },
    };
    // On a failure, the driver name is printed with the message.
    for (const Case& c : cases)
        EXPECT_EQ(DetectPrinterClass(QString::fromLatin1(c.driver), c.resolution), c.cls) << c.driver;
}

TEST(SysPrinter, WithoutQueuesThePdfPrinterIsTheDefault)
{
    // With no queues, index 0 is the PDF printer, and index 5 is past the single entry, so setting
    // it throws.
    TSysPrinter printer(std::make_unique<NoQueues>());
    EXPECT_EQ(printer.printerIndex(), 0);
    EXPECT_EQ(printer.device(), QStringLiteral("PDF"));
    EXPECT_EQ(printer.resolution(), 600);
    EXPECT_EQ(DetectPrinterClass(printer.driver(), printer.resolution()), 0);
    EXPECT_THROW(printer.setPrinterIndex(5), PrinterError);
}

TEST(SysPrinter, UnknownTemplatePrinterFallsBackWithMessage79)
{
    test::RecordingReporter rec;
    TSysPrinter printer(std::make_unique<NoQueues>(), &rec.reporter);
    // Returns false and reports message 79, whose detail is the requested name. The printer stays
    // on PDF.
    EXPECT_FALSE(
        printer.setPrinter(QStringLiteral("Shipping Zebra"), QStringLiteral("ZPL"), QStringLiteral("usb")));
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { 79 });
    EXPECT_EQ(rec.presenter.shown[0].detail, "Shipping Zebra");
    EXPECT_EQ(printer.device(), QStringLiteral("PDF"));
}

TEST(SysPrinter, DocumentStateErrors)
{
    TSysPrinter printer(std::make_unique<NoQueues>());
    // With no document begun, newPage, endDocument and abort all throw.
    EXPECT_THROW(printer.newPage(), PrinterError);
    EXPECT_THROW(printer.endDocument(), PrinterError);
    EXPECT_THROW(printer.abort(), PrinterError);
    // With the device mode dropped, the orientation setter throws with this exact text.
    printer.dropDeviceMode();
    try {
        printer.setLandscape(true);
        FAIL() << "no device mode, yet the setter worked";
    } catch (const PrinterError& e) {
        EXPECT_STREQ(e.what(), "Operation not supported on selected printer");
    }
}

// The PDF printer's documents, written on the drawing thread and by a writer thread of their own.
class PdfDocument : public ::testing::TestWithParam<bool> {
protected:
    // The test parameter chooses whether pages go to a writer thread, so each TEST_P runs in both
    // modes.
    void useWriterThread(TSysPrinter& printer) const { printer.setWriterThread(GetParam()); }
};

// The name suffix tells the two runs apart in the test output.
INSTANTIATE_TEST_SUITE_P(WriterThread, PdfDocument, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Threaded" : "OneThread"; });

TEST_P(PdfDocument, PdfPrinterWritesPagesAndDeviceCopies)
{
    QTemporaryDir dir;
    TSysPrinter printer(std::make_unique<NoQueues>());
    useWriterThread(printer);
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    printer.pdf().setOutputFile(file);
    printer.printerIndex();
    printer.setCopies(3);
    printer.beginDocument();
    // Once a document is open, starting another one or changing the copies throws.
    EXPECT_THROW(printer.beginDocument(), PrinterError);
    EXPECT_THROW(printer.setCopies(1), PrinterError);
    printer.surface()->painter()->fillRect(0, 0, 600, 600, Qt::black);
    printer.newPage();
    printer.surface()->painter()->fillRect(0, 0, 300, 300, Qt::black);
    // Pages count from 1, so the page number is 2 after one newPage.
    EXPECT_EQ(printer.pageNumber(), 2);
    printer.endDocument();
    // 2 pages drawn times 3 copies gives 6 pages in the file.
    EXPECT_EQ(pdfPages(file), 6);
}

// Pages that cannot be written (the disk fills while the document grows) fail the document with
// the file's name and the reason; the older file stays as it was.
TEST_P(PdfDocument, PagesThatCannotBeWrittenFailTheDocument)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older document");
    }
    TSysPrinter printer(std::make_unique<NoQueues>());
    useWriterThread(printer);
    printer.pdf().setOutputFile(file);
    printer.printerIndex();
    // Noise does not compress, and a new picture a page is written anew: every page adds its size.
    uint32_t seed = 12345;
    const auto noise = [&seed] {
        QImage image(300, 300, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, (seed = seed * 1103515245u + 12345u) >> 8);
        return image;
    };
    bool failed = false;
    std::string message;
    {
        // Scoped to the printing run, so the limit is lifted before the old file is read back.
        const test::DiskFullAt full(256 * 1024);
        try {
            printer.beginDocument();
            for (int page = 0; page < 12; ++page) {
                // Each page after the first must be opened with newPage before drawing.
                if (page > 0)
                    printer.newPage();
                printer.surface()->painter()->drawImage(QRect(0, 0, 600, 600), noise());
            }
            printer.endDocument();
        } catch (const PrinterError& e) {
            failed = true;
            message = e.what();
        }
    }
    EXPECT_TRUE(failed);
    // The error must name the file and give the reason.
    EXPECT_NE(message.find("out.pdf"), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be written"), std::string::npos) << message;
    EXPECT_EQ(test::readFile(file.toStdString()), "older document");
}

TEST_P(PdfDocument, AbortLeavesNoDocumentAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    test::writeFile(file.toStdString(), "previous");
    TSysPrinter printer(std::make_unique<NoQueues>());
    useWriterThread(printer);
    printer.pdf().setOutputFile(file);
    // Ten pages are drawn and then aborted, which drops both the pages already handed to the
    // writer and the page being drawn.
    printer.beginDocument();
    // Pages handed to the writer and the one being drawn are all dropped.
    for (int page = 0; page < 10; ++page) {
        if (page > 0)
            printer.newPage();
        printer.surface()->painter()->fillRect(0, 0, 600, 600, Qt::black);
    }
    printer.abort();
    EXPECT_FALSE(printer.printing());
    // No document counts as ended, and the file keeps its earlier text.
    EXPECT_EQ(printer.documentsEnded(), 0);
    EXPECT_EQ(test::readFile(file.toStdString()), "previous");
}
