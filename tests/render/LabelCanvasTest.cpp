/*
 * Drives a LabelCanvas, a label surface measured in inches, through press, moveTo and release, and
 * checks how it hit-tests, moves, resizes, encloses, deletes and renumbers fields. The fixture
 * gives it a 4 x 2 label on an 8 x 10.5 printable page, sends its messages to a recording reporter
 * whose presenter can be scripted with box answers, and copies each undo hook's argument into a
 * vector so tests can count steps and read the state before a change. Fields are numbered from 1
 * and a hit of 0 means none. HandlesOf, DropMarginsFor and LayoutCanvas are checked on their own.
 */
#include "render/LabelCanvas.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sk;

namespace {

// Corners are given directly; the font height of 20 is what a press on such a field later reports
// as its style.
pFastRec textAt(double left, double top, double right, double bottom)
{
    pFastRec f;
    f.type = FieldType::Text;
    f.data = f.printData = "TEXT";
    f.mainFont.height = 20;
    f.left = left;
    f.top = top;
    f.right = right;
    f.bottom = bottom;
    return f;
}

// Size is given and placeSecondCorner derives right and bottom, so shape(Box, 1, 0.5, 2, 1) has
// its right edge at 3.0 and bottom at 1.5, as the resize cases expect.
pFastRec shape(FieldType type, double left, double top, double width, double height)
{
    pFastRec f;
    f.type = type;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.placeSecondCorner();
    return f;
}

// A line's box runs its length across and 0.1 inch down; attr.width is its thickness, which a drag
// changes and restores.
pFastRec line(double left, double top, double length, int width)
{
    pFastRec f;
    f.type = FieldType::Line;
    f.left = left;
    f.top = top;
    f.length = length;
    f.attr.width = width;
    f.right = left + length;
    f.bottom = top + 0.1;
    return f;
}

struct CanvasFixture : ::testing::Test {
    CanvasFixture()
    {
        canvas.setReporter(&rec.reporter);
        canvas.setLabelSize(4.0, 2.0);
        canvas.setPrintablePage(8.0, 10.5);
        // Each hook copies what it is handed, so assertions count steps and read the field,
        // selection or list as it stood before the change.
        canvas.undoHooks().fieldChange = [this](const pFastRec& before) { fieldUndo.push_back(before); };
        canvas.undoHooks().groupMove = [this](const std::vector<pFastRec>& sel) { groupUndo.push_back(sel); };
        canvas.undoHooks().deleteField = [this](const pFastRec& entry, const FieldList& before) {
            deleteUndo.push_back(entry);
            listsBefore.push_back(before.count());
        };
    }
    // appendEntry returns the number the field got: 1 for the first add, then 2 and on.
    int add(pFastRec f) { return canvas.fields().appendEntry(std::move(f)); }
    pFastRec& field(int n) { return canvas.fields().at(n); }
    // A press, a drag through `to` and a release there.
    void drag(QPointF from, QPointF to, bool shift = false)
    {
        canvas.press(from, shift);
        // The midpoint move gives every drag at least one step between the press and the final
        // position.
        canvas.moveTo((from + to) / 2, shift);
        canvas.moveTo(to, shift);
        canvas.release(to, shift);
    }

    test::RecordingReporter rec;
    LabelCanvas canvas;
    std::vector<pFastRec> fieldUndo;
    std::vector<std::vector<pFastRec>> groupUndo;
    std::vector<pFastRec> deleteUndo;
    std::vector<int> listsBefore;
};

} // namespace

TEST_F(CanvasFixture, HitTestingAFilledBoxCountsOnlyItsBorder)
{
    add(shape(FieldType::FillBox, 1.0, 0.5, 2.0, 1.0));
    struct Case {
        QPointF at;
        int hit;
    };
    const Case cases[] = {
        { { 2.0, 1.0 }, 0 }, // the middle, far from the border
        { { 1.2, 1.0 }, 0 }, // 0.2 inside the left border
        { { 1.04, 1.0 }, 1 }, // within 0.05 inside the left border
        { { 0.96, 1.0 }, 1 }, // within 0.05 outside it
        { { 0.9, 1.0 }, 0 }, // 0.1 outside
        { { 2.0, 1.46 }, 1 }, // near the bottom border
        { { 2.0, 0.47 }, 1 }, // just above the top border
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        // Only the field number is compared here; 0 means the point hit nothing.
        EXPECT_EQ(canvas.hitTest(c.at, false).field, c.hit);
    }
}

TEST_F(CanvasFixture, HitTestingEllipsesRotatedFieldsAndOverlaps)
{
    add(textAt(0.5, 0.5, 2.5, 0.8)); // 1
    add(shape(FieldType::FillBox, 1.0, 0.45, 1.0, 1.0)); // 2: overlaps 1 at its top border
    add(shape(FieldType::Circle, 3.0, 1.0, 0.8, 0.8)); // 3
    pFastRec turned = textAt(0.5, 1.8, 1.5, 2.0); // 4: 90 degrees, grows upward
    turned.rotation = 90;
    add(turned);
    // Where 1 and 2 overlap the lower number wins.
    EXPECT_EQ(canvas.hitTest({ 1.02, 0.6 }, false).field, 1);
    // At y 1.0 the text has ended at 0.8, so only the box's left border at 1.0 is in reach.
    EXPECT_EQ(canvas.hitTest({ 1.02, 1.0 }, false).field, 2);
    // An ellipse: its rim is live, its centre and the box corner are not.
    EXPECT_EQ(canvas.hitTest({ 3.02, 1.4 }, false).field, 3);
    EXPECT_EQ(canvas.hitTest({ 3.4, 1.4 }, false).field, 0);
    // The circle's box spans 3.0 to 3.8 by 1.0 to 1.8 around centre (3.4, 1.4): (3.02, 1.4) sits
    // on the rim, while the box corner (3.03, 1.03) lies outside the ellipse.
    EXPECT_EQ(canvas.hitTest({ 3.03, 1.03 }, false).field, 0);
    // A text turned by 90 degrees occupies (left .. left + H) x (top - W .. top).
    EXPECT_EQ(canvas.hitTest({ 0.6, 1.2 }, false).field, 4);
    // (1.0, 1.9) lies in the unturned box 0.5 to 1.5 by 1.8 to 2.0 but outside the turned area 0.5
    // to 0.7 by 0.8 to 1.8.
    EXPECT_EQ(canvas.hitTest({ 1.0, 1.9 }, false).field, 0);
}

TEST(LabelCanvasHandles, WhichFieldsShowWhichHandles)
{
    struct Case {
        FieldType type;
        int rotation;
        bool sides, bottom;
    };
    // In these cases boxes, ellipses, pictures and journals at rotation 0 get all four handles,
    // text and linear barcodes only the bottom one, and a turned field, Pdf417 or a line none.
    const Case cases[] = {
        { FieldType::Box, 0, true, true },
        { FieldType::FillCircle, 0, true, true },
        { FieldType::Picture, 0, true, true },
        { FieldType::Journal, 0, true, true },
        { FieldType::Picture, 90, false, false },
        { FieldType::Text, 0, false, true },
        { FieldType::Code128, 0, false, true },
        { FieldType::Zip, 0, false, true },
        { FieldType::Text, 180, false, false },
        { FieldType::Pdf417, 0, false, false },
        { FieldType::Line, 0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(fieldTypeName(c.type)) + " " + std::to_string(c.rotation));
        pFastRec f;
        f.type = c.type;
        f.rotation = c.rotation;
        const HandleSet h = HandlesOf(f);
        EXPECT_EQ(h.left, c.sides);
        EXPECT_EQ(h.top, c.sides);
        EXPECT_EQ(h.right, c.sides);
        EXPECT_EQ(h.bottom, c.bottom);
    }
}

TEST_F(CanvasFixture, AHandleCountsOnlyOnThePressAfterTheFieldBecameCurrent)
{
    add(shape(FieldType::Box, 1.0, 0.5, 2.0, 1.0));
    const QPointF bottomHandle(2.0, 1.47);
    const QPointF rightHandle(2.97, 1.0);
    // With true the hit also names a handle: the bottom one just inside y 1.5, the right one just
    // inside x 3.0.
    EXPECT_EQ(canvas.hitTest(bottomHandle, true), (HitResult { 1, Handle::Bottom }));
    EXPECT_EQ(canvas.hitTest(rightHandle, true), (HitResult { 1, Handle::Right }));

    // First press: the box becomes current and is moved, not resized.
    EXPECT_EQ(canvas.press(bottomHandle, false).gesture, Gesture::Moving);
    canvas.release(bottomHandle, false);
    EXPECT_EQ(canvas.currentField(), 1);
    // Second press on the same handle: a resize.
    EXPECT_EQ(canvas.press(bottomHandle, false).gesture, Gesture::Resizing);
    EXPECT_EQ(canvas.grabbedHandle(), Handle::Bottom);
    canvas.moveTo({ 2.0, 1.8 }, false);
    EXPECT_TRUE(canvas.release({ 2.0, 1.8 }, false));
    // The top stays at 0.5 and the bottom goes to 1.8, so the height is 1.8 - 0.5 = 1.3.
    EXPECT_NEAR(field(1).height, 1.3, 1e-9);
    EXPECT_NEAR(field(1).bottom, 1.8, 1e-9);
    ASSERT_EQ(fieldUndo.size(), 2u); // one step per press, holding the box as it was
    EXPECT_NEAR(fieldUndo[1].height, 1.0, 1e-9);
}

TEST_F(CanvasFixture, ResizingByHandleFollowsTheFieldType)
{
    struct Case {
        const char* name;
        pFastRec field;
        QPointF handle, to;
        std::function<void(const pFastRec&)> check;
    };
    pFastRec code39 = textAt(0.5, 0.5, 2.0, 1.0);
    code39.type = FieldType::Code39;
    code39.mainFont.height = 36;
    pFastRec zip = code39;
    zip.type = FieldType::Zip;
    // Text: bottom dragged to 1.0 makes it 1.0 - 0.5 = 0.5 inch tall, 0.5 x 96 = 48. Code39:
    // bottom dragged to 1.5 makes it 1.0 inch, 72 points.
    const std::vector<Case> cases = {
        { "text: bottom sets the font height in 96ths", textAt(0.5, 0.5, 2.0, 0.8), { 1.25, 0.76 },
            { 1.25, 1.0 }, [](const pFastRec& f) { EXPECT_EQ(f.mainFont.height, 48); } },
        { "barcode: bottom sets the size in points", code39, { 1.25, 0.96 }, { 1.25, 1.5 },
            [](const pFastRec& f) { EXPECT_EQ(f.mainFont.height, 72); } },
        { "zip: bottom changes nothing", zip, { 1.25, 0.96 }, { 1.25, 1.5 },
            [](const pFastRec& f) { EXPECT_EQ(f.mainFont.height, 36); } },
        { "box: bottom", shape(FieldType::Box, 1, 0.5, 2, 1), { 2.0, 1.47 }, { 2.0, 1.2 },
            [](const pFastRec& f) {
                // Bottom dragged from 1.5 to 1.2 with the top held: 1.2 - 0.5 = 0.7.
                EXPECT_NEAR(f.height, 0.7, 1e-9);
                EXPECT_NEAR(f.top, 0.5, 1e-9);
            } },
        { "box: top keeps the bottom", shape(FieldType::Box, 1, 0.5, 2, 1), { 2.0, 0.53 }, { 2.0, 0.2 },
            [](const pFastRec& f) {
                // Top dragged from 0.5 to 0.2 with the bottom held at 1.5.
                EXPECT_NEAR(f.top, 0.2, 1e-9);
                EXPECT_NEAR(f.bottom, 1.5, 1e-9);
            } },
        { "ellipse: left keeps the right edge", shape(FieldType::Circle, 1, 0.5, 2, 1), { 1.03, 1.0 },
            { 0.5, 1.0 },
            [](const pFastRec& f) {
                // Left dragged from 1.0 to 0.5 with the right held at 3.0: 3.0 - 0.5 = 2.5.
                EXPECT_NEAR(f.left, 0.5, 1e-9);
                EXPECT_NEAR(f.width, 2.5, 1e-9);
                EXPECT_NEAR(f.right, 3.0, 1e-9);
            } },
        { "box: bottom above the top leaves an empty box, never an inverted one",
            shape(FieldType::Box, 1, 0.5, 2, 1), { 2.0, 1.47 }, { 2.0, 0.2 },
            [](const pFastRec& f) {
                // Bottom dragged to 0.2, above the top at 0.5: the height stops at 0 and the
                // bottom sits on the top.
                EXPECT_DOUBLE_EQ(f.height, 0.0);
                EXPECT_NEAR(f.bottom, 0.5, 1e-9);
            } },
        { "box: left past the right edge", shape(FieldType::Box, 1, 0.5, 2, 1), { 1.03, 1.0 }, { 3.5, 1.0 },
            [](const pFastRec& f) {
                // Left dragged to 3.5, past the right edge at 3.0: the width stops at 0 and the
                // left sits on that edge.
                EXPECT_DOUBLE_EQ(f.width, 0.0);
                EXPECT_NEAR(f.left, 3.0, 1e-9);
            } },
        { "journal: right", shape(FieldType::Journal, 1, 0.5, 2, 1), { 2.97, 1.0 }, { 3.5, 1.0 },
            [](const pFastRec& f) {
                // Right dragged from 3.0 to 3.5 with the left held: 3.5 - 1.0 = 2.5.
                EXPECT_NEAR(f.left, 1.0, 1e-9);
                EXPECT_NEAR(f.width, 2.5, 1e-9);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.fields().clear();
        add(c.field);
        // Made current first, so the first press on a handle already resizes.
        canvas.setCurrentField(1);
        ASSERT_EQ(canvas.press(c.handle, false).gesture, Gesture::Resizing);
        canvas.moveTo(c.to, false);
        canvas.release(c.to, false);
        c.check(field(1));
    }
}

TEST_F(CanvasFixture, ADroppedFieldIsHeldOnTheLabelInLabelViewOnly)
{
    // A 2-inch-wide field dragged far to the left stops at a third of its width off the label.
    for (int view : { 0, 1 }) {
        SCOPED_TRACE(view == 0 ? "label view" : "overlay view");
        canvas.fields().clear();
        canvas.setViewMode(view);
        add(textAt(1.0, 0.5, 3.0, 0.8));
        drag({ 2.9, 0.6 }, { 0.0, 0.6 });
        // The drag moves by -2.9, taking the left edge from 1.0 to -1.9; label view stops it at
        // minus a third of the 2.0 width, -0.667, while overlay view keeps -1.9.
        EXPECT_NEAR(field(1).left, view == 0 ? -2.0 / 3.0 : -1.9, 1e-9);
        EXPECT_NEAR(field(1).right - field(1).left, 2.0, 1e-9);
        EXPECT_NEAR(field(1).top, 0.5, 1e-9);
    }
}

TEST(LabelCanvasDrop, MarginsByRotation)
{
    // W = 1.5, H = 0.3: thirds 0.5 and 0.1.
    struct Case {
        int rotation;
        double d, e;
    };
    // The margins switch at 89, 179, 269 and 359 degrees: (W/3, H/3) below 89, (H/3, -H/3) from
    // 89, (-W/3, -H/3) from 179, (-H/3, W/3) from 269, and the first pair again at 359 and 360.
    const Case cases[] = { { 0, 0.5, 0.1 }, { 88, 0.5, 0.1 }, { 89, 0.1, -0.1 }, { 178, 0.1, -0.1 },
        { 179, -0.5, -0.1 }, { 268, -0.5, -0.1 }, { 269, -0.1, 0.5 }, { 358, -0.1, 0.5 }, { 359, 0.5, 0.1 },
        { 360, 0.5, 0.1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        pFastRec f = textAt(1.0, 1.0, 2.5, 1.3);
        f.rotation = c.rotation;
        const DropMargins m = DropMarginsFor(f);
        EXPECT_NEAR(m.d, c.d, 1e-9);
        EXPECT_NEAR(m.e, c.e, 1e-9);
    }
    // A line gets a fixed 0.01 on both axes whatever its length.
    const DropMargins lineMargins = DropMarginsFor(line(0.5, 0.5, 3.0, 1));
    EXPECT_DOUBLE_EQ(lineMargins.d, 0.01);
    EXPECT_DOUBLE_EQ(lineMargins.e, 0.01);
}

TEST_F(CanvasFixture, ARotatedFieldIsHeldByItsOwnMargins)
{
    // Turned by 180 the text lies left of and above its anchor: the anchor may go up to a third
    // of the width past the right edge, and no further left than a third inside.
    pFastRec f = textAt(2.0, 1.0, 3.5, 1.3);
    f.rotation = 180;
    add(f);
    drag({ 1.0, 0.9 }, { 3.9, 1.9 }); // anchor to (4.9, 2.0)
    // The anchor moves by (2.9, 1.0) to (4.9, 2.0); x stops at the 4.0 label width plus 1.5 / 3 =
    // 4.5, and y 2.0 is within 2.0 + 0.3 / 3.
    EXPECT_NEAR(field(1).left, 4.5, 1e-9);
    EXPECT_NEAR(field(1).top, 2.0, 1e-9);
    drag({ 4.0, 1.9 }, { 0.0, 0.0 }); // anchor to (0.5, 0.1)
    // The second drag moves by (-4.0, -1.9) to (0.5, 0.1), exactly a third of the width and of the
    // height inside, so neither is held.
    EXPECT_NEAR(field(1).left, 0.5, 1e-9);
    EXPECT_NEAR(field(1).top, 0.1, 1e-9);
}

TEST_F(CanvasFixture, ALineIsDraggedFiveThickAndGetsItsThicknessBack)
{
    add(line(0.5, 0.5, 2.0, 1));
    // The press lands on the line's 0.1-inch band and widens a 1-thick line to 5 until release.
    canvas.press({ 1.0, 0.55 }, false);
    EXPECT_EQ(field(1).attr.width, 5);
    canvas.moveTo({ 1.5, 0.8 }, false);
    EXPECT_EQ(field(1).attr.width, 5);
    canvas.release({ 1.5, 0.8 }, false);
    EXPECT_EQ(field(1).attr.width, 1);
    // The line moved by the drag's (0.5, 0.25), from (0.5, 0.5) to (1.0, 0.75).
    EXPECT_NEAR(field(1).left, 1.0, 1e-9);
    EXPECT_NEAR(field(1).top, 0.75, 1e-9);
    ASSERT_EQ(fieldUndo.size(), 1u);
    EXPECT_EQ(fieldUndo[0].attr.width, 1); // the step holds the line's own thickness
    // A thick line keeps its thickness.
    field(1).attr.width = 8;
    // A press on a line thicker than 5 leaves its thickness.
    canvas.press({ 1.5, 0.8 }, false);
    EXPECT_EQ(field(1).attr.width, 8);
    canvas.release({ 1.5, 0.8 }, false);
    EXPECT_EQ(field(1).attr.width, 8);
}

TEST_F(CanvasFixture, EnclosureSelectsByCornersAndAsksForCentredFields)
{
    add(textAt(0.5, 0.5, 1.5, 0.8)); // 1: wholly inside
    add(shape(FieldType::Box, 1.8, 0.6, 2.0, 1.0)); // 2: its top-left inside
    add(textAt(3.0, 1.7, 3.8, 1.9)); // 3: outside
    pFastRec centred = textAt(0.6, 1.0, 1.2, 1.2); // 4: inside, centred
    centred.attr.set(Center);
    add(centred);
    // Cancel answers the confirm box about the centred field and leaves field 4 out.
    rec.presenter.script(BoxResult::Cancel);
    drag({ 0.2, 0.2 }, { 2.0, 1.5 });
    // The band (0.2, 0.2) to (2.0, 1.5) holds field 1 whole and field 2's top-left (1.8, 0.6);
    // field 3 starts at (3.0, 1.7), outside.
    EXPECT_EQ(canvas.selectedFields(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { kMsgConfirmCentredSelection });
    EXPECT_TRUE(canvas.multiSelection());
    // The selection box is the union of fields 1 and 2, not the band.
    EXPECT_EQ(canvas.selectionBox(), QRectF(QPointF(0.5, 0.5), QPointF(3.8, 1.6)));
    // Confirmed, the centred field joins; the band may be drawn in any direction.
    rec.presenter.script(BoxResult::Ok);
    drag({ 2.0, 1.5 }, { 0.2, 0.2 });
    EXPECT_EQ(canvas.selectedFields(), (std::vector<int> { 1, 2, 4 }));
    // Shift-click toggles one field out of the selection and back in.
    canvas.press({ 1.0, 0.6 }, true);
    canvas.release({ 1.0, 0.6 }, true);
    EXPECT_EQ(canvas.selectedFields(), (std::vector<int> { 2, 4 }));
    canvas.press({ 1.0, 0.6 }, true);
    canvas.release({ 1.0, 0.6 }, true);
    EXPECT_EQ(canvas.selectedFields(), (std::vector<int> { 1, 2, 4 }));
    EXPECT_TRUE(groupUndo.empty()) << "Shift records no undo step";
    // A click on empty label clears the selection.
    canvas.press({ 3.5, 0.2 }, false);
    canvas.release({ 3.5, 0.2 }, false);
    EXPECT_TRUE(canvas.selectedFields().empty());
    EXPECT_EQ(canvas.currentField(), 0);
}

TEST_F(CanvasFixture, EnclosureSeesARotatedFieldWhereItIsDrawn)
{
    // Turned by 90 degrees a 1.0 x 0.2 text at (1.0, 1.8) lies over (1.0 .. 1.2) x (0.8 .. 1.8).
    pFastRec turned = textAt(1.0, 1.8, 2.0, 2.0);
    turned.rotation = 90;
    add(turned);
    // The band 0.9 to 1.3 by 0.7 to 0.9 holds the turned field's drawn top-left corner (1.0, 0.8).
    drag({ 0.9, 0.7 }, { 1.3, 0.9 }); // around its far end only
    EXPECT_EQ(canvas.selectedFields(), std::vector<int> { 1 });
    EXPECT_EQ(canvas.selectionBox(), QRectF(QPointF(1.0, 0.8), QPointF(1.2, 1.8)));
    // (2.0, 2.0) is the corner of the unturned box, where the field is not drawn.
    drag({ 1.9, 1.9 }, { 2.1, 2.1 }); // around its unturned bottom-right corner
    EXPECT_TRUE(canvas.selectedFields().empty());
}

TEST_F(CanvasFixture, ASelectionMovesAsAGroupByItsBox)
{
    add(textAt(0.5, 0.5, 1.5, 0.8));
    add(shape(FieldType::Box, 1.8, 0.6, 1.0, 1.0));
    add(textAt(3.0, 1.7, 3.8, 1.9));
    // The band ends at y 1.65, just above field 3's top at 1.7, so only 1 and 2 join.
    drag({ 0.2, 0.2 }, { 3.0, 1.65 });
    ASSERT_EQ(canvas.selectedFields(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(canvas.press({ 1.0, 0.6 }, false).gesture, Gesture::GroupMoving);
    canvas.moveTo({ 1.2, 0.9 }, false);
    // The move so far is (0.2, 0.3), putting the box's left at 0.5 + 0.2.
    EXPECT_NEAR(canvas.dragTopLeft().x(), 0.7, 1e-9);
    canvas.release({ 1.5, 0.7 }, false);
    // Released at a total move of (0.5, 0.1): field 1 goes to (1.0, 0.6), field 2 from 1.8 to 2.3,
    // and field 3, outside the selection, stays.
    EXPECT_NEAR(field(1).left, 1.0, 1e-9);
    EXPECT_NEAR(field(1).top, 0.6, 1e-9);
    EXPECT_NEAR(field(2).left, 2.3, 1e-9);
    EXPECT_NEAR(field(2).right, 3.3, 1e-9);
    EXPECT_NEAR(field(2).top, 0.7, 1e-9);
    EXPECT_NEAR(field(3).left, 3.0, 1e-9);
    ASSERT_EQ(groupUndo.size(), 1u);
    ASSERT_EQ(groupUndo[0].size(), 2u);
    // The single group step holds both fields as they were before the move.
    EXPECT_NEAR(groupUndo[0][1].left, 1.8, 1e-9);
    EXPECT_EQ(canvas.selectionBox().topLeft(), QPointF(1.0, 0.6));
}

TEST_F(CanvasFixture, DeletingTheCurrentOrTheSelectedFields)
{
    for (int i = 0; i < 5; ++i)
        add(textAt(0.2 + 0.7 * i, 0.2, 0.8 + 0.7 * i, 0.4));
    // The markers name fields by number, as the renumbering below shows.
    field(5).data = "@4@";
    field(1).data = "@5@";
    // Field 4 is linked from 5: refused with message 50 naming 5, nothing changes.
    canvas.setCurrentField(4);
    EXPECT_FALSE(canvas.deleteCurrentOrSelected());
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { kMsgFieldIsLinked });
    EXPECT_EQ(rec.presenter.shown.back().detail, "5");
    EXPECT_EQ(canvas.fields().count(), 5);
    EXPECT_TRUE(deleteUndo.empty());
    // Field 3 goes: 4 and 5 become 3 and 4, and the markers naming them follow.
    canvas.setCurrentField(3);
    // Deleting 3 renumbers 4 and 5 to 3 and 4 and rewrites @4@ to @3@ and @5@ to @4@.
    EXPECT_TRUE(canvas.deleteCurrentOrSelected());
    EXPECT_EQ(canvas.fields().count(), 4);
    EXPECT_EQ(field(4).data, "@3@");
    EXPECT_EQ(field(1).data, "@4@");
    EXPECT_EQ(canvas.currentField(), 0);
    ASSERT_EQ(deleteUndo.size(), 1u);
    EXPECT_EQ(deleteUndo[0].fieldNum, 3);
    EXPECT_EQ(listsBefore[0], 5);
    // A selection goes field by field, the highest number first.
    field(1).selected = field(2).selected = true;
    field(1).data = "A";
    // Field 2 goes, then field 1: the old field 5 becomes 3 with @2@, then 2 with @1@; one undo
    // step each makes three.
    EXPECT_TRUE(canvas.deleteCurrentOrSelected());
    EXPECT_EQ(canvas.fields().count(), 2);
    EXPECT_EQ(field(2).data, "@1@");
    EXPECT_EQ(deleteUndo.size(), 3u);
    EXPECT_FALSE(canvas.multiSelection());
}

TEST(LabelCanvasZoom, TheZoomToolCycles)
{
    LabelCanvas canvas;
    std::vector<double> seen;
    for (int i = 0; i < 6; ++i)
        seen.push_back(canvas.cycleZoom());
    // The tool steps 1.5, 2.0, back through 1.5 to 1.0, then up again.
    EXPECT_EQ(seen, (std::vector<double> { 1.5, 2.0, 1.5, 1.0, 1.5, 2.0 }));
    canvas.setZoom(3.0); // the menu
    // From 3.0, above that range, it steps down to 2.0.
    EXPECT_EQ(canvas.cycleZoom(), 2.0);
    EXPECT_EQ(canvas.cycleZoom(), 1.5);
    EXPECT_EQ(canvas.cycleZoom(), 1.0);
}

TEST(LabelCanvasLayout, RulersFollowTheVisibleLengths)
{
    struct Case {
        const char* name;
        int availW, availH, view;
        double labelW, labelH, zoom;
        int w, h;
        double visibleW, totalW;
    };
    // 800 / 4.0 = 200 px per inch gives 800 x 400. For 4 x 3 in 400 x 200 a width fit would be 300
    // tall, so the height sets 200 / 3 per inch and 4 x 66.7 gives 267. The overlay fits the 8 x
    // 11 page into 600 px: 8 x 600 / 11 = 436.
    const Case cases[] = {
        { "wide label fills the width", 800, 600, 0, 4.0, 2.0, 1.0, 800, 400, 4.0, 4.0 },
        { "zoom 200 shows half", 800, 600, 0, 4.0, 2.0, 2.0, 800, 400, 2.0, 4.0 },
        { "tall label fills the height", 800, 300, 0, 2.0, 6.0, 1.0, 100, 300, 2.0, 2.0 },
        { "wide label too tall for the area shrinks", 400, 200, 0, 4.0, 3.0, 1.0, 267, 200, 4.0, 4.0 },
        { "tall label too wide shrinks", 100, 600, 0, 2.0, 3.0, 1.0, 100, 150, 2.0, 2.0 },
        { "overlay shows the printable page whatever the zoom", 800, 600, 1, 4.0, 2.0, 2.0, 436, 600, 8.0,
            8.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasLayout l
            = LayoutCanvas(c.availW, c.availH, c.view, c.labelW, c.labelH, 8.0, 11.0, c.zoom);
        EXPECT_EQ(l.widthPx, c.w);
        EXPECT_EQ(l.heightPx, c.h);
        EXPECT_EQ(l.horizontal.lengthPx, c.w);
        EXPECT_EQ(l.vertical.lengthPx, c.h);
        EXPECT_DOUBLE_EQ(l.horizontal.visible, c.visibleW);
        EXPECT_DOUBLE_EQ(l.horizontal.total, c.totalW);
        // Only the label view gets scroll bars.
        EXPECT_EQ(l.scrollBars, c.view == 0);
    }
}

TEST_F(CanvasFixture, EntriesAreLoadedAndStoredByNumberWithTheNumberChecked)
{
    add(textAt(0.5, 0.5, 1.5, 0.8));
    add(textAt(2.0, 0.5, 3.0, 0.8));
    canvas.setCurrentField(2);
    // 0 asks for the current field, here 2; the copy is edited and written back.
    std::optional<pFastRec> working = canvas.loadField(0);
    ASSERT_TRUE(working);
    EXPECT_EQ(working->fieldNum, 2);
    working->data = "CHANGED";
    field(2).selected = true;
    EXPECT_TRUE(canvas.storeField(*working));
    EXPECT_EQ(field(2).data, "CHANGED");
    EXPECT_TRUE(field(2).selected) << "storing keeps the selection mark";
    EXPECT_TRUE(rec.presenter.shown.empty());
    // 7 lies beyond the two fields, so both calls fail.
    EXPECT_FALSE(canvas.loadField(7));
    EXPECT_FALSE(canvas.storeField(*working, 7));

    // An entry whose number is not its position: said, and the store still happens.
    field(1).fieldNum = 5;
    // Slot 1 now holds an entry numbered 5; the load and the store still succeed and leave two
    // messages, the first of them the mismatch.
    EXPECT_TRUE(canvas.loadField(1));
    working->data = "AGAIN";
    EXPECT_TRUE(canvas.storeField(*working, 1));
    EXPECT_EQ(field(1).data, "AGAIN");
    ASSERT_EQ(rec.presenter.shown.size(), 2u);
    EXPECT_EQ(rec.presenter.shown[0].text, kItemNumberMismatch);
}

TEST_F(CanvasFixture, APressRemembersTheFieldsFontAndBarcodeKind)
{
    pFastRec code = textAt(0.5, 1.0, 2.0, 1.5);
    code.type = FieldType::Code128;
    code.density = Density::Low;
    code.mainFont.name = "C128";
    add(textAt(0.5, 0.2, 1.5, 0.5));
    add(code);
    // The press on the Code128 field records its barcode kind, density and font.
    canvas.press({ 1.0, 1.2 }, false);
    canvas.release({ 1.0, 1.2 }, false);
    EXPECT_EQ(canvas.pressedStyle().barcodeType, FieldType::Code128);
    EXPECT_EQ(canvas.pressedStyle().density, Density::Low);
    EXPECT_EQ(canvas.pressedStyle().font.name, "C128");
    canvas.press({ 1.0, 0.3 }, false);
    canvas.release({ 1.0, 0.3 }, false);
    // A press on plain text leaves no barcode kind and takes its font height of 20.
    EXPECT_FALSE(canvas.pressedStyle().barcodeType);
    EXPECT_EQ(canvas.pressedStyle().font.height, 20);
}

TEST_F(CanvasFixture, AddingAFieldRecordsTheListBeforeAndMakesItCurrent)
{
    std::vector<std::pair<FieldType, int>> added;
    canvas.undoHooks().addField
        = [&](FieldType type, const FieldList& before) { added.emplace_back(type, before.count()); };
    add(textAt(0.5, 0.5, 1.5, 0.8));
    field(1).selected = true;
    // syncSelection picks up the mark set directly on field 1.
    canvas.syncSelection();
    EXPECT_EQ(canvas.addField(FieldType::Box), 2);
    EXPECT_EQ(canvas.currentField(), 2);
    EXPECT_EQ(field(2).type, FieldType::Box);
    EXPECT_EQ(field(2).fieldNum, 2);
    // Adding the box ends that selection; the hook saw a list of one field before the add.
    EXPECT_FALSE(canvas.multiSelection());
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], std::make_pair(FieldType::Box, 1));
}
