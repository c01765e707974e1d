// The print engine's run with import, on a recording print queue: which record lands on which
// label, labels per record, use records, start record, page breaks, copies changed by the data,
// the scan pass, and what goes to the status log.
#include "print/FieldPreparation.h"
#include "print/ImportRun.h"
#include "print/Prtctl.h"
#include "print/SysPrint.h"
#include "vardata/Datactl.h"
#include "vardata/Serials.h"

#include "FakePrinters.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using namespace sk;
using sk::test::RecordingQueue;
using sk::test::Spool;

namespace {

// Drives PrintEngine's import printing and preview over a template held in memory, a data file in
// a temporary directory and a RecordingQueue spool. ImportRig wires these together. MemoryTemplate
// supplies a 3 x 2 sheet with Name and City fields taking imported data and a third field holding
// a three-digit serial. WatchingPreparer wraps the real TemplateFieldPreparer and records each
// drawn label's print data joined by "|", while the CellMonitor records sheet cells and can press
// Stop. The tests compare drawn labels, cells, spooled documents, copies, the serial kept back in
// the template, and the message numbers in the status log and the presenter.
constexpr int kScanning = 64;
// These constants, like kScanning, are message numbers as they appear in the status log and the
// presenter's list. A scanned run logs kScanning before kPrinting, while an unscanned one starts
// at kPrinting.
constexpr int kPrinting = 65;
constexpr int kDone = 28;
constexpr int kCancelled = 29;
constexpr int kScanCancelled = 81;

// A text field of height 10. Only fields marked NotFixed take imported data: a template left with
// a single unmarked field fails with kMsgNoImportableField.
pFastRec textField(std::string data, bool imported)
{
    pFastRec f;
    f.type = FieldType::Text;
    f.mainFont.height = 10;
    f.data = std::move(data);
    if (imported)
        f.attr.set(NotFixed);
    return f;
}

// A template held in memory: its label fields, kept serials and a 3 x 2 sheet.
class MemoryTemplate final : public PrintTemplate {
public:
    SheetLayout layout;
    FieldList fields; // the template's own label table
    int keptCalls = 0;

    SheetLayout sheet() override { return layout; }
    int printerClass() override { return 1; }
    void prepareWorkTables() override { }
    FieldList loadLabelFields() override { return fields; }
    FieldList loadOverlayFields() override { return {}; }
    void storeWorkFields(const FieldList&, const FieldList&) override { }
    // Counts calls and writes the run's serials back into the template's own field list. Tests
    // then read the next serial from fields.at(3) and check that it changes only after a printing
    // pass.
    void keepSerials(const FieldList& labels, const FieldList&) override
    {
        ++keptCalls;
        sk::keepSerials(labels, fields);
    }
    bool setAutoFitting(bool) override { return true; }
};

// The real field preparation, remembering what every drawn label carried: the print data of
// each field, in field order, joined by "|".
class WatchingPreparer final : public FieldPreparer {
public:
    explicit WatchingPreparer(const VarDataContext& vars)
        : inner_(vars)
    {
    }
    void startRun(FieldList& fields) override { inner_.startRun(fields); }
    std::optional<std::string> takeSerials(FieldList& fields) override { return inner_.takeSerials(fields); }
    // An empty field list is the overlay and is skipped. So drawn gets one entry per label, in
    // draw order, built after the real refresh has set each field's print data.
    void refresh(FieldList& fields) override
    {
        inner_.refresh(fields);
        if (fields.empty())
            return; // the overlay
        std::string label;
        for (const pFastRec& f : fields.entries())
            label += (label.empty() ? "" : "|") + f.printData;
        drawn.push_back(label);
    }
    void advance(FieldList& fields) override { inner_.advance(fields); }

    std::vector<std::string> drawn;

private:
    TemplateFieldPreparer inner_;
};

// The member order is required. printer's queue writes into spool, preparer needs vars, renderer
// needs state, and engine needs tmpl, preparer, renderer and rec, all of which are declared above
// it.
struct ImportRig {
    ImportRig()
    {
        tmpl.layout = test::threeByTwoSheet();
        // Name and city take imported data; the third field counts the labels.
        tmpl.fields.appendEntry(textField("Name", true));
        tmpl.fields.appendEntry(textField("City", true));
        tmpl.fields.appendEntry(textField("", false));
        // The serial starts at "!001!", so drawn labels end in 001, 002 and so on, one step per
        // label rather than per record.
        setFieldData(tmpl.fields.at(3), "!001!", vars);
        engine.setMonitor(&cells);
        EngineOptions o;
        o.sendNotice = false;
        engine.setOptions(o);
        connection.programDir = dir.path().toStdString();
        connection.vars = &vars;
        connection.log = &log;
    }

    // Writes the data file (lines joined with carriage return and line feed).
    void data(const std::vector<std::string>& lines)
    {
        const std::string path = dir.filePath(QStringLiteral("data.txt")).toStdString();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines)
            out << l << "\r\n";
        // An empty list leaves a zero-byte file; the empty-file tests rely on this.
        connection.fileName = path;
    }

    RunResult print(const PrintJob& job) { return engine.PrintWithImport(printer, job, connection); }

    QTemporaryDir dir;
    test::RecordingReporter rec;
    Spool spool;
    TSysPrinter printer { std::make_unique<RecordingQueue>(spool) };
    MemoryTemplate tmpl;
    VarDataContext vars;
    WatchingPreparer preparer { vars };
    DrawState state;
    LabelRenderer renderer { state, nullptr, nullptr };
    test::CellMonitor cells;
    RecordingStatusLog log;
    ImportConnection connection;
    PrintEngine engine { tmpl, preparer, renderer, &rec.reporter };
};

const std::vector<std::string> kThreeRecords
    = { "\"Ada\",\"London\"", "\"Grace\",\"Arlington\"", "\"Alan\",\"Wilmslow\"" };

} // namespace

// One row of the parameterised table. It holds the job's labels per record, use records (0 prints
// every record, as the first row shows), start record and scan choice, followed by the data lines
// and the expected drawn labels.
struct ImportCase {
    const char* name;
    int labelsToPrint;
    int useRecords;
    int startRecord;
    bool scanFirst;
    std::vector<std::string> data;
    std::vector<std::string> drawn; // print data of each drawn label
};

class PrintEngineImportCases : public ::testing::TestWithParam<ImportCase> { };

// Each case also expects exactly one keepSerials call, with the kept serial one past the number of
// labels drawn. For example, six drawn labels leave "!007!".
TEST_P(PrintEngineImportCases, RecordsLandOnTheLabelsInOrder)
{
    const ImportCase& c = GetParam();
    ImportRig rig;
    rig.data(c.data);
    PrintJob job;
    job.labelsToPrint = c.labelsToPrint;
    job.useRecords = c.useRecords;
    job.startRecord = c.startRecord;
    job.scanFirst = c.scanFirst;
    const RunResult r = rig.print(job);
    EXPECT_FALSE(r.failed) << r.error;
    EXPECT_FALSE(r.dataError) << ::testing::PrintToString(rig.log.numbers());
    EXPECT_EQ(rig.preparer.drawn, c.drawn);
    EXPECT_EQ(r.labelsPrinted, int(c.drawn.size()));
    EXPECT_TRUE(rig.rec.presenter.shown.empty()) << rig.rec.presenter.shown.front().text;
    ASSERT_EQ(rig.tmpl.keptCalls, 1);
    // The serial kept in the template is the one after the last label printed.
    EXPECT_EQ(rig.tmpl.fields.at(3).data, "!" + formatSerial(int64_t(c.drawn.size()) + 1, 3) + "!");
}

INSTANTIATE_TEST_SUITE_P(ByJob, PrintEngineImportCases,
    ::testing::Values(ImportCase { "OneLabelPerRecord", 1, 0, 1, true, kThreeRecords,
                          { "Ada|London|001", "Grace|Arlington|002", "Alan|Wilmslow|003" } },
        ImportCase { "TwoLabelsPerRecordSerialsAdvancePerLabel", 2, 0, 1, true, kThreeRecords,
            { "Ada|London|001", "Ada|London|002", "Grace|Arlington|003", "Grace|Arlington|004",
                "Alan|Wilmslow|005", "Alan|Wilmslow|006" } },
        ImportCase { "UseTwoRecordsOfThreeLabelsStopsAfterSix", 3, 2, 1, true, kThreeRecords,
            { "Ada|London|001", "Ada|London|002", "Ada|London|003", "Grace|Arlington|004",
                "Grace|Arlington|005", "Grace|Arlington|006" } },
        ImportCase { "StartRecordSkipsTheRecordsBefore", 1, 0, 2, false, kThreeRecords,
            { "Grace|Arlington|001", "Alan|Wilmslow|002" } },
        ImportCase { "LabelCountMarksChangeTheFollowingRecords", 1, 0, 1, true,
            { "\"Ada\",\"London\"", "##2##", "\"Grace\",\"Arlington\"", "\"Alan\",\"Wilmslow\"" },
            { "Ada|London|001", "Grace|Arlington|002", "Grace|Arlington|003", "Alan|Wilmslow|004",
                "Alan|Wilmslow|005" } },
        ImportCase { "CopiesCommandChangesLabelsPerRecord", 1, 0, 1, false,
            { "\"Ada\",\"London\"", ":COPIES:3", "\"Grace\",\"Arlington\"" },
            { "Ada|London|001", "Grace|Arlington|002", "Grace|Arlington|003", "Grace|Arlington|004" } },
        ImportCase { "CommentsAndUnquotedValues", 1, 0, 1, true,
            { ":????: the addresses", "Ada,London", "??note??", "Grace,Arlington" },
            { "Ada|London|001", "Grace|Arlington|002" } }),
    [](const auto& info) { return std::string(info.param.name); });

// The default job scans first. The log shows scan, print and done once each, with one open and
// close and one gauge run ending at 100. The three labels fill row 0, columns 0 to 2, of one
// finished page.
TEST(PrintEngineImport, ScannedRunLogsScanPrintAndDoneAndPrintsOneDocument)
{
    ImportRig rig;
    rig.data(kThreeRecords);
    PrintJob job;
    const RunResult r = rig.print(job);
    EXPECT_EQ(r.labelsPrinted, 3);
    EXPECT_EQ(rig.log.numbers(), (std::vector<int> { kScanning, kPrinting, kDone }));
    EXPECT_EQ(rig.log.opened, 1);
    EXPECT_EQ(rig.log.closed, 1);
    EXPECT_EQ(rig.log.gaugeStarts, 1);
    EXPECT_EQ(rig.log.gaugeCloses, 1);
    ASSERT_FALSE(rig.log.gaugePercents.empty());
    EXPECT_EQ(rig.log.gaugePercents.back(), 100);
    ASSERT_EQ(rig.spool.documents.size(), 1u);
    EXPECT_EQ(rig.spool.documents[0].pages, 1);
    EXPECT_TRUE(rig.spool.documents[0].finished);
    EXPECT_EQ(rig.cells.cells, (std::vector<std::pair<int, int>> { { 0, 0 }, { 0, 1 }, { 0, 2 } }));
}

// The scan pass reads the whole file before printing. So the short last record ends the run with
// no document, no drawn label and no keepSerials call, and neither kPrinting nor kDone is logged.
TEST(PrintEngineImport, ScanWithADataErrorPrintsNothing)
{
    ImportRig rig;
    // The last record stops one value short.
    rig.data({ "\"Ada\",\"London\"", "\"Grace\",\"Arlington\"", "\"Alan\"" });
    PrintJob job;
    const RunResult r = rig.print(job);
    EXPECT_TRUE(r.dataError);
    EXPECT_EQ(r.labelsPrinted, 0);
    EXPECT_TRUE(rig.spool.documents.empty());
    EXPECT_TRUE(rig.preparer.drawn.empty());
    EXPECT_EQ(rig.tmpl.keptCalls, 0) << "the template's serials change only after a printing pass";
    const std::vector<int> logged = rig.log.numbers();
    EXPECT_EQ(logged.front(), kScanning);
    EXPECT_NE(std::find(logged.begin(), logged.end(), kMsgIncompleteRecord), logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), kMsgCheckDataFile), logged.end());
    EXPECT_EQ(std::find(logged.begin(), logged.end(), kPrinting), logged.end());
    EXPECT_EQ(std::find(logged.begin(), logged.end(), kDone), logged.end()) << "no completion after an error";
}

// Without a scan the two good records print before the short one is reached. The run still
// finishes its document, shows kCancelled and reports dataError.
TEST(PrintEngineImport, UnscannedRunPrintsTheGoodRecordsAndAsksAboutTheBadOne)
{
    ImportRig rig;
    rig.data({ "\"Ada\",\"London\"", "\"Grace\",\"Arlington\"", "\"Alan\"" });
    PrintJob job;
    job.scanFirst = false;
    const RunResult r = rig.print(job);
    EXPECT_EQ(r.labelsPrinted, 2);
    EXPECT_TRUE(r.dataError);
    EXPECT_TRUE(rig.rec.presenter.showed(kCancelled));
    EXPECT_EQ(rig.log.numbers().front(), kPrinting);
    ASSERT_EQ(rig.spool.documents.size(), 1u);
    EXPECT_TRUE(rig.spool.documents[0].finished);
}

// The scripted Cancel answers the box raised for the spoiled second record. Only the first
// record's label is drawn, and the later good records are never reached.
TEST(PrintEngineImport, CancelInTheRecordBoxStopsTheRun)
{
    ImportRig rig;
    // A bad character after a closing quote spoils the second record.
    rig.data({ "\"Ada\",\"London\"", "\"Grace\"x,\"Arlington\"", "\"Alan\",\"Wilmslow\"",
        "\"Edsger\",\"Austin\"" });
    rig.rec.presenter.script(BoxResult::Cancel);
    PrintJob job;
    job.scanFirst = false;
    const RunResult r = rig.print(job);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(rig.preparer.drawn, (std::vector<std::string> { "Ada|London|001" }));
    EXPECT_TRUE(rig.rec.presenter.showed(kCancelled));
}

// The :INCSTEP:abc command is met while Grace's record is read. Cancelling there still lets that
// label print, so two labels are drawn, the document finishes, and the template keeps !003!, the
// serial after the second label.
TEST(PrintEngineImport, CancelInAnyBoxStopsAfterTheCurrentLabelAndLogs29)
{
    ImportRig rig;
    // A bad serial increment asks with Cancel while the second record is read.
    rig.data({ "\"Ada\",\"London\"", ":INCSTEP:abc", "\"Grace\",\"Arlington\"", "\"Alan\",\"Wilmslow\"" });
    rig.rec.presenter.script(BoxResult::Cancel);
    PrintJob job;
    job.scanFirst = false;
    const RunResult r = rig.print(job);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.dataError);
    EXPECT_EQ(rig.preparer.drawn, (std::vector<std::string> { "Ada|London|001", "Grace|Arlington|002" }));
    EXPECT_EQ(rig.log.numbers(), (std::vector<int> { kPrinting, kCancelled }));
    ASSERT_EQ(rig.spool.documents.size(), 1u);
    EXPECT_TRUE(rig.spool.documents[0].finished);
    EXPECT_EQ(rig.tmpl.fields.at(3).data, "!003!");
}

// The cell monitor presses Stop after two cells. The document is aborted rather than finished, yet
// the template keeps !003!, the serial after the two labels already printed.
TEST(PrintEngineImport, StopButtonAbortsButKeepsTheSerialsPrinted)
{
    ImportRig rig;
    rig.cells.stopAfter = 2;
    rig.data(kThreeRecords);
    PrintJob job;
    const RunResult r = rig.print(job);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.labelsPrinted, 2);
    ASSERT_EQ(rig.spool.documents.size(), 1u);
    EXPECT_TRUE(rig.spool.documents[0].aborted);
    EXPECT_EQ(rig.tmpl.fields.at(3).data, "!003!");
}

// Both || and :FORM: end the current sheet. Ada and Grace fill cells (0,0) and (0,1), Alan starts
// page 2 at (0,0), and Edsger starts page 3, giving three pages and serial 004 on the last label.
TEST(PrintEngineImport, PageBreakEndsTheSheet)
{
    ImportRig rig;
    rig.data({ "\"Ada\",\"London\"", "\"Grace\",\"Arlington\"", "||", "\"Alan\",\"Wilmslow\"",
        ":FORM:", "\"Edsger\",\"Austin\"" });
    PrintJob job;
    const RunResult r = rig.print(job);
    EXPECT_EQ(r.labelsPrinted, 4);
    EXPECT_EQ(rig.cells.cells, (std::vector<std::pair<int, int>> { { 0, 0 }, { 0, 1 }, { 0, 0 }, { 0, 0 } }));
    ASSERT_EQ(rig.spool.documents.size(), 1u);
    EXPECT_EQ(rig.spool.documents[0].pages, 3);
    EXPECT_EQ(rig.preparer.drawn.back(), "Edsger|Austin|004");
}

// Start label 5 on the 3-column, 2-row sheet is index 4, which is row 1, column 1. The first two
// labels fill the last two cells of page 1, and the other three start page 2 at (0,0).
TEST(PrintEngineImport, LabelsFillTheSheetsFromTheStartLabel)
{
    ImportRig rig;
    std::vector<std::string> lines;
    for (int i = 1; i <= 5; ++i)
        lines.push_back("N" + std::to_string(i) + ",C");
    rig.data(lines);
    PrintJob job;
    job.startLabel = 5;
    const RunResult r = rig.print(job);
    EXPECT_EQ(r.labelsPrinted, 5);
    EXPECT_EQ(rig.cells.cells,
        (std::vector<std::pair<int, int>> { { 1, 1 }, { 1, 2 }, { 0, 0 }, { 0, 1 }, { 0, 2 } }));
    ASSERT_EQ(rig.spool.documents.size(), 1u);
    EXPECT_EQ(rig.spool.documents[0].pages, 2);
}

// On a one-cell sheet each label is its own page. :DUPES:3 after Ada closes the first document (1
// copy, 1 page) and opens one with 3 copies for Grace and Alan. @@2@@ then opens a third document
// with 2 copies for Edsger.
TEST(PrintEngineImport, PageCopiesFromTheDataBeginANewDocument)
{
    ImportRig rig;
    rig.tmpl.layout.columns = 1;
    rig.tmpl.layout.rows = 1;
    rig.data({ "\"Ada\",\"London\"", ":DUPES:3", "\"Grace\",\"Arlington\"", "\"Alan\",\"Wilmslow\"", "@@2@@",
        "\"Edsger\",\"Austin\"" });
    PrintJob job;
    job.pageCopies = 1;
    const RunResult r = rig.print(job);
    EXPECT_EQ(r.labelsPrinted, 4);
    ASSERT_EQ(rig.spool.documents.size(), 3u);
    EXPECT_EQ(rig.spool.documents[0].copies, 1);
    EXPECT_EQ(rig.spool.documents[0].pages, 1);
    EXPECT_EQ(rig.spool.documents[1].copies, 3);
    EXPECT_EQ(rig.spool.documents[1].pages, 2);
    EXPECT_EQ(rig.spool.documents[2].copies, 2);
    EXPECT_EQ(rig.spool.documents[2].pages, 1);
}

// 42 records fill exactly 7 pages of the 3 x 2 sheet. With respool on, those pages arrive as three
// documents of 2, 3 and 2 pages, which add up to 7 with no blank page.
TEST(PrintEngineImport, RespoolsEveryThirdPageWithoutBlankSheets)
{
    ImportRig rig;
    EngineOptions o;
    o.sendNotice = false;
    o.respool = true;
    rig.engine.setOptions(o);
    std::vector<std::string> lines;
    for (int i = 1; i <= 7 * 6; ++i)
        lines.push_back("N" + std::to_string(i) + ",C");
    rig.data(lines);
    PrintJob job;
    rig.print(job);
    ASSERT_EQ(rig.spool.documents.size(), 3u);
    EXPECT_EQ(rig.spool.documents[0].pages, 2);
    EXPECT_EQ(rig.spool.documents[1].pages, 3);
    EXPECT_EQ(rig.spool.documents[2].pages, 2);
}

// Only a field without NotFixed remains, so nothing can take imported data. The run fails with
// kMsgNoImportableField before the status log is opened or a document is started.
TEST(PrintEngineImport, NoImportableFieldShowsMessage22)
{
    ImportRig rig;
    rig.tmpl.fields.clear();
    rig.tmpl.fields.appendEntry(textField("Fixed", false));
    rig.data(kThreeRecords);
    PrintJob job;
    const RunResult r = rig.print(job);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(rig.rec.presenter.numbers(), (std::vector<int> { kMsgNoImportableField }));
    EXPECT_TRUE(rig.spool.documents.empty());
    EXPECT_EQ(rig.log.opened, 0);
}

// Runs once with a missing file and once with a file whose permissions are removed. Both must show
// kMsgImportFileMissing, with the file name as the detail.
TEST(PrintEngineImport, MissingOrUnreadableFileShowsMessage31WithTheName)
{
    for (const bool exists : { false, true }) {
        ImportRig rig;
        rig.data(kThreeRecords);
        if (exists)
            std::filesystem::permissions(rig.connection.fileName, std::filesystem::perms::none);
        else
            rig.connection.fileName = rig.dir.filePath(QStringLiteral("absent.txt")).toStdString();
        if (exists && std::ifstream(rig.connection.fileName).good())
            continue; // running as root: every file is readable
        PrintJob job;
        const RunResult r = rig.print(job);
        EXPECT_TRUE(r.failed);
        ASSERT_EQ(rig.rec.presenter.numbers(), (std::vector<int> { kMsgImportFileMissing })) << exists;
        EXPECT_EQ(rig.rec.presenter.shown[0].detail, rig.connection.fileName);
        EXPECT_TRUE(rig.spool.documents.empty());
    }
}

// With statusLog off, nothing reaches the log or its gauge. The unknown :BOGUS: command is still
// returned in r.problems, first, paired with kMsgUnknownCommand.
TEST(PrintEngineImport, SilencedLogStillReportsProblems)
{
    ImportRig rig;
    EngineOptions o;
    o.sendNotice = false;
    o.statusLog = false; // print mode
    rig.engine.setOptions(o);
    rig.data({ "\"Ada\",\"London\"", ":BOGUS:", "\"Alan\"" });
    PrintJob job;
    const RunResult r = rig.print(job);
    EXPECT_TRUE(r.dataError);
    EXPECT_TRUE(rig.log.lines.empty());
    EXPECT_EQ(rig.log.opened, 0);
    EXPECT_EQ(rig.log.gaugeStarts, 0);
    ASSERT_FALSE(r.problems.empty());
    EXPECT_EQ(r.problems[0].first, kMsgUnknownCommand);
}

// cancelGaugeAt = 0 cancels the scan gauge at its first step. The run ends with scanCancelled,
// logs kScanCancelled and never starts a document.
TEST(PrintEngineImport, CancelledGaugeEndsWithoutPrinting)
{
    ImportRig rig;
    rig.data(kThreeRecords);
    rig.log.cancelGaugeAt = 0;
    PrintJob job;
    const RunResult r = rig.print(job);
    EXPECT_TRUE(r.scanCancelled);
    EXPECT_EQ(r.labelsPrinted, 0);
    EXPECT_TRUE(rig.spool.documents.empty());
    const std::vector<int> logged = rig.log.numbers();
    EXPECT_NE(std::find(logged.begin(), logged.end(), kScanCancelled), logged.end());
}

// A data file without a record (empty, or only line ends and blanks) is a failed run with
// message 242 and the file's name, not a run that quietly printed nothing.
TEST(PrintEngineImport, EmptyFilePrintsNothing)
{
    // An empty file and a file of only an empty and a blank line are each tried with and without a
    // scan. Every run must show kMsgNoRecords once and build r.error from that message's text
    // followed directly by the file name.
    for (const std::vector<std::string>& lines :
        { std::vector<std::string> {}, std::vector<std::string> { "", "  " } }) {
        for (const bool scanFirst : { true, false }) {
            ImportRig rig;
            rig.data(lines);
            PrintJob job;
            job.scanFirst = scanFirst;
            const RunResult r = rig.print(job);
            EXPECT_EQ(r.labelsPrinted, 0);
            EXPECT_TRUE(rig.spool.documents.empty());
            EXPECT_TRUE(r.noRecords && r.dataError); // an import error, not a printer failure
            EXPECT_EQ(rig.rec.presenter.numbers(), std::vector<int> { kMsgNoRecords });
            EXPECT_EQ(r.error, rig.rec.reporter.GetMessageText(kMsgNoRecords) + rig.connection.fileName);
            EXPECT_NE(r.error.find("data.txt"), std::string::npos) << r.error;
        }
    }
}

// A data file written on Linux (line feeds only, empty lines and a comment after the last
// record) prints one label per line as its Windows form does, with no error.
TEST(PrintEngineImport, UnixDataFilePrintsLikeItsWindowsForm)
{
    ImportRig rig;
    const std::string path = rig.dir.filePath(QStringLiteral("unix.txt")).toStdString();
    // Written directly rather than through data(), which would add a carriage return to every
    // line.
    std::ofstream(path, std::ios::binary)
        << "Ada,London\nGrace,Arlington\n\"Alan\",\"Wilmslow\"\n\n:????: end\n\n";
    rig.connection.fileName = path;
    PrintJob job;
    const RunResult r = rig.print(job);
    EXPECT_FALSE(r.failed) << r.error;
    EXPECT_FALSE(r.dataError) << ::testing::PrintToString(rig.log.numbers());
    EXPECT_EQ(rig.preparer.drawn,
        (std::vector<std::string> { "Ada|London|001", "Grace|Arlington|002", "Alan|Wilmslow|003" }));
    EXPECT_EQ(rig.log.numbers(), (std::vector<int> { kScanning, kPrinting, kDone }));
}

TEST(PrintEngineImport, PreviewDrawsOneSheetOfDataAndKeepsNothing)
{
    ImportRig rig;
    std::vector<std::string> lines;
    for (int i = 1; i <= 8; ++i)
        lines.push_back("N" + std::to_string(i) + ",C");
    rig.data(lines);
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    PrintJob job;
    // The image is 850 x 1100 and 8.5 is passed as given. Eight records still yield six labels,
    // one 3 x 2 sheet, and nothing is kept, logged or spooled.
    const RunResult r = rig.engine.PreviewWithImport(page, 8.5, job, rig.connection);
    EXPECT_EQ(r.labelsPrinted, 6);
    EXPECT_EQ(rig.preparer.drawn.front(), "N1|C|001");
    EXPECT_EQ(rig.tmpl.keptCalls, 0);
    EXPECT_TRUE(rig.log.lines.empty());
    EXPECT_EQ(rig.log.opened, 0);
    EXPECT_TRUE(rig.spool.documents.empty());
}

namespace {

// A label base in memory, answering the data-access library's import calls: per record the
// print mark, copies, increment columns, command, then the field values.
class MemoryLabelBase final : public TddbImportApi {
public:
    std::vector<std::vector<std::string>> rows;
    // The current record index. SeekFirst and CloseDataBases reset it to 0, SeekNext moves it on,
    // and EOFxBASE turns true once it passes the last row.
    size_t at = 0;

    void CloseDataBases() override { at = 0; }
    // Columns are 1-based, so column 2 reads rows[at][1]. Column 0, a column past the row's end,
    // or a record past the last row gives an empty string.
    std::string GetField(const std::string&, int column) override
    {
        if (at >= rows.size() || column < 1 || size_t(column) > rows[at].size())
            return {};
        return rows[at][size_t(column - 1)];
    }
    std::string InitImport(const std::string&, int, bool) override { return {}; }
    bool SeekFirst() override
    {
        at = 0;
        return !rows.empty();
    }
    bool SeekNext() override { return ++at < rows.size(); }
    bool EOFxBASE() override { return at >= rows.size(); }
};

} // namespace

// On a one-cell sheet, column 2 carries the record's copies value: 2 for the first record and -3
// for the second. Without connection.tddb the same .dbf file cannot be read, and the run fails
// with kMsgImportFileMissing.
TEST(PrintEngineImport, LabelBaseRecordsCarryTheirCopiesAndPageCopies)
{
    ImportRig rig;
    rig.tmpl.layout.columns = 1;
    rig.tmpl.layout.rows = 1;
    MemoryLabelBase base;
    base.rows = { { "", "2", "", "", "", "Ada", "London" }, { "", "-3", "", "", "", "Grace", "Arlington" } };
    const std::string table = rig.dir.filePath(QStringLiteral("labels.dbf")).toStdString();
    // An empty file is enough, since the records come from base rather than from the file.
    std::ofstream(table) << "";
    rig.connection.fileName = table;
    rig.connection.tddb = &base;
    PrintJob job;
    const RunResult r = rig.print(job);
    EXPECT_FALSE(r.dataError) << ::testing::PrintToString(rig.log.numbers());
    // The second record keeps two labels per record and asks for three copies of its pages.
    EXPECT_EQ(rig.preparer.drawn,
        (std::vector<std::string> {
            "Ada|London|001", "Ada|London|002", "Grace|Arlington|003", "Grace|Arlington|004" }));
    ASSERT_EQ(rig.spool.documents.size(), 2u);
    EXPECT_EQ(rig.spool.documents[0].copies, 1);
    EXPECT_EQ(rig.spool.documents[1].copies, 3);

    ImportRig without;
    std::ofstream(without.dir.filePath(QStringLiteral("labels.dbf")).toStdString()) << "";
    without.connection.fileName = without.dir.filePath(QStringLiteral("labels.dbf")).toStdString();
    EXPECT_TRUE(without.print(job).failed) << "a label base needs the data-access library";
    EXPECT_EQ(without.rec.presenter.numbers(), (std::vector<int> { kMsgImportFileMissing }));
}

// Page copies changed by the data end one document and begin another: the first leaves only
// once the serials of its labels are saved with the template.
TEST(PrintEngineImport, CopiesRestartHandsOverADocumentOnlyWithItsSerialsKept)
{
    ImportRig rig;
    std::vector<std::string> lines;
    for (int i = 1; i <= 6; ++i)
        lines.push_back("\"Name" + std::to_string(i) + "\",\"City\"");
    lines.push_back("@@2@@");
    lines.push_back("\"Name7\",\"City\"");
    rig.data(lines);
    std::vector<std::string> keptAtHandOver;
    // onFinish runs at each document's hand-over and samples the serial field at that moment.
    // !007! after six labels shows the serials were kept before the first document left, and !008!
    // follows Name7 in the second.
    rig.spool.onFinish = [&] { keptAtHandOver.push_back(rig.tmpl.fields.at(3).data); };
    PrintJob job;
    job.scanFirst = false;
    const RunResult r = rig.print(job);
    EXPECT_FALSE(r.failed) << r.error;
    ASSERT_EQ(rig.spool.documents.size(), 2u);
    EXPECT_EQ(rig.spool.documents[1].copies, 2);
    EXPECT_EQ(keptAtHandOver, (std::vector<std::string> { "!007!", "!008!" }));
}

// A data file without a byte prints nothing, and says so: an unattended run would otherwise
// end as if it had printed.
TEST(PrintEngineImport, AnEmptyDataFileReportsThatItHoldsNoRecords)
{
    ImportRig rig;
    rig.data({});
    PrintJob job;
    const RunResult r = rig.print(job);
    EXPECT_TRUE(r.noRecords);
    EXPECT_TRUE(r.dataError);
    EXPECT_TRUE(rig.spool.documents.empty());
    EXPECT_EQ(rig.tmpl.keptCalls, 0);
    // Besides the catalogue text for kMsgNoRecords, ImportProblemText must name the data file so
    // an unattended run reports which file was empty.
    EXPECT_NE(ImportProblemText(r, &rig.rec.reporter).find(rig.rec.catalogue.text(kMsgNoRecords)),
        std::string::npos);
    EXPECT_NE(ImportProblemText(r, &rig.rec.reporter).find("data.txt"), std::string::npos);
}
