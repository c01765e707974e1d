/*
 * Tests drive AttributesState the way the attributes dialog does: load a tAttrCtl block for one
 * page, change check boxes, choices, number texts or colours, then store back into a block. store
 * returns false when it refuses what the page shows, after showing a message through the reporter.
 * MasterFileAccess decides whether a master serial file exists, and an optional Settings receives
 * the zoom navigator flag. Free functions map field types to pages and pages to their controls,
 * captions and attributes.
 */
#include "edit/Toolsdlg.h"

#include "model/MessageNumbers.h"
#include "model/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace sk {
namespace {

using P = AttributesPage;
using C = AttrCheck;

// Existence answers true only for the listed names; the set is copied into the lambda, so the
// access object stays valid after the argument is gone.
MasterFileAccess filesThatExist(std::set<std::string> names)
{
    return { [names](const std::string& f) { return names.count(f) > 0; } };
}

TEST(Attributes, PageFollowsTheFieldType)
{
    const std::vector<std::pair<FieldType, P>> cases = { { FieldType::Text, P::Text },
        { FieldType::Code39, P::BarCode }, { FieldType::Pdf417, P::BarCode }, { FieldType::Zip, P::BarCode },
        { FieldType::Picture, P::Image }, { FieldType::Journal, P::JournalBox }, { FieldType::Line, P::Line },
        { FieldType::Box, P::Box }, { FieldType::FillBox, P::FilledBox }, { FieldType::Circle, P::Circle },
        { FieldType::FillCircle, P::FilledCircle } };
    for (const auto& [type, page] : cases)
        EXPECT_EQ(attributesPageForField(type), page) << int(type);
    // Blank has no attributes page, so the lookup result tests false.
    EXPECT_FALSE(attributesPageForField(FieldType::Blank));
    EXPECT_EQ(attributesPageCaption(P::FilledCircle), "FilledCircle");
    EXPECT_EQ(attributesPageCaption(P::Zoom), "Zoom");
}

// Every check box of every page stores its own attribute and nothing else, and reads back.
TEST(Attributes, EachCheckBoxStoresItsAttributeOnEveryPageItIsOn)
{
    test::RecordingReporter r;
    const MasterFileAccess files = filesThatExist({ "m.ser" });
    int checked = 0;
    // Pages are walked by casting 0..kAttributesPageCount-1 to the enum, so the test relies on the
    // pages being numbered from 0 without gaps.
    for (int p = 0; p < kAttributesPageCount; ++p) {
        const P page = P(p);
        for (C c : pageControls(page).checks) {
            // A fresh state per box, loaded from an empty block, so the stored block can hold at
            // most this one check's attribute.
            AttributesState s;
            s.load(tAttrCtl {}, page);
            ASSERT_TRUE(s.setChecked(c, true)) << attributesPageCaption(page) << " " << captionOf(page, c);
            // store refuses a checked Master Serial without an existing file, so a name that files
            // reports present is chosen first.
            if (c == C::MasterSerial)
                s.masterFileChosen("m.ser");
            tAttrCtl block;
            ASSERT_TRUE(s.store(block, r.reporter, files));
            for (C other : pageControls(page).checks)
                EXPECT_EQ(block.has(attributeOf(other)), other == c) << attributesPageCaption(
                    page) << ": " << captionOf(page, c) << " vs " << captionOf(page, other);
            // Loading the stored block into a new state must show the box checked again, proving
            // the attribute reads back to the same box.
            AttributesState back;
            back.load(block, page);
            EXPECT_TRUE(back.checked(c));
            ++checked;
        }
    }
    // 59 check boxes over all pages; adding or removing one on any page changes this total.
    EXPECT_EQ(checked, 17 + 17 + 1 + 2 * 5 + 6 + 6 + 1 + 1);
}

TEST(Attributes, ControlsAndCaptionsPerPage)
{
    struct Row {
        P page;
        C check;
        const char* caption;
        Attribute attribute;
    };
    // The same check can read differently per page: PrintDateShort is "Print Date: (Short)" on
    // Text but "Print Date (Short)" on BarCode.
    const std::vector<Row> rows = {
        { P::Text, C::Centered, "Centered", Center },
        { P::Image, C::RightJustified, "Right Justified", Just },
        { P::Text, C::PrintDateShort, "Print Date: (Short)", Date },
        { P::BarCode, C::PrintDateShort, "Print Date (Short)", Date },
        { P::BarCode, C::PrintDateLong, "(Long)", LongDate },
        { P::JournalBox, C::DataImportAllowed, "Data Import Allowed", NotFixed },
        { P::Image, C::Note, "Note", Note },
        { P::BarCode, C::MasterSerial, "Master Serial", MasterSer },
        { P::Text, C::LinkedCheckDigit, "Add CheckDigit to Linked HRI", LnkChk },
        { P::Text, C::LinkedStartStop, "Add Start/Stop to Linked HRI", StartStop },
        { P::BarCode, C::Mod10, "Mod 10 (i 2of5)", Mod10 },
        { P::BarCode, C::Mod10_121, "1-2-1 Mod 10", Mod10_121 },
        { P::BarCode, C::Mod10CLSI, "CLSI Mod 10", Mod10_CLSI },
        { P::BarCode, C::Mod10UPC, "UPC Mod 10", Mod10_UPC },
        { P::JournalBox, C::NoBorder, "No Border", NoJrnlBorder },
        { P::Image, C::Proportional, "Proportional", Proportional },
        { P::Delete, C::ConfirmDelete, "Confirm Before Delete", ConfirmDel },
        { P::Edit, C::EditAfterNew, "Switch back to Edit Tool after adding new field", EditAfterNew },
        { P::Zoom, C::ZoomNavigator, "Enable Zoom Navigator", ZoomNav },
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(pageHas(row.page, row.check)) << row.caption;
        EXPECT_EQ(captionOf(row.page, row.check), row.caption);
        // attributeOf takes only the check, so a check stores the same attribute on every page it
        // is on.
        EXPECT_EQ(attributeOf(row.check), row.attribute) << row.caption;
    }
    // What a page lacks.
    EXPECT_FALSE(pageHas(P::JournalBox, C::ZeroSuppress));
    EXPECT_FALSE(pageHas(P::Line, C::DataImportAllowed));
    // pageHas is asked for choices and buttons as well as check boxes: Corners exists on
    // JournalBox but not on Circle, FillColor not on Box.
    EXPECT_FALSE(pageHas(P::Circle, AttrChoice::Corners));
    EXPECT_TRUE(pageHas(P::JournalBox, AttrChoice::Corners));
    EXPECT_FALSE(pageHas(P::Box, AttrButton::FillColor));
    // LineWidth is one box whose caption depends on the page.
    EXPECT_EQ(captionOf(P::Line, AttrNumber::LineWidth), "Line Width");
    EXPECT_EQ(captionOf(P::Box, AttrNumber::LineWidth), "Border Width");
    EXPECT_EQ(captionOf(P::JournalBox, AttrNumber::LineWidth), "Border Line Width");
    EXPECT_EQ(captionOf(P::Line, AttrButton::LineColor), "Color");
    EXPECT_EQ(captionOf(P::FilledCircle, AttrButton::LineColor), "Border Color");
}

TEST(Attributes, ChoicesStoreTheirAttributesAndValues)
{
    test::RecordingReporter r;
    // A default MasterFileAccess suffices since no row checks Master Serial.
    const MasterFileAccess files;
    struct Row {
        P page;
        AttrChoice choice;
        int index;
        std::vector<Attribute> set;
    };
    // Choice indices do not all map the same way: Rotation 0 stores nothing and 1 to 3 store Rot90
    // to Rot270, while Constraint is inverted, index 0 storing Constraint and 1 nothing.
    const std::vector<Row> rows = {
        { P::Image, AttrChoice::Rotation, 0, {} },
        { P::Image, AttrChoice::Rotation, 1, { Rot90 } },
        { P::Image, AttrChoice::Rotation, 2, { Rot180 } },
        { P::Image, AttrChoice::Rotation, 3, { Rot270 } },
        { P::Line, AttrChoice::Constraint, 0, { Constraint } },
        { P::Line, AttrChoice::Constraint, 1, {} },
        { P::Box, AttrChoice::Corners, 1, { Rounded } },
        { P::FilledBox, AttrChoice::Corners, 0, {} },
        { P::Select, AttrChoice::SelectMode, 0, { SelectClick } },
        { P::Select, AttrChoice::SelectMode, 1, { SelectDrag } },
    };
    for (const Row& row : rows) {
        AttributesState s;
        tAttrCtl block;
        // Rot180, SelectClick and SelectDrag start set, so each row also proves that store drops
        // whatever the chosen index does not select.
        block.set(Rot180);
        block.set(SelectClick);
        block.set(SelectDrag); // the Select page keeps only the one it shows
        s.load(block, row.page);
        ASSERT_TRUE(s.setChoice(row.choice, row.index));
        tAttrCtl out;
        ASSERT_TRUE(s.store(out, r.reporter, files));
        AttributeSet expected;
        for (Attribute a : row.set)
            expected.set(a);
        // Whole-set equality: any stale attribute from the loaded block fails the row.
        EXPECT_EQ(out.attributes, expected) << attributesPageCaption(row.page) << " " << row.index;
    }
    // The brush: shown Solid for 0, Cross Hatch for any other style; stored 0 or 7.
    for (const auto& [stored, shown, back] :
        std::vector<std::tuple<int, int, int>> { { 0, 0, 0 }, { 7, 1, 7 }, { 3, 1, 7 } }) {
        tAttrCtl block;
        block.fillBrush = stored;
        AttributesState s;
        // Tracing { 3, 1, 7 }: style 3 is not 0 so it shows as index 1, and index 1 stores 7, so
        // the style comes back as 7 after OK.
        s.load(block, P::FilledCircle);
        EXPECT_EQ(s.choice(AttrChoice::Brush), shown);
        tAttrCtl out;
        ASSERT_TRUE(s.store(out, r.reporter, files));
        EXPECT_EQ(out.fillBrush, back);
    }
    EXPECT_FALSE(AttributesState().setChoice(AttrChoice::Rotation, 1)); // Text page has none
}

TEST(Attributes, ExclusionsClearAndDisable)
{
    // Centered and Right Justified exclude each other: checking one disables the other, and
    // setChecked returns false for a disabled box instead of checking it.
    AttributesState s;
    s.load(tAttrCtl {}, P::Text);
    ASSERT_TRUE(s.setChecked(C::Centered, true));
    EXPECT_FALSE(s.enabled(C::RightJustified));
    EXPECT_FALSE(s.setChecked(C::RightJustified, true));
    ASSERT_TRUE(s.setChecked(C::Centered, false));
    EXPECT_TRUE(s.enabled(C::RightJustified));
    ASSERT_TRUE(s.setChecked(C::RightJustified, true));
    EXPECT_FALSE(s.enabled(C::Centered));

    // Print Time disables both Print Date boxes while it is checked.
    ASSERT_TRUE(s.setChecked(C::PrintTime, true));
    EXPECT_FALSE(s.enabled(C::PrintDateShort));
    EXPECT_FALSE(s.enabled(C::PrintDateLong));
    ASSERT_TRUE(s.setChecked(C::PrintTime, false));

    // These boxes are checked first so the next step shows Master Serial clearing them, not just
    // disabling empty boxes.
    for (C c : { C::DataImportAllowed, C::PrintDateLong, C::Mod10, C::Mod10_121, C::Mod10CLSI, C::Mod10UPC,
             C::AutoIncReset })
        ASSERT_TRUE(s.setChecked(c, true)) << captionOf(P::Text, c);
    EXPECT_FALSE(s.enabled(AttrButton::MasterFile));
    // Checking Master Serial enables the Master File button and unchecks and disables every box in
    // the list below; Print Time and Zero Suppress stay usable.
    ASSERT_TRUE(s.setChecked(C::MasterSerial, true));
    EXPECT_TRUE(s.enabled(AttrButton::MasterFile));
    for (C c : { C::DataImportAllowed, C::PrintDateShort, C::PrintDateLong, C::Mod10, C::Mod10_121,
             C::Mod10CLSI, C::Mod10UPC, C::AutoIncReset }) {
        EXPECT_FALSE(s.checked(c)) << captionOf(P::Text, c);
        EXPECT_FALSE(s.enabled(c)) << captionOf(P::Text, c);
    }
    EXPECT_TRUE(s.enabled(C::PrintTime));
    EXPECT_TRUE(s.enabled(C::ZeroSuppress));
    // Unchecking it enables Data Import Allowed again and disables the Master File button.
    ASSERT_TRUE(s.setChecked(C::MasterSerial, false));
    EXPECT_TRUE(s.enabled(C::DataImportAllowed));
    EXPECT_FALSE(s.enabled(AttrButton::MasterFile));

    AttributesState j;
    j.load(tAttrCtl {}, P::JournalBox);
    EXPECT_TRUE(j.enabled(AttrButton::LineColor));
    // On the Journal Box page, No Border disables the line colour button.
    ASSERT_TRUE(j.setChecked(C::NoBorder, true));
    EXPECT_FALSE(j.enabled(AttrButton::LineColor));
}

TEST(Attributes, FieldModeFollowsTheFieldsData)
{
    tAttrCtl block;
    block.set(MasterSer);
    block.set(NotFixed);
    block.set(Mod10);
    block.autoInc.masterFile = "m.ser";
    AttributesState s;
    // The extra load arguments give field mode, the field's type and its data; with this data the
    // stored Master Serial and Data Import Allowed show unchecked and disabled, while Mod10 still
    // loads as stored.
    s.load(block, P::Text, true, FieldType::Text, "plain @2@ text");
    EXPECT_FALSE(s.checked(C::MasterSerial));
    EXPECT_FALSE(s.enabled(C::MasterSerial));
    EXPECT_FALSE(s.enabled(AttrButton::MasterFile));
    EXPECT_FALSE(s.checked(C::DataImportAllowed));
    EXPECT_FALSE(s.enabled(C::DataImportAllowed));
    EXPECT_TRUE(s.checked(C::Mod10));

    // Data "No !0042!" lets the stored Master Serial show checked, with its file taken from the
    // block's autoInc.
    s.load(block, P::Text, true, FieldType::Text, "No !0042!");
    EXPECT_TRUE(s.checked(C::MasterSerial));
    EXPECT_TRUE(s.enabled(AttrButton::MasterFile));
    EXPECT_FALSE(s.checked(C::DataImportAllowed)); // Master Serial wins over what was stored
    EXPECT_EQ(s.masterFile(), "m.ser");

    tAttrCtl upc;
    upc.set(Mod10_UPC);
    upc.set(LnkChk);
    upc.set(Date);
    // For a UpcEan field the check-digit, linked and date boxes are cleared and disabled whatever
    // the block holds; the same block on a Code39 field shows them as stored.
    s.load(upc, P::BarCode, true, FieldType::UpcEan, "01234567890");
    for (C c : { C::Mod10, C::Mod10_121, C::Mod10CLSI, C::Mod10UPC, C::LinkedCheckDigit, C::LinkedStartStop,
             C::PrintDateShort, C::PrintDateLong }) {
        EXPECT_FALSE(s.checked(c)) << captionOf(P::BarCode, c);
        EXPECT_FALSE(s.enabled(c)) << captionOf(P::BarCode, c);
    }
    s.load(upc, P::BarCode, true, FieldType::Code39, "ABC");
    EXPECT_TRUE(s.checked(C::Mod10UPC));
    EXPECT_TRUE(s.enabled(C::LinkedStartStop));
}

TEST(Attributes, OkClearsTheBlockAndStoresTheVisiblePage)
{
    test::RecordingReporter r;
    tAttrCtl block;
    block.set(Rot90); // not on the Text page: cleared
    block.autoInc.serialValue = 42;
    block.autoInc.incCount = 3;
    block.width = 7;
    block.fillColor = 0x123456;
    AttributesState s;
    s.load(block, P::Text);
    s.setNumberText(AttrNumber::IncrementBy, "-5");
    s.setNumberText(AttrNumber::Every, "3");
    s.setNumberText(AttrNumber::WidthPercent, "150");
    s.setFillColor(0x00FF00);
    ASSERT_TRUE(s.setChecked(C::ZeroSuppress, true));
    // store first clears the whole block, then writes what the Text page shows: Rot90 is gone, and
    // serialValue returns to kNoSerial and incCount to 0 though no step touched them.
    ASSERT_TRUE(s.store(block, r.reporter, MasterFileAccess {}));
    // Only ZeroSuppress survives, stored as the text "ZeroSup,".
    EXPECT_EQ(block.attributes.toStoredText(), "ZeroSup,");
    EXPECT_EQ(block.autoInc.serialValue, tAutoIncRec::kNoSerial);
    EXPECT_EQ(block.autoInc.incCount, 0);
    EXPECT_EQ(block.autoInc.incBy, -5);
    EXPECT_EQ(block.autoInc.incEvery, 3);
    EXPECT_EQ(block.width, 150);
    EXPECT_EQ(block.fillColor, 0x00FF00u);

    AttributesState line;
    line.load(tAttrCtl {}, P::Line);
    line.setNumberText(AttrNumber::LineWidth, "12");
    line.setLineColor(0x0000FF);
    tAttrCtl out;
    ASSERT_TRUE(line.store(out, r.reporter, MasterFileAccess {}));
    EXPECT_EQ(out.width, 12);
    EXPECT_EQ(out.lineColor, 0x0000FFu);
    // Neither store showed a message.
    EXPECT_TRUE(r.presenter.shown.empty());
}

// Every number box refuses text that is no whole number in its range: the message names the
// box, the dialog stays open and the block is untouched.
TEST(Attributes, NumberBoxesOutsideTheirRangeKeepTheDialogOpen)
{
    struct Row {
        P page;
        AttrNumber box;
        const char* text;
        bool accepted;
    };
    // Rows mark the edges each box accepts: IncrementBy takes -999999 but not 1000000 or -1000000,
    // Every refuses 0 and on Text 9999999 while BarCode takes 9999999, WidthPercent takes 0 but
    // not 5001 or -1, LineWidth takes 9999 but not 0 or 10000; "1e3", an empty text and "abc" are
    // refused.
    const std::vector<Row> rows = {
        { P::Text, AttrNumber::IncrementBy, "-999999", true },
        { P::Text, AttrNumber::IncrementBy, "1000000", false },
        { P::Text, AttrNumber::IncrementBy, "-1000000", false },
        { P::Text, AttrNumber::IncrementBy, "1e3", false },
        { P::Text, AttrNumber::IncrementBy, "", false },
        { P::Text, AttrNumber::Every, "0", false },
        { P::Text, AttrNumber::Every, "999999", true },
        { P::Text, AttrNumber::Every, "9999999", false },
        { P::BarCode, AttrNumber::Every, "9999999", true },
        { P::BarCode, AttrNumber::Every, "99999999999999999999", false },
        { P::Text, AttrNumber::WidthPercent, "0", true },
        { P::Text, AttrNumber::WidthPercent, "5001", false },
        { P::Text, AttrNumber::WidthPercent, "-1", false },
        { P::Box, AttrNumber::LineWidth, "0", false },
        { P::Box, AttrNumber::LineWidth, "9999", true },
        { P::JournalBox, AttrNumber::LineWidth, "10000", false },
        { P::Line, AttrNumber::LineWidth, "abc", false },
    };
    for (const Row& row : rows) {
        test::RecordingReporter r;
        tAttrCtl block;
        // Dummy makes the block non-empty, so the unchanged comparison would notice store clearing
        // it.
        block.set(Dummy);
        const tAttrCtl before = block;
        AttributesState s;
        s.load(block, row.page);
        s.setNumberText(row.box, row.text);
        EXPECT_EQ(s.store(block, r.reporter, MasterFileAccess {}), row.accepted) << row.text;
        if (!row.accepted) {
            EXPECT_EQ(block, before);
            // Exactly one message, naming the refused box by its caption on this page.
            ASSERT_EQ(r.presenter.shown.size(), 1u);
            EXPECT_NE(r.presenter.shown[0].text.find(captionOf(row.page, row.box)), std::string::npos);
        }
    }
}

TEST(Attributes, MasterSerialFileChoiceAndMessage181)
{
    test::RecordingReporter r;
    const MasterFileAccess files = filesThatExist({ "/ser/a.ser" });
    AttributesState s;
    s.load(tAttrCtl {}, P::BarCode);
    ASSERT_TRUE(s.setChecked(C::MasterSerial, true));
    // The file dialog cancelled: Master Serial goes off again.
    s.masterFileChosen(std::nullopt);
    EXPECT_FALSE(s.checked(C::MasterSerial));

    // Checked without a file, or with one that does not exist: 181, the dialog stays open.
    ASSERT_TRUE(s.setChecked(C::MasterSerial, true));
    tAttrCtl block;
    EXPECT_FALSE(s.store(block, r.reporter, files));
    s.masterFileChosen("/ser/missing.ser");
    EXPECT_FALSE(s.store(block, r.reporter, files));
    // Both refusals show kMsgMasterFileMissing, once per store, and the block never gains
    // MasterSer.
    EXPECT_EQ(r.presenter.numbers(), (std::vector<int> { kMsgMasterFileMissing, kMsgMasterFileMissing }));
    EXPECT_FALSE(block.has(MasterSer));

    s.masterFileChosen("/ser/a.ser");
    ASSERT_TRUE(s.store(block, r.reporter, files));
    EXPECT_TRUE(block.has(MasterSer));
    // A successful store sets the MasterSer attribute and the autoInc master serial flag and path
    // together.
    EXPECT_TRUE(block.autoInc.masterSerial);
    EXPECT_EQ(block.autoInc.masterFile, "/ser/a.ser");

    // Shown again on a block naming a file that has gone.
    AttributesState again;
    again.load(block, P::BarCode);
    // reportMissingMasterFile returns false while a.ser exists and true once the access reports no
    // files at all.
    EXPECT_FALSE(again.reportMissingMasterFile(r.reporter, files));
    EXPECT_TRUE(again.reportMissingMasterFile(r.reporter, filesThatExist({})));
}

TEST(Attributes, ZoomPageWritesEnableNav)
{
    test::TempProgramDir dir;
    Settings settings(dir.path());
    test::RecordingReporter r;
    AttributesState s;
    s.load(tAttrCtl {}, P::Zoom);
    ASSERT_TRUE(s.setChecked(C::ZoomNavigator, true));
    tAttrCtl block;
    // The Settings pointer lets store write the navigator flag to section ZOOMTOOL, key EnableNav,
    // as well as ZoomNav into the block; unchecking writes false.
    ASSERT_TRUE(s.store(block, r.reporter, MasterFileAccess {}, &settings));
    EXPECT_TRUE(block.has(ZoomNav));
    EXPECT_TRUE(settings.boolean("ZOOMTOOL", "EnableNav"));
    ASSERT_TRUE(s.setChecked(C::ZoomNavigator, false));
    ASSERT_TRUE(s.store(block, r.reporter, MasterFileAccess {}, &settings));
    EXPECT_FALSE(settings.boolean("ZOOMTOOL", "EnableNav"));
}

} // namespace
} // namespace sk
