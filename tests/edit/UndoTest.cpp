/*
 * Checks tUndo against a FieldList built by listOf, where each field's number also sets its
 * starting position. Most tests call Record before the edit it will undo, make the edit, and then
 * check that UndoLast or a group call puts the list back. Single-field steps copy one entry, group
 * steps take the list and copy the selected entries, and a group snapshot marks where Group
 * Control opened. GroupDone, GroupUndoLast and GroupCancel then work on the steps above that
 * snapshot. The last test checks the menu caption built from catalogue texts for each kind and
 * object class.
 */
#include "edit/Undo.h"

#include "model/MessageCatalogue.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sk {
namespace {

// Builds a list whose field n holds the given data at left 0.5·n and top 0.25·n, so the first
// field added (number 1) sits at (0.5, 0.25) and the third at (1.5, 0.75).
FieldList listOf(const std::vector<std::pair<FieldType, std::string>>& fields)
{
    FieldList list;
    for (const auto& [type, data] : fields) {
        const int n = list.addField(type);
        list.at(n).data = data;
        list.at(n).left = 0.5 * n;
        list.at(n).top = 0.25 * n;
    }
    // Current field 0 is what the tests start from; UndoLast is later checked against whatever
    // current field the list had when the step was taken.
    list.setCurrentField(0);
    return list;
}

// Gives each entry's (left, top) in list order, so two calls can be compared to check that every
// field's position came back.
std::vector<std::pair<double, double>> positionsOf(const FieldList& list)
{
    std::vector<std::pair<double, double>> out;
    for (const pFastRec& e : list.entries())
        out.emplace_back(e.left, e.top);
    return out;
}

void moveBy(FieldList& list, int number, double dx)
{
    list.at(number).left += dx;
}

// Record copies field 1 before each move, so the steps hold the positions 0.5, 1.5, …, 21.5; the
// 22nd Record pushes out the copy of 0.5.
TEST(Undo, HoldsAtMostTwentyOneStepsDroppingTheOldest)
{
    FieldList list = listOf({ { FieldType::Text, "A" } });
    tUndo history;
    for (int i = 0; i < 22; ++i) {
        // No list pointer is passed: a move step needs only the copy of the one entry.
        history.Record(undo::kMove, 0, FieldType::Text, nullptr, &list.at(1));
        moveBy(list, 1, 1.0);
    }
    EXPECT_EQ(history.size(), 21);
    int undone = 0;
    while (history.UndoLast(list))
        ++undone;
    EXPECT_EQ(undone, 21);
    // The first move lost its step: the field stays where that move put it.
    EXPECT_DOUBLE_EQ(list.at(1).left, 0.5 + 1.0);
    EXPECT_FALSE(history.canUndo());
}

TEST(Undo, UndoingADeleteBringsBackTheListAsItWas)
{
    // Field 3 links to field 4; deleting field 2 renumbers both the fields and the marker.
    FieldList list = listOf({ { FieldType::Text, "A" }, { FieldType::Code39, "123" },
        { FieldType::Text, "x@4@y" }, { FieldType::Line, "" } });
    list.setCurrentField(2);
    const FieldList before = list;
    tUndo history;
    test::RecordingReporter r;
    // deleteField runs the callback before it removes anything, so list.at(2) is still the Code39
    // field when Record copies it, and the list pointer lets the step capture the whole list.
    ASSERT_TRUE(list.deleteField(
        2, &r.reporter, [&] { history.Record(undo::kDeleteField, 0, list.at(2).type, &list, &list.at(2)); }));
    ASSERT_EQ(list.count(), 3);
    ASSERT_EQ(list.at(2).data, "x@3@y");
    // A Code39 step is filed under the barcode class, whatever the current field is.
    EXPECT_EQ(history.newest()->objectClass, undo::kBarcodeClass);

    ASSERT_TRUE(history.UndoLast(list));
    EXPECT_EQ(list.entries(), before.entries());
    EXPECT_EQ(list.currentField(), 2);
    EXPECT_TRUE(list.modified());
    // Undoing the delete consumes the step, leaving the history empty.
    EXPECT_EQ(history.size(), 0);
}

TEST(Undo, UndoingAnAdditionRemovesTheNewField)
{
    FieldList list = listOf({ { FieldType::Text, "A" } });
    const FieldList before = list;
    tUndo history;
    // The step is recorded before addField and has no entry to copy, since the field does not
    // exist yet; undoing it removes the field that follows and keeps current field 0.
    history.Record(undo::kNewField, 0, FieldType::Box, &list, nullptr);
    list.addField(FieldType::Box);
    ASSERT_TRUE(history.UndoLast(list));
    EXPECT_EQ(list.entries(), before.entries());
    EXPECT_EQ(list.currentField(), 0);
}

TEST(Undo, CancellingFieldControlRestoresTheData)
{
    FieldList list = listOf({ { FieldType::Text, "A" }, { FieldType::Text, "old data" } });
    tUndo history;
    // The step copies the whole of field 2, so both the data and the font change below are undone
    // together.
    history.Record(undo::kChange, 0, FieldType::Text, nullptr, &list.at(2), FieldType::Text);
    list.at(2).data = "new data";
    list.at(2).mainFont.height = 99;
    ASSERT_TRUE(history.UndoLast(list));
    EXPECT_EQ(list.at(2).data, "old data");
    // A fresh Text field from listOf supplies the default font height that the undo must bring
    // back.
    EXPECT_EQ(list.at(2).mainFont.height, listOf({ { FieldType::Text, "" } }).at(1).mainFont.height);
    EXPECT_EQ(list.at(1).data, "A");
}

TEST(Undo, AnEntryWhoseNumberNoLongerMatchesRestoresNothing)
{
    FieldList list = listOf({ { FieldType::Text, "A" }, { FieldType::Text, "B" } });
    tUndo history;
    // The step remembers field number 2; after the delete the changed entry is number 1 and no
    // field 2 is left.
    history.Record(undo::kChange, 0, FieldType::Text, nullptr, &list.at(2));
    list.at(2).data = "changed";
    ASSERT_TRUE(list.deleteField(1, nullptr)); // "changed" is now field 1, and there is no 2
    const FieldList after = list;
    // UndoLast still returns true and uses up the step, but leaves the list exactly as it was, so
    // the next call finds nothing left to undo.
    EXPECT_TRUE(history.UndoLast(list));
    EXPECT_EQ(list.entries(), after.entries());
    EXPECT_FALSE(history.UndoLast(list));
}

// Group Control: a snapshot when it opens, then one step per alignment.
struct GroupFixture : ::testing::Test {
    // Fields 1 and 3 (Text "A" at 0.5, Code128 "C" at 1.5) are selected in SetUp; field 2 stays
    // unselected.
    FieldList list
        = listOf({ { FieldType::Text, "A" }, { FieldType::Text, "B" }, { FieldType::Code128, "C" } });
    tUndo history;
    void SetUp() override
    {
        list.at(1).selected = true;
        list.at(3).selected = true;
    }
    void align(double left)
    {
        // Each alignment records a group move before it changes anything, so that step holds the
        // positions from before this alignment.
        history.Record(undo::kMove, undo::kGroupClass, FieldType::Text, &list, nullptr);
        for (pFastRec& e : list.entries())
            if (e.selected)
                e.left = left;
    }
};

TEST_F(GroupFixture, DoneAfterThreeAlignmentsLeavesOneStepRestoringThePositions)
{
    // The step below the snapshot must survive GroupDone.
    history.Record(undo::kMove, 0, FieldType::Text, nullptr, &list.at(2)); // an earlier edit
    list.at(2).top = 5;
    const auto beforeDialog = positionsOf(list);
    history.Record(undo::kGroupSnapshot, undo::kGroupClass, FieldType::Text, &list, nullptr);
    align(1.0);
    align(2.0);
    align(3.0);
    // GroupDone folds the three alignment steps into the snapshot, so the history goes from five
    // steps to two.
    history.GroupDone();
    ASSERT_EQ(history.size(), 2);
    EXPECT_TRUE(history.newest()->isGroupSnapshot());
    // Undoing the snapshot puts back every position from when the dialog opened, including field
    // 2's top of 5.
    ASSERT_TRUE(history.UndoLast(list));
    EXPECT_EQ(positionsOf(list), beforeDialog);
    ASSERT_TRUE(history.UndoLast(list)); // the earlier edit is still there
    EXPECT_DOUBLE_EQ(list.at(2).top, 0.5);
}

TEST_F(GroupFixture, GroupUndoTakesBackOneAlignmentButNeverTheSnapshot)
{
    history.Record(undo::kGroupSnapshot, undo::kGroupClass, FieldType::Text, &list, nullptr);
    // With only the snapshot above the earlier steps there is nothing for group undo to take back.
    EXPECT_FALSE(history.canGroupUndo());
    align(1.0);
    align(2.0);
    EXPECT_TRUE(history.canGroupUndo());
    // Takes back the alignment to 2.0, leaving both selected fields at 1.0.
    ASSERT_TRUE(history.GroupUndoLast(list));
    EXPECT_DOUBLE_EQ(list.at(1).left, 1.0);
    EXPECT_DOUBLE_EQ(list.at(3).left, 1.0);
    ASSERT_TRUE(history.GroupUndoLast(list));
    EXPECT_DOUBLE_EQ(list.at(1).left, 0.5);
    // Only the snapshot is left, and group undo never removes it.
    EXPECT_FALSE(history.GroupUndoLast(list));
    EXPECT_EQ(history.size(), 1);
}

TEST_F(GroupFixture, CancelRestoresTheSnapshotAndKeepsEarlierGroupMoves)
{
    // A group move on the canvas before the dialog opened.
    history.RecordGroup(undo::kMove, { list.at(1), list.at(3) });
    list.at(1).top = 7;
    list.at(3).top = 7;
    const auto beforeDialog = positionsOf(list);
    history.Record(undo::kGroupSnapshot, undo::kGroupClass, FieldType::Text, &list, nullptr);
    align(1.0);
    list.at(1).selected = false; // the selection changed while the dialog was open
    align(2.0);
    // Cancel rolls back every step from the snapshot upward, including each field's selected flag,
    // and drops all of them, leaving only the RecordGroup step.
    history.GroupCancel(list);
    EXPECT_EQ(positionsOf(list), beforeDialog);
    EXPECT_TRUE(list.at(1).selected);
    ASSERT_EQ(history.size(), 1);
    ASSERT_TRUE(history.UndoLast(list));
    // Undoing that step puts back the original tops: 0.25 for field 1 and 0.75 for field 3.
    EXPECT_DOUBLE_EQ(list.at(1).top, 0.25);
    EXPECT_DOUBLE_EQ(list.at(3).top, 0.75);
}

TEST(Undo, GroupStepsCopyOnlyTheSelectedEntries)
{
    FieldList list = listOf({ { FieldType::Text, "A" }, { FieldType::Text, "B" } });
    list.at(2).selected = true;
    tUndo history;
    // Only field 2 is selected, so the step holds that one entry and no copy of the whole list.
    history.Record(undo::kChange, undo::kGroupClass, FieldType::Text, &list, nullptr);
    ASSERT_EQ(history.newest()->selected.size(), 1u);
    EXPECT_EQ(history.newest()->selected[0].fieldNum, 2);
    EXPECT_FALSE(history.newest()->list.has_value());
}

TEST(Undo, MenuCaptionNamesClassAndKind)
{
    MessageCatalogue catalogue;
    ASSERT_TRUE(catalogue.loadFile(test::builtProgramDir() / "KOV3.MSG"));
    struct Case {
        int kind;
        int objectClass;
        FieldType type;
        FieldType current;
        std::string caption;
    };
    const std::vector<Case> cases = {
        { undo::kNewField, 0, FieldType::Text, FieldType::Text, "&Undo Text Creation" },
        { undo::kDeleteField, 0, FieldType::Pdf417, FieldType::Text, "&Undo Bar Code Deletion" },
        { undo::kChange, 0, FieldType::Code39, FieldType::Line, "&Undo Bar Code Change" },
        { undo::kMove, 0, FieldType::FillCircle, FieldType::FillCircle, "&Undo Graphic Move" },
        { undo::kMove, 0, FieldType::Line, FieldType::Line, "&Undo Graphic Move" },
        { undo::kChange, 0, FieldType::Picture, FieldType::Picture, "&Undo Picture Change" },
        { undo::kMove, 0, FieldType::Journal, FieldType::Journal, "&Undo Text Move" },
        // The current field's type decides for all but barcodes.
        { undo::kMove, 0, FieldType::Box, FieldType::Text, "&Undo Text Move" },
        { undo::kMove, 0, FieldType::Text, FieldType::Picture, "&Undo Picture Move" },
        // Without a current field the step's own type stands in.
        { undo::kNewField, 0, FieldType::Box, FieldType::Blank, "&Undo Graphic Creation" },
        { undo::kGroupSnapshot, undo::kGroupClass, FieldType::Text, FieldType::Text, "&Undo Group" },
        { undo::kChange, undo::kGroupClass, FieldType::Code39, FieldType::Text, "&Undo Group Change" },
        { undo::kMove, undo::kGroupClass, FieldType::Picture, FieldType::Text, "&Undo Group Move" },
    };
    for (const Case& c : cases) {
        tUndo history;
        int changes = 0;
        history.setChangedHandler([&] { ++changes; });
        // An empty history gives the bare "&Undo" text.
        EXPECT_EQ(history.MenuCaption(catalogue), "&Undo");
        EXPECT_FALSE(history.canUndo());
        // Each Record calls the changed handler once.
        history.Record(c.kind, c.objectClass, c.type, nullptr, nullptr, c.current);
        EXPECT_EQ(history.MenuCaption(catalogue), c.caption) << "kind " << c.kind << " type " << int(c.type);
        EXPECT_TRUE(history.canUndo());
        EXPECT_EQ(changes, 1);
    }
}

} // namespace
} // namespace sk
