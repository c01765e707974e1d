// The tool bar and the cursor artwork as a user sees them, compared with stored images square by
// square, so that a missing button, glyph or cursor fails.
//
// The stored images are rewritten only by tests/edit/update-tool-images.sh (never under CI); look
// at every image in tests/edit/data before committing it.
#include "edit/Toolbar.h"
#include "edit/ui/ToolCursors.h"
#include "edit/ui/ToolsBar.h"

#include "model/Settings.h"
#include "support/ImageCompare.h"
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

void expectLooksLike(const QImage& shown, const std::string& name)
{
    test::expectLooksLike(
        shown, name, { 16, 4, 30 }, { "SK_GOLDEN_UPDATE", "tests/edit/update-tool-images.sh" });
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
