// Pages written by a thread beside the drawing: the document is the same file, byte for byte, as
// when one thread draws and writes, and its labels keep the order of the import records.
#include "PageDecoder.h"

#include "print/PrintMode.h"
#include "support/TestSupport.h"
#include "support/UnattendedPrint.h"

#include <QFile>
#include <QHashSeed>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace sk;

namespace {

constexpr int kRecords = 100; // four sheets of the 30-up address sheet, the last one partly

std::string customer(int record)
{
    return "C" + std::to_string(2000 + record);
}

// The address sheet's data file shape, one record per label.
void writeRecords(const fs::path& file)
{
    std::string text;
    for (int i = 1; i <= kRecords; ++i)
        text += "\"Name " + std::to_string(i) + "\",\"" + std::to_string(i) + " Long Road\",\"Town\",\""
            + customer(i) + "\"\r\n";
    test::writeFile(file, text);
}

// The file as written, with the one time-dependent entry (the creation date) made constant.
QByteArray withoutDates(const fs::path& pdf)
{
    QFile f(QString::fromStdString(pdf.string()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    static const QRegularExpression date(QStringLiteral("/(CreationDate|ModDate) \\(D:[^)]*\\)"));
    return QString::fromLatin1(bytes).replace(date, QStringLiteral("/\\1 (D:0)")).toLatin1();
}

class WriterThread : public ::testing::Test {
protected:
    // The address sheet printed from its own copy of the template (so each run starts from the
    // same serial) with `threads` threads.
    PrintModeResult print(int threads, const fs::path& pdf)
    {
        const fs::path templateFile = dir.path() / ("sheet-" + std::to_string(threads) + ".lbz");
        fs::copy_file(test::builtProgramDir() / "samples" / "address-sheet.lbz", templateFile,
            fs::copy_options::overwrite_existing);
        test::UnattendedPrint run { templateFile, pdf, dir.path() / "records.txt", {} };
        run.services.printThreads = threads;
        return test::PrintUnattended(dir.path(), rec.reporter, run);
    }

    test::TempProgramDir dir;
    test::RecordingReporter rec;
};

TEST_F(WriterThread, OneAndTwoThreadsWriteTheSameDocumentInRecordOrder)
{
    // The PDF writer lists the embedded fonts in hash order: with the process's random hash seed
    // that order (and nothing else) changes from run to run, whatever the threads.
    QHashSeed::setDeterministicGlobalSeed();
    writeRecords(dir.path() / "records.txt");
    const fs::path one = dir.path() / "one.pdf";
    const fs::path two = dir.path() / "two.pdf";
    const PrintModeResult single = print(1, one);
    ASSERT_EQ(single.exitStatus, 0) << single.message;
    const PrintModeResult threaded = print(2, two);
    ASSERT_EQ(threaded.exitStatus, 0) << threaded.message;
    EXPECT_EQ(single.labelsPrinted, kRecords);
    EXPECT_EQ(threaded.labelsPrinted, kRecords);

    const QByteArray singleBytes = withoutDates(one);
    ASSERT_FALSE(singleBytes.isEmpty());
    EXPECT_TRUE(singleBytes == withoutDates(two)) << "the documents differ";

    // Every sheet of the threaded document, in order: the customer numbers run on across pages.
    const std::vector<QImage> pages = test::rasterisePdf(QString::fromStdString(two.string()), 300);
    ASSERT_EQ(pages.size(), 4u);
    const test::LabelGrid grid { 0.1875 * 300, 0.5 * 300, 2.75 * 300, 300, 2.625 * 300, 300, 3, 10 };
    for (size_t page = 1; page < pages.size(); ++page) {
        const std::vector<QImage> labels = test::cutLabels(pages[page], grid);
        for (const size_t at : { size_t(0), size_t(9) }) {
            const int record = int(page) * 30 + int(at) + 1;
            EXPECT_EQ(test::decodeOne(labels[at], "Code128").text, customer(record))
                << "page " << page + 1 << " label " << at + 1;
        }
    }
}

} // namespace
