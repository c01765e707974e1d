// The rules of "Print Labels", "Select Printer and Set Options" and the "Printing" window,
// driven without widgets over a sample template's form-data record.
#include "PrintWindowRig.h"

#include "print/PrintLabels.h"
#include "print/PrintProgress.h"
#include "print/PrinterSetup.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

// Exercises the print dialogs' form objects without widgets. PrintLabelsForm is checked for its
// counts and import block, PrinterSetupForm for printer, class and override choices written into a
// FormData copy, and PrintProgress for the progress window's texts and stop flag. The setup tests
// share SetupRig, which opens a sample template through PrintWindowRig, clears both overrides and
// records every class passed to the rederive callback. Each setup test therefore starts from the
// printer's detected class and can see how often the bar codes were rederived.
TEST(PrintLabelsRules, ShowsClassModeAndImportFileAsTheUserReadsThem)
{
    // Class numbers 0 to 5 each have a name; the table also probes 6 and -1, and both read
    // Unknown.
    const struct {
        int printerClass;
        const char* text;
    } classes[] = { { 0, "600 dpi Laser" }, { 1, "300 dpi Laser" }, { 2, "300 dpi Ink Jet" },
        { 3, "9-pin Dot Matrix" }, { 4, "24-pin Dot Matrix" }, { 5, "1200 dpi Laser" }, { 6, "Unknown" },
        { -1, "Unknown" } };
    for (const auto& c : classes)
        EXPECT_EQ(PrinterClassName(c.printerClass), c.text) << c.printerClass;
    EXPECT_EQ(BarcodeModeName(false), "Bitmap");
    EXPECT_EQ(BarcodeModeName(true), "TrueType");

    // Here the form is built with null FormData and settings. An empty import file name shows as
    // NONE and disables the import controls, while any named file is shown as given and enables
    // them.
    PrintLabelsForm none({ "PDF", 0, false, "" }, nullptr, nullptr);
    EXPECT_EQ(none.importFileText(), "NONE");
    EXPECT_FALSE(none.importEnabled());
    PrintLabelsForm data({ "PDF", 0, false, "addresses.txt" }, nullptr, nullptr);
    EXPECT_EQ(data.importFileText(), "addresses.txt");
    EXPECT_TRUE(data.importEnabled());
}

// Each setter returns the value it kept. The table pins the lower clamp at 1 for labels, copies,
// start label and start record, and at 0 for use records. The upper clamp is 9999999, so 10000000
// comes back as 9999999.
TEST(PrintLabelsRules, CountsStayInsideTheirRanges)
{
    PrintLabelsForm f({ "PDF", 0, false, "data.txt" }, nullptr, nullptr);
    const struct {
        int given, labels, copies, start, record, use;
    } cases[] = {
        { 0, 1, 1, 1, 1, 0 },
        { -5, 1, 1, 1, 1, 0 },
        { 1, 1, 1, 1, 1, 1 },
        { 9999999, 9999999, 9999999, 9999999, 9999999, 9999999 },
        { 10000000, 9999999, 9999999, 9999999, 9999999, 9999999 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(f.setLabelsToPrint(c.given), c.labels);
        EXPECT_EQ(f.setPageCopies(c.given), c.copies);
        EXPECT_EQ(f.setStartLabel(c.given), c.start);
        EXPECT_EQ(f.setStartRecord(c.given), c.record);
        EXPECT_EQ(f.setUseRecords(c.given), c.use);
    }
}

// The form takes its starting counts from the FormData passed in and its start label from the
// extra constructor argument. Cancel still writes the edited label and copy counts back but leaves
// the scan setting alone. Print also stores the scan choice in the settings and returns the job
// with the record counts.
TEST(PrintLabelsRules, PrintAndCancelStoreTheCountsAndPrintStoresTheScanChoice)
{
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    FormData form = rig.form();
    // These counts are set on the copy so that the form's initial job can be traced back to
    // LabelCount and PageCopies.
    form.setLabelCount(4);
    form.setPageCopies(2);
    {
        PrintLabelsForm f({ "PDF", 0, false, "addresses.txt" }, &form, &rig.settings, 3);
        EXPECT_EQ(f.job().labelsToPrint, 4) << "from LabelCount";
        EXPECT_EQ(f.job().pageCopies, 2) << "from PageCopies";
        EXPECT_EQ(f.job().startLabel, 3);
        EXPECT_TRUE(f.job().scanFirst) << "scan defaults on";
        f.setLabelsToPrint(7);
        f.setPageCopies(3);
        f.setScanFirst(false);
        f.cancel();
        EXPECT_EQ(form.labelCount(), 7);
        EXPECT_EQ(form.pageCopies(), 3);
        EXPECT_TRUE(rig.settings.get(setting::importing::scan)) << "Cancel leaves the scan setting";
        f.setStartRecord(2);
        f.setUseRecords(5);
        const PrintJob job = f.print();
        EXPECT_FALSE(rig.settings.get(setting::importing::scan));
        EXPECT_EQ(job.startRecord, 2);
        EXPECT_EQ(job.useRecords, 5);
    }
    {
        // A second form over the same FormData sees the 7 that cancel stored. With an empty import
        // file name, print resets start record to 1 and use records to 0, whatever was set before.
        PrintLabelsForm f({ "PDF", 0, false, "" }, &form, &rig.settings);
        EXPECT_EQ(f.job().labelsToPrint, 7);
        f.setStartRecord(4);
        f.setUseRecords(2);
        const PrintJob job = f.print();
        EXPECT_EQ(job.startRecord, 1) << "without data the import block does not count";
        EXPECT_EQ(job.useRecords, 0);
    }
}

// Shared state for the setup tests. Members are built in declaration order, so rig exists before
// form is copied from rig.form(). The constructor body runs after both, and so can clear the
// overrides on that copy.
struct SetupRig {
    SetupRig()
    {
        EXPECT_TRUE(rig.opened);
        // Both overrides are cleared so that each test starts the same way, whatever the sample
        // template stored.
        form.setClassOverride(false);
        form.setPrinterOverride(false);
    }
    // Each call builds a new form over the same FormData, so a later form sees what an earlier one
    // stored. The callback appends every class the form asks to rederive for.
    PrinterSetupForm make()
    {
        return PrinterSetupForm(
            rig.printer, form, &rig.rec.reporter, [this](int c) { rederived.push_back(c); });
    }
    test::PrintWindowRig rig { "asset-tags.lbz" };
    FormData form = rig.form();
    std::vector<int> rederived;
};

// Choosing printer 1 stores its device, its driver and its detected class 0 at once, and calls the
// rederive callback once with 0. With the class override on, choosing printer 0 keeps the stored 5
// and adds no callback. Index 7 is refused and a message is shown.
TEST(PrinterSetupRules, ChoosingAPrinterStoresItAndItsDetectedClassAtOnce)
{
    SetupRig s;
    PrinterSetupForm f = s.make();
    ASSERT_EQ(f.printers(), (QStringList { "Label Laser", "PDF (file)" }));
    EXPECT_EQ(f.printerIndex(), 0) << "the default queue";
    EXPECT_EQ(f.checkedClass(), 1) << "a 300 dpi laser";
    EXPECT_FALSE(f.classButtonsEnabled());

    ASSERT_TRUE(f.choosePrinter(1));
    EXPECT_EQ(s.form.printerDevice(), "PDF");
    EXPECT_EQ(s.form.printerDriver(), "Stikora PDF Laser 600");
    EXPECT_EQ(s.form.storedPrinterClass(), 0) << "detected: a 600 dpi laser";
    EXPECT_EQ(s.rederived, std::vector<int> { 0 });

    // With the class override on, choosing a printer keeps the stored class.
    f.setClassOverride(true);
    s.form.setPrinterClass(5);
    ASSERT_TRUE(f.choosePrinter(0));
    EXPECT_EQ(s.form.printerDevice(), "Label Laser");
    EXPECT_EQ(s.form.storedPrinterClass(), 5);
    EXPECT_EQ(s.rederived.size(), 1u);
    EXPECT_FALSE(f.choosePrinter(7));
    EXPECT_TRUE(s.rig.rec.presenter.showedText("Printer index out of range"));
}

TEST(PrinterSetupRules, OkStoresTheClassAndTheOverridesAsChecked)
{
    // For each row the dialog opens with the class override on and class 2 stored. OK stores the
    // checked class while the override stays on, or the detected class 1 when it is turned off,
    // and the rederive callback gets the stored class exactly once. Only rows checking 3 or 4
    // clear the template's TrueType flag.
    const struct {
        bool classOverride;
        int checked;
        int storedClass; // after OK
        bool trueTypeLeft; // the template's TrueType flag after OK (it was on)
    } cases[] = {
        { true, 1, 1, true }, { true, 0, 0, true }, { true, 5, 5, true }, { true, 2, 2, true },
        { true, 4, 4, false }, { true, 3, 3, false }, { false, 5, 1, true }, // off: the detected class
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checked);
        SetupRig s;
        s.form.setTrueType(true);
        s.form.setClassOverride(true); // on when the dialog opens
        s.form.setPrinterClass(2);
        PrinterSetupForm f = s.make();
        // The class buttons are enabled because the stored override was on when the form was
        // built.
        EXPECT_TRUE(f.classButtonsEnabled());
        f.setClassOverride(c.classOverride);
        f.checkClass(c.checked);
        f.ok();
        EXPECT_EQ(s.form.classOverride(), c.classOverride);
        EXPECT_EQ(s.form.storedPrinterClass(), c.storedClass);
        EXPECT_EQ(s.form.trueType(), c.trueTypeLeft);
        EXPECT_EQ(s.rederived, std::vector<int> { c.storedClass }) << "the bar codes follow the class";
    }
}

// With the driver override on, OK copies the chosen printer and its orientation, paper size, paper
// width and length, and paper source into the FormData. A second form built afterwards reads the
// override back as on, and OK with the override turned off clears it.
TEST(PrinterSetupRules, DriverOverrideCarriesThePrintersSettingsIntoTheTemplate)
{
    SetupRig s;
    PrinterSetupForm f = s.make();
    ASSERT_TRUE(f.choosePrinter(1));
    ASSERT_TRUE(f.setLandscape(true));
    ASSERT_TRUE(f.setPaperSize(9));
    ASSERT_TRUE(f.setPaperSource(4));
    f.setDriverOverride(true);
    f.ok();
    EXPECT_TRUE(s.form.printerOverride());
    EXPECT_EQ(s.form.printerDevice(), "PDF");
    EXPECT_EQ(s.form.orientation(), "L");
    EXPECT_EQ(s.form.paperSize(), 9);
    EXPECT_EQ(s.form.paperWidth(), 2100);
    EXPECT_EQ(s.form.paperLength(), 2970);
    EXPECT_EQ(s.form.paperSource(), 4);

    PrinterSetupForm again = s.make();
    EXPECT_TRUE(again.driverOverride());
    again.setDriverOverride(false);
    again.ok();
    EXPECT_FALSE(s.form.printerOverride());
}

// Choosing TrueType does not last here: both the stored flag and the shown choice fall back to
// Bitmap. Checking class 4 (24-pin Dot Matrix in the first test's table) with the override on
// disables the mode choice.
TEST(PrinterSetupRules, BarCodesStayBitmapAndDotMatrixDisablesTheChoice)
{
    SetupRig s;
    s.form.setTrueType(true);
    PrinterSetupForm f = s.make();
    f.chooseBarcodeMode(true);
    EXPECT_FALSE(s.form.trueType()) << "the selection returns to Bitmap";
    EXPECT_FALSE(f.trueTypeShown());
    EXPECT_TRUE(f.barcodeModeEnabled());
    f.setClassOverride(true);
    f.checkClass(4);
    EXPECT_FALSE(f.barcodeModeEnabled());
}

// Dropping the device mode after the form is built is enough, because the form reports the change
// without being rebuilt. It then refuses the orientation change and shows the
// unsupported-operation message.
TEST(PrinterSetupRules, ADriverWithoutDeviceModeRefusesPaperChanges)
{
    SetupRig s;
    PrinterSetupForm f = s.make();
    s.rig.printer.dropDeviceMode();
    EXPECT_FALSE(f.hasDeviceMode());
    EXPECT_FALSE(f.setLandscape(true));
    EXPECT_TRUE(s.rig.rec.presenter.showedText("Operation not supported on selected printer"));
}

// The clock is a lambda over a local, so the test moves time by hand. Labels arriving 40 ms and
// then 25 ms after start give 25, the gap since the previous label rather than the 32 average. The
// expected pump count of 2 matches the two stopRequested questions, and started clears both the
// stop flag and the label count for a new run.
TEST(PrintProgressRules, CountsLabelsAndPagesTimesLabelsAndStopsWhenAsked)
{
    std::int64_t now = 1000;
    PrintProgress p(true, [&now] { return now; });
    int pumped = 0;
    p.pumpEvents = [&pumped] { ++pumped; };
    p.started("PDF");
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.printerText(), "PDF");
    EXPECT_EQ(p.pageText(), "1");
    now += 40;
    p.labelPrinted(1);
    now += 25;
    p.labelPrinted(2);
    EXPECT_EQ(p.labelText(), "2");
    EXPECT_EQ(p.msPerLabelText(), "25") << "the time since the label before";
    p.pageStarted(2);
    EXPECT_EQ(p.pageText(), "2");
    EXPECT_FALSE(p.stopRequested());
    p.stop();
    EXPECT_TRUE(p.stopRequested());
    EXPECT_EQ(pumped, 2) << "every question pumps the window's events";
    p.finished();
    EXPECT_FALSE(p.running());
    p.started("PDF");
    EXPECT_FALSE(p.stopPressed()) << "a new run starts without the old stop";
    EXPECT_EQ(p.labelText(), "0");
}

} // namespace
} // namespace sk
