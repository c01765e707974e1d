// The designer's rulers without widgets: the axis arithmetic, the scale, the tab table and the
// tab editing rules, and the "Add Tab" entry.
#include "model/TableLayouts.h"
#include "platform/dbase/DbfTable.h"
#include "render/AddTabEntry.h"
#include "render/RulerAxis.h"
#include "render/RulerScale.h"
#include "render/RulerTabs.h"
#include "render/TabTable.h"

#include "support/TestSupport.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace sk;

namespace {

// A tab table as a template brings it: the placeholder 0 and then the given tabs.
std::filesystem::path makeTabTable(
    const test::TempProgramDir& dir, const std::vector<double>& tabs, bool placeholder = true)
{
    const auto path = dir.file("tabhorz.dbf");
    EXPECT_TRUE(dbf::DbfTable::create(path, tabStopColumns()).ok());
    dbf::DbfTable t;
    EXPECT_TRUE(t.open(path).ok());
    std::vector<double> rows = tabs;
    if (placeholder)
        rows.insert(rows.begin(), 0.0);
    for (double v : rows) {
        t.append();
        t.setNumber(0, v);
        t.post();
    }
    return path;
}

// Every record of the table file, the placeholder included, deleted ones left out.
std::vector<double> records(const std::filesystem::path& path)
{
    std::vector<double> out;
    dbf::DbfTable t;
    if (!t.open(path).ok())
        return out;
    for (bool more = t.first(); more; more = t.next())
        out.push_back(t.number(0));
    return out;
}

RulerAxis axis(double visible, double total, double offset, int lengthPx, double unitFactor = 1.0)
{
    RulerAxis a;
    a.visible = visible;
    a.total = total;
    a.offset = offset;
    a.lengthPx = lengthPx;
    a.unitFactor = unitFactor;
    return a;
}

} // namespace

TEST(RulerAxis, ConversionsFollowTheVisibleAndTotalLengths)
{
    struct Case {
        RulerAxis a;
        double inches;
        int relPx, imagePx;
        double px, relUnits, absUnits;
        int scrollPx;
    };
    const Case cases[] = {
        // visible, total, offset, length
        { axis(8.5, 8.5, 0, 850), 2.0, 200, 200, 200, 2.0, 2.0, 0 },
        { axis(4.0, 8.0, 2.0, 400), 1.5, 150, 150, 100, 1.0, 3.0, 200 },
        { axis(0.0, 8.5, 0, 850), 1.0, 100, 100, 50, 0.5, 0.5, 0 }, // a zero visible length reads 8.5
        { axis(2.0, 4.0, 1.0, 300), 0.5, 75, 75, -30, 0.0, 1.0, 150 }, // never below 0 (plus the offset)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.visible);
        EXPECT_EQ(c.a.unitsToPixels(c.inches), c.relPx);
        EXPECT_EQ(c.a.unitsToImagePixels(c.inches), c.imagePx);
        EXPECT_DOUBLE_EQ(c.a.pixelsToUnits(c.px), c.relUnits);
        EXPECT_DOUBLE_EQ(c.a.pixelsToUnitsAbsolute(c.px), c.absUnits);
        EXPECT_EQ(c.a.scrollOffsetPx(), c.scrollPx);
    }
    RulerAxis scrolled = axis(4.0, 10.0, 0, 400);
    scrolled.setScrollFraction(0.5);
    EXPECT_DOUBLE_EQ(scrolled.offset, 3.0);
}

TEST(RulerAxis, AddTabStoresInchesWithinTheVisibleLength)
{
    struct Case {
        double typed, unitFactor, visible, stored; // stored < 0: nothing added
    };
    const Case cases[] = {
        { 2.54, 2.54, 8.5, 1.0 }, // centimetres
        { 2.0, 1.0, 8.5, 2.0 }, // inches
        { 12.0, 1.0, 8.5, 8.5 }, // beyond the visible length
        { 30.0, 2.54, 4.0, 4.0 }, // beyond, in centimetres
        { 0.0, 1.0, 8.5, -1.0 }, // zero adds nothing
        { -1.0, 1.0, 8.5, -1.0 }, // nor does a negative value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const double got = axis(c.visible, 8.5, 0, 850, c.unitFactor).tabPositionFor(c.typed);
        if (c.stored < 0)
            EXPECT_LT(got, 0.0);
        else
            EXPECT_NEAR(got, c.stored, 1e-12);
    }
}

TEST(RulerScale, OneTickPerTenthWithWholeAndHalfLengths)
{
    const TickLengths lengths { 8, 5, 3 };
    const auto ticks = rulerTicks(axis(8.5, 8.5, 0, 850), lengths, true);
    ASSERT_EQ(ticks.size(), 86u); // h = 0 .. 85 over 8.5 inches
    EXPECT_EQ(ticks[10].px, 100);
    EXPECT_EQ(ticks[10].length, 8);
    EXPECT_EQ(ticks[10].number, 1);
    EXPECT_EQ(ticks[15].length, 5);
    EXPECT_EQ(ticks[15].number, -1);
    EXPECT_EQ(ticks[17].length, 3);
    EXPECT_EQ(ticks[85].px, 850);

    // Centimetres: trunc(2.54 x 8.5 x 10) = 215 ticks over the same pixels.
    const auto cm = rulerTicks(axis(8.5, 8.5, 0, 850, 2.54), lengths, true);
    ASSERT_EQ(cm.size(), 216u);
    EXPECT_EQ(cm[100].px, int(std::lround(850.0 / 215 * 100)));
    EXPECT_EQ(cm[100].number, 10);

    // No numbers when they are off; a scrolled ruler starts at the offset.
    for (const RulerTick& t : rulerTicks(axis(8.5, 8.5, 0, 850), lengths, false))
        EXPECT_EQ(t.number, -1);
    const auto scrolled = rulerTicks(axis(2.0, 8.0, 3.0, 200), lengths, true);
    ASSERT_FALSE(scrolled.empty());
    EXPECT_EQ(scrolled.front().px, 0);
    EXPECT_EQ(scrolled.front().number, 3);
    EXPECT_EQ(scrolled.back().px, 200);
    EXPECT_EQ(scrolled.size(), 21u);
}

TEST(TabTable, AddRemoveAndDeleteAllKeepThePlaceholder)
{
    test::TempProgramDir dir;
    const auto path = makeTabTable(dir, { 1.0, 2.5 });
    TabTable table(path);
    EXPECT_EQ(table.positions(), (std::vector<double> { 1.0, 2.5 }));

    ASSERT_TRUE(table.add(3.25));
    EXPECT_EQ(table.positions(), (std::vector<double> { 1.0, 2.5, 3.25 }));
    ASSERT_TRUE(table.removeAt(1));
    EXPECT_EQ(table.positions(), (std::vector<double> { 1.0, 3.25 }));
    dbf::DbfTable t;
    ASSERT_TRUE(t.open(path).ok());
    EXPECT_EQ(t.fileRecordCount(), 3u) << "the removed tab is packed away";
    t.close();
    EXPECT_FALSE(table.removeAt(5));

    ASSERT_TRUE(table.deleteAll());
    EXPECT_TRUE(table.positions().empty());
    EXPECT_EQ(records(path), (std::vector<double> { 0.0 }));
}

TEST(TabTable, AFirstTabIsNeverTakenForThePlaceholder)
{
    // The empty template carries tab tables without any record, and a missing table is made.
    test::TempProgramDir dir;
    TabTable empty(makeTabTable(dir, {}, false));
    ASSERT_TRUE(empty.add(1.5));
    EXPECT_EQ(empty.positions(), (std::vector<double> { 1.5 }));
    EXPECT_EQ(records(empty.path()), (std::vector<double> { 0.0, 1.5 }));

    TabTable missing(dir.file("tabvert.dbf"));
    EXPECT_TRUE(missing.positions().empty());
    EXPECT_FALSE(missing.lastError().empty());
    ASSERT_TRUE(missing.add(0.75));
    EXPECT_EQ(missing.positions(), (std::vector<double> { 0.75 }));
}

TEST(TabTable, AnUnreadableTableGivesNoTabs)
{
    test::TempProgramDir dir;
    dir.write("tabhorz.dbf", "not a table");
    TabTable table(dir.file("tabhorz.dbf"));
    EXPECT_TRUE(table.positions().empty());
    EXPECT_FALSE(table.lastError().empty());
    EXPECT_FALSE(table.add(1.0));
    EXPECT_EQ(dir.read("tabhorz.dbf"), "not a table");
}

TEST(RulerTabs, PressAddsOrPicksUpAndReleaseMovesOrDeletes)
{
    test::TempProgramDir dir;
    const RulerAxis a = axis(8.5, 8.5, 0, 850); // 100 pixels per inch
    RulerTabs tabs(a);
    tabs.setTable(makeTabTable(dir, { 2.0 }));

    EXPECT_EQ(tabs.press(350), RulerTabs::Press::Added);
    EXPECT_EQ(tabs.positions(), (std::vector<double> { 2.0, 3.5 }));

    // Within half a marker width (3 px) of the tab at 200 px: picked up, out of the table.
    EXPECT_EQ(tabs.tabAt(203), 0);
    EXPECT_EQ(tabs.tabAt(204), -1);
    EXPECT_EQ(tabs.press(203), RulerTabs::Press::Dragging);
    EXPECT_EQ(tabs.positions(), (std::vector<double> { 3.5 }));
    EXPECT_TRUE(tabs.release(500, true)) << "dropped inside: moved";
    EXPECT_EQ(tabs.positions(), (std::vector<double> { 3.5, 5.0 }));

    struct Drop {
        int px;
        bool onRuler;
    };
    for (const Drop d : { Drop { 500, false }, Drop { 0, true }, Drop { 850, true }, Drop { 900, true },
             Drop { -5, true } }) {
        SCOPED_TRACE(d.px);
        ASSERT_EQ(tabs.press(500), RulerTabs::Press::Dragging);
        EXPECT_FALSE(tabs.release(d.px, d.onRuler)) << "dropped off the ruler: deleted";
        EXPECT_EQ(tabs.positions(), (std::vector<double> { 3.5 }));
        ASSERT_TRUE(tabs.addTyped(5.0));
    }

    // A scrolled ruler adds at the absolute position and finds tabs at their scrolled pixel.
    RulerAxis scrolledAxis = axis(4.0, 8.0, 2.0, 400);
    RulerTabs scrolled(scrolledAxis);
    scrolled.setTable(tabs.table()->path());
    EXPECT_EQ(scrolled.pixelOf(3.5), 150);
    EXPECT_EQ(scrolled.tabAt(150), 0);
    EXPECT_EQ(scrolled.press(50), RulerTabs::Press::Added);
    EXPECT_DOUBLE_EQ(scrolled.positions().back(), 2.5);
    // A tab scrolled off the ruler is not drawn and cannot be picked up at the ruler's start.
    ASSERT_TRUE(scrolled.addTyped(1.99));
    EXPECT_LT(scrolled.pixelOf(1.99), 0);
    EXPECT_EQ(scrolled.tabAt(1), -1);
}

TEST(RulerTabs, TypedTabsAndDeleteAll)
{
    test::TempProgramDir dir;
    RulerAxis a = axis(4.0, 8.5, 0, 400, 2.54);
    RulerTabs tabs(a);
    EXPECT_FALSE(tabs.addTyped(1.0)) << "no table, nothing added";
    tabs.setTable(makeTabTable(dir, {}));
    EXPECT_TRUE(tabs.addTyped(2.54));
    EXPECT_TRUE(tabs.addTyped(50.0));
    EXPECT_FALSE(tabs.addTyped(0.0));
    ASSERT_EQ(tabs.positions().size(), 2u);
    EXPECT_NEAR(tabs.positions()[0], 1.0, 1e-9);
    EXPECT_NEAR(tabs.positions()[1], 4.0, 1e-9);

    EXPECT_EQ(tabs.shown().size(), 2u);
    EXPECT_TRUE(tabs.deleteAll());
    EXPECT_TRUE(tabs.shown().empty()) << "what the ruler shows follows the table";
    EXPECT_EQ(records(tabs.table()->path()), (std::vector<double> { 0.0 }));

    // A table replaced behind the ruler's back (a template opened) shows at the next paint.
    TabTable(tabs.table()->path()).add(1.5);
    EXPECT_EQ(tabs.shown(), (std::vector<double> { 1.5 }));
}

TEST(AddTabEntry, TypedTextAndSpinSteps)
{
    AddTabEntry entry;
    EXPECT_EQ(entry.text(), "0.0");
    EXPECT_FALSE(entry.canStepDown());
    entry.step(-1);
    EXPECT_EQ(entry.text(), "0.000") << "never below 0";
    entry.step(3);
    EXPECT_EQ(entry.text(), "0.300");
    entry.setText("1.25");
    entry.step(1);
    EXPECT_EQ(entry.text(), "1.350");
    entry.step(-20);
    EXPECT_EQ(entry.text(), "0.000");

    struct Case {
        const char* text;
        double value;
    };
    for (const Case c :
        { Case { "2.54", 2.54 }, Case { " 3.5 ", 3.5 }, Case { "abc", 0.0 }, Case { "1.5x", 0.0 },
            Case { "", 0.0 }, Case { "inf", 0.0 }, Case { "nan", 0.0 }, Case { "-2", -2.0 } }) {
        SCOPED_TRACE(c.text);
        entry.setText(c.text);
        EXPECT_DOUBLE_EQ(entry.result(true), c.value);
        EXPECT_DOUBLE_EQ(entry.result(false), 0.0) << "Cancel";
    }
    entry.setText("abc");
    entry.step(1);
    EXPECT_EQ(entry.text(), "0.100") << "a text that is not a number steps from 0";
}
