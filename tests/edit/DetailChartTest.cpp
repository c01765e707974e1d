// The field chart's rules: insert and swap with their link markers, the rows it shows, and the
// small dialogs' choices.
#include "edit/Detail.h"
#include "edit/FieldOrder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace sk {
namespace {

FieldList chartList(const std::vector<std::pair<FieldType, std::string>>& fields)
{
    FieldList list;
    for (const auto& [type, data] : fields) {
        const int n = list.addField(type);
        list.at(n).data = data;
        list.at(n).left = 0.5 * n;
        list.at(n).top = 0.25 * n;
    }
    list.setCurrentField(0);
    list.setModified(false);
    return list;
}

// Each entry's data, in list order.
std::vector<std::string> dataOf(const FieldList& list)
{
    std::vector<std::string> out;
    for (const pFastRec& f : list.entries())
        out.push_back(f.data);
    return out;
}

// Each hook appends a line of text, so a test compares the exact calls and their order.
struct Recorder {
    std::vector<std::string> calls;
    DetailChartHooks hooks()
    {
        DetailChartHooks h;
        h.saveTable = [this](const FieldList& l) { calls.push_back("save " + std::to_string(l.count())); };
        h.updateCanvas = [this](int mode) { calls.push_back("canvas " + std::to_string(mode)); };
        h.markChanged = [this] { calls.push_back("changed"); };
        h.fieldControl = [this](int n) { calls.push_back("field control " + std::to_string(n)); };
        h.rememberBarcode
            = [this](const pFastRec& f) { calls.push_back("bar code tool " + std::to_string(f.fieldNum)); };
        return h;
    }
};

} // namespace

TEST(FieldOrder, InsertAtField2Of4RaisesTheLinksAboveIt)
{
    FieldList list = chartList({ { FieldType::Text, "A @3@ and @4:2:3@" }, { FieldType::Text, "B @1@@2@@3@" },
        { FieldType::Code128, "C" }, { FieldType::Picture, "D@3@.bmp" } });
    // Field 4 is turned into a Text field so its data carries links; a Picture's data would not be
    // rewritten.
    list.at(4).type = FieldType::Text;
    list.at(4).data = "@3@@2@";
    list.setCurrentField(3);
    // Inserting a copy at 2 shifts fields 2 to 4 up; markers naming a field above 2 rise by one,
    // so @3@ becomes @4@ and @4:2:3@ becomes @5:2:3@, while @1@ and @2@ keep pointing at field 1
    // and at the copy.
    ASSERT_TRUE(InsertFieldCopy(list, 2));
    ASSERT_EQ(list.count(), 5);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(list.at(n).fieldNum, n);
    EXPECT_EQ(list.at(2).data, list.at(3).data) << "the copy and its original hold the same";
    EXPECT_EQ(list.at(2).type, list.at(3).type);
    EXPECT_EQ(dataOf(list),
        (std::vector<std::string> { "A @4@ and @5:2:3@", "B @1@@2@@4@", "B @1@@2@@4@", "C", "@4@@2@" }));
    EXPECT_EQ(list.currentField(), 4) << "the current field stays the same entry";
    EXPECT_TRUE(list.modified());
    // With 5 fields, position 6 is refused.
    EXPECT_FALSE(InsertFieldCopy(list, 6));
}

TEST(FieldOrder, LinksAreRewrittenOnlyInFieldsThatCarryThem)
{
    FieldList list = chartList(
        { { FieldType::Text, "x" }, { FieldType::Picture, "logo@2@.bmp" }, { FieldType::Text, "@2@" } });
    ASSERT_TRUE(InsertFieldCopy(list, 1));
    EXPECT_EQ(list.at(3).data, "logo@2@.bmp") << "a picture's file name is no link";
    // Inserting at 1 raises links above 1, so @2@ in the moved third field becomes @3@.
    EXPECT_EQ(list.at(4).data, "@3@");
}

TEST(FieldOrder, AtMostFifteenMarkersOfAFieldAreRenumbered)
{
    std::string many;
    for (int i = 0; i < 16; ++i)
        many += "@3@";
    std::string raised = many;
    EXPECT_TRUE(RaiseLinksAbove(raised, 2));
    std::string expected;
    for (int i = 0; i < 15; ++i)
        expected += "@4@";
    // Each marker is 3 characters; the 16th, beyond the limit of 15, stays @3@.
    EXPECT_EQ(raised, expected + "@3@");
    std::string swapped = many;
    EXPECT_TRUE(ExchangeLinks(swapped, 3, 1));
    // 14 renumbered markers fill 42 characters, leaving the 15th, now @1@, and the untouched 16th.
    EXPECT_EQ(swapped.substr(42), "@1@@3@");
    std::string none = "no markers @ here";
    // A text without markers returns false.
    EXPECT_FALSE(RaiseLinksAbove(none, 0));
}

TEST(FieldOrder, SwappingFields1And3ExchangesContentsAndReferences)
{
    FieldList list = chartList({ { FieldType::Text, "one @3@" }, { FieldType::Text, "two @1@ @3:1:2@" },
        { FieldType::Code39, "three @2@" } });
    list.at(1).left = 1.0;
    list.at(3).left = 3.0;
    // Swapping moves type, position and data between 1 and 3 while field numbers stay, and
    // exchanges links 1 and 3: "two @1@ @3:1:2@" becomes "two @3@ @1:1:2@".
    ASSERT_TRUE(SwapFieldContents(list, 1, 3));
    EXPECT_EQ(list.at(1).fieldNum, 1);
    EXPECT_EQ(list.at(3).fieldNum, 3);
    EXPECT_EQ(list.at(1).type, FieldType::Code39);
    EXPECT_EQ(list.at(1).left, 3.0);
    EXPECT_EQ(list.at(3).left, 1.0);
    EXPECT_EQ(dataOf(list), (std::vector<std::string> { "three @2@", "two @3@ @1:1:2@", "one @1@" }));
    // Swapping a field with itself or with a field past the end is refused.
    EXPECT_FALSE(SwapFieldContents(list, 2, 2));
    EXPECT_FALSE(SwapFieldContents(list, 1, 4));
}

TEST(DetailChart, ThreeFieldsShowThreeRowsAndOrderNeedsTwo)
{
    const test::RecordingReporter r;
    FieldList list
        = chartList({ { FieldType::Text, "a" }, { FieldType::Pdf417, "b" }, { FieldType::FillCircle, "" } });
    list.at(1).attr.attributes.set(ConfirmDel);
    list.at(1).mainFont = { "Arial", 12, 0, kBlack, 0 };
    TDetailChart chart(list, r.catalogue, {}, true);
    chart.open();
    const auto rows = chart.rows();
    EXPECT_EQ(rows[0].field, 1);
    EXPECT_EQ(rows[2].field, 3);
    // Rows past the last field show field 0.
    for (int i = 3; i < kChartRowCount; ++i)
        EXPECT_EQ(rows[size_t(i)].field, 0) << "row " << i + 1 << " is empty";
    EXPECT_EQ(rows[0].x, "1.270") << "half an inch in centimetres";
    // 0.25 inch is 0.635 cm.
    EXPECT_EQ(rows[0].y, "0.635");
    // Type column texts come from the message catalogue.
    EXPECT_EQ(rows[0].type, r.catalogue.text(153));
    EXPECT_EQ(rows[1].type, r.catalogue.text(154));
    EXPECT_EQ(rows[2].type, r.catalogue.text(159));
    EXPECT_EQ(rows[0].attributes, "ConfirmDel");
    EXPECT_EQ(rows[0].font, "Arial 12");
    EXPECT_EQ(rows[1].data, "b");
    // With three fields the scroll range ends at 3.
    EXPECT_EQ(chart.scrollMaximum(), 3);

    FieldList single = chartList({ { FieldType::Text, "only" } });
    TDetailChart one(single, r.catalogue, {});
    one.open();
    // One field gives nothing to order with, so swapWith refuses and leaves the data.
    EXPECT_FALSE(one.canOrder());
    EXPECT_FALSE(one.swapWith(1));
    EXPECT_EQ(single.at(1).data, "only");
}

TEST(DetailChart, OpensAtTheCurrentFieldAndAddShowsTheNewOne)
{
    const test::RecordingReporter r;
    std::vector<std::pair<FieldType, std::string>> twelve(12, { FieldType::Text, "t" });
    FieldList list = chartList(twelve);
    list.setCurrentField(5);
    Recorder rec;
    DetailChartHooks hooks = rec.hooks();
    hooks.createField = [&](FieldType type) { return list.addField(type); };
    TDetailChart chart(list, r.catalogue, hooks);
    chart.open();
    // firstRow counts the fields above the shown rows: with field 5 current it opens at 4, and row
    // 2 then holds field 4 + 2 + 1 = 7.
    EXPECT_EQ(chart.firstRow(), 4);
    EXPECT_EQ(chart.selectedField(), 5);
    chart.selectRow(2);
    EXPECT_EQ(list.currentField(), 7) << "choosing a row makes its field current";

    // Adding the 13th field scrolls so it lands on row 4: 8 + 4 + 1 = 13; the hooks see changed, a
    // save of 13 fields and a canvas update, in that order.
    ASSERT_TRUE(chart.add(FieldType::Box));
    EXPECT_EQ(list.count(), 13);
    EXPECT_EQ(chart.firstRow(), 8);
    EXPECT_EQ(chart.selectedRow(), 4);
    EXPECT_EQ(chart.selectedField(), 13);
    EXPECT_EQ(rec.calls, (std::vector<std::string> { "changed", "save 13", "canvas 2" }));

    FieldList few = chartList({ { FieldType::Text, "a" } });
    DetailChartHooks fewHooks;
    fewHooks.createField = [&](FieldType type) { return few.addField(type); };
    TDetailChart small(few, r.catalogue, fewHooks);
    small.open();
    ASSERT_TRUE(small.add(FieldType::Line));
    EXPECT_EQ(small.selectedField(), 2) << "with few fields the new field's row is selected";
}

TEST(DetailChart, InsertSwapAndTypeSaveTheList)
{
    const test::RecordingReporter r;
    FieldList list = chartList({ { FieldType::Text, "@4@" }, { FieldType::Text, "two" },
        { FieldType::Text, "@1@" }, { FieldType::Text, "four" } });
    Recorder rec;
    TDetailChart chart(list, r.catalogue, rec.hooks());
    chart.open();
    chart.selectRow(1);
    // Row 1 is field 2: the copy goes in at 2 and field 1's @4@ rises to @5@, while @1@ stays;
    // insert saves but updates no canvas.
    ASSERT_TRUE(chart.insert());
    EXPECT_EQ(dataOf(list), (std::vector<std::string> { "@5@", "two", "two", "@1@", "four" }));
    EXPECT_EQ(rec.calls, (std::vector<std::string> { "changed", "save 5" }));

    rec.calls.clear();
    chart.selectRow(0);
    // Swapping fields 1 and 4 exchanges their data, "@5@" and "@1@", and renames links 1 and 4 in
    // it: "@1@" arriving at 1 becomes "@4@", while "@5@" names neither and stays.
    ASSERT_TRUE(chart.swapWith(4));
    EXPECT_EQ(dataOf(list), (std::vector<std::string> { "@4@", "two", "two", "@5@", "four" }))
        << "the entry now at 1 still names the entry it named, now at 4";
    EXPECT_EQ(rec.calls, (std::vector<std::string> { "changed", "save 5" }));

    rec.calls.clear();
    // Choice 1 is Code39; a type change also updates the canvas.
    ASSERT_TRUE(chart.changeType(TypeOfChoice(1)));
    EXPECT_EQ(list.at(1).type, FieldType::Code39);
    EXPECT_EQ(rec.calls, (std::vector<std::string> { "changed", "save 5", "canvas 2" }));
}

TEST(DetailChart, DeleteAsksWhenTheFieldSaysSoAndKeepsLinkedFields)
{
    test::RecordingReporter r;
    FieldList list
        = chartList({ { FieldType::Text, "a" }, { FieldType::Text, "b" }, { FieldType::Text, "@2@" } });
    list.at(1).attr.attributes.set(ConfirmDel);
    Recorder rec;
    TDetailChart chart(list, r.catalogue, rec.hooks());
    chart.open();
    // Field 1 carries ConfirmDel, so remove asks with message 35 and the scripted Cancel keeps all
    // three fields.
    r.presenter.script(BoxResult::Cancel);
    EXPECT_FALSE(chart.remove(r.reporter));
    EXPECT_TRUE(r.presenter.showed(35));
    EXPECT_EQ(list.count(), 3);

    chart.selectRow(1);
    EXPECT_FALSE(chart.remove(r.reporter)) << "field 3 links to field 2";
    EXPECT_TRUE(r.presenter.showed(50));

    chart.selectRow(0);
    // Deleting field 1 renumbers the rest and lowers the link to field 2, now field 1; the last
    // hook call is canvas 6.
    EXPECT_TRUE(chart.remove(r.reporter));
    EXPECT_EQ(dataOf(list), (std::vector<std::string> { "b", "@1@" }));
    EXPECT_EQ(rec.calls.back(), "canvas 6");
}

TEST(DetailChart, ChoicesOfTheSmallDialogs)
{
    struct Case {
        FieldType type;
        int choice;
    } cases[] = { { FieldType::Text, 0 }, { FieldType::Code39, 1 }, { FieldType::Pdf417, 1 },
        { FieldType::Picture, 2 }, { FieldType::Journal, 3 }, { FieldType::Line, 4 }, { FieldType::Box, 5 },
        { FieldType::FillBox, 6 }, { FieldType::Circle, 7 }, { FieldType::FillCircle, 8 },
        { FieldType::Blank, -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(ChoiceOfType(c.type), c.choice) << int(c.type);
    EXPECT_EQ(TypeOfChoice(1), FieldType::Code39);
    EXPECT_EQ(TypeOfChoice(8), FieldType::FillCircle);

    FieldList list = chartList({ { FieldType::Text, "" }, { FieldType::UpcEan, "" },
        { FieldType::Picture, "" }, { FieldType::Journal, "" }, { FieldType::Line, "" },
        { FieldType::FillBox, "" }, { FieldType::Circle, "" }, { FieldType::Blank, "" } });
    // Entries read "number (kind)"; FillBox reads as Box and Blank shows its number alone.
    EXPECT_EQ(FieldByNumberEntries(list),
        (std::vector<std::string> { "1 (Text)", "2 (Bar Code)", "3 (Image)", "4 (Journal Box)", "5 (Line)",
            "6 (Box)", "7 (Circle)", "8" }));

    TFieldOrder order(2, 5);
    // with() starts at 1; setWith(9) gives 5, the second constructor argument.
    EXPECT_EQ(order.with(), 1);
    order.setWith(9);
    EXPECT_EQ(order.with(), 5);
    order.setWith(2);
    EXPECT_EQ(order.result(), 0) << "swapping a field with itself does nothing";

    Recorder rec;
    // Choosing field 2, a UpcEan field, makes it current and calls the hooks in the order listed
    // below.
    ChooseFieldByNumber(list, 2, rec.hooks());
    EXPECT_EQ(list.currentField(), 2);
    EXPECT_EQ(rec.calls,
        (std::vector<std::string> { "canvas 6", "bar code tool 2", "field control 2", "canvas 6" }));
}

} // namespace sk

namespace sk {

TEST(DetailChart, FontAndFieldControlGoToTheDialogOfTheFieldsType)
{
    const test::RecordingReporter r;
    FieldList list = chartList({ { FieldType::Text, "t" }, { FieldType::Code93, "b" },
        { FieldType::Journal, "j" }, { FieldType::Line, "" } });
    // Rotation 45 lets the test see the plain font dialog reset it.
    list.at(4).rotation = 45;
    std::vector<std::string> opened;
    Recorder rec;
    DetailChartHooks hooks = rec.hooks();
    hooks.textFont = [&](pFastRec& f) {
        opened.push_back("text font " + std::to_string(f.fieldNum));
        return true;
    };
    hooks.barcodeFont = [&](pFastRec& f) {
        opened.push_back("bar code " + std::to_string(f.fieldNum));
        f.mainFont.name = "Code 93 High LJ4";
        return true;
    };
    hooks.plainFont = [&](pFastRec& f) {
        opened.push_back("font " + std::to_string(f.fieldNum));
        return true;
    };
    // The attributes hook reports a cancel.
    hooks.attributes = [&](pFastRec&) { return false; };
    // With liveUpdate off, font changes must not update the canvas.
    hooks.liveUpdate = false;
    TDetailChart chart(list, r.catalogue, hooks);
    chart.open();
    for (int row = 0; row < 4; ++row) {
        chart.selectRow(row);
        // Each of the four rows opens the font dialog for its field's type; the Journal row opens
        // none.
        chart.font();
    }
    EXPECT_EQ(opened, (std::vector<std::string> { "text font 1", "bar code 2", "font 4" }))
        << "journal boxes have no font here";
    // A change made in the bar code dialog stays on the field.
    EXPECT_EQ(list.at(2).mainFont.name, "Code 93 High LJ4");
    EXPECT_EQ(list.at(4).rotation, 0) << "the plain font dialog sets rotation 0";
    EXPECT_TRUE(list.modified());
    EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "canvas 2"), 0) << "no live update asked for";
    EXPECT_FALSE(chart.attributes()) << "cancelled";

    rec.calls.clear();
    chart.selectRow(1);
    // Field control makes the field current and updates the canvas even with liveUpdate off.
    EXPECT_TRUE(chart.fieldControl());
    EXPECT_EQ(rec.calls, (std::vector<std::string> { "field control 2", "canvas 2" }));
    EXPECT_EQ(list.currentField(), 2);
}

} // namespace sk
