// The Form Setup dialog as a user sees it, compared with a stored image square by square, so
// that a missing ruler, marker, legend, label on the sheet or control fails.
//
// The stored image is rewritten only by tests/print/update-form-setup-image.sh (never under CI);
// look at it in tests/print/data before committing it.
#include "FormSetupRig.h"
#include "print/ui/FormSetupDlg.h"

#include <QImage>

#include <cstdio>
#include <sstream>

namespace sk {
namespace {

// Squares of 16 pixels may differ in at most 4 pixels, the whole image in 40; a missing label
// outline or marker changes far more.
constexpr int kTile = 16;
constexpr int kTileTolerance = 4;
constexpr int kTotalTolerance = 40;

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > 64 || std::abs(qGreen(a) - qGreen(b)) > 64
        || std::abs(qBlue(a) - qBlue(b)) > 64;
}

void expectLooksLike(const QImage& shown, const std::string& name)
{
    const QString path = QString::fromStdString(test::testData(name).string());
    if (qEnvironmentVariableIsSet("SK_GOLDEN_UPDATE")) {
        if (test::underCi())
            FAIL() << "stored images are never rewritten under CI";
        ASSERT_TRUE(shown.save(path)) << path.toStdString();
        std::printf("wrote %s; look at it before committing it\n", qPrintable(path));
        return;
    }
    const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(stored.isNull()) << "no stored image; write it with tests/print/update-form-setup-image.sh";
    ASSERT_EQ(shown.size(), stored.size());
    int total = 0;
    std::ostringstream bad;
    for (int ty = 0; ty < shown.height(); ty += kTile)
        for (int tx = 0; tx < shown.width(); tx += kTile) {
            int n = 0;
            for (int y = ty; y < std::min(ty + kTile, shown.height()); ++y)
                for (int x = tx; x < std::min(tx + kTile, shown.width()); ++x)
                    n += differs(shown.pixel(x, y), stored.pixel(x, y));
            total += n;
            if (n > kTileTolerance)
                bad << " (" << tx << "," << ty << "):" << n;
        }
    EXPECT_TRUE(bad.str().empty()) << name << ": squares differing:" << bad.str();
    EXPECT_LE(total, kTotalTolerance) << name;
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
