// The "Select Bar Code" window as a user sees it, compared with a stored image square by square,
// so that a missing control, page or preview fails.
//
// The stored images are rewritten only by tests/barcode/barcodechoice/update-dialog-images.sh (never
// under CI); look at every image in tests/barcode/barcodechoice/data before committing it.
#include "barcode/ui/BarcodeFontDialog.h"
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
constexpr int kTile = 20;
constexpr int kTileTolerance = 6;
constexpr int kTotalTolerance = 60;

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
    ASSERT_FALSE(stored.isNull())
        << "no stored image; write it with tests/barcode/barcodechoice/update-dialog-images.sh";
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
