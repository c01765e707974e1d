// The printing windows as a user sees them ("Print Labels" on the address sheet and its data
// file, the "Printing" window part way through a run, "Select Printer and Set Options" on the
// PDF printer), compared with stored images square by square so that a missing control fails.
//
// The stored images are rewritten only by tests/print/update-print-window-images.sh (never
// under CI); look at every image in tests/print/data before committing it.
#include "PrintWindowRig.h"
#include "WindowDriving.h"

#include "print/ui/PrintCommands.h"
#include "support/ImageCompare.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

namespace sk {
namespace {

// Squares of 20 pixels may differ in at most 6 pixels (a glyph edge hinted apart), the whole
// image in 60; one letter leaves about 40 dark pixels, a check box 30, a button's frame more.
void expectLooksLike(const QImage& shown, const std::string& name)
{
    test::expectLooksLike(
        shown, name, { 20, 6, 60 }, { "SK_GOLDEN_UPDATE", "tests/print/update-print-window-images.sh" });
}

// One font for every window of these tests, whatever the desktop says.
class FixedFont {
public:
    FixedFont()
        : old_(QApplication::font())
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
    }
    ~FixedFont() { QApplication::setFont(old_); }
    FixedFont(const FixedFont&) = delete;
    FixedFont& operator=(const FixedFont&) = delete;

private:
    QFont old_;
};

// The window as it stands, with no control holding the focus (no caret in the picture).
QImage shot(QWidget& window)
{
    QApplication::processEvents();
    if (QWidget* focused = window.focusWidget())
        focused->clearFocus();
    QApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PrintWindowScreenshot, PrintLabelsOnTheAddressSheetWithItsDataFile)
{
    FixedFont font;
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    rig.usePdfPrinter();
    PrintWindows windows(false);
    PrintCommandHooks hooks;
    hooks.preview = [](const PrintJob&, const std::string&) {};
    hooks.browseImport = [](const std::string&) { return std::optional<std::string>(); };
    hooks.editImport = [](const std::string&) {};
    hooks.help = [](const QString&) {};
    test::WindowScript script;
    script.then(QStringLiteral("Print Labels"), [](QWidget* dlg) {
        expectLooksLike(shot(*dlg), "print-labels.png");
        test::click(dlg, "Cancel");
    });
    EXPECT_FALSE(PrintCommand(windows, rig.print, hooks).has_value());
    EXPECT_TRUE(script.finished());
}

TEST(PrintWindowScreenshot, PrintingPartWayThroughARun)
{
    FixedFont font;
    PrintWindows windows(false);
    TPrintCtl& window = windows.progress();
    window.progress().started("PDF");
    window.progress().pageStarted(2);
    window.progress().labelPrinted(37);
    ASSERT_TRUE(window.isVisible());
    expectLooksLike(shot(window), "printing.png");
    window.progress().finished();
}

TEST(PrintWindowScreenshot, SelectPrinterOnThePdfPrinter)
{
    FixedFont font;
    test::PrintWindowRig rig("asset-tags.lbz");
    ASSERT_TRUE(rig.opened);
    rig.usePdfPrinter();
    PrintWindows windows(false);
    PrinterSetupHooks hooks;
    hooks.help = [](const QString&) {};
    test::WindowScript script;
    script.then(QStringLiteral("Select Printer and Set Options"), [](QWidget* dlg) {
        expectLooksLike(shot(*dlg), "select-printer.png");
        test::click(dlg, "Cancel");
    });
    EXPECT_FALSE(ShowPrinterSetup(windows, rig.context, rig.printer, hooks));
    EXPECT_TRUE(script.finished());
}

} // namespace
} // namespace sk
