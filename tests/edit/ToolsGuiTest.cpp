// The tools driven through their windows: a tool chosen on a real tool bar, drawn with mouse
// events at positions computed from the canvas' rulers, checked in the field list, the undo
// history and the painted canvas.
#include "edit/Toolbar.h"
#include "edit/Undo.h"
#include "edit/ui/ToolBarCfgForm.h"
#include "edit/ui/ToolCommands.h"
#include "edit/ui/ToolCursors.h"
#include "edit/ui/ToolsBar.h"
#include "render/ui/FieldsForm.h"

#include "model/Settings.h"
#include "render/CanvasTestSupport.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace sk {
namespace {

// Searches every descendant, since findChildren is recursive by default, and returns the first
// whose accessible name matches, or nullptr. The tests look widgets up by accessible name, not by
// their shown text.
template <class W> W* byName(QWidget& root, const QString& name)
{
    for (W* w : root.findChildren<W*>())
        if (w->accessibleName() == name)
            return w;
    return nullptr;
}

struct ToolsGuiFixture : ::testing::Test {
    // Turns off the Line tool's Constraint so that the diagonal drawn in
    // LineDrawnUpAndRightGetsAngle45 keeps its 45 degrees. It runs in the constructor because the
    // tools read their sections only when open() builds them.
    ToolsGuiFixture() { settings.setBoolean(setting::tool::line, "Constraint", false); }

    // Builds the windows; settings written before this are what the tools and the bar read.
    void open()
    {
        form.setArtists(&artist, nullptr);
        // Gives a 4 x 2 inch label, which the relayout below maps to 100 pixels per inch.
        form.setLabelGeometry(4.0, 2.0, 8.0, 10.5);
        // At this scale at(1.0, 0.5) is pixel (100, 50) before any scroll, and a tolerance of
        // 0.011 inch is about one pixel.
        form.relayout(400, 400); // 400 x 200 pixels: 100 per inch
        // Sends every field the canvas adds or deletes into history, so tests can count undo steps
        // and call UndoLast.
        form.canvas().undoHooks().addField = [this](FieldType type, const FieldList& before) {
            history.Record(undo::kNewField, 0, type, &before, nullptr);
        };
        form.canvas().undoHooks().deleteField = [this](const pFastRec& entry, const FieldList& before) {
            history.Record(undo::kDeleteField, 0, entry.type, &before, &entry);
        };
        ToolEnv env;
        env.settings = &settings;
        env.reporter = &rec.reporter;
        // Stands in for the field dialog. It counts showings, copies dialogData into data and
        // printData when dialogData is not empty, and always answers OK.
        env.hooks.fieldControl = [this](pFastRec& field) {
            ++dialogs;
            if (!dialogData.empty())
                field.data = field.printData = dialogData;
            return true;
        };
        // env is moved into the ToolBox, so later changes to hooks go through tools->env(), as
        // ToolOptionsOfThePopUpOpenTheRunningToolsAttributes does.
        tools = std::make_unique<ToolBox>(std::move(env));
        bar = std::make_unique<TToolsBar>(&settings, &rec.reporter);
        ConnectToolBar(*bar, *tools, settings);
        ConnectToolsToCanvas(*tools, form);
        // Both windows must be shown: choose() asserts a button is visible, and screen() grabs
        // what is painted.
        form.show();
        bar->show();
    }

    // Maps label inches to widget pixels through the canvas' own rulers, minus the scroll offset.
    // With no scroll, at(2.0, 1.5) is (200, 150).
    QPoint at(double x, double y) const
    {
        const RulerAxis& h = form.horizontalAxis();
        const RulerAxis& v = form.verticalAxis();
        return { h.unitsToImagePixels(x) - h.scrollOffsetPx(), v.unitsToImagePixels(y) - v.scrollOffsetPx() };
    }
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // Passes both the local and the global position. sendEvent delivers the event
        // synchronously, so the tool has reacted before this returns.
        QMouseEvent e(type, QPointF(pos), form.mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&form, &e);
    }
    void press(QPoint p) { mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    // Reports LeftButton as held so the move counts as a drag. The hover lambda further down sends
    // NoButton instead.
    void moveTo(QPoint p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint p) { mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    void click(QPoint p)
    {
        press(p);
        release(p);
    }
    void choose(const char* caption)
    {
        QToolButton* b = byName<QToolButton>(*bar, QString::fromLatin1(caption));
        // ASSERT in a void helper ends only the helper on failure; the calling test carries on and
        // fails its later checks.
        ASSERT_NE(b, nullptr) << caption;
        ASSERT_TRUE(b->isVisible()) << caption;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    bool pressed(const char* caption)
    {
        return byName<QToolButton>(*bar, QString::fromLatin1(caption))->isChecked();
    }
    // Converts to RGB32 so that pixel() returns an opaque QRgb for isDark and the channel checks.
    QImage screen() { return form.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Declared before settings, because the Settings are built from its path; members are built in
    // declaration order.
    test::TempProgramDir dir;
    Settings settings { dir.path() };
    test::RecordingReporter rec;
    test::BlockArtist artist;
    // rec must be declared before form, which takes its reporter. tools and bar are declared after
    // form, so they are destroyed before it.
    tFieldsForm form { &rec.reporter };
    tUndo history;
    std::unique_ptr<ToolBox> tools;
    std::unique_ptr<TToolsBar> bar;
    // Counts how often the fieldControl hook has run, one per field dialog shown.
    int dialogs = 0;
    std::string dialogData;
};

bool isDark(QRgb c)
{
    // All three channels below 80: black counts as dark, but the mid grey 128 and white do not.
    return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80;
}

TEST_F(ToolsGuiFixture, BoxDrawnOnTheCanvasLandsInTheListWithItsUndoStep)
{
    open();
    choose("Box");
    EXPECT_EQ(tools->current().kind(), toolkind::kBox);
    EXPECT_EQ(form.tool(), &tools->current());
    EXPECT_TRUE(pressed("Box"));
    // The Tool Options entry of the bar's pop-up menu is renamed after each choice of tool.
    EXPECT_EQ(bar->menuAction("Tool Options")->text(), "Box Tool Options");

    press(at(0.5, 0.5));
    moveTo(at(1.2, 1.0));
    moveTo(at(2.0, 1.5));
    // The band spans the press point and the last move point, normalised so that its width and
    // height are positive.
    EXPECT_EQ(form.toolBand(), QRect(at(0.5, 0.5), at(2.0, 1.5)).normalized());
    const QImage during = screen();
    // (1.2, 0.5) lies on the band's top edge, between x 0.5 and 2.0.
    EXPECT_TRUE(isDark(during.pixel(at(1.2, 0.5)))) << "the band's top edge is drawn";
    EXPECT_TRUE(isDark(during.pixel(at(2.0, 1.0)))) << "its right edge";
    EXPECT_FALSE(isDark(during.pixel(at(1.2, 1.0)))) << "a box band is clear inside";
    release(at(2.0, 1.5));

    ASSERT_EQ(form.canvas().fields().count(), 1);
    // Fields are numbered from 1, so at(1) is the only field.
    const pFastRec& box = form.canvas().fields().at(1);
    EXPECT_EQ(box.type, FieldType::Box);
    EXPECT_NEAR(box.left, 0.5, 0.011);
    EXPECT_NEAR(box.top, 0.5, 0.011);
    EXPECT_NEAR(box.width, 1.5, 0.011);
    EXPECT_NEAR(box.height, 1.0, 0.011);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.newest()->kind, undo::kNewField);
    EXPECT_EQ(history.newest()->objectClass, undo::kGraphicClass);

    // The box is on the canvas; ReturnAfterNew brought the Edit tool back.
    EXPECT_FALSE(form.toolBand().isValid());
    EXPECT_TRUE(isDark(screen().pixel(at(1.2, 0.5))));
    EXPECT_EQ(tools->current().kind(), toolkind::kEdit);
    EXPECT_EQ(form.tool(), &tools->current());
    EXPECT_TRUE(pressed("Edit"));

    // UndoLast restores the list saved before the box was added.
    EXPECT_TRUE(history.UndoLast(form.canvas().fields()));
    EXPECT_EQ(form.canvas().fields().count(), 0);
}

TEST_F(ToolsGuiFixture, LineDrawnUpAndRightGetsAngle45)
{
    open();
    choose("Line");
    // 1 inch right and 1 inch up; upward is smaller y on the canvas, so the angle is 45.
    press(at(1.0, 1.5));
    moveTo(at(2.0, 0.5));
    const QImage during = screen();
    // (1.5, 1.0) is the midpoint of the diagonal.
    EXPECT_TRUE(isDark(during.pixel(at(1.5, 1.0)))) << "the band is a line";
    // (1.0, 0.5) is a corner of the bounding rectangle; it stays clear, so the band is not drawn
    // as a box.
    EXPECT_FALSE(isDark(during.pixel(at(1.0, 0.5)))) << "not a rectangle";
    release(at(2.0, 0.5));
    ASSERT_EQ(form.canvas().fields().count(), 1);
    const pFastRec& line = form.canvas().fields().at(1);
    EXPECT_EQ(line.type, FieldType::Line);
    EXPECT_EQ(line.rotation, 45);
    EXPECT_NEAR(line.left, 1.0, 0.011);
    EXPECT_NEAR(line.top, 1.5, 0.011);
    // Both offsets are 1 inch, so the length is the square root of 2; the tolerance allows for
    // rounding to pixels.
    EXPECT_NEAR(line.length, std::sqrt(2.0), 0.02);
}

TEST_F(ToolsGuiFixture, FilledBoxBandIsDrawnWithTheToolsFill)
{
    settings.setInteger(setting::tool::filledBox, "FillColor", 0x0000FF); // red
    open();
    choose("Filled Box");
    press(at(0.5, 0.5));
    moveTo(at(1.5, 1.5));
    const QRgb inside = screen().pixel(at(1.0, 1.0));
    EXPECT_EQ(qRed(inside), 255);
    EXPECT_EQ(qGreen(inside), 0);
    release(at(1.5, 1.5));
    EXPECT_EQ(form.canvas().fields().at(1).type, FieldType::FillBox);
    EXPECT_EQ(form.canvas().fields().at(1).attr.fillColor, 0x0000FFu);
}

TEST_F(ToolsGuiFixture, TextToolClickOpensTheFieldDialogAndAddsTheText)
{
    open();
    dialogData = "ABC";
    choose("Text");
    // Created after choose() so that only the click's changes are counted.
    QSignalSpy modified(&form, &tFieldsForm::modifiedChanged);
    // The Text tool acts on a click, with press and release at the same point; no drag is needed.
    click(at(1.0, 0.5));
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(form.canvas().fields().count(), 1);
    const pFastRec& text = form.canvas().fields().at(1);
    EXPECT_EQ(text.type, FieldType::Text);
    EXPECT_EQ(text.data, "ABC");
    EXPECT_NEAR(text.left, 1.0, 0.011);
    EXPECT_NEAR(text.top, 0.5, 0.011);
    EXPECT_FALSE(modified.isEmpty());
    EXPECT_EQ(history.newest()->kind, undo::kNewField);
    // A text field is recorded under kTextClass, whereas the box in the first test is
    // kGraphicClass.
    EXPECT_EQ(history.newest()->objectClass, undo::kTextClass);
}

TEST_F(ToolsGuiFixture, PictureFromATenPixelDragIsFiftyPixelsSquare)
{
    // With ReturnAfterNew off the Image tool stays chosen after it creates its field.
    settings.setBoolean(setting::tool::edit, "ReturnAfterNew", false);
    open();
    choose("Image");
    press(at(1.0, 0.5));
    // A drag of 0.1 inch, which is 10 pixels; the minimum band of 50 pixels makes it 0.5 inch
    // square.
    moveTo(at(1.1, 0.6));
    release(at(1.1, 0.6));
    ASSERT_EQ(form.canvas().fields().count(), 1);
    const pFastRec& picture = form.canvas().fields().at(1);
    EXPECT_EQ(picture.type, FieldType::Picture);
    EXPECT_NEAR(picture.width, 0.5, 1e-9);
    EXPECT_NEAR(picture.height, 0.5, 1e-9);
    EXPECT_EQ(dialogs, 1);
    // Without ReturnAfterNew the tool stays for the next picture.
    EXPECT_EQ(tools->current().kind(), toolkind::kPicture);
    EXPECT_TRUE(pressed("Image"));
}

TEST_F(ToolsGuiFixture, DeleteToolAsksAndDeletesTheFieldClicked)
{
    open();
    test::AddSmallLabel(form.canvas().fields());
    form.UpdateCanvas(6);
    choose("Delete");
    // Scripts the answer to the delete confirmation before the click that shows it.
    rec.presenter.script(BoxResult::Ok);
    click(at(2.0, 0.9)); // the box's left border
    EXPECT_TRUE(rec.presenter.showed(kMsgConfirmDeleteField));
    ASSERT_EQ(form.canvas().fields().count(), 2);
    EXPECT_EQ(form.canvas().fields().at(2).type, FieldType::Code39);
    EXPECT_EQ(history.newest()->kind, undo::kDeleteField);
    // A click on empty canvas asks nothing.
    rec.presenter.shown.clear();
    click(at(3.5, 1.8));
    EXPECT_TRUE(rec.presenter.shown.empty());
    EXPECT_EQ(form.canvas().fields().count(), 2);
}

TEST_F(ToolsGuiFixture, ZoomToolStepsTheZoomAndItsCursorFollows)
{
    open();
    choose("Zoom");
    QSignalSpy zoomed(&form, &tFieldsForm::toolZoomed);
    // Each click steps the zoom along 1.0, 1.5, 2.0, 1.5, 1.0. The cursor depends on the zoom and
    // the direction it came from: 1.5 on the way up gives P150, and 1.5 on the way down gives
    // M150.
    const double expected[] = { 1.5, 2.0, 1.5, 1.0 };
    const int cursors[]
        = { toolcursor::kZoomP150, toolcursor::kZoomM200, toolcursor::kZoomM150, toolcursor::kZoomP100 };
    for (int i = 0; i < 4; ++i) {
        // The Zoom tool does not depend on where it is clicked, so a fixed point near the corner
        // serves.
        click(QPoint(10, 10));
        EXPECT_DOUBLE_EQ(form.canvas().zoom(), expected[i]);
        EXPECT_EQ(tools->current().cursor(CursorState::Idle), cursors[i]);
        // Compares the widget's actual cursor artwork, not just the number the tool reports.
        EXPECT_EQ(form.cursor().pixmap().toImage(), ToolCursorPixmap(cursors[i]).toImage());
    }
    // One toolZoomed signal per click.
    EXPECT_EQ(zoomed.count(), 4);
}

TEST_F(ToolsGuiFixture, SelectToolByDragSelectsTheEnclosedFields)
{
    // SelectByClick off puts the Select tool into band mode.
    settings.setBoolean(setting::tool::select, "SelectByClick", false);
    open();
    test::AddSmallLabel(form.canvas().fields());
    form.UpdateCanvas(6);
    tools->choose(toolkind::kSelect); // the Tools menu: Select has no button
    EXPECT_EQ(form.tool(), &tools->current());
    // Select has no bar button, so choosing it leaves every tool button unchecked.
    for (int i = 0; i < kToolBarToolCount; ++i)
        EXPECT_FALSE(bar->button(i)->isChecked());
    // The band from (1.8, 0.4) to (3.5, 1.8) encloses only field 2.
    press(at(1.8, 0.4));
    moveTo(at(3.5, 1.8));
    release(at(3.5, 1.8));
    EXPECT_EQ(form.canvas().selectedFields(), std::vector<int>({ 2 }));
}

TEST_F(ToolsGuiFixture, CursorsFollowTheToolAndWhatLiesUnderTheMouse)
{
    open();
    test::AddSmallLabel(form.canvas().fields());
    form.UpdateCanvas(6);
    const auto hover = [&](QPoint p) {
        // No buttons are held, so this is a hover rather than a drag.
        mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        return form.cursor();
    };
    const auto art = [](int n) { return ToolCursorPixmap(n).toImage(); };
    EXPECT_EQ(hover(at(2.0, 0.9)).pixmap().toImage(), art(toolcursor::kHand)) << "Edit over a field";
    // Over empty canvas the Edit tool falls back to Qt's standard arrow, not bitmap art.
    EXPECT_EQ(hover(at(3.5, 1.8)).shape(), Qt::ArrowCursor) << "Edit over empty canvas";
    press(at(2.0, 0.9));
    // While a field is being pressed, the Edit cursor turns from kHand to kPtHand.
    EXPECT_EQ(form.cursor().pixmap().toImage(), art(toolcursor::kPtHand)) << "Edit dragging a field";
    release(at(2.0, 0.9));
    choose("Delete");
    EXPECT_EQ(hover(at(2.0, 0.9)).pixmap().toImage(), art(toolcursor::kDelete));
    EXPECT_EQ(hover(at(3.5, 1.8)).shape(), Qt::ArrowCursor);
    choose("Box");
    EXPECT_EQ(hover(at(3.5, 1.8)).pixmap().toImage(), art(toolcursor::kSelect1));
    press(at(3.0, 1.5));
    // The Box tool's cursor is kSelect1 while idle and the Qt cross while a band is drawn.
    EXPECT_EQ(form.cursor().shape(), Qt::CrossCursor) << "a box band is drawn with the cross";
    release(at(3.9, 1.9));
}

// ---- the tool bar ------------------------------------------------------------------------------

TEST_F(ToolsGuiFixture, BarShowsTheButtonsOfItsKeysAndFollowsItsPopUpMenu)
{
    // Hides Zoom through its key before open(), so the bar starts without it.
    settings.setToolbarButton("Zoom", false);
    settings.set(setting::toolbar::rows, 1);
    open();
    EXPECT_FALSE(byName<QToolButton>(*bar, "Zoom")->isVisible());
    // The 21 buttons left visible once Zoom is hidden, each with its caption as tooltip.
    for (const char* caption : { "Edit", "Text", "Bar Code", "Journal", "Image", "Line", "Box", "Filled Box",
             "Circle", "Filled Circle", "Delete", "Save As", "Save", "Open", "New", "Form Setup", "Print",
             "Printer Setup", "Print Preview", "Edit Prompts", "Edit Import Data" }) {
        QToolButton* b = byName<QToolButton>(*bar, QString::fromLatin1(caption));
        ASSERT_NE(b, nullptr) << caption;
        EXPECT_TRUE(b->isVisible()) << caption;
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(caption));
    }
    // Each button cell is the button size plus a 1-pixel separator; the extra 1 added below closes
    // the last edge.
    const int step = TToolsBar::kButtonSize + 1;
    EXPECT_EQ(bar->width(), step + 1); // one column
    // Vertical with one row means one column, so all 21 buttons are stacked: step * 21 + 1.
    EXPECT_EQ(bar->height(), step * 21 + 1);

    bar->menuAction("2 Rows")->trigger();
    EXPECT_EQ(bar->width(), step * 2 + 1);
    EXPECT_EQ(settings.get(setting::toolbar::rows), 2);
    bar->menuAction("Horizontal")->trigger();
    EXPECT_EQ(bar->height(), step * 2 + 1);
    // Horizontal with 2 rows gives 11 columns for 21 buttons, because the odd one needs its own
    // column.
    EXPECT_EQ(bar->width(), step * 11 + 1);
    EXPECT_TRUE(settings.get(setting::toolbar::horz));
    // The buttons fill a row first: Text, the second button, sits at column 1 of row 0.
    EXPECT_EQ(byName<QToolButton>(*bar, "Text")->pos(), QPoint(step, 0));

    bar->menuAction("Floating")->trigger();
    EXPECT_TRUE(settings.get(setting::toolbar::floating));
    // Floating adds a caption strip above the buttons, which moves Edit down by
    // kToolBarCaptionHeight.
    EXPECT_EQ(bar->height(), step * 2 + 1 + kToolBarCaptionHeight);
    EXPECT_EQ(byName<QToolButton>(*bar, "Edit")->pos(), QPoint(0, kToolBarCaptionHeight));
    EXPECT_TRUE(bar->orientationButton()->isVisible());
    // The orientation button in the caption flips the horz setting back to vertical.
    QTest::mouseClick(bar->orientationButton(), Qt::LeftButton);
    EXPECT_FALSE(settings.get(setting::toolbar::horz));

    QSignalSpy shortcut(bar.get(), &TToolsBar::shortcutChosen);
    QTest::mouseClick(byName<QToolButton>(*bar, "Print Preview"), Qt::LeftButton);
    ASSERT_EQ(shortcut.count(), 1);
    // Shortcut buttons emit their settings key, "Preview", rather than their caption.
    EXPECT_EQ(shortcut.at(0).at(0).toString(), "Preview");
}

TEST_F(ToolsGuiFixture, ToolOptionsOfThePopUpOpenTheRunningToolsAttributes)
{
    open();
    std::string title;
    // Replaces the attributes dialog after open() through tools->env(); it records the title and
    // sets width 7.
    tools->env().hooks.attributesDialog = [&](tAttrCtl& a, tOptsCtl&, const std::string& t) {
        title = t;
        a.width = 7;
        return true;
    };
    choose("Circle");
    EXPECT_EQ(bar->menuAction("Tool Options")->text(), "Circle Tool Options");
    bar->menuAction("Tool Options")->trigger();
    // The dialog's title is the shared Active Tool Options text, not the menu caption.
    EXPECT_EQ(title, "Active Tool Options");
    EXPECT_EQ(tools->current().attributes().width, 7);
    choose("Edit"); // the Circle tool writes its section
    EXPECT_EQ(settings.integer(setting::tool::circle, "Width"), 7);
}

TEST_F(ToolsGuiFixture, ConfigureToolBarWritesItsChoicesAndTheBarFollows)
{
    open();
    // This local form shadows the fixture's canvas form for the rest of the test.
    TToolBarCfgForm form(settings);
    EXPECT_EQ(form.windowTitle(), "Configure Tool Bar");
    for (const char* caption : { "1 Row", "2 Rows", "Vertical", "Horizontal" })
        EXPECT_NE(byName<QRadioButton>(form, QString::fromLatin1(caption)), nullptr) << caption;
    // 20 check boxes, all checked by default; Edit Prompts and Edit Import Data have none.
    for (const char* caption : { "Edit", "Text", "Bar Code", "Wrapping Text (Journal)", "Picture", "Line",
             "Box", "Filled Box", "Circle", "Filled Circle", "Delete", "Zoom", "Save As", "Save (update)",
             "Open", "New Template", "Form Setup", "Print", "Printer Setup", "Print Preview" }) {
        QCheckBox* box = byName<QCheckBox>(form, QString::fromLatin1(caption));
        ASSERT_NE(box, nullptr) << caption;
        EXPECT_TRUE(box->isChecked()) << caption;
    }
    byName<QCheckBox>(form, "Wrapping Text (Journal)")->setChecked(false);
    byName<QCheckBox>(form, "Print Preview")->setChecked(false);
    byName<QRadioButton>(form, "1 Row")->setChecked(true);
    byName<QRadioButton>(form, "Horizontal")->setChecked(true);
    QTest::mouseClick(byName<QPushButton>(form, "OK"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // The dialog writes to KO3_32.INI in the program directory, where the keys Journal and Preview
    // are now 0.
    const std::string ini = test::readFile(dir.file("KO3_32.INI"));
    EXPECT_NE(ini.find("Journal=0"), std::string::npos);
    EXPECT_NE(ini.find("Preview=0"), std::string::npos);
    EXPECT_EQ(settings.get(setting::toolbar::rows), 1);
    EXPECT_TRUE(settings.get(setting::toolbar::horz));

    // The bar rereads the settings only on reload().
    bar->reload();
    EXPECT_FALSE(byName<QToolButton>(*bar, "Journal")->isVisible());
    EXPECT_FALSE(byName<QToolButton>(*bar, "Print Preview")->isVisible());
    const int step = TToolsBar::kButtonSize + 1;
    EXPECT_EQ(bar->height(), step + 1);
    // The bar holds 22 buttons; with two hidden, 20 remain in one horizontal row.
    EXPECT_EQ(bar->width(), step * 20 + 1);
}

TEST(ToolCursorArt, EveryCursorHasItsOwnPicture)
{
    std::vector<QImage> seen;
    // Walks every cursor number from kHand to kZoomM150, treating the range as contiguous.
    for (int n = toolcursor::kHand; n <= toolcursor::kZoomM150; ++n) {
        const QPixmap art = ToolCursorPixmap(n);
        ASSERT_FALSE(art.isNull()) << n;
        EXPECT_EQ(art.size(), QSize(kCursorArtSize, kCursorArtSize));
        const QImage image = art.toImage();
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(opaque, 30) << n;
        // Compares with every earlier image, so any two cursors with the same art fail.
        for (const QImage& other : seen)
            EXPECT_NE(image, other) << n;
        seen.push_back(image);
        const QPoint hot = ToolCursorHotSpot(n);
        EXPECT_TRUE(image.rect().contains(hot)) << n;
    }
    // kDefault and kCross map to Qt's built-in shapes, while drawn cursors such as kHand are
    // bitmaps.
    EXPECT_EQ(ToolCursor(toolcursor::kDefault).shape(), Qt::ArrowCursor);
    EXPECT_EQ(ToolCursor(toolcursor::kCross).shape(), Qt::CrossCursor);
    EXPECT_EQ(ToolCursor(toolcursor::kHand).shape(), Qt::BitmapCursor);
}

} // namespace
} // namespace sk
