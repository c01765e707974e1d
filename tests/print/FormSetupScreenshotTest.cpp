// The Form Setup dialog as a user sees it, compared with a stored image square by square, so
// that a missing ruler, marker, legend, label on the sheet or control fails.
//
// The stored image is rewritten only by tests/print/update-form-setup-image.sh (never under CI);
// look at it in tests/print/data before committing it.
#include "FormSetupRig.h"
#include "print/ui/FormSetupDlg.h"
#include "support/ImageCompare.h"

#include <QImage>

#include <cstdio>
#include <sstream>

namespace sk {
namespace {

// Squares of 16 pixels may differ in at most 4 pixels, the whole image in 40; a missing label
// outline or marker changes far more.

void expectLooksLike(const QImage& shown, const std::string& name)
{
    test::expectLooksLike(
        shown, name, { 16, 4, 40 }, { "SK_GOLDEN_UPDATE", "tests/print/update-form-setup-image.sh" });
}

TEST(FormSetupScreenshot, ThirtyUpAddressSheet)
{
    test::FormSetupRig rig;
    FormData record = rig.record();
    record.setColumns(3);
    record.setRows(10);
    record.setLeftMargin(0.1875);
    record.setTopMargin(0.5);
    record.setColumnOffset(2.75);
    record.setRowOffset(1.0);
    record.setLabelWidth(2.625);
    record.setLabelHeight(1.0);
    TFormSetupDlg dialog(rig.env);
    dialog.resize(dialog.sizeHint());
    dialog.show();
    expectLooksLike(dialog.grab().toImage().convertToFormat(QImage::Format_RGB32), "form-setup-30-up.png");
}

} // namespace
} // namespace sk
