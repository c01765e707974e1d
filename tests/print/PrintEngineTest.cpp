/*
 * Tests the print engine against an in-memory template, a preparer that writes each field's serial
 * into its print data, and a printer whose queue records documents into a Spool. Rig wires these
 * together with respooling and notices off, and a monitor that sees every cell drawn. Each test
 * runs Print, Preview or TestPage once. It then checks the cells visited, the documents the spool
 * holds (pages, copies, finished or aborted), the serials drawn, and the serial the template kept
 * afterwards.
 */
#include "print/Prtctl.h"
#include "print/SysPrint.h"

#include "FakePrinters.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sk;
using sk::test::RecordingQueue;
using sk::test::Spool;

namespace {

// A template held in memory: one text field carrying a serial in its print data.
class MemoryTemplate final : public PrintTemplate {
public:
    SheetLayout layout;
    // printerClass() returns this; DotMatrixClassesAreNeverRespooled sets it to 4.
    int cls = 1;
    FieldList saved;
    int serial = 1; // the template's serial, as kept after a run
    // Counts keepSerials calls; the preview and test-page tests expect it to stay 0.
    int keptCalls = 0;
    bool autoFit = true;
    std::string keepError; // what keepSerials reports (the template file could not be saved)
    std::string cannotKeep; // what the check before a run reports

    SheetLayout sheet() override { return layout; }
    int printerClass() override { return cls; }
    void prepareWorkTables() override { }
    // Builds a fresh list on every call, so each run starts from the serial the previous run kept,
    // not from the fields left in the engine.
    FieldList loadLabelFields() override
    {
        FieldList list;
        pFastRec f;
        f.type = FieldType::Text;
        f.mainFont.height = 10;
        f.attr.autoInc.serialValue = serial;
        list.appendEntry(f);
        return list;
    }
    FieldList loadOverlayFields() override { return {}; }
    void storeWorkFields(const FieldList& labels, const FieldList&) override { saved = labels; }
    void keepSerials(const FieldList& labels, const FieldList&) override
    {
        ++keptCalls;
        // With keepError set, the serial is left as it was and the engine learns of the failure
        // only through keepSerialsError(). at(1) is the one field appended by loadLabelFields.
        if (keepError.empty())
            serial = labels.at(1).attr.autoInc.serialValue;
    }
    std::string keepSerialsError() const override { return keepError; }
    std::string serialsCannotBeKept() override { return cannotKeep; }
    // Returns the previous setting so the engine can restore it; StartLabelFiveOnAThreeByTwoSheet
    // checks autoFit is true again after the run.
    bool setAutoFitting(bool on) override
    {
        const bool was = autoFit;
        autoFit = on;
        return was;
    }
};

// refresh stamps every field's serial into printData and records the first field's serial once per
// call, so drawnSerials lists the serial of each label drawn, in order. advance adds one to every
// field's serial, so a run that never calls it draws the same number throughout.
class CountingPreparer final : public FieldPreparer {
public:
    std::vector<int> drawnSerials;
    void startRun(FieldList&) override { }
    void refresh(FieldList& fields) override
    {
        for (pFastRec& f : fields.entries())
            f.printData = std::to_string(f.attr.autoInc.serialValue);
        // An empty list would make at(1) invalid, so nothing is recorded then.
        if (!fields.empty())
            drawnSerials.push_back(fields.at(1).attr.autoInc.serialValue);
    }
    void advance(FieldList& fields) override
    {
        for (pFastRec& f : fields.entries())
            ++f.attr.autoInc.serialValue;
    }
};

// Members are built in declaration order: spool before the printer whose queue writes into it,
// state before renderer, and the template, preparer, renderer and monitor before the engine that
// takes them.
struct Rig {
    Rig()
    {
        tmpl.layout = test::threeByTwoSheet();
        engine.setMonitor(&monitor);
        // Respooling is off by default, so a run produces one document unless a test calls
        // setRespool(true).
        setRespool(false);
    }
    void setRespool(bool on)
    {
        EngineOptions o;
        o.respool = on;
        o.sendNotice = false;
        engine.setOptions(o);
    }
    Spool spool;
    TSysPrinter printer { std::make_unique<RecordingQueue>(spool) };
    MemoryTemplate tmpl;
    CountingPreparer preparer;
    DrawState state;
    LabelRenderer renderer { state, nullptr, nullptr };
    test::CellMonitor monitor;
    PrintEngine engine { tmpl, preparer, renderer, nullptr };
};

} // namespace

// The sheet has 2 rows of 3 cells (row, column). Start label 5 is row 1, column 1; labels 5 and 6
// finish that sheet, and the next two go to (0,0) and (0,1) on a second page. Serials 1 to 4 are
// drawn, and 5 is kept as the next.
TEST(PrintEngine, StartLabelFiveOnAThreeByTwoSheet)
{
    Rig rig;
    PrintJob job;
    job.labelsToPrint = 4;
    job.startLabel = 5;
    const RunResult r = rig.engine.Print(rig.printer, job);
    EXPECT_EQ(r.labelsPrinted, 4);
    const std::vector<std::pair<int, int>> expected = { { 1, 1 }, { 1, 2 }, { 0, 0 }, { 0, 1 } };
    EXPECT_EQ(rig.monitor.cells, expected);
    ASSERT_EQ(rig.spool.documents.size(), 1u);
    EXPECT_EQ(rig.spool.documents[0].pages, 2);
    EXPECT_EQ(rig.preparer.drawnSerials, (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(rig.tmpl.serial, 5) << "serials advanced once per label and kept";
    EXPECT_TRUE(rig.tmpl.autoFit) << "auto fitting restored";
}

// Start label 40 is past the sheet's 6 positions, yet drawing begins at row 1, column 0, the first
// cell of the last row.
TEST(PrintEngine, StartBeyondTheSheetUsesTheLastRow)
{
    Rig rig;
    PrintJob job;
    job.labelsToPrint = 1;
    job.startLabel = 40;
    rig.engine.Print(rig.printer, job);
    EXPECT_EQ(rig.monitor.cells, (std::vector<std::pair<int, int>> { { 1, 0 } }));
}

// 42 labels fill 7 sheets; respooling splits them into documents of 2, 3 and 2 pages, each one
// ended normally.
TEST(PrintEngine, RespoolingEveryThirdPageGivesThreeDocumentsForSevenSheets)
{
    Rig rig;
    rig.setRespool(true);
    PrintJob job;
    job.labelsToPrint = 7 * 6;
    rig.engine.Print(rig.printer, job);
    ASSERT_EQ(rig.spool.documents.size(), 3u);
    EXPECT_EQ(rig.spool.documents[0].pages, 2);
    EXPECT_EQ(rig.spool.documents[1].pages, 3);
    EXPECT_EQ(rig.spool.documents[2].pages, 2);
    for (const auto& d : rig.spool.documents)
        EXPECT_TRUE(d.finished);
}

// The same 7 sheets with respooling on stay in one 7-page document when the printer class is 4.
TEST(PrintEngine, DotMatrixClassesAreNeverRespooled)
{
    Rig rig;
    rig.tmpl.cls = 4;
    rig.setRespool(true);
    PrintJob job;
    job.labelsToPrint = 7 * 6;
    rig.engine.Print(rig.printer, job);
    ASSERT_EQ(rig.spool.documents.size(), 1u);
    EXPECT_EQ(rig.spool.documents[0].pages, 7);
}

// 6 labels fill exactly one sheet; three copies are asked of the device rather than drawn three
// times.
TEST(PrintEngine, PageCopiesAreDeviceCopies)
{
    Rig rig;
    PrintJob job;
    job.labelsToPrint = 6;
    job.pageCopies = 3;
    rig.engine.Print(rig.printer, job);
    ASSERT_EQ(rig.spool.documents.size(), 1u);
    EXPECT_EQ(rig.spool.documents[0].copies, 3);
    EXPECT_EQ(rig.spool.documents[0].pages, 1) << "the sheet is drawn once; the driver repeats it";
}

// The monitor stops the run after 2 cells, so serials 1 and 2 are drawn and 3 is kept as the next,
// even though the document is aborted rather than finished.
TEST(PrintEngine, StopAbortsTheDocumentButKeepsTheSerialsPrinted)
{
    Rig rig;
    rig.monitor.stopAfter = 2;
    PrintJob job;
    job.labelsToPrint = 12;
    const RunResult r = rig.engine.Print(rig.printer, job);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.labelsPrinted, 2);
    ASSERT_EQ(rig.spool.documents.size(), 1u);
    EXPECT_TRUE(rig.spool.documents[0].aborted);
    EXPECT_FALSE(rig.spool.documents[0].finished);
    EXPECT_EQ(rig.tmpl.serial, 3);
}

// 20 labels are asked for, but a preview draws only one sheet of 6 positions. It neither sends a
// document nor calls keepSerials.
TEST(PrintEngine, PreviewDrawsOneSheetAndNeverKeepsSerials)
{
    Rig rig;
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    PrintJob job;
    job.labelsToPrint = 20;
    const RunResult r = rig.engine.Preview(page, 8.5, job);
    EXPECT_EQ(r.labelsPrinted, 6);
    EXPECT_EQ(rig.tmpl.keptCalls, 0);
    EXPECT_EQ(rig.tmpl.serial, 1);
    EXPECT_TRUE(rig.spool.documents.empty());
}

// All 6 positions are drawn with serial 1, which shows that advance is never called, and no serial
// is kept.
TEST(PrintEngine, TestPageDrawsEveryPositionWithoutAdvancing)
{
    Rig rig;
    const RunResult r = rig.engine.TestPage(rig.printer);
    EXPECT_EQ(r.labelsPrinted, 6);
    EXPECT_EQ(rig.tmpl.keptCalls, 0);
    for (int s : rig.preparer.drawnSerials)
        EXPECT_EQ(s, 1);
}

TEST(PrintEngine, ThePdfPrinterIsNeverRespooled)
{
    QTemporaryDir dir;
    Rig rig;
    // A printer built without a queue prints through its PDF writer into a file in the temporary
    // directory.
    TSysPrinter pdf(nullptr);
    pdf.pdf().setOutputFile(dir.filePath(QStringLiteral("run.pdf")));
    rig.setRespool(true);
    PrintJob job;
    job.labelsToPrint = 4 * 6;
    rig.engine.Print(pdf, job);
    // 24 labels are 4 sheets with respooling on, yet exactly one document is ended.
    EXPECT_EQ(pdf.documentsEnded(), 1);
}

// Every document leaves for the spooler only once the serials of its labels are saved with the
// template, so a run that dies between two documents (or while one is being handed over) can
// skip numbers but never makes the next run print them again; a printer that fails after some
// documents were handed over leaves their serials kept too.
TEST(PrintEngine, SerialsAreKeptBeforeEachDocumentIsHandedOver)
{
    struct Case {
        const char* name;
        // Zero-based index of the document the spool refuses, so 2 refuses the third.
        int refuseDocument; // -1: none
    };
    for (const Case c : { Case { "seven sheets respooled", -1 }, Case { "the third document refused", 2 } }) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.setRespool(true);
        rig.spool.refuseDocument = c.refuseDocument;
        std::vector<int> keptAtHandOver; // the template's serial as each document leaves
        std::vector<int> nextToDraw; // the serial the next label would get, at that moment
        // onFinish fires as each document is handed over, recording the template's kept serial and
        // the serial the next label would get at that moment; the two lists must match.
        rig.spool.onFinish = [&] {
            keptAtHandOver.push_back(rig.tmpl.serial);
            nextToDraw.push_back(rig.preparer.drawnSerials.back() + 1);
        };
        PrintJob job;
        job.labelsToPrint = 42; // seven sheets of six
        const RunResult r = rig.engine.Print(rig.printer, job);

        // A refused third document means only the first two (index 0 and 1) reach onFinish.
        const size_t handedOver = c.refuseDocument < 0 ? 3u : size_t(c.refuseDocument);
        ASSERT_EQ(keptAtHandOver.size(), handedOver);
        EXPECT_EQ(keptAtHandOver, nextToDraw) << "the serials of a document are saved before it leaves";
        const int lastDrawn = rig.preparer.drawnSerials.back();
        // Even when a hand-over fails, the kept serial is one past the last label drawn.
        EXPECT_EQ(rig.tmpl.serial, lastDrawn + 1) << "no label drawn gives its number again";
        EXPECT_EQ(r.failed, c.refuseDocument >= 0);
    }
}

// A template whose serials cannot be saved (its file or folder is read-only) prints nothing:
// numbers printed and then lost would be printed again by the next run. A save that fails at a
// hand-over drops that document instead of handing it over.
TEST(PrintEngine, SerialsThatCannotBeSavedStopTheRunBeforeTheirDocumentLeaves)
{
    {
        SCOPED_TRACE("refused before the first label");
        Rig rig;
        // A non-empty cannotKeep fails the run before any label is drawn or any document begun.
        rig.tmpl.cannotKeep = "The archive cannot be written: tags.lbz (read-only)";
        PrintJob job;
        job.labelsToPrint = 4;
        const RunResult r = rig.engine.Print(rig.printer, job);
        EXPECT_TRUE(r.failed);
        EXPECT_TRUE(r.serialsNotKept);
        EXPECT_EQ(r.error, rig.tmpl.cannotKeep);
        EXPECT_TRUE(rig.spool.documents.empty()) << "not a page begun";
        EXPECT_TRUE(rig.preparer.drawnSerials.empty());
    }
    {
        SCOPED_TRACE("the save fails at the hand-over");
        Rig rig;
        // Here drawing proceeds, but keepSerials fails at the hand-over, so the single document is
        // aborted instead of finished.
        rig.tmpl.keepError = "The template file was not saved with the serials printed";
        PrintJob job;
        job.labelsToPrint = 4;
        const RunResult r = rig.engine.Print(rig.printer, job);
        EXPECT_TRUE(r.failed);
        EXPECT_TRUE(r.serialsNotKept);
        ASSERT_EQ(rig.spool.documents.size(), 1u);
        EXPECT_FALSE(rig.spool.documents[0].finished)
            << "a document whose serials were not saved never leaves";
        EXPECT_TRUE(rig.spool.documents[0].aborted);
    }
}
