/*
 * Tests the group alignment logic and the text font helpers without opening any window. A
 * GroupControlState is built over a GroupControlEnv that points at a field list, an undo history,
 * a reporter and tab-stop callbacks, and begin must succeed before anything else. Each alignment
 * moves every selected field and records an undo step; done collapses the steps of the showing
 * into one, and cancel rolls them back. tabTarget picks the stop an edge moves to, and the
 * TextFont tests cover rotation text, the listed faces, dialog placement and style bits.
 */
#include "edit/Grpctl.h"

#include "edit/TextFont.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sk {
namespace {

// The tabs are given unsorted. Left and Up take the nearest stop strictly below the edge, or 0 if
// there is none. Right and Down take the nearest stop strictly above it, or nothing, which leaves
// the edge where it is.
TEST(GroupControl, TabTargets)
{
    const std::vector<double> tabs = { 2.0, 0.5, 1.5 };
    struct Row {
        double edge;
        TabDirection direction;
        std::optional<double> target;
    };
    const std::vector<Row> rows = {
        { 1.0, TabDirection::Left, 0.5 },
        { 1.5, TabDirection::Left, 0.5 }, // strictly left
        { 0.4, TabDirection::Left, 0.0 }, // none: to 0
        { 1.0, TabDirection::Right, 1.5 },
        { 1.5, TabDirection::Down, 2.0 },
        { 2.0, TabDirection::Right, std::nullopt }, // none: stays
        { 3.0, TabDirection::Up, 2.0 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(tabTarget(tabs, row.edge, row.direction), row.target)
            << row.edge << " " << int(row.direction);
}

// Three selected boxes, each 0.25 high, and an unselected Text field as number 4. The env's tab
// callbacks return hTabs and vTabs as they stand when called.
struct Group {
    FieldList list;
    tUndo undo;
    test::RecordingReporter r;
    std::vector<int> redraws;
    std::vector<double> hTabs = { 0.25, 1.0, 3.0 };
    std::vector<double> vTabs = { 0.75 };

    Group()
    {
        add(FieldType::Box, 1.5, 0.5, 1.0); // 1.5 .. 2.5
        add(FieldType::Box, 2.0, 1.0, 0.5); // 2.0 .. 2.5
        add(FieldType::Box, 1.75, 1.5, 0.25); // 1.75 .. 2.0
        add(FieldType::Text, 0.1, 0.1, 0.0, false);
    }
    void add(FieldType type, double left, double top, double width, bool selected = true)
    {
        const int n = list.addField(type);
        pFastRec& f = list.at(n);
        f.left = left;
        f.top = top;
        f.width = width;
        f.height = 0.25;
        f.placeSecondCorner();
        f.selected = selected;
    }
    GroupControlEnv env()
    {
        GroupControlEnv e;
        e.list = &list;
        e.undo = &undo;
        e.reporter = &r.reporter;
        e.updateCanvas = [this](int mode) { redraws.push_back(mode); };
        e.horizontalTabs = [this] { return hTabs; };
        e.verticalTabs = [this] { return vTabs; };
        return e;
    }
    std::vector<double> lefts() const
    {
        std::vector<double> out;
        for (const pFastRec& f : list.entries())
            out.push_back(f.left);
        return out;
    }
};

TEST(GroupControl, CenterAndJustifyWithinTheGroup)
{
    // center centres each box on the group's middle: widths 1.0, 0.5 and 0.25 around 2.0 give
    // lefts 1.5, 1.75 and 1.875. Right justify lines up the right edges at 2.5, and undo goes back
    // to the left-justified lefts.
    Group g;
    GroupControlState s(g.env());
    ASSERT_TRUE(s.begin());
    EXPECT_EQ(s.selection(), (std::vector<int> { 1, 2, 3 }));
    s.center(); // group 1.5 .. 2.5: centre 2.0
    EXPECT_EQ(g.lefts(), (std::vector<double> { 1.5, 1.75, 1.875, 0.1 }));
    s.leftJustify();
    EXPECT_EQ(g.lefts(), (std::vector<double> { 1.5, 1.5, 1.5, 0.1 }));
    s.rightJustify(); // group 1.5 .. 2.5
    EXPECT_EQ(g.lefts(), (std::vector<double> { 1.5, 2.0, 2.25, 0.1 }));
    EXPECT_DOUBLE_EQ(g.list.at(3).right, 2.5);
    EXPECT_EQ(g.undo.size(), 4); // the snapshot and three steps
    EXPECT_TRUE(s.undoEnabled());
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(g.lefts(), (std::vector<double> { 1.5, 1.5, 1.5, 0.1 }));
}

TEST(GroupControl, DoneAfterThreeAlignmentsLeavesOneStepThatRestoresTheGroup)
{
    Group g;
    const std::vector<double> before = g.lefts();
    const double topBefore = g.list.at(1).top;
    GroupControlState s(g.env());
    ASSERT_TRUE(s.begin());
    // The group moves as one by the shift of its left edge: Left takes 1.5 to the tab at 1.0, so
    // every left drops by 0.5, and Right then takes 1.0 to 3.0, adding 2.0.
    ASSERT_TRUE(s.alignToTab(TabDirection::Left)); // 1.5 -> 1.0
    EXPECT_EQ(g.lefts(), (std::vector<double> { 1.0, 1.5, 1.25, 0.1 }));
    ASSERT_TRUE(s.alignToTab(TabDirection::Right)); // 1.0 -> 3.0
    EXPECT_EQ(g.lefts(), (std::vector<double> { 3.0, 3.5, 3.25, 0.1 }));
    ASSERT_TRUE(s.alignToTab(TabDirection::Up)); // top 0.5 -> 0 (no tab above)
    EXPECT_DOUBLE_EQ(g.list.at(1).top, 0.0);
    // With no step made, no canvas update is asked for either, so only three updates are logged.
    EXPECT_FALSE(s.alignToTab(TabDirection::Right)); // no tab right of 3.0: nothing recorded
    EXPECT_EQ(g.redraws, (std::vector<int> { 6, 6, 6 }));
    EXPECT_EQ(s.done(), GroupControlResult::Done);
    ASSERT_EQ(g.undo.size(), 1);
    ASSERT_TRUE(g.undo.UndoLast(g.list));
    EXPECT_EQ(g.lefts(), before);
    EXPECT_DOUBLE_EQ(g.list.at(1).top, topBefore);
}

TEST(GroupControl, CancelRestoresTheGroupAsItWasOpened)
{
    Group g;
    const std::vector<double> before = g.lefts();
    // An entry recorded before begin must survive Cancel.
    g.undo.Record(undo::kMove, 0, FieldType::Box, nullptr, &g.list.at(4)); // an earlier step stays
    GroupControlState s(g.env());
    ASSERT_TRUE(s.begin());
    s.center();
    s.alignToTab(TabDirection::Down);
    s.cancel();
    EXPECT_EQ(g.lefts(), before);
    EXPECT_EQ(g.undo.size(), 1);
    EXPECT_EQ(s.deleteFields(), GroupControlResult::Delete);
}

TEST(GroupControl, FontAndAttribsFollowTheSelectedTypes)
{
    Group g;
    GroupControlState boxes(g.env());
    ASSERT_TRUE(boxes.begin());
    // A group of boxes takes attributes but not a font.
    EXPECT_FALSE(boxes.fontEnabled());
    EXPECT_TRUE(boxes.attribsEnabled());

    tAttrCtl block;
    block.set(Rounded);
    block.width = 4;
    // Rounded and width 4 reach every selected box and not the unselected field 4.
    boxes.applyAttributes(block);
    for (int n : { 1, 2, 3 }) {
        EXPECT_TRUE(g.list.at(n).attr.has(Rounded));
        EXPECT_EQ(g.list.at(n).attr.width, 4);
    }
    EXPECT_FALSE(g.list.at(4).attr.has(Rounded));

    FieldList texts;
    for (FieldType t : { FieldType::Text, FieldType::Text, FieldType::Code39 }) {
        const int n = texts.addField(t);
        texts.at(n).selected = true;
    }
    tUndo undo;
    GroupControlEnv env;
    env.list = &texts;
    env.undo = &undo;
    // A mix of Text and Code39 disables both Font and Attribs; deselecting the Code39 field leaves
    // a text group that takes a font, and the font and its rotation are applied to the selected
    // fields only.
    GroupControlState mixed(env);
    ASSERT_TRUE(mixed.begin());
    EXPECT_FALSE(mixed.fontEnabled());
    EXPECT_FALSE(mixed.attribsEnabled());
    texts.at(3).selected = false;
    GroupControlState two(env);
    ASSERT_TRUE(two.begin());
    EXPECT_TRUE(two.fontEnabled());
    EXPECT_TRUE(two.textGroup());
    FieldFont font;
    font.name = "DejaVu Sans";
    font.height = 20;
    font.rotation = 90;
    two.applyFont(font);
    EXPECT_EQ(texts.at(1).mainFont, font);
    EXPECT_EQ(texts.at(2).rotation, 90);
    EXPECT_NE(texts.at(3).mainFont, font);

    FieldList barcodes;
    for (FieldType t : { FieldType::Code39, FieldType::UpcEan }) {
        const int n = barcodes.addField(t);
        barcodes.at(n).selected = true;
    }
    bool bitmap = false;
    env.list = &barcodes;
    // The font hook fails for the UPC/EAN field, and that leads to switchToBitmap being called.
    env.loadBarcodeFont = [](const pFastRec& f) { return f.type != FieldType::UpcEan; };
    env.switchToBitmap = [&] { bitmap = true; };
    GroupControlState bars(env);
    ASSERT_TRUE(bars.begin());
    EXPECT_TRUE(bars.fontEnabled());
    EXPECT_FALSE(bars.attribsEnabled());
    pFastRec chosen;
    chosen.density = Density::High;
    chosen.mainFont.height = 24;
    bars.applyBarcode(chosen);
    EXPECT_EQ(barcodes.at(2).density, Density::High);
    EXPECT_TRUE(bitmap);
}

TEST(TextFont, RotationBoxAndFaceList)
{
    struct Row {
        const char* text;
        int rotation;
    };
    // Plain integers, with -90 read as 90 and 9999 kept, are accepted; empty text, letters, 12345
    // and 1.5 all give back the fallback 7.
    const std::vector<Row> rows = { { "-90", 90 }, { "45", 45 }, { "abc", 7 }, { "", 7 }, { "12345", 7 },
        { "9999", 9999 }, { "1.5", 7 } };
    for (const Row& row : rows)
        EXPECT_EQ(rotationFromText(row.text, 7), row.rotation) << row.text;

    const std::vector<std::string> faces = { "Arial", "Code 39 LJ4 Medium", "i 2of5 LJ4", "I", "UPC/EAN LJ4",
        "Codabar", "MSI LJ4", "Zip4", "OCRBMatrixA", "Codec Pro", "Courier New", "Info Display" };
    // Faces whose names only start the same way, such as Codec Pro next to the Code 39 face and
    // Info Display next to I, stay in the list.
    EXPECT_EQ(listedFaces(faces),
        (std::vector<std::string> { "Arial", "Codec Pro", "Courier New", "Info Display" }));

    const DialogPlace place = textFontDialogPlace(1200, 900, 400, 300);
    EXPECT_EQ(place.x, 400);
    EXPECT_EQ(place.y, 200);
    const FieldFont f = fontFromChoice({ "Arial", 16, 700, true, false, true, 0x0000FF, 90 });
    EXPECT_EQ(f.style, StyleBold | StyleItalic | StyleStrikeOut);
    // Weight 700 with the flags given yields bold, italic and strike-out; weight 400 with no flags
    // yields no style bits.
    EXPECT_EQ(fontFromChoice({ "Arial", 16, 400 }).style, 0);
}

} // namespace
} // namespace sk
