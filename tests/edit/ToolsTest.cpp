// The tools without windows: what each gesture creates, the settings each tool reads and writes
// back, returning to the Edit tool, deleting with confirmation and the numbering check.
#include "edit/Toolbar.h"
#include "edit/Undo.h"

#include "model/MessageNumbers.h"
#include "model/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sk {
namespace {

// Builds an environment with only the settings set; canvas, reporter and hooks keep their
// defaults. It is used for ToolBox tests that check settings alone.
ToolEnv settingsOnly(const Settings& settings)
{
    ToolEnv env;
    env.settings = &settings;
    return env;
}

// A 4 x 2 inch label at 100 pixels per inch.
struct ToolFixture : ::testing::Test {
    // Each axis gives 100 pixels per inch: 400 pixels over 4 inches and 200 over 2.
    ToolFixture()
    {
        horizontal.visible = horizontal.total = 4.0;
        horizontal.lengthPx = 400;
        vertical.visible = vertical.total = 2.0;
        vertical.lengthPx = 200;
        // env points into this fixture, so the tools built from it act on this canvas, settings
        // and reporter.
        env.canvas = &canvas;
        env.settings = &settings;
        env.reporter = &messages.reporter;
        canvas.setReporter(&messages.reporter);
        // Routes additions and deletions into history, as in the GUI fixture, so undo can be
        // checked without windows.
        canvas.undoHooks().addField = [this](FieldType type, const FieldList& before) {
            history.Record(undo::kNewField, 0, type, &before, nullptr);
        };
        canvas.undoHooks().deleteField = [this](const pFastRec& entry, const FieldList& before) {
            history.Record(undo::kDeleteField, 0, entry.type, &before, &entry);
        };
    }

    // A gesture holds the press point, the current point and the two axes the tool uses to turn
    // pixels into inches. With these axes {250, 150} is (2.5, 1.5).
    ToolGesture gesture(QPoint start, QPoint at) const { return { start, at, &horizontal, &vertical }; }
    // A press is a gesture of zero length, which is what click-driven tools receive.
    ToolGesture press(QPoint at) const { return gesture(at, at); }

    // Adds a 1.0 x 0.5 inch box. Its left border lies at x = left * 100 pixels, so addBox(0.5,
    // 0.5) is hit by press({50, 75}).
    void addBox(double left, double top)
    {
        pFastRec box;
        box.type = FieldType::Box;
        box.left = left;
        box.top = top;
        box.width = 1.0;
        box.height = 0.5;
        box.placeSecondCorner();
        canvas.fields().appendEntry(box);
    }

    // Declared before settings, which are built from its path.
    test::TempProgramDir dir;
    Settings settings { dir.path() };
    test::RecordingReporter messages;
    LabelCanvas canvas;
    tUndo history;
    RulerAxis horizontal, vertical;
    // Declared last and filled in by the constructor.
    ToolEnv env;
};

// ---- the creation rules -------------------------------------------------------------------------

TEST(LineFromBand, AngleFollowsTheDirectionOfTheDrag)
{
    struct Case {
        QPointF end;
        bool constrain;
        int angle;
    };
    // y grows downward, so an end with smaller y is "up" and gives an angle between 0 and 180.
    const QPointF start(2.0, 2.0);
    // With constrain on, the larger of the two offsets picks the axis: (3.5, 1.8) has dx 1.5 and
    // dy 0.2, so the line is horizontal.
    const Case cases[] = {
        { { 3.0, 1.0 }, false, 45 }, // right and up
        { { 1.0, 1.0 }, false, 135 }, // left and up
        { { 1.0, 3.0 }, false, 225 }, // left and down
        { { 3.0, 3.0 }, false, 315 }, // right and down
        { { 2.0, 1.0 }, false, 90 }, // straight up
        { { 2.0, 3.0 }, false, 270 }, // straight down
        { { 3.0, 2.0 }, false, 0 }, // right
        { { 1.0, 2.0 }, false, 180 }, // left
        { { 2.0, 2.0 }, false, 0 }, // no length
        { { 2.0 + std::sqrt(3.0), 1.0 }, false, 30 }, // tan 30 degrees
        { { 3.5, 1.8 }, true, 0 }, // mostly sideways: horizontal
        { { 0.5, 2.3 }, true, 180 }, { { 2.2, 0.5 }, true, 90 }, // mostly upward: vertical
        { { 2.2, 3.5 }, true, 270 }, { { 2.0, 2.0 + 1e-3 }, false, 270 },
        { { 2.0 + 1.0, 2.0 - 0.0087 }, false, 0 }, // half a degree up rounds to 0, never 360
        { { 2.0 + 1.0, 2.0 + 0.0087 }, false, 0 }, // 359.5 rounds to 360, which is 0
    };
    for (const Case& c : cases) {
        const LineGeometry g = LineFromBand(start, c.end, c.constrain);
        EXPECT_EQ(g.angle, c.angle) << c.end.x() << "," << c.end.y() << " constrain " << c.constrain;
        // The end point follows from the whole-degree angle and the length.
        const double a = c.angle * std::acos(-1.0) / 180.0;
        // The end point is rebuilt from the rounded angle, not taken from the drag. For the
        // constrained (3.5, 1.8) the bottom is 2.0.
        EXPECT_NEAR(g.right, 2.0 + std::cos(a) * g.length, 1e-9);
        // The sine is subtracted because y grows downward.
        EXPECT_NEAR(g.bottom, 2.0 - std::sin(a) * g.length, 1e-9);
    }
}

TEST(LineFromBand, ConstraintMakesAMostlySidewaysLineExactlyHorizontal)
{
    // dx 2.0 and dy 0.4: horizontal, and the length keeps only dx, giving 2.0 rather than the
    // hypotenuse of about 2.04.
    const LineGeometry g = LineFromBand({ 1.0, 1.0 }, { 3.0, 1.4 }, true);
    EXPECT_EQ(g.angle, 0);
    EXPECT_DOUBLE_EQ(g.length, 2.0);
    EXPECT_DOUBLE_EQ(g.bottom, g.top);
    EXPECT_DOUBLE_EQ(g.right, 3.0);
}

TEST(MinimumBand, PictureAndJournalAreAtLeastFiftyPixels)
{
    struct Case {
        QPoint end;
        QSize size;
    };
    const QPoint start(100, 100);
    // Each side is the larger of the drag extent and 50 pixels, measured from the start. A drag up
    // and left has no positive extent, so it gives 50 x 50.
    const Case cases[] = {
        { { 110, 110 }, { 50, 50 } }, // a 10-pixel drag
        { { 180, 120 }, { 80, 50 } },
        { { 120, 190 }, { 50, 90 } },
        { { 40, 20 }, { 50, 50 } }, // dragged up and left: grows right and down from the start
        { { 300, 250 }, { 200, 150 } },
    };
    for (const Case& c : cases) {
        const QRect r = MinimumBand(start, c.end);
        EXPECT_EQ(r.topLeft(), start);
        EXPECT_EQ(r.size(), c.size) << c.end.x() << "," << c.end.y();
    }
}

TEST(CheckFieldNumbering, AMissingNumberIsReportedAndClosedUp)
{
    test::RecordingReporter messages;
    FieldList fields;
    for (int i = 0; i < 4; ++i)
        fields.addField(FieldType::Text);
    // Erasing the third entry leaves numbers 1, 2 and 4 with no renumbering.
    fields.entries().erase(fields.entries().begin() + 2); // numbers 1, 2, 4

    // Returns the number of gaps found, reports the missing number 3 as the detail, and renumbers
    // the list 1..n.
    EXPECT_EQ(CheckFieldNumbering(fields, &messages.reporter), 1);
    ASSERT_EQ(messages.presenter.numbers(), std::vector<int>({ kMsgFieldNumberMissing }));
    EXPECT_EQ(messages.presenter.shown[0].detail, "3");
    for (int i = 1; i <= fields.count(); ++i)
        EXPECT_EQ(fields.at(i).fieldNum, i);

    // A second pass finds no gap and shows no further message.
    EXPECT_EQ(CheckFieldNumbering(fields, &messages.reporter), 0);
    EXPECT_EQ(messages.presenter.shown.size(), 1u);
}

TEST(ToolOptions, CaptionMessagePerKind)
{
    namespace k = toolkind;
    // Maps each tool kind to the message number of its Tool Options caption.
    const std::pair<int, int> cases[]
        = { { k::kEdit, 51 }, { k::kSelect, 52 }, { k::kDelete, 53 }, { k::kBarCode, 54 }, { k::kText, 55 },
              { k::kLine, 56 }, { k::kBox, 57 }, { k::kFillBox, 58 }, { k::kCircle, 59 },
              { k::kFillCircle, 60 }, { k::kPicture, 61 }, { k::kJournal, 62 }, { k::kZoom, 73 } };
    for (const auto& [kind, message] : cases)
        EXPECT_EQ(ToolOptionsMessage(kind), message) << kind;
    test::RecordingReporter messages;
    EXPECT_EQ(messages.reporter.GetMessageText(51), "Edit Tool Options");
    EXPECT_EQ(messages.reporter.GetMessageText(73), "Zoom Tool Options");
    EXPECT_EQ(messages.reporter.GetMessageText(kMsgActiveToolOptions), "Active Tool Options");
}

TEST(ZoomTool, CursorFollowsTheZoom)
{
    namespace c = toolcursor;
    // The first argument is the current zoom and the second the previous one, so the same 1.5
    // gives P150 coming up from 1.0 and M150 coming down from 2.0.
    EXPECT_EQ(ZoomCursor(1.0, 1.5), c::kZoomP100);
    EXPECT_EQ(ZoomCursor(1.5, 1.0), c::kZoomP150); // on the way up
    EXPECT_EQ(ZoomCursor(1.5, 2.0), c::kZoomM150); // on the way down
    EXPECT_EQ(ZoomCursor(2.0, 1.5), c::kZoomM200);

    LabelCanvas canvas;
    ToolEnv env;
    env.canvas = &canvas;
    tZoomTool zoom(env);
    const std::pair<double, int> steps[]
        = { { 1.5, c::kZoomP150 }, { 2.0, c::kZoomM200 }, { 1.5, c::kZoomM150 }, { 1.0, c::kZoomP100 } };
    for (const auto& [expected, cursor] : steps) {
        // cycleZoom returns the new zoom, and the Zoom tool's cursor follows from the canvas state
        // it reads.
        EXPECT_DOUBLE_EQ(canvas.cycleZoom(), expected);
        EXPECT_EQ(zoom.cursor(CursorState::Idle), cursor);
    }
}

// ---- tools on the canvas ------------------------------------------------------------------------

TEST_F(ToolFixture, ShapeToolsCreateTheirTypeOverTheNormalisedBand)
{
    namespace k = toolkind;
    const std::pair<int, FieldType> cases[]
        = { { k::kBox, FieldType::Box }, { k::kFillBox, FieldType::FillBox },
              { k::kCircle, FieldType::Circle }, { k::kFillCircle, FieldType::FillCircle } };
    for (const auto& [kind, type] : cases) {
        // Cleared on each pass so that at(1) is always the field just made.
        canvas.fields().clear();
        const auto tool = MakeTool(env, kind);
        // Dragged from lower right to upper left: left/top is the smaller corner.
        tool->act(gesture({ 250, 150 }, { 50, 30 }));
        ASSERT_EQ(canvas.fields().count(), 1);
        const pFastRec& f = canvas.fields().at(1);
        EXPECT_EQ(f.type, type);
        EXPECT_DOUBLE_EQ(f.left, 0.5);
        EXPECT_DOUBLE_EQ(f.top, 0.3);
        EXPECT_DOUBLE_EQ(f.width, 2.0);
        EXPECT_DOUBLE_EQ(f.height, 1.2);
        EXPECT_DOUBLE_EQ(f.right, 2.5);
        EXPECT_DOUBLE_EQ(f.bottom, 1.5);
        EXPECT_EQ(f.rotation, 0);
        EXPECT_EQ(f.density, Density::NoDensity);
        EXPECT_EQ(f.attr.width, 1);
    }
    // The filled circle's own default fill is yellow.
    EXPECT_EQ(canvas.fields().at(1).attr.fillColor, 0x00FFFFu);
}

TEST_F(ToolFixture, LineToolStoresStartLengthAndAngle)
{
    tLineTool line(env);
    // Constraint is on by default, as the next test shows; it is turned off here so the diagonal
    // keeps 45 degrees.
    line.attributes().set(Constraint, false);
    line.act(gesture({ 100, 150 }, { 200, 50 })); // 1 inch right, 1 inch up
    const pFastRec& f = canvas.fields().at(1);
    EXPECT_EQ(f.type, FieldType::Line);
    EXPECT_EQ(f.rotation, 45);
    EXPECT_DOUBLE_EQ(f.left, 1.0);
    EXPECT_DOUBLE_EQ(f.top, 1.5);
    EXPECT_NEAR(f.length, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(f.right, 2.0, 1e-12);
    EXPECT_NEAR(f.bottom, 0.5, 1e-12);
}

TEST_F(ToolFixture, LineToolConstrainsByDefault)
{
    tLineTool line(env);
    ASSERT_TRUE(line.attributes().has(Constraint));
    // 2 inches right and 0.3 down: constrained, this becomes horizontal at angle 0.
    line.act(gesture({ 100, 100 }, { 300, 130 }));
    const pFastRec& f = canvas.fields().at(1);
    EXPECT_EQ(f.rotation, 0);
    EXPECT_DOUBLE_EQ(f.bottom, f.top);
}

TEST_F(ToolFixture, PictureDrawnWithATenPixelDragIsFiftyPixelsSquare)
{
    tImageTool image(env);
    int dialogs = 0;
    // The hook is installed after the tool is built, and the test expects it to run at act().
    env.hooks.fieldControl = [&](pFastRec& field) {
        ++dialogs;
        field.data = "logo.bmp";
        field.rotation = 90;
        return true;
    };
    // A 10-pixel drag from (100, 60), which is (1.0, 0.6) inches, grows to the 50-pixel minimum,
    // or 0.5 inch.
    image.act(gesture({ 100, 60 }, { 110, 70 }));
    const pFastRec& f = canvas.fields().at(1);
    EXPECT_EQ(f.type, FieldType::Picture);
    EXPECT_DOUBLE_EQ(f.left, 1.0);
    EXPECT_DOUBLE_EQ(f.top, 0.6);
    EXPECT_DOUBLE_EQ(f.width, 0.5);
    EXPECT_DOUBLE_EQ(f.height, 0.5);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(f.data, "logo.bmp");
    EXPECT_EQ(f.rotation, 0);
}

TEST_F(ToolFixture, JournalGetsTheMinimumBandAndTheTextFont)
{
    tJournalTool journal(env);
    env.memory.lastTextFont = FieldFont { "DejaVu Serif", 20, StyleItalic };
    // A 250 x 10 pixel drag: the width stays 2.5 inches, and the height is raised to 50 pixels, or
    // 0.5 inch.
    journal.act(gesture({ 50, 50 }, { 300, 60 }));
    const pFastRec& f = canvas.fields().at(1);
    EXPECT_EQ(f.type, FieldType::Journal);
    EXPECT_DOUBLE_EQ(f.width, 2.5);
    EXPECT_DOUBLE_EQ(f.height, 0.5);
    EXPECT_EQ(f.mainFont.name, "DejaVu Serif");
    EXPECT_TRUE(f.attr.has(NotFixed));
}

TEST_F(ToolFixture, TextToolTakesThePositionFromTheDialogAndRecordsUndo)
{
    tTextTool text(env);
    env.hooks.fieldControl = [](pFastRec& field) {
        field.data = "Hello";
        field.left = 1.25;
        field.top = 0.75;
        return true;
    };
    int refreshed = 0;
    std::vector<int> modes;
    env.hooks.refreshFieldsData = [&] { ++refreshed; };
    env.hooks.updateCanvas = [&](int mode) { modes.push_back(mode); };
    // (50, 40) would place the field at (0.5, 0.4), but the accepted dialog's position wins.
    text.act(press({ 50, 40 }));
    ASSERT_EQ(canvas.fields().count(), 1);
    const pFastRec& f = canvas.fields().at(1);
    EXPECT_EQ(f.type, FieldType::Text);
    EXPECT_EQ(f.data, "Hello");
    EXPECT_DOUBLE_EQ(f.left, 1.25);
    EXPECT_DOUBLE_EQ(f.top, 0.75);
    EXPECT_EQ(f.density, Density::NoDensity);
    EXPECT_TRUE(f.hriFont.name.empty());
    EXPECT_EQ(refreshed, 1);
    ASSERT_FALSE(modes.empty());
    // Only the first updateCanvas mode is checked; further calls may follow.
    EXPECT_EQ(modes.front(), 3);

    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.newest()->kind, undo::kNewField);
    EXPECT_TRUE(history.UndoLast(canvas.fields()));
    EXPECT_EQ(canvas.fields().count(), 0);
}

TEST_F(ToolFixture, CancelledDialogKeepsTheNewFieldWithItsDefaults)
{
    tTextTool text(env);
    // Cancelling discards what the dialog changed, but the field created by the click stays at its
    // click position of (0.5, 0.4).
    env.hooks.fieldControl = [](pFastRec& field) {
        field.left = 3.0;
        return false;
    };
    text.act(press({ 50, 40 }));
    ASSERT_EQ(canvas.fields().count(), 1);
    EXPECT_DOUBLE_EQ(canvas.fields().at(1).left, 0.5);
    EXPECT_DOUBLE_EQ(canvas.fields().at(1).top, 0.4);
}

TEST_F(ToolFixture, BarcodeDialogRepeatsWhileTheDataFailsValidation)
{
    struct Case {
        std::vector<bool> answers; // the dialog's OK (true) or Cancel per showing
        int validAfter; // the data passes from this showing on
        int showings;
    };
    // The dialog is shown again while the data fails validation, until it becomes valid or is
    // cancelled. In the third case the data never becomes valid, and the Cancel on the second
    // showing ends the loop; the field is still added.
    const Case cases[] = {
        { { true }, 1, 1 }, { { true, true, true }, 3, 3 },
        { { true, false }, 99, 2 }, // cancelled the second time: the loop ends
    };
    for (const Case& c : cases) {
        canvas.fields().clear();
        int shown = 0;
        env.hooks.fieldControl = [&](pFastRec& field) {
            // Each showing writes different data, so validity depends only on the showing count.
            field.data = "*" + std::to_string(++shown) + "*";
            return c.answers[size_t(shown - 1)];
        };
        env.hooks.barcodeDataValid = [&](const pFastRec&) { return shown >= c.validAfter; };
        int barcodeState = 0;
        env.hooks.barcodeStateChanged = [&] { ++barcodeState; };
        tBarCodeTool tool(env);
        tool.act(press({ 100, 100 }));
        EXPECT_EQ(shown, c.showings);
        // The barcode state hook runs once per act(), however many showings there were.
        EXPECT_EQ(barcodeState, 1);
        EXPECT_EQ(canvas.fields().count(), 1);
    }
}

TEST_F(ToolFixture, BarcodeToolUsesTheTypeChosenLastOrItsDefault)
{
    {
        tBarCodeTool tool(env);
        tool.act(press({ 100, 100 }));
    }
    env.memory.barcodeType = FieldType::Code128;
    env.memory.barcodeDensity = Density::High;
    {
        tBarCodeTool tool(env);
        tool.act(press({ 100, 150 }));
    }
    const pFastRec& first = canvas.fields().at(1);
    // Without a remembered type the tool falls back to Code39 with Medium density.
    EXPECT_EQ(first.type, FieldType::Code39);
    EXPECT_EQ(first.density, Density::Medium);
    EXPECT_EQ(first.mainFont.name, "Code 39 Medium Dens");
    EXPECT_EQ(first.attr.width, kBarcodeToolRatio);
    EXPECT_TRUE(first.options.has(UPCA));
    const pFastRec& second = canvas.fields().at(2);
    EXPECT_EQ(second.type, FieldType::Code128);
    EXPECT_EQ(second.density, Density::High);
}

TEST_F(ToolFixture, DeleteToolAsksOnlyWithConfirmDel)
{
    struct Case {
        bool confirm;
        BoxResult answer;
        bool deleted;
    };
    // Without ConfirmDel the tool deletes without asking, even though Cancel is scripted.
    const Case cases[] = {
        { true, BoxResult::Ok, true },
        { true, BoxResult::Cancel, false },
        { false, BoxResult::Cancel, true },
    };
    for (const Case& c : cases) {
        canvas.fields().clear();
        messages.presenter.shown.clear();
        addBox(0.5, 0.5);
        addBox(2.0, 0.5);
        messages.presenter.script(c.answer);
        tDeleteTool tool(env);
        tool.attributes().set(ConfirmDel, c.confirm);
        tool.act(press({ 50, 75 })); // the left border of field 1
        EXPECT_EQ(canvas.fields().count(), c.deleted ? 1 : 2) << c.confirm;
        EXPECT_EQ(messages.presenter.showed(kMsgConfirmDeleteField), c.confirm);
        if (c.deleted) {
            // The remaining box, which was field 2 at left 2.0, is renumbered 1.
            EXPECT_EQ(canvas.fields().at(1).fieldNum, 1);
            EXPECT_DOUBLE_EQ(canvas.fields().at(1).left, 2.0);
            EXPECT_EQ(history.newest()->kind, undo::kDeleteField);
        }
    }
}

TEST_F(ToolFixture, DeleteToolRefusesAFieldAnotherOneLinksTo)
{
    addBox(0.5, 0.5);
    pFastRec text;
    text.type = FieldType::Text;
    // The @1@ in the data refers to field 1, which makes the box undeletable while this text
    // exists.
    text.data = "Box @1@";
    text.left = 2.0;
    text.top = 1.5;
    canvas.fields().appendEntry(text);
    tDeleteTool tool(env);
    tool.attributes().set(ConfirmDel, false);
    tool.act(press({ 50, 75 }));
    EXPECT_EQ(canvas.fields().count(), 2);
    EXPECT_TRUE(messages.presenter.showed(kMsgFieldIsLinked));
    // A refused delete records no undo step.
    EXPECT_EQ(history.size(), 0);
}

TEST_F(ToolFixture, SelectToolByClickTogglesAndByDragEncloses)
{
    addBox(0.5, 0.5);
    addBox(2.0, 0.5);
    {
        tSelectTool byClick(env);
        ASSERT_TRUE(byClick.selectsByClick());
        // In click mode beginBand returns false, so no band starts; each click on the box toggles
        // its selection.
        EXPECT_FALSE(byClick.beginBand(press({ 50, 75 })));
        EXPECT_EQ(canvas.selectedFields(), std::vector<int>({ 1 }));
        EXPECT_FALSE(byClick.beginBand(press({ 50, 75 })));
        EXPECT_TRUE(canvas.selectedFields().empty());
    }
    settings.setBoolean(setting::tool::select, "SelectByClick", false);
    tSelectTool byDrag(env);
    EXPECT_TRUE(byDrag.attributes().has(SelectDrag));
    // In drag mode a press starts a band, and act() selects only the fields wholly inside it:
    // 10..190 by 10..150 pixels encloses the first box but not the second, at 2.0 inches.
    EXPECT_TRUE(byDrag.beginBand(press({ 10, 10 })));
    byDrag.act(gesture({ 10, 10 }, { 190, 150 }));
    EXPECT_EQ(canvas.selectedFields(), std::vector<int>({ 1 }));
}

// ---- settings and the running tool ------------------------------------------------------------------

TEST(ToolSettings, EveryToolKeyHasADefaultInTheSettingsTable)
{
    namespace k = toolkind;
    for (int kind : { k::kEdit, k::kSelect, k::kDelete, k::kZoom, k::kBarCode, k::kText, k::kLine, k::kBox,
             k::kFillBox, k::kCircle, k::kFillCircle, k::kPicture, k::kJournal })
        for (const ToolKey& key : ToolKeys(kind))
            EXPECT_NE(Settings::find(ToolSection(kind), key.key), nullptr)
                << ToolSection(kind) << " " << key.key;
}

TEST(ToolSettings, BarcodeToolDefaultsWithoutASettingsFile)
{
    test::TempProgramDir dir;
    Settings settings(dir.path());
    ToolEnv env;
    env.settings = &settings;
    tBarCodeTool tool(env);
    EXPECT_EQ(tool.attributes().barcodeType, int(FieldType::Code39));
    EXPECT_EQ(tool.attributes().density, int(Density::Medium));
    EXPECT_EQ(tool.attributes().toolFont.name, "Code 39 Medium Dens");
    EXPECT_EQ(tool.attributes().width, kBarcodeToolRatio);
    tOptsCtl expected;
    // The Barcode tool's default option set when no INI file exists.
    for (Option o : { UPCA, NOSUP, hriUPC, std128, SubSetABC, stdI25, M0 })
        expected.set(o);
    EXPECT_EQ(tool.options(), expected);
}

TEST(ToolSettings, FontStyleFiveGivesBoldUnderlinedNewText)
{
    test::TempProgramDir dir;
    // The expectation maps FontStyle 5 to bold plus underline; FontColor 255 is the same number as
    // 0x0000FF.
    dir.write("KO3_32.INI", "[TEXTTOOL]\r\nFontStyle=5\r\nFontName=DejaVu Sans\r\nFontColor=255\r\n");
    Settings settings(dir.path());
    LabelCanvas canvas;
    RulerAxis h, v;
    ToolEnv env;
    env.canvas = &canvas;
    env.settings = &settings;
    tTextTool tool(env);
    // Default axes serve here because the text field's position is not checked.
    tool.act({ { 10, 10 }, { 10, 10 }, &h, &v });
    const FieldFont& font = canvas.fields().at(1).mainFont;
    EXPECT_EQ(font.style, StyleBold | StyleUnderline);
    EXPECT_EQ(font.name, "DejaVu Sans");
    EXPECT_EQ(font.color, 0x0000FFu);
}

TEST(ToolSettings, ToolDefaultsAreWrittenAtDestructionAndReadBack)
{
    test::TempProgramDir dir;
    Settings settings(dir.path());
    {
        ToolBox tools(settingsOnly(settings));
        tools.choose(toolkind::kFillBox);
        tAttrCtl& a = tools.current().attributes();
        a.set(Rounded);
        a.set(Center);
        a.width = 4;
        a.fillColor = 0x123456;
        a.fillBrush = kBrushDiagCross;
        // Switching tools destroys the Filled Box tool, which writes its attributes to its
        // section; Rounded is stored as RoundCorners.
        tools.choose(toolkind::kEdit); // destroys the Filled Box tool
    }
    EXPECT_TRUE(settings.boolean(setting::tool::filledBox, "RoundCorners"));
    EXPECT_EQ(settings.integer(setting::tool::filledBox, "FillColor"), 0x123456);
    ToolBox again(settingsOnly(settings));
    again.choose(toolkind::kFillBox);
    const tAttrCtl& a = again.current().attributes();
    EXPECT_TRUE(a.has(Rounded));
    EXPECT_TRUE(a.has(Center));
    // Only the flags that were set come back; Just was never set.
    EXPECT_FALSE(a.has(Just));
    EXPECT_EQ(a.width, 4);
    EXPECT_EQ(a.fillColor, 0x123456u);
    EXPECT_EQ(a.fillBrush, kBrushDiagCross);
}

TEST(ToolSettings, ImageToolDefaultsFromTheAttributesDialogSurviveARestart)
{
    test::TempProgramDir dir;
    {
        Settings settings(dir.path());
        ToolEnv env = settingsOnly(settings);
        std::string title;
        env.hooks.attributesDialog = [&](tAttrCtl& a, tOptsCtl&, const std::string& t) {
            title = t;
            a.set(Dummy);
            a.set(NotFixed, false);
            return true;
        };
        ToolBox tools(std::move(env));
        tools.choose(toolkind::kPicture);
        // Returns the hook's answer, so true here.
        EXPECT_TRUE(tools.showActiveToolOptions());
        EXPECT_EQ(title, "Active Tool Options");
    } // the program ends: the running tool writes its section
    EXPECT_NE(test::readFile(dir.file("KO3_32.INI")).find("[IMAGETOOL]"), std::string::npos);
    Settings settings(dir.path());
    ToolBox tools(settingsOnly(settings));
    tools.choose(toolkind::kPicture);
    EXPECT_TRUE(tools.current().attributes().has(Dummy));
    EXPECT_FALSE(tools.current().attributes().has(NotFixed));
}

TEST(ToolSettings, SpecialKeysMapOntoTheirAttributes)
{
    test::TempProgramDir dir;
    dir.write("KO3_32.INI",
        "[EDITTOOL]\r\nReturnAfterNew=0\r\n[SELECTTOOL]\r\nSelectByClick=0\r\n[DELETETOOL]\r\nConfirmDelete="
        "0\r\n"
        "[ZOOMTOOL]\r\nEnableNav=1\r\n[TEXTTOOL]\r\nDateTime=1\r\nMasterSerial=1\r\nIncBy=5\r\n");
    Settings settings(dir.path());
    ToolEnv env = settingsOnly(settings);
    // ReturnAfterNew=0 turns off EditAfterNew.
    EXPECT_FALSE(tArrowTool(env).attributes().has(EditAfterNew));
    // SelectByClick=0 sets SelectDrag and clears SelectClick.
    EXPECT_TRUE(tSelectTool(env).attributes().has(SelectDrag));
    EXPECT_FALSE(tSelectTool(env).attributes().has(SelectClick));
    EXPECT_FALSE(tDeleteTool(env).attributes().has(ConfirmDel));
    EXPECT_TRUE(tZoomTool(env).attributes().has(ZoomNav));
    const tTextTool text(env);
    EXPECT_TRUE(text.attributes().has(Date));
    EXPECT_TRUE(text.attributes().has(MasterSer));
    EXPECT_EQ(text.attributes().autoInc.incBy, 5);
}

TEST_F(ToolFixture, ReturnAfterNewDecidesWhetherTheEditToolComesBack)
{
    for (bool returnAfterNew : { true, false }) {
        settings.setBoolean(setting::tool::edit, "ReturnAfterNew", returnAfterNew);
        canvas.fields().clear();
        ToolBox tools(env);
        std::vector<int> chosen;
        // Records the kind of each tool chosen, including the automatic return to Edit.
        tools.addChosenHandler([&](tTool& t) { chosen.push_back(t.kind()); });
        tools.choose(toolkind::kBox);
        tools.current().act(gesture({ 10, 10 }, { 60, 60 }));
        if (returnAfterNew) {
            EXPECT_EQ(tools.current().kind(), toolkind::kEdit);
            EXPECT_EQ(chosen, std::vector<int>({ toolkind::kBox, toolkind::kEdit }));
            // The Edit tool's activation clears the current field, which the box creation set.
            EXPECT_EQ(canvas.currentField(), 0); // the Edit tool's activation clears it
        } else {
            // A second box proves the Box tool is still running.
            tools.current().act(gesture({ 100, 10 }, { 160, 60 }));
            EXPECT_EQ(tools.current().kind(), toolkind::kBox);
            EXPECT_EQ(canvas.fields().count(), 2);
        }
    }
}

TEST_F(ToolFixture, ActivatingAToolSetsTheCaptionAndClearsTheCurrentField)
{
    addBox(0.5, 0.5);
    canvas.setCurrentField(1);
    canvas.toggleSelection(1);
    int caption = 0, state = 0;
    env.hooks.toolOptionsCaption = [&](int message) { caption = message; };
    env.hooks.toolStateChanged = [&] { ++state; };
    ToolBox tools(env);
    // kHelp is built without activation, so no caption is reported and the current field is left
    // alone.
    tools.choose(toolkind::kHelp); // constructed, not activated
    EXPECT_EQ(tools.current().kind(), toolkind::kHelp);
    EXPECT_EQ(caption, 0);
    EXPECT_EQ(canvas.currentField(), 1);
    tools.choose(toolkind::kJournal);
    // Activating Journal reports caption 62, fires the state hook once, and clears both the
    // current field and the selection.
    EXPECT_EQ(caption, 62);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(canvas.currentField(), 0);
    EXPECT_TRUE(canvas.selectedFields().empty());
}

TEST(ToolCursors, KindsAndCursorNumbers)
{
    namespace k = toolkind;
    namespace c = toolcursor;
    struct Case {
        int kind;
        std::array<int, 3> cursors;
    };
    const Case cases[] = {
        { k::kEdit, { c::kDefault, c::kPtHand, c::kHand } },
        { k::kSelect, { c::kSelect1, c::kSelect1, c::kSelect1 } },
        { k::kDelete, { c::kDefault, c::kDelete, c::kDelete } },
        { k::kHelp, { c::kDefault, c::kDefault, c::kCross } },
        { k::kBarCode, { c::kBarcode, c::kBarcode, c::kBarcode } },
        { k::kText, { c::kText1, c::kText1, c::kText1 } },
        { k::kLine, { c::kLine, c::kLine, c::kLine } },
        { k::kBox, { c::kSelect1, c::kCross, c::kSelect1 } },
        { k::kPicture, { c::kSelect1, c::kCross, c::kSelect1 } },
        { k::kJournal, { c::kSelect1, c::kCross, c::kSelect1 } },
    };
    ToolEnv env;
    for (const Case& cs : cases) {
        const auto tool = MakeTool(env, cs.kind);
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->kind(), cs.kind);
        // The three cursor states map to the three cursor numbers of each case, in order.
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(tool->cursor(CursorState(s)), cs.cursors[size_t(s)]) << cs.kind << " state " << s;
    }
    EXPECT_FALSE(MakeTool(env, k::kHelp)->createsFields());
    EXPECT_TRUE(MakeTool(env, k::kBox)->createsFields());
    EXPECT_EQ(MakeTool(env, 5), nullptr);
}

} // namespace
} // namespace sk
