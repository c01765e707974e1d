// The tool bar and the cursor artwork as a user sees them, compared with stored images square by
// square, so that a missing button, glyph or cursor fails.
//
// The stored images are rewritten only by tests/edit/update-tool-images.sh (never under CI); look
// at every image in tests/edit/data before committing it.
#include "edit/Toolbar.h"
#include "edit/ui/ToolCursors.h"
#include "edit/ui/ToolsBar.h"

#include "model/Settings.h"
#include "support/TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace sk {
namespace {

// Squares of 16 pixels may differ in at most 4 pixels, the whole image in 30; a missing glyph
// leaves some 60 pixels changed, a cursor more than 30.
constexpr int kTile = 16;
constexpr int kTileTolerance = 4;
constexpr int kTotalTolerance = 30;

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
    ASSERT_FALSE(stored.isNull()) << "no stored image; write it with tests/edit/update-tool-images.sh";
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

TEST(ToolsScreenshot, ToolBarInTwoColumnsWithTheBoxToolChosen)
{
    test::TempProgramDir dir;
    Settings settings(dir.path());
    TToolsBar bar(&settings);
    bar.pressToolButton(toolkind::kBox);
    bar.show();
    expectLooksLike(bar.grab().toImage().convertToFormat(QImage::Format_RGB32), "toolbar-vertical.png");
}

TEST(ToolsScreenshot, CursorArtworkOnWhite)
{
    constexpr int kCount = toolcursor::kZoomM150;
    QImage sheet(kCount * (kCursorArtSize + 4), kCursorArtSize + 4, QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 200));
    QPainter p(&sheet);
    for (int n = 1; n <= kCount; ++n)
        p.drawPixmap((n - 1) * (kCursorArtSize + 4) + 2, 2, ToolCursorPixmap(n));
    p.end();
    expectLooksLike(sheet, "tool-cursors.png");
}

} // namespace
} // namespace sk
