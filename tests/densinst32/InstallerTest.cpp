// The "Custom Density Installer" command end to end: the real libDENSINST32.so, loaded from a
// program directory by RunCustomDensityInstaller, its dialog worked like a user would, the
// density table re-read, and a barcode drawn with the new widths decoded by ZXing.
#include "barcode/BitmapBars.h"
#include "barcode/CustomDensity.h"
#include "barcode/DensCtl.h"
#include "barcode/DrawBarcode.h"
#include "barcode/drawing/Decode.h"
#include "barcode/drawing/Symbols.h"
#include "densinst32/Exports.h"
#include "densinst32/ModalScript.h"
#include "model/ProgramContext.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace sk;
using densinst::kLibraryFileName;

namespace {

// A program directory with the shipped files and, when asked, the installer library.
struct InstallerRig {
    // Copies the built installer library only when asked. It loads the table from the shipped file
    // so tests can compare against it. context.reporter points into this rig's own messages.
    explicit InstallerRig(bool withLibrary = true)
    {
        context.programDir = dir.path();
        context.reporter = &messages.reporter;
        if (withLibrary)
            fs::copy_file(test::builtProgramDir() / kLibraryFileName, dir.file(kLibraryFileName));
        table.load(dir.file(kDensityFileName));
    }
    std::string densityBytes() const { return dir.read(kDensityFileName); }

    test::TempProgramDir dir;
    test::RecordingReporter messages;
    ProgramContext context;
    DensityTable table;
};

// Reports a test failure and returns null when the widget is missing. Callers that use `if` then
// skip the step.
template <typename T> T* child(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(name);
    if (w == nullptr)
        ADD_FAILURE() << "no " << name;
    return w;
}

// Selects by item data, not by position. findData gives -1 for a value not in the box, which
// clears the selection.
void choose(QWidget* dialog, int type, int printerClass, int density)
{
    for (auto [name, value] : { std::pair { "SymbologyBox", type }, { "PrinterClassBox", printerClass },
             { "DensityBox", density } })
        if (auto* box = child<QComboBox>(dialog, name))
            box->setCurrentIndex(box->findData(value));
}

void click(QWidget* window, const char* button)
{
    if (auto* b = child<QPushButton>(window, button))
        b->click();
}

// Empty when the window is not a QMessageBox.
std::string boxText(QWidget* w)
{
    auto* box = qobject_cast<QMessageBox*>(w);
    return box ? box->text().toStdString() : std::string();
}

} // namespace

TEST(CustomDensityInstaller, OkInstallsTheEntryAndTheReloadedTableDrawsAScannableCode128)
{
    InstallerRig rig;
    const std::string before = rig.densityBytes();
    const ModuleWidths shipped = rig.table.M(4, 0, 6);
    ASSERT_EQ(shipped[0], 6); // User carries Medium: 10 mil at 600 dpi

    // Steps are registered in the order the modal windows are expected to appear; finished() and
    // unexpected() are checked after the run.
    test::ModalScript script;
    std::string shownBefore;
    script.then("CustomDensityDlg", [&](QWidget* dialog) {
        choose(dialog, 4, 0, 6);
        if (auto* current = child<QLabel>(dialog, "CurrentLabel"))
            shownBefore = current->text().toStdString();
        // The dialog starts at the shipped 6 dots. X 4 gives modules 4, 8, 12, 16, so Bar3Edit
        // shows 12 and W shows 14.
        EXPECT_EQ(child<QSpinBox>(dialog, "XDimensionEdit")->value(), 6);
        child<QSpinBox>(dialog, "XDimensionEdit")->setValue(4);
        EXPECT_EQ(child<QSpinBox>(dialog, "Bar3Edit")->value(), 12) << "derived widths are shown";
        EXPECT_EQ(child<QSpinBox>(dialog, "WidthValueEdit")->value(), 14);
        click(dialog, "OKBtn");
    });
    const CustomDensityRun run = RunCustomDensityInstaller(rig.table, rig.context);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    // The label showed the entry from before the edit.
    EXPECT_NE(shownBefore.find("bars 6 12 18 24"), std::string::npos) << shownBefore;
    EXPECT_TRUE(run.installerRan);
    EXPECT_EQ(run.installerResult, densinst::kInstallSaved);
    EXPECT_TRUE(run.tableLoaded);
    EXPECT_TRUE(rig.messages.presenter.shown.empty());

    EXPECT_EQ(rig.table.M(4, 0, 6), (ModuleWidths { 4, 8, 12, 16, 4, 8, 12, 16 }));
    EXPECT_EQ(rig.table.W(4, 0, 6), 14);
    EXPECT_EQ(rig.table.M(4, 0, 2), shipped) << "Medium itself is untouched";
    // Only the nine bytes of that entry changed.
    const std::string after = rig.densityBytes();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        changed += after[i] != before[i];
    // Nine bytes are the one W byte plus the eight M bytes of {4, 0, 6}.
    EXPECT_EQ(changed, 9);

    // The custom density still scans: Code 128 in Bitmap mode at 600 dpi with the new entry.
    const auto field = test::encodeField(FieldType::Code128, { std128 }, "DENSINST-0042");
    // The expected total width in dots comes from the reloaded table, so it reflects the new 4-dot
    // modules.
    const CharacterMeasure measure
        = MeasureBitmapCharacters(rig.table, FieldType::Code128, 0, 6, field.encoded, true, 600);
    BarcodeDrawSetup setup;
    setup.table = &rig.table;
    setup.type = FieldType::Code128;
    setup.density = 6;
    setup.printerClass = 0;
    setup.sizePoints = 18;
    // 120 dots at 600 dpi is a 0.2 in blank margin around the symbol for the decoder.
    const int margin = 120;
    const int height = SymbolHeightDots(setup.sizePoints, 600);
    QImage image = test::blankImage(measure.total + 2 * margin, height + 2 * margin, 600);
    {
        QPainter painter(&image);
        BarcodeDrawing how;
        how.x = how.y = margin;
        how.printing = true;
        how.bitmapMode = true;
        DrawBarcode(painter, setup, field.encoded, how);
    }
    const test::Decoded decoded = test::decodeImage(image);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.format, "Code128");
    EXPECT_EQ(decoded.text, "DENSINST-0042");
    // Runs are measured along the middle row of the symbol.
    const std::vector<int> runs = test::runsAlong(image, margin + height / 2);
    ASSERT_FALSE(runs.empty());
    int total = 0;
    for (int r : runs) {
        EXPECT_EQ(r % 4, 0) << "every element is a whole number of 4-dot modules";
        total += r;
    }
    EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), 4);
    EXPECT_EQ(total, measure.total);
}

TEST(CustomDensityInstaller, CancelAndRefusedEntriesLeaveTheFileByteIdentical)
{
    InstallerRig rig;
    const std::string before = rig.densityBytes();
    std::string refusal;
    test::ModalScript script;
    script
        .then("CustomDensityDlg",
            [](QWidget* dialog) {
                // A change kept while the choice moves on, then a ratio Code 39 does not allow.
                choose(dialog, 4, 1, 6);
                // X 2 for Code 128 class 1 is set, then the choice moves to Code 39, where ratio
                // 3.5 is refused with an error box. The dialog then reappears and is cancelled.
                child<QSpinBox>(dialog, "XDimensionEdit")->setValue(2);
                choose(dialog, 2, 0, 6);
                child<QDoubleSpinBox>(dialog, "RatioEdit")->setValue(3.5);
                click(dialog, "OKBtn");
            })
        .then("CustomDensityError",
            [&](QWidget* box) {
                refusal = boxText(box);
                static_cast<QDialog*>(box)->accept();
            })
        .then("CustomDensityDlg", [](QWidget* dialog) { click(dialog, "CancelBtn"); });
    const CustomDensityRun run = RunCustomDensityInstaller(rig.table, rig.context);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_NE(refusal.find("ratio of the bars is 3.50"), std::string::npos) << refusal;
    EXPECT_EQ(run.installerResult, densinst::kInstallCancelled);
    EXPECT_TRUE(run.tableLoaded);
    EXPECT_EQ(rig.densityBytes(), before);
    // After cancelling, the table still holds the shipped 3 for this entry, not the 2 typed
    // earlier.
    EXPECT_EQ(rig.table.M(4, 1, 6)[0], 3);
}

TEST(CustomDensityInstaller, AnUnreadableDensityFileIsReportedAndNotWritten)
{
    InstallerRig rig;
    // Five records (4410 bytes) are too short, so the installer shows only its error box and no
    // dialog.
    const std::string fiveRecords = rig.densityBytes().substr(0, 5 * 882);
    rig.dir.write(kDensityFileName, fiveRecords);
    std::string error;
    test::ModalScript script;
    script.then("CustomDensityError", [&](QWidget* box) {
        error = boxText(box);
        static_cast<QDialog*>(box)->accept();
    });
    const CustomDensityRun run = RunCustomDensityInstaller(rig.table, rig.context);
    EXPECT_TRUE(script.finished());
    EXPECT_NE(error.find("too short"), std::string::npos) << error;
    EXPECT_EQ(run.installerResult, densinst::kInstallFileUnreadable);
    EXPECT_FALSE(run.tableLoaded);
    // A table that is not loaded is also reported by the caller's own message.
    EXPECT_TRUE(rig.messages.presenter.showedText("Density Not Loaded!"));
    EXPECT_EQ(rig.densityBytes(), fiveRecords);
}

TEST(CustomDensityInstaller, AMissingLibraryOrEntryIsReportedAndTheTableKept)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& library)> prepare;
        const char* text;
    };
    // Covers three cases: no file, a file that is not a shared library, and a library without the
    // entry point.
    const Case cases[] = {
        { "no library", [](const fs::path&) {}, kDensityInstallerMissingText },
        { "not a library", [](const fs::path& lib) { test::writeFile(lib, "not a shared library"); },
            kDensityInstallerMissingText },
        { "no entry", [](const fs::path& lib) { fs::copy_file(SK_NO_ENTRY_LIBRARY, lib); },
            kDensityInstallerEntryMissingText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallerRig rig(false);
        c.prepare(rig.dir.file(kLibraryFileName));
        // The value is kept to show the table is untouched when the installer never runs.
        const uint8_t w = rig.table.W(4, 0, 2);
        ASSERT_GT(w, 0);
        const CustomDensityRun run = RunCustomDensityInstaller(rig.table, rig.context);
        EXPECT_FALSE(run.installerRan);
        ASSERT_EQ(rig.messages.presenter.shown.size(), 1u);
        EXPECT_EQ(rig.messages.presenter.shown[0].text, c.text);
        EXPECT_EQ(rig.messages.presenter.shown[0].caption, "Problem!");
        EXPECT_EQ(rig.table.W(4, 0, 2), w) << "the table is left as it was";
    }
}
