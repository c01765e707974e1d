// The printing windows driven headless through their controls' accessible names: a job set up
// in "Print Labels" printed to the PDF printer and read back from the page, the "Printing"
// window's stop button pressed while the run goes on, and the printer setup storing its
// choices in the template.
#include "PrintWindowRig.h"
#include "WindowDriving.h"

#include "print/ImportRun.h"
#include "print/ui/PrintCommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <set>

namespace sk {
namespace {

using test::byName;
using test::click;
using test::shown;
using test::typeCount;
using test::WindowScript;

// One word read back from a printed PDF, placed in inches so that it can be matched against the
// sheet's label pitch.
struct Word {
    QString text;
    double x = 0, y = 0; // inches from the page's top left corner
};

// Every word on the first page of `pdf` with its position (pdftotext -bbox).
std::vector<Word> wordsOn(const std::filesystem::path& pdf)
{
    // Reads page 1 only ("-f 1 -l 1"). The output name "-" makes pdftotext send its bbox HTML to
    // standard output instead of a file.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
            QStringLiteral("1"), QString::fromStdString(pdf.string()), QStringLiteral("-") });
    // A run that has not finished within 60 s yields no words, so the callers' count and position
    // checks fail instead of hanging.
    if (!p.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures xMin, yMin and the text of each word element. It relies on xMin coming directly
    // before yMin in the element.
    static const char* const pattern = R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re";
    static const QRegularExpression word(QString::fromLatin1(pattern));
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // pdftotext reports points, and 72 points make an inch: an xMin of 216 becomes an x of
        // 3.0.
        words.push_back({ m.captured(3), m.captured(1).toDouble() / 72.0, m.captured(2).toDouble() / 72.0 });
    }
    return words;
}

// Drives "Print Labels" to print 3 labels per record, starting on label 5, using 2 records. It
// then checks the counts, the stored settings and the cell where each name was drawn.
TEST(PrintWindows, PrintLabelsFromStartLabelFiveUsingTwoRecordsThreeTimes)
{
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    rig.usePdfPrinter();
    PrintWindows windows(false);
    PrintCommandHooks hooks;
    RecordingStatusLog log;
    hooks.statusLog = &log;
    int reviews = 0;
    hooks.reviewImportStatus = [&reviews](const RunResult&) { ++reviews; };
    bool prepared = false;
    // The assignment returns true, so the command goes on preparing the template, and the test can
    // see that the hook ran.
    hooks.prepareTemplate = [&prepared] { return prepared = true; };

    WindowScript script;
    // Runs when a window titled "Print Labels" appears inside PrintCommand. It checks the values
    // taken from the template before typing the new counts.
    script.then(QStringLiteral("Print Labels"), [](QWidget* dlg) {
        EXPECT_EQ(shown(dlg, "Printer:"), "PDF");
        EXPECT_EQ(shown(dlg, "Printer Class:"), "600 dpi Laser");
        EXPECT_EQ(shown(dlg, "Bar Codes:"), "Bitmap");
        EXPECT_EQ(shown(dlg, "Import File:"), "addresses.txt");
        EXPECT_EQ(byName<QSpinBox>(dlg, "Start On Form Label#")->value(), 1);
        typeCount(dlg, "Labels To Print:", 3);
        typeCount(dlg, "Start On Form Label#", 5);
        typeCount(dlg, "Records", 2);
        click(dlg, "Print");
    });
    const std::optional<RunResult> result = PrintCommand(windows, rig.print, hooks);
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(prepared);
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->failed) << result->error;
    // 2 records times 3 labels per record gives 6.
    EXPECT_EQ(result->labelsPrinted, 6) << "two records, three labels each";
    EXPECT_EQ(reviews, 1) << "the import status is offered for review";
    // form() opens formdata.dbf anew, so this reads what Print wrote to disk.
    EXPECT_EQ(rig.form().labelCount(), 3) << "Print stores the labels to print";
    EXPECT_FALSE(windows.progress().isVisible());

    // Where each name landed: label cells of the 3 x 10 sheet (2.75 x 1 in pitch from 0.1875,
    // 0.5 in). Start label 5 is row 1, column 1.
    std::multiset<std::pair<int, int>> ada, grace;
    for (const Word& w : wordsOn(rig.pdf)) {
        // The row is floor(y - 0.5) because the vertical pitch is 1 in. For a word at x 3.2, y
        // 1.6: the row is floor(1.1) = 1 and the column is floor(3.0125 / 2.75) = 1.
        const std::pair<int, int> cell { int(std::floor(w.y - 0.5)), int(std::floor((w.x - 0.1875) / 2.75)) };
        if (w.text == "Ada")
            ada.insert(cell);
        else if (w.text == "Grace")
            grace.insert(cell);
        // "Alan" is in the third record, and only two records are used.
        EXPECT_NE(w.text, "Alan") << "the third record is past use records";
    }
    using Cells = std::multiset<std::pair<int, int>>;
    // Start label 5 is index 4 on a 3-column sheet, which is cell (1,1). Ada fills indexes 4 to 6,
    // giving (1,1), (1,2) and (2,0). Grace continues with indexes 7 to 9, giving (2,1), (2,2) and
    // (3,0).
    EXPECT_EQ(ada, (Cells { { 1, 1 }, { 1, 2 }, { 2, 0 } }));
    EXPECT_EQ(grace, (Cells { { 2, 1 }, { 2, 2 }, { 3, 0 } }));
}

// The serial of the carton number ("!000001!") as the template's table holds it.
std::string cartonSerial(test::PrintWindowRig& rig)
{
    // Takes the first field whose data is exactly 8 characters with '!' at both ends, which is the
    // shape serialAfter produces.
    const FieldList saved = rig.savedLabels();
    for (const pFastRec& f : saved.entries())
        if (f.data.size() == 8 && f.data.front() == '!' && f.data.back() == '!')
            return f.data;
    return "<none>";
}

// The serial expected once `labels` labels have printed, counting from 1: 0 gives "!000001!" and 3
// gives "!000004!".
std::string serialAfter(int labels)
{
    char text[16];
    std::snprintf(text, sizeof text, "!%06d!", 1 + labels);
    return text;
}

TEST(PrintWindows, StopEndsTheRunAfterTheCurrentLabelAndKeepsExactlyThoseSerials)
{
    // true asks for timing, so the "Printing" window should show its mSec Per Label field.
    test::PrintWindowRig rig("shipping-label.lbz", true);
    ASSERT_TRUE(rig.opened);
    ASSERT_EQ(cartonSerial(rig), serialAfter(0));
    rig.usePdfPrinter();
    PrintWindows windows(rig.context.flags.showTiming);

    int labelAtStop = -1;
    int ticksWhileRunning = 0;
    bool timingShown = false;
    WindowScript script;
    script.then(QStringLiteral("Print Labels"), [](QWidget* dlg) {
        typeCount(dlg, "Labels To Print:", 500);
        click(dlg, "Print");
    });
    // Called repeatedly while PrintCommand runs. Ticks before the run starts or after it ends
    // return early, so they are not counted.
    script.during = [&] {
        TPrintCtl& window = windows.progress();
        if (!window.progress().running())
            return;
        ++ticksWhileRunning; // the run lets window events through between labels
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), "Printing");
        // Keeps the answer from the latest running tick.
        timingShown = byName<QLabel>(&window, "mSec Per Label:") != nullptr;
        const int label = shown(&window, "Label#").toInt();
        // Stop is pressed once, on the first tick showing label 3 or later; labelAtStop going
        // non-negative blocks a second click.
        if (labelAtStop < 0 && label >= 3) {
            labelAtStop = label;
            click(&window, "Stop");
        }
    };
    const std::optional<RunResult> result = PrintCommand(windows, rig.print);
    ASSERT_TRUE(result.has_value());
    ASSERT_GE(labelAtStop, 3) << "the stop button was reached during the run";
    EXPECT_TRUE(result->stopped);
    // The label shown when Stop was pressed is the last one drawn, so it equals the number of
    // labels printed.
    EXPECT_EQ(result->labelsPrinted, labelAtStop) << "the run ends after the label it was drawing";
    // Window events came through while labels were being drawn (how many depends on the speed of
    // the build: an optimised one reaches label 3 within a tick or two of the 5 ms timer).
    EXPECT_GE(ticksWhileRunning, 1);
    EXPECT_TRUE(timingShown) << "timing was asked for";
    // For example, a stop at label 3 leaves "!000004!" stored.
    EXPECT_EQ(cartonSerial(rig), serialAfter(labelAtStop)) << "the serials of the labels printed are kept";
    EXPECT_FALSE(windows.progress().isVisible());
}

// Needs no rig: the window is driven directly through its progress object.
TEST(PrintWindows, PrintingWindowHidesTheTimingUnlessAskedFor)
{
    PrintWindows windows(false);
    TPrintCtl& window = windows.progress();
    // started() shows the window, which begins on page 1.
    window.progress().started("PDF");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(byName<QLabel>(&window, "mSec Per Label:"), nullptr);
    EXPECT_EQ(shown(&window, "Printing To:"), "PDF");
    EXPECT_EQ(shown(&window, "Printing Page #"), "1");
    EXPECT_EQ(byName<QAbstractButton>(&window, "Stop")->toolTip(), "Stop after current page");
    window.progress().finished();
    EXPECT_FALSE(window.isVisible());
}

// The asset-tags template names no import file, so the data controls are expected to be disabled.
TEST(PrintWindows, WithoutDataTheImportBlockIsOffAndCancelStoresTheCounts)
{
    test::PrintWindowRig rig("asset-tags.lbz");
    ASSERT_TRUE(rig.opened);
    rig.usePdfPrinter();
    PrintWindows windows(false);
    WindowScript script;
    script.then(QStringLiteral("Print Labels"), [](QWidget* dlg) {
        EXPECT_EQ(shown(dlg, "Import File:"), "NONE");
        for (const char* name : { "Starting at Label Record", "Records" })
            EXPECT_FALSE(byName<QSpinBox>(dlg, name)->isEnabled()) << name;
        EXPECT_FALSE(byName<QCheckBox>(dlg, "Scan Data File For Errors Before Printing")->isEnabled());
        // PrintCommand gets no hooks here, so there is no preview window to offer.
        EXPECT_FALSE(byName<QAbstractButton>(dlg, "Print Preview")->isEnabled()) << "no preview window given";
        typeCount(dlg, "Labels To Print:", 12);
        typeCount(dlg, "Page Copies:", 2);
        click(dlg, "Cancel");
    });
    // Cancel yields no result, yet the typed counts are still stored in formdata.dbf and no PDF is
    // written.
    EXPECT_FALSE(PrintCommand(windows, rig.print).has_value());
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(rig.form().labelCount(), 12);
    EXPECT_EQ(rig.form().pageCopies(), 2);
    EXPECT_FALSE(std::filesystem::exists(rig.pdf));
}

// A test print from start label 7 must still fill the whole sheet and must leave the template's
// fields as they were.
TEST(PrintWindows, TestPrintDrawsEveryPositionOnceAndKeepsTheSerials)
{
    test::PrintWindowRig rig("asset-tags.lbz");
    ASSERT_TRUE(rig.opened);
    rig.usePdfPrinter();
    const FieldList before = rig.savedLabels();
    PrintWindows windows(false);
    WindowScript script;
    script.then(QStringLiteral("Print Labels"), [](QWidget* dlg) {
        typeCount(dlg, "Start On Form Label#", 7);
        click(dlg, "Test Print (align)");
    });
    const std::optional<RunResult> result = PrintCommand(windows, rig.print);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->failed) << result->error;
    int tags = 0;
    for (const Word& w : wordsOn(rig.pdf))
        tags += w.text == "ASSET" ? 1 : 0;
    // 3 columns times 10 rows gives 30.
    EXPECT_EQ(tags, 30) << "every position of the 3 x 10 sheet, whatever the start label";
    const FieldList after = rig.savedLabels();
    ASSERT_EQ(after.entries().size(), before.entries().size());
    // Compared entry by entry, in order, against the copy taken before printing.
    for (size_t i = 0; i < after.entries().size(); ++i)
        EXPECT_EQ(after.entries()[i].data, before.entries()[i].data) << "no serial advances";
}

TEST(PrintWindows, SetupPrinterButtonsHandTheDriversSettingsToThePrinter)
{
    test::PrintWindowRig rig("asset-tags.lbz");
    ASSERT_TRUE(rig.opened);
    rig.usePdfPrinter();
    PrintWindows windows(false);
    std::vector<QString> asked;
    // Stands in for the driver's own settings dialog. It records which device was asked for and
    // returns the mode with landscape and paper size changed.
    windows.printerSetup().driverProperties = [&asked](const PrinterDevice& device, const DeviceMode& mode) {
        asked.push_back(device.device);
        DeviceMode changed = mode;
        changed.landscape = true;
        changed.paperSize = 9;
        return std::optional<DeviceMode>(changed);
    };
    WindowScript script;
    script.then(QStringLiteral("Print Labels"), [](QWidget* dlg) {
        click(dlg, "Setup Printer");
        EXPECT_EQ(shown(dlg, "Printer:"), "PDF");
        click(dlg, "Cancel");
    });
    EXPECT_FALSE(PrintCommand(windows, rig.print).has_value());
    // The driver settings were asked for exactly once, for the PDF printer.
    ASSERT_EQ(asked, std::vector<QString> { "PDF" });
    EXPECT_TRUE(rig.printer.landscape()) << "the printer was selected again with the driver's settings";
    EXPECT_EQ(rig.printer.paperSize(), 9);
}

TEST(PrintWindows, PrinterSetupStoresThePdfPrinterItsOrientationAndClass)
{
    test::PrintWindowRig rig("asset-tags.lbz");
    ASSERT_TRUE(rig.opened);
    // These values are written before the dialog opens, so it starts with both overrides off and
    // TrueType on.
    rig.form().setClassOverride(false);
    rig.form().setPrinterOverride(false);
    rig.form().setTrueType(true);
    PrintWindows windows(false);
    int redraws = 0;
    PrinterSetupHooks hooks;
    hooks.redrawCanvas = [&redraws] { ++redraws; };

    WindowScript script;
    script.then(QStringLiteral("Select Printer and Set Options"), [](QWidget* dlg) {
        auto* printers = byName<QComboBox>(dlg, "Printer");
        ASSERT_NE(printers, nullptr);
        EXPECT_EQ(printers->currentText(), "Label Laser");
        // A null lookup means the control is not shown at all.
        EXPECT_EQ(byName<QRadioButton>(dlg, "1&20dpi Dot Matrix (9pin)"), nullptr) << "hidden";
        EXPECT_FALSE(byName<QRadioButton>(dlg, "Dot Matrix (180 dpi)")->isEnabled()) << "override off";
        // Choosing the PDF printer should make the dialog detect its class.
        printers->setCurrentIndex(printers->findText("PDF (file)"));
        EXPECT_TRUE(byName<QRadioButton>(dlg, "Laser 600 dpi (HPLJ 4)")->isChecked()) << "detected";
        click(dlg, "Landscape");
        // The class radio buttons become enabled only once this override is on.
        click(dlg, "Override Class When Loading Template/Selecting Printer");
        click(dlg, "Dot Matrix (180 dpi)");
        EXPECT_FALSE(byName<QRadioButton>(dlg, "TrueType")->isEnabled());
        EXPECT_TRUE(byName<QRadioButton>(dlg, "Bitmap")->isChecked());
        click(dlg, "Override default Printer Driver when loading template");
        click(dlg, "OK");
    });
    // true means the dialog was closed with OK.
    EXPECT_TRUE(ShowPrinterSetup(windows, rig.context, rig.printer, hooks));
    ASSERT_TRUE(script.finished());
    FormData form = rig.form();
    EXPECT_EQ(form.printerDevice(), "PDF");
    EXPECT_EQ(form.printerDriver(), "Stikora PDF Laser 600");
    EXPECT_TRUE(form.printerOverride());
    EXPECT_EQ(form.orientation(), "L");
    EXPECT_TRUE(form.classOverride());
    // The value stored for the "Dot Matrix (180 dpi)" choice made above.
    EXPECT_EQ(form.storedPrinterClass(), 4);
    EXPECT_FALSE(form.trueType()) << "dot matrix prints Bitmap bars";
    // OK redraws the canvas exactly once.
    EXPECT_EQ(redraws, 1);
}

} // namespace
} // namespace sk
