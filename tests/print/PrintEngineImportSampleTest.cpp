// The bundled address sheet printed unattended to the PDF printer with its import data: the
// names on paper are the imported ones, in order, read back from the PDF by pdftotext.
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "print/PrintMode.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace sk;

namespace {

// Runs print mode end to end on copies of the bundled address sheet and its data file in a
// temporary program directory, sending output to a PDF named in the INI file. pdftotext then reads
// the text back, showing which records reached paper and in what order. print() copies the
// samples, points the template path setting at the copy, fills a ProgramContext with print mode on
// and an optional import file override, and returns RunPrintMode's result. pdfText() returns empty
// text if extraction does not finish within 60 seconds, so a hung tool shows up as missing names.
class AddressSheetImport : public ::testing::Test {
protected:
    PrintModeResult print(const std::string& dataOverride = {})
    {
        const fs::path samples = test::builtProgramDir() / "samples";
        fs::create_directories(dir.path() / "samples");
        for (const char* name : { "address-sheet.lbz", "addresses.txt" })
            fs::copy_file(
                samples / name, dir.path() / "samples" / name, fs::copy_options::overwrite_existing);
        settings.set(setting::program::templatePath, (dir.path() / "samples" / "address-sheet.lbz").string());
        // The PDF path goes straight into the PROGRAM section of the INI file, so every run writes
        // to dir/address-sheet.pdf.
        settings.ini().writeString("PROGRAM", "PdfOutput", pdf.string());
        ProgramContext context;
        context.programDir = dir.path();
        context.settings = &settings;
        context.reporter = &rec.reporter;
        context.flags.printMode = true;
        context.flags.importFileOverride = dataOverride;
        return RunPrintMode(context);
    }

    std::string pdfText() const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), { QString::fromStdString(pdf.string()), QStringLiteral("-") });
        if (!p.waitForFinished(60000))
            return {};
        return p.readAllStandardOutput().toStdString();
    }

    test::TempProgramDir dir;
    test::RecordingReporter rec;
    Settings settings { dir.path() };
    fs::path pdf = dir.path() / "address-sheet.pdf";
};

// Where each text first appears; npos when it is missing.
std::vector<size_t> positions(const std::string& text, const std::vector<std::string>& names)
{
    // A missing name gives npos, the largest size_t, which would also sort last. For that reason
    // the caller checks every position against npos before it tests the order.
    std::vector<size_t> out;
    for (const std::string& n : names)
        out.push_back(text.find(n));
    return out;
}

} // namespace

// All six positions must be found and ascending, so the records print in data order. The
// template's placeholder text must also be gone, and no message box may have been shown.
TEST_F(AddressSheetImport, PrintsEveryImportedAddressOnceInOrder)
{
    const PrintModeResult r = print();
    ASSERT_EQ(r.exitStatus, 0) << r.message;
    EXPECT_EQ(r.labelsPrinted, 6);
    const std::string text = pdfText();
    const std::vector<std::string> names = { "Ada Lovelace", "Grace Hopper", "Alan Turing",
        "Katherine Johnson", "Edsger Dijkstra", "Barbara Liskov" };
    const std::vector<size_t> at = positions(text, names);
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_NE(at[i], std::string::npos) << names[i] << " missing from:\n" << text;
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
    EXPECT_NE(text.find("545 Substitution Ave"), std::string::npos);
    EXPECT_EQ(text.find("Customer Name"), std::string::npos) << "the template's own text is replaced";
    // front() is only evaluated when the expectation fails, that is, when shown is not empty.
    EXPECT_TRUE(rec.presenter.shown.empty()) << rec.presenter.shown.front().text;
}

TEST_F(AddressSheetImport, DataFileNamedOnTheCommandLineWins)
{
    const fs::path data = dir.path() / "other.txt";
    test::writeFile(data,
        "\"Niklaus Wirth\",\"1 Pascal Street\",\"Zurich\",\"C2001\"\r\n"
        "\"Frances Allen\",\"2 Optimizer Road\",\"Yorktown\",\"C2002\"\r\n");
    // The override replaces the sample's own data, so only the two written records may appear and
    // none of the sample's names.
    const PrintModeResult r = print(data.string());
    ASSERT_EQ(r.exitStatus, 0) << r.message;
    EXPECT_EQ(r.labelsPrinted, 2);
    const std::string text = pdfText();
    EXPECT_NE(text.find("Niklaus Wirth"), std::string::npos) << text;
    EXPECT_NE(text.find("Frances Allen"), std::string::npos) << text;
    EXPECT_EQ(text.find("Ada Lovelace"), std::string::npos);
}

TEST_F(AddressSheetImport, BadDataFailsWithTheImportMessageAndPrintsNothing)
{
    const fs::path data = dir.path() / "short.txt";
    // The second record carries one value where the first has four. The scan pass rejects the file
    // before any page is started, so no PDF file is created.
    test::writeFile(
        data, "\"Niklaus Wirth\",\"1 Pascal Street\",\"Zurich\",\"C2001\"\r\n\"Frances Allen\"\r\n");
    const PrintModeResult r = print(data.string());
    EXPECT_NE(r.exitStatus, 0);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(r.labelsPrinted, 0);
    EXPECT_FALSE(fs::exists(pdf)) << "the scan found the error before anything was printed";
}

TEST_F(AddressSheetImport, MissingDataFileFailsWithMessage31)
{
    const PrintModeResult r = print((dir.path() / "absent.txt").string());
    EXPECT_NE(r.exitStatus, 0);
    EXPECT_TRUE(rec.presenter.showed(31));
    EXPECT_NE(r.message.find("absent.txt"), std::string::npos) << r.message;
}
