// The canvas and the zoom navigator as a user sees them, compared with stored images square by
// square, so that a missing field, outline, handle or frame fails.
//
// The stored images are rewritten only by tests/render/update-canvas-images.sh (never under
// CI); look at every image in tests/render/data before committing it.
#include "render/ui/FieldsForm.h"
#include "render/ui/ZoomNavForm.h"

#include "CanvasTestSupport.h"
#include "support/ImageCompare.h"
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

void expectLooksLike(const QImage& shown, const std::string& name)
{
    test::expectLooksLike(
        shown, name, { 20, 6, 40 }, { "SK_GOLDEN_UPDATE", "tests/render/update-canvas-images.sh" });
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
