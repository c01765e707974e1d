/*
 * Tests the zoom navigator at two levels: the caption and show rule, the ZoomNavigator model, and
 * the TZoomNavForm window driving a real tFieldsForm. The model maps the main rulers' axes to a
 * rectangle on a scaled image of the whole label, and turns a drag of that rectangle into scroll
 * percentages. follow has to be called again after each scroll before visibleRect reflects it. A
 * press must land inside the rectangle before moveTo returns anything, and release ends the drag.
 * The form test sends real mouse events and reads pixels from grabbed images.
 */
#include "render/Zoomnav.h"
#include "render/ui/FieldsForm.h"
#include "render/ui/ZoomNavForm.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace sk;

namespace {

// The main rulers of a 4 x 2 inch label at 200 % in a 400 x 400 area: 200 pixels per inch.
CanvasLayout mainRulersAt200()
{
    return LayoutCanvas(400, 400, 0, 4.0, 2.0, 8.0, 10.5, 2.0);
}

// Builds the event with both local and global positions and delivers it synchronously to the
// widget, so no real pointer or window-system round trip is needed.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(ZoomNav, CaptionAndWhenItShows)
{
    EXPECT_EQ(ZoomNavigatorCaption(1.5), "Zoom Navigator (150%)");
    EXPECT_EQ(ZoomNavigatorCaption(2.0), "Zoom Navigator (200%)");
    EXPECT_EQ(ZoomNavigatorCaption(3.0), "Zoom Navigator (300%)");
    EXPECT_FALSE(ZoomShowsNavigator(1.0, true));
    EXPECT_FALSE(ZoomShowsNavigator(1.5, false));
    EXPECT_TRUE(ZoomShowsNavigator(3.0, true));
}

TEST(ZoomNav, TheRectangleShowsAndScrollsTheMainWindow)
{
    CanvasLayout main = mainRulersAt200();
    ZoomNavigator nav;
    // A 4 x 2 inch label fitted into 300 x 300 gives 300 x 150, which is 75 pixels per inch.
    nav.follow(main.horizontal, main.vertical, 300, 300);
    EXPECT_EQ(nav.size(), QSize(300, 150)); // the whole label
    // Two of the four inches are visible across, so the rectangle is half of the 300 pixels wide.
    EXPECT_EQ(nav.visibleRect(), QRect(0, 0, 150, 75));
    main.horizontal.setScrollFraction(0.5);
    nav.follow(main.horizontal, main.vertical, 300, 300);
    // A scroll fraction of 0.5 gives an offset of (4 - 2) x 0.5 = 1 inch, which is 75 pixels at
    // navigator scale.
    EXPECT_EQ(nav.visibleRect(), QRect(75, 0, 150, 75));

    // (10, 100) lies outside the rectangle (75..225 by 0..75), so no drag starts, and moveTo
    // without a drag gives nothing.
    EXPECT_FALSE(nav.press({ 10, 100 }));
    EXPECT_FALSE(nav.tracking());
    EXPECT_FALSE(nav.moveTo({ 200, 10 }));
    // A press inside returns the rectangle's top left as it was at the press.
    const auto topLeft = nav.press({ 100, 30 });
    ASSERT_TRUE(topLeft);
    EXPECT_EQ(*topLeft, QPoint(75, 0));
    // The rectangle's left goes to 105 of the 150 pixels it can move: 70 %.
    auto percent = nav.moveTo({ 130, 30 });
    ASSERT_TRUE(percent);
    EXPECT_DOUBLE_EQ(percent->x, 70.0);
    EXPECT_DOUBLE_EQ(percent->y, 0.0);
    // Far past the image both percentages clamp at 100.
    percent = nav.moveTo({ 400, 300 });
    EXPECT_DOUBLE_EQ(percent->x, 100.0);
    EXPECT_DOUBLE_EQ(percent->y, 100.0);
    nav.release();
    // After release, moves are ignored again.
    EXPECT_FALSE(nav.moveTo({ 130, 30 }));
}

TEST(ZoomNavForm, DraggingTheRectangleScrollsTheCanvas)
{
    tFieldsForm form;
    form.setLabelGeometry(4.0, 2.0, 8.0, 10.5);
    form.relayout(400, 400);
    pFastRec box;
    box.type = FieldType::Box;
    box.left = 2.0;
    box.top = 0.5;
    box.width = 1.0;
    box.height = 0.8;
    box.attr.width = 2;
    box.placeSecondCorner();
    form.canvas().fields().appendEntry(box);
    form.setZoom(2.0);

    TZoomNavForm nav;
    nav.follow(&form);
    nav.setZoom(2.0);
    nav.show();
    EXPECT_EQ(nav.windowTitle(), "Zoom Navigator (200%)");

    // Converting to RGB32 lets pixel colours be compared without alpha.
    QImage shown = nav.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(300, 150));
    // Columns 1 and 148 fall on the left and right edges of the 150-pixel red frame, which starts
    // at 0.
    EXPECT_EQ(QColor(shown.pixel(1, 40)), QColor(Qt::red)) << "the visible part is framed in red";
    EXPECT_EQ(QColor(shown.pixel(148, 40)), QColor(Qt::red));
    // The box's left edge is 2.0 x 75 = 150 px and its right edge 3.0 x 75 = 225 px; row 60 lies
    // between its top (37.5) and its bottom (97.5).
    EXPECT_LT(qGray(shown.pixel(150, 60)), 128) << "the box's left border, at navigator scale";
    EXPECT_LT(qGray(shown.pixel(225, 60)), 128) << "its right border, outside the visible part";

    QSignalSpy scrolled(&form, &tFieldsForm::scrolled);
    // The press lands inside the rectangle at 0..150, and the 75-pixel move puts its left at 75 of
    // the 150 it can travel, which is 50 %.
    sendMouse(nav.view(), QEvent::MouseButtonPress, { 50, 30 }, Qt::LeftButton, Qt::LeftButton);
    sendMouse(nav.view(), QEvent::MouseMove, { 125, 30 }, Qt::NoButton, Qt::LeftButton);
    sendMouse(nav.view(), QEvent::MouseButtonRelease, { 125, 30 }, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(scrolled.isEmpty());
    EXPECT_DOUBLE_EQ(form.horizontalAxis().offset, 1.0); // half of the 2 inches it can scroll
    EXPECT_EQ(nav.nav().visibleRect().left(), 75);
    // The canvas now shows the label from 1 inch on: the box's left border is at 200 pixels.
    const QImage canvas = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The box's left edge is at 2 inches, minus the 1 inch of scroll, times 200 pixels per inch.
    EXPECT_LT(qGray(canvas.pixel(200, 180)), 128);
    EXPECT_GT(qGray(canvas.pixel(2, 180)), 200);

    QSignalSpy help(&nav, &TZoomNavForm::helpRequested);
    auto* button = nav.findChild<QPushButton*>("HelpButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), "Help");
    button->click();
    ASSERT_EQ(help.count(), 1);
    // The help request carries the topic name as its first argument.
    EXPECT_EQ(help.last().at(0).toString(), "Zoom_Navigator");
}
