// The label canvas window driven headless with mouse and key events at positions computed from
// its rulers' axes, checked by what it paints.
#include "render/ui/FieldsForm.h"

#include "CanvasTestSupport.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace sk;

namespace {

// Stricter than a grey threshold, since all three channels must be below 80: black ink and
// inverted cross hairs count, but the red outline, magenta selection and blue tab lines do not.
bool isDark(QRgb c)
{
    return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80;
}
// An exact match on all three channels, so the red, magenta, blue and white checks below find only
// pixels painted in exactly that colour.
bool isColour(QRgb c, int r, int g, int b)
{
    return qRed(c) == r && qGreen(c) == g && qBlue(c) == b;
}

// Counts the pixels of `area` for which `test` holds. The area is first clipped to the image, so a
// rectangle computed from inches that runs past the widget's edge reads no pixel outside it.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

// Whether every dark pixel of `before` inside `area` is still dark in `after`.
bool inkKept(const QImage& before, const QImage& after, const QRect& area)
{
    // Unlike countPixels this does no clipping: `area` must lie inside both images. It returns
    // false at the first pixel that lost its ink.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isDark(before.pixel(x, y)) && !isDark(after.pixel(x, y)))
                return false;
    return true;
}

// Each test gets a 4 x 2 inch label on an 8 x 10.5 inch page, drawn with the block artist and no
// PDF417 maker, holding the text, box and barcode of the small label as fields 1 to 3.
struct FormFixture : ::testing::Test {
    FormFixture()
    {
        form.setArtists(&artist, nullptr);
        form.setLabelGeometry(4.0, 2.0, 8.0, 10.5);
        form.relayout(400, 400); // 400 x 200 pixels: 100 per inch
        // Each field the canvas adds through its undo hook is recorded with the field count before
        // it, so a paste onto the three-field label records (Text, 3).
        form.canvas().undoHooks().addField
            = [this](FieldType type, const FieldList& before) { added.emplace_back(type, before.count()); };

        test::AddSmallLabel(fields());
        form.UpdateCanvas(6);
        form.show();
    }

    FieldList& fields() { return form.canvas().fields(); }

    // Canvas pixels of a point in inches, through the rulers' axes.
    QPoint at(double x, double y) const
    {
        const RulerAxis& h = form.horizontalAxis();
        const RulerAxis& v = form.verticalAxis();
        // Gives the widget pixel of a label point by taking the scroll offset off the image pixel,
        // so the same inches still hit the same field after a zoom or a scroll.
        return { h.unitsToImagePixels(x) - h.scrollOffsetPx(), v.unitsToImagePixels(y) - v.scrollOffsetPx() };
    }
    QRect area(double left, double top, double right, double bottom) const
    {
        // QRect built from two points includes both corners, so the area covers the pixels at both
        // its left-top and its right-bottom inches.
        return QRect(at(left, top), at(right, bottom));
    }

    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // sendEvent delivers the event synchronously, so the form has handled it before the call
        // returns and the next screen() shows its effect.
        QMouseEvent e(type, QPointF(pos), form.mapToGlobal(QPointF(pos)), button, buttons, mods);
        QApplication::sendEvent(&form, &e);
    }
    void press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void moveTo(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A move carries no button of its own but reports the left button as held, which is what
        // the form sees during a drag.
        mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
    }
    void release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void click(QPoint p)
    {
        press(p);
        release(p);
    }
    void drag(QPoint from, QPoint to)
    {
        press(from);
        // The drag passes through the midpoint, so the form gets two moves between the press and
        // the release, not one jump.
        moveTo((from + to) / 2);
        moveTo(to);
        release(to);
    }
    void key(int k)
    {
        // Only a key press is sent, with no release.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&form, &e);
    }
    // grab() repaints the widget into a pixmap, and the RGB32 conversion gives opaque pixels that
    // compare exactly in isColour.
    QImage screen() { return form.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    test::RecordingReporter rec;
    test::BlockArtist artist;
    tFieldsForm form { &rec.reporter };
    std::vector<std::pair<FieldType, int>> added;
};

} // namespace

TEST_F(FormFixture, ClickingAFieldMakesItCurrentAndOutlinesItInRed)
{
    QSignalSpy current(&form, &tFieldsForm::currentFieldChanged);
    const QImage before = screen();
    // No field is current before the first click, so no red outline exists yet.
    EXPECT_EQ(countPixels(before, before.rect(), [](QRgb c) { return isColour(c, 255, 0, 0); }), 0);
    EXPECT_GT(countPixels(before, area(0.3, 0.3, 1.0, 0.6), isDark), 0) << "the text is drawn";
    EXPECT_GT(countPixels(before, area(0.6, 1.35, 1.6, 1.65), isDark), 0) << "the barcode is drawn";

    click(at(0.5, 0.4));
    ASSERT_FALSE(current.isEmpty());
    // The click inside "HELLO" reports field 1 with a false second argument, where a rubber-band
    // selection reports 0 and true.
    EXPECT_EQ(current.last().at(0).toInt(), 1);
    EXPECT_FALSE(current.last().at(1).toBool());
    const QImage after = screen();
    const pFastRec& text = fields().at(1);
    EXPECT_GT(countPixels(after, area(text.left, text.top, text.right, text.bottom),
                  [](QRgb c) { return isColour(c, 255, 0, 0); }),
        50);
}

TEST_F(FormFixture, DraggingAFieldStoresItsPositionAndRepaintsOnlyIt)
{
    QSignalSpy modified(&form, &tFieldsForm::modifiedChanged);
    const QRect oldPlace = area(0.3, 0.3, 1.0, 0.6);
    const QRect boxBorder = area(1.98, 0.55, 2.02, 1.25);
    const QImage before = screen();
    ASSERT_GT(countPixels(before, boxBorder, isDark), 0);

    press(at(0.5, 0.4));
    moveTo(at(2.0, 0.7)); // the text's layer now lies over the box's left border
    const QImage mid = screen();
    EXPECT_EQ(countPixels(mid, oldPlace, isDark), 0) << "the text is lifted off its old place";
    EXPECT_GT(countPixels(mid, area(1.8, 0.6, 2.5, 0.9), isDark), 0) << "the text is drawn where dragged";
    EXPECT_TRUE(inkKept(before, mid, boxBorder)) << "white of the dragged field hides nothing";
    // The whole drag moves by (2.6, 1.2) inches from the press at (0.5, 0.4), so the text's corner
    // goes from (0.3, 0.3) to (2.9, 1.5).
    moveTo(at(3.1, 1.6));
    release(at(3.1, 1.6));

    const pFastRec& text = fields().at(1);
    EXPECT_NEAR(text.left, 2.9, 1e-9);
    EXPECT_NEAR(text.top, 1.5, 1e-9);
    ASSERT_FALSE(modified.isEmpty());
    EXPECT_TRUE(modified.last().at(0).toBool());
    const QImage after = screen();
    EXPECT_EQ(countPixels(after, oldPlace, isDark), 0);
    EXPECT_GT(countPixels(after, area(2.9, 1.5, 3.6, 1.8), isDark), 0);
    EXPECT_TRUE(inkKept(before, after, boxBorder));
}

TEST_F(FormFixture, ARubberBandSelectsTwoFieldsThatThenMoveTogether)
{
    QSignalSpy current(&form, &tFieldsForm::currentFieldChanged);
    // The band ends at 1.25 inches down, so the barcode, whose top is at 1.3, stays out of the
    // selection.
    drag(at(0.1, 0.1), at(3.5, 1.25));
    EXPECT_EQ(form.canvas().selectedFields(), (std::vector<int> { 1, 2 }));
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toInt(), 0);
    EXPECT_TRUE(current.last().at(1).toBool());
    const QImage selected = screen();
    EXPECT_GT(countPixels(selected, selected.rect(), [](QRgb c) { return isColour(c, 255, 0, 255); }), 100)
        << "the selection is outlined in magenta";

    // Dragging one selected field by (0.3, 0.2) moves both: the text to (0.6, 0.5) and the box
    // from (2.0, 0.5) to (2.3, 0.7), while the unselected barcode keeps its left of 0.5.
    drag(at(0.5, 0.4), at(0.8, 0.6));
    EXPECT_NEAR(fields().at(1).left, 0.6, 1e-9);
    EXPECT_NEAR(fields().at(1).top, 0.5, 1e-9);
    EXPECT_NEAR(fields().at(2).left, 2.3, 1e-9);
    EXPECT_NEAR(fields().at(2).top, 0.7, 1e-9);
    EXPECT_NEAR(fields().at(3).left, 0.5, 1e-9);
    const QImage moved = screen();
    EXPECT_EQ(countPixels(moved, area(2.0, 0.55, 2.02, 0.65), isDark), 0) << "the box left its old place";
    // The box's right border is now at 2.3 + 1.0 = 3.3 inches. The looser grey test also counts a
    // border drawn in grey rather than black.
    EXPECT_GT(countPixels(moved, area(3.28, 0.8, 3.32, 1.4), [](QRgb c) { return qGray(c) < 200; }), 0)
        << "the box's right border is where it went";
}

TEST_F(FormFixture, ABoxIsResizedByItsRightHandle)
{
    // The point lies on the box's left border at 2.0 inches.
    click(at(2.0, 0.9)); // makes the box current
    ASSERT_EQ(form.canvas().currentField(), 2);
    EXPECT_GT(
        countPixels(screen(), area(2.9, 0.83, 3.0, 0.97), [](QRgb c) { return isColour(c, 255, 0, 0); }), 0)
        << "the right handle is shown";
    // The press at 2.97 falls on the right handle. Dragging it to 3.5 keeps the left at 2.0, so
    // the width becomes 3.5 - 2.0 = 1.5.
    drag(at(2.97, 0.9), at(3.5, 0.9));
    const pFastRec& box = fields().at(2);
    EXPECT_NEAR(box.width, 1.5, 1e-9);
    EXPECT_NEAR(box.right, 3.5, 1e-9);
    EXPECT_NEAR(box.left, 2.0, 1e-9);
    const QImage after = screen();
    EXPECT_TRUE(isColour(after.pixel(at(3.0, 0.7)), 255, 255, 255)) << "the old right border is gone";
    EXPECT_GT(countPixels(after, area(3.45, 0.7, 3.55, 0.71), isDark), 0) << "the new right border is drawn";
}

TEST_F(FormFixture, KeysDeleteAndAskForHelpAndTheClipboardCopiesAField)
{
    QSignalSpy help(&form, &tFieldsForm::helpRequested);
    key(Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.last().at(0).toString(), "IDH_CONTENTS");

    click(at(0.5, 0.4));
    // The pasted copy is appended as field 4, 0.1 inch right of the original (0.3 to 0.4), and
    // becomes current. That is the only add the hook records.
    form.copy();
    form.paste();
    ASSERT_EQ(fields().count(), 4);
    EXPECT_EQ(fields().at(4).data, "HELLO");
    EXPECT_NEAR(fields().at(4).left, 0.4, 1e-9);
    EXPECT_EQ(form.canvas().currentField(), 4);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], std::make_pair(FieldType::Text, 3));

    click(at(0.6, 1.5)); // the barcode
    ASSERT_EQ(form.canvas().currentField(), 3);
    // Deleting field 3 renumbers the entries after it, so the pasted text, once field 4, is now
    // field 3.
    key(Qt::Key_Delete);
    ASSERT_EQ(fields().count(), 3);
    EXPECT_EQ(fields().at(3).data, "HELLO");
    EXPECT_EQ(countPixels(screen(), area(1.0, 1.45, 1.6, 1.65), isDark), 0) << "the barcode is gone";
}

TEST_F(FormFixture, TheRightButtonAsksForFieldOrGroupControlOrThePopUp)
{
    QSignalSpy field(&form, &tFieldsForm::fieldControlRequested);
    QSignalSpy group(&form, &tFieldsForm::groupControlRequested);
    QSignalSpy popup(&form, &tFieldsForm::contextMenuAt);
    auto rightClick
        = [this](QPoint p) { mouse(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton); };
    // A right click on a field asks for its field control and also makes it current, and on empty
    // label at (3.5, 1.8) it asks for the pop-up.
    rightClick(at(0.5, 0.4));
    ASSERT_EQ(field.count(), 1);
    EXPECT_EQ(field.last().at(0).toInt(), 1);
    EXPECT_EQ(form.canvas().currentField(), 1);
    rightClick(at(3.5, 1.8));
    EXPECT_EQ(popup.count(), 1);
    drag(at(0.1, 0.1), at(3.5, 1.25));
    // Inside a multi-selection the right click asks for group control instead, so the
    // field-control count stays at 1.
    rightClick(at(0.5, 0.4));
    EXPECT_EQ(group.count(), 1);
    EXPECT_EQ(field.count(), 1);
    // While printing the pop-up is refused with message 18.
    form.setPrintingInProgress(true);
    rightClick(at(3.5, 1.8));
    // The refused pop-up sends no signal, so the count stays at 1, and the only message shown is
    // the not-while-printing one.
    EXPECT_EQ(popup.count(), 1);
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { kMsgNotWhilePrinting });
}

TEST_F(FormFixture, TabLinesCrossHairsAndFieldNumbersShowOverTheLabel)
{
    const QPoint tab = at(3.5, 1.0);
    form.setTabLines({ 3.5 }, { 1.0 });
    EXPECT_TRUE(isColour(screen().pixel(at(3.5, 1.9)), 255, 255, 255)) << "tab lines are off by default";
    form.setDisplayTabLines(true);
    QImage shown = screen();
    // Both tab lines are checked along their whole pixel column and row, not just at one point.
    EXPECT_GT(countPixels(
                  shown, QRect(tab.x(), 0, 1, shown.height()), [](QRgb c) { return isColour(c, 0, 0, 255); }),
        20);
    EXPECT_GT(countPixels(
                  shown, QRect(0, tab.y(), shown.width(), 1), [](QRgb c) { return isColour(c, 0, 0, 255); }),
        20);

    form.setDisplayMarkerLines(true);
    QSignalSpy moved(&form, &tFieldsForm::mouseMovedTo);
    const QPoint mouseAt = at(3.7, 0.2);
    mouse(QEvent::MouseMove, mouseAt, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(moved.count(), 1);
    // The first argument is the mouse position in inches. At 100 pixels per inch a pixel is 0.01
    // inch, hence the tolerance of just over half a pixel.
    EXPECT_NEAR(moved.last().at(0).toDouble(), 3.7, 0.006);
    EXPECT_EQ(moved.last().at(2).toInt(), mouseAt.x());
    shown = screen();
    EXPECT_TRUE(isDark(shown.pixel(mouseAt.x(), at(0, 1.9).y())))
        << "the vertical cross hair, white inverted";
    EXPECT_TRUE(isDark(shown.pixel(at(1.9, 0).x(), mouseAt.y()))) << "the horizontal one";

    // A loose red test, so that small field-number digits drawn with softened edges still count.
    const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    EXPECT_EQ(countPixels(shown, area(0.5, 1.3, 0.7, 1.5), red), 0);
    form.setFieldNumberDisplay(true, false);
    EXPECT_GT(countPixels(screen(), area(0.5, 1.3, 0.7, 1.5), red), 5) << "field 3's number at its top-left";
}

TEST_F(FormFixture, AttachedRulersAreLaidOutAndConvertPositions)
{
    RulerAxis horizontal, vertical;
    horizontal.unitFactor = vertical.unitFactor = 2.54;
    form.attachRulers(&horizontal, &vertical);
    // Attaching fills each axis from the form: 400 and 200 pixels for the 4 and 2 inches of label,
    // while the unit factor set on the ruler is kept.
    EXPECT_EQ(horizontal.lengthPx, 400);
    EXPECT_EQ(vertical.lengthPx, 200);
    EXPECT_DOUBLE_EQ(horizontal.total, 4.0);
    EXPECT_DOUBLE_EQ(horizontal.unitFactor, 2.54);
    form.setZoom(2.0);
    // At zoom 2 only half the label's 4 inches is visible, and the label image doubles to 800 x
    // 400 pixels.
    EXPECT_DOUBLE_EQ(horizontal.visible, 2.0);
    EXPECT_EQ(form.labelImage().size(), QSize(800, 400));
    form.scrollTo(1.0, 1.0);
    EXPECT_DOUBLE_EQ(horizontal.offset, 2.0);
    EXPECT_DOUBLE_EQ(vertical.offset, 1.0);
    // The box's right border (3.0 in) is now 200 pixels into the canvas.
    click(QPoint(200, int(std::lround((1.2 - 1.0) * 200))));
    EXPECT_EQ(form.canvas().currentField(), 2);
    form.setViewMode(1); // overlay: the printable page, whatever the zoom
    EXPECT_DOUBLE_EQ(horizontal.visible, 8.0);
    EXPECT_DOUBLE_EQ(vertical.total, 10.5);
    EXPECT_DOUBLE_EQ(horizontal.offset, 0.0);
}

TEST_F(FormFixture, ARedrawFollowsAListReplacedFromOutside)
{
    // An undo or an opened template replaces the list: the selection follows the entries' marks.
    drag(at(0.1, 0.1), at(3.5, 1.25));
    ASSERT_TRUE(form.canvas().multiSelection());
    // The replacement has the same fields with every selected mark cleared and no current field.
    // Once it is assigned and redrawn, the canvas has no multi-selection left and no magenta
    // outline, while the fields are still drawn.
    FieldList replaced = fields();
    for (pFastRec& f : replaced.entries())
        f.selected = false;
    replaced.setCurrentField(0);
    fields() = replaced;
    form.UpdateCanvas(6);
    EXPECT_FALSE(form.canvas().multiSelection());
    const QImage shown = screen();
    EXPECT_EQ(countPixels(shown, shown.rect(), [](QRgb c) { return isColour(c, 255, 0, 255); }), 0);
    EXPECT_GT(countPixels(shown, area(0.3, 0.3, 1.0, 0.6), isDark), 0);
}
