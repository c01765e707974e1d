// The "Select Bar Code" window as a user sees it, compared with a stored image square by square,
// so that a missing control, page or preview fails.
//
// The stored images are rewritten only by tests/barcode/barcodechoice/update-dialog-images.sh (never
// under CI); look at every image in tests/barcode/barcodechoice/data before committing it.
#include "barcode/ui/BarcodeFontDialog.h"
#include "support/AccessibleNames.h"
#include "support/ImageCompare.h"
#include "support/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace sk;

namespace {

// Squares of 20 pixels may differ in at most 6 pixels (a glyph edge hinted apart), the whole
// image in 60; one letter leaves about 40 dark pixels, a radio mark 30, the preview's bars hundreds.

void expectLooksLike(const QImage& shown, const std::string& name)
{
    test::expectLooksLike(shown, name, { 20, 6, 60 },
        { "SK_GOLDEN_UPDATE", "tests/barcode/barcodechoice/update-dialog-images.sh" });
}

} // namespace

TEST(DialogScreenshot, Code128WithHumanReadableAndItsPreview)
{
    const test::RecordingReporter reporter;
    DensityTable table;
    table.load(test::builtProgramDir() / kDensityFileName);
    BarcodeFontTemplate label { false, 0 };
    TBARCODEFONT2 dialog(reporter.catalogue, &table, {}, label);
    BarcodeDialogInput in;
    in.type = FieldType::Code128;
    in.density = 1;
    in.options.set(std128);
    in.options.set(SubSetABC);
    in.options.set(hri128bot);
    in.options.set(hri128ctr);
    in.hriFont = { "DejaVu Sans", 10, 0, kBlack, 0 };
    in.data = "SK-0042";
    dialog.load(in);
    dialog.show();
    QApplication::processEvents();
    dialog.load(in); // the preview fits the laid-out box
    expectLooksLike(
        dialog.grab().toImage().convertToFormat(QImage::Format_RGB32), "select-bar-code-code128.png");
}

TEST(DialogScreenshot, Pdf417WithItsSettingsAndEveryControlNamed)
{
    const test::RecordingReporter reporter;
    DensityTable table;
    table.load(test::builtProgramDir() / kDensityFileName);
    BarcodeFontTemplate label { false, 0 };
    TBARCODEFONT2 dialog(reporter.catalogue, &table, {}, label);
    BarcodeDialogInput in;
    in.type = FieldType::Pdf417;
    in.density = 2;
    in.pdf.eccValue = 1002;
    in.pdf.ratio = 30;
    in.hriFont = { "DejaVu Sans", 10, 0, kBlack, 0 };
    in.data = "STIKORA ASSET 0042";
    dialog.load(in);
    dialog.show();
    QApplication::processEvents();
    dialog.load(in);
    if (QWidget* focused = dialog.focusWidget())
        focused->clearFocus();
    QApplication::processEvents();
    test::expectAllNamed(&dialog, "Select Bar Code (PDF417)");
    expectLooksLike(
        dialog.grab().toImage().convertToFormat(QImage::Format_RGB32), "select-bar-code-pdf417.png");

    // The Code 128 page has controls of its own.
    in.type = FieldType::Code128;
    in.options.set(std128);
    dialog.load(in);
    test::expectAllNamed(&dialog, "Select Bar Code (Code 128)");
}
