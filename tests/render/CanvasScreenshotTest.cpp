// The canvas and the zoom navigator as a user sees them, compared with stored images square by
// square, so that a missing field, outline, handle or frame fails.
//
// The stored images are rewritten only by tests/render/update-canvas-images.sh (never under
// CI); look at every image in tests/render/data before committing it.
#include "render/ui/FieldsForm.h"
#include "render/ui/ZoomNavForm.h"

#include "CanvasTestSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace sk;

namespace {

// Squares of 20 pixels may differ in at most 6 pixels (a glyph edge hinted apart), the whole
// image in 40; one letter of the text leaves about 150 dark pixels, a handle 60.
constexpr int kTile = 20;
constexpr int kTileTolerance = 6;
constexpr int kTotalTolerance = 40;

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > 64 || std::abs(qGreen(a) - qGreen(b)) > 64
        || std::abs(qBlue(a) - qBlue(b)) > 64;
}

// Compares with the stored image (or stores it when asked, outside CI).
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
    ASSERT_FALSE(stored.isNull()) << "no stored image; write it with tests/render/update-canvas-images.sh";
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

QImage grabbed(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void click(QWidget& w, QPoint p)
{
    for (auto [type, buttons] : { std::pair { QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton) },
             std::pair { QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton) } }) {
        QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    }
}

} // namespace

TEST(CanvasScreenshot, ACurrentBoxWithItsHandlesAndTheZoomNavigator)
{
    test::BlockArtist artist;
    tFieldsForm form;
    form.setArtists(&artist, nullptr);
    form.setLabelGeometry(4.0, 2.0, 8.0, 10.5);
    form.relayout(400, 400);
    test::AddSmallLabel(form.canvas().fields());
    form.UpdateCanvas(6);
    form.show();
    click(form, QPoint(200, 90)); // the box's left border
    ASSERT_EQ(form.canvas().currentField(), 2);
    expectLooksLike(grabbed(form), "canvas-current-box.png");

    form.setZoom(2.0);
    form.scrollTo(0.5, 1.0);
    TZoomNavForm nav;
    nav.follow(&form);
    nav.show();
    expectLooksLike(grabbed(*nav.view()), "zoom-navigator-200.png");
    if (qEnvironmentVariableIsSet("SK_GOLDEN_UPDATE"))
        GTEST_SKIP() << "stored images rewritten";
}
