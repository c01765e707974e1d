// The rules of the Form Setup dialog driven without widgets: edit boxes through the clamping
// rules, units, the auto-fitting check, OK, Cancel and New against formdata.dbf.
#include "FormSetupRig.h"

#include <cmath>

namespace sk {
namespace {

using test::FormSetupRig;

// ParseFormNumber reads a leading number and stops at the first character that cannot continue it.
// "1..2" gives 1.0, "1.5abc" gives 1.5, and both "abc" and "" give 0. The minus sign parses but
// FormBoxAcceptsKey refuses it, so negative values cannot be typed. Only digits, the point and
// backspace are accepted.
TEST(FormSetupNumbers, ConversionKeysAndFormat)
{
    const struct {
        const char* text;
        double value;
    } numbers[] = { { "1.5", 1.5 }, { "  2.54", 2.54 }, { "1.5abc", 1.5 }, { "abc", 0.0 }, { "", 0.0 },
        { ".5", 0.5 }, { "3", 3.0 }, { "0.0", 0.0 }, { "-1", -1.0 }, { "1..2", 1.0 } };
    for (const auto& n : numbers)
        EXPECT_DOUBLE_EQ(ParseFormNumber(n.text), n.value) << '"' << n.text << '"';
    for (char c : std::string("0123456789.\b"))
        EXPECT_TRUE(FormBoxAcceptsKey(c)) << int(c);
    for (char c : std::string("a-+, e"))
        EXPECT_FALSE(FormBoxAcceptsKey(c)) << c;
    // 0.25 in is 0.635 cm. Box text always carries three decimals, so 2.0 shows as "2.000".
    EXPECT_EQ(FormatFormNumber(0.25 * 2.54), "0.635");
    EXPECT_EQ(FormatFormNumber(2.0), "2.000");
}

// The rig's Letter printer gives an 8.5 x 11 in page with 0.25 in minimum margins once show() has
// run. The minimum-margin text is not padded to three decimals ("0.25"), unlike box text. After
// switching to centimetres, the loaded 2.5 in label width shows as 6.350 and the 0.3 in left
// margin as 0.762.
TEST(FormSetupPage, PrinterPageAndMinimumMarginsOnShow)
{
    FormSetupRig rig;
    FormRulerAxis across, down;
    FormSetup form(rig.env, across, down);
    form.show();
    EXPECT_DOUBLE_EQ(across.pageLength(), 8.5);
    EXPECT_DOUBLE_EQ(down.pageLength(), 11.0);
    EXPECT_DOUBLE_EQ(across.minimumMargin(), 0.25);
    EXPECT_DOUBLE_EQ(down.minimumMargin(), 0.25);
    EXPECT_EQ(form.minimumMarginText(FormRulerOrientation::Horizontal), "0.25");
    form.setCentimetres(true);
    EXPECT_EQ(form.minimumMarginText(FormRulerOrientation::Vertical), "0.635");
    // The record as loaded.
    EXPECT_EQ(form.text(FormBox::Columns), "2");
    EXPECT_EQ(form.text(FormBox::LabelWidth), std::string("6.350"));
    EXPECT_EQ(form.text(FormBox::LeftMargin), "0.762");
}

// Each case starts from the record of the rig (2 x 2, left margin 0.3, label 2.5 x 1.0, pitch
// 2.75 x 1.0) on Letter with a 0.25 in minimum margin.
TEST(FormSetupBoxes, TypedValuesGoThroughTheRules)
{
    // Each case chooses auto fitting and units, types into boxes in the listed order, then reads
    // one box. So a later box sees what earlier ones did. For example, 3 columns with the 0.3
    // margin give a pitch of (8.5 - 0.3) / 3 = 2.733. A typed pitch of 4 stays even though 0.3 + 2
    // x 4 passes 8.5. A pitch of 30 stops at the 11 in page.
    const struct Case {
        const char* what;
        bool autoFit;
        bool cm;
        std::vector<std::pair<FormBox, const char*>> typed;
        FormBox shown;
        const char* expected;
    } cases[] = {
        { "margin below the minimum is raised", true, false, { { FormBox::LeftMargin, "0.1" } },
            FormBox::LeftMargin, "0.250" },
        { "without auto fitting a margin reaches 0", false, false, { { FormBox::TopMargin, "0" } },
            FormBox::TopMargin, "0.000" },
        { "a label never exceeds the pitch", true, false, { { FormBox::LabelWidth, "3.5" } },
            FormBox::LabelWidth, "2.750" },
        { "nor without auto fitting", false, false, { { FormBox::LabelWidth, "3.5" } }, FormBox::LabelWidth,
            "2.750" },
        { "one label: the page bounds it", false, false,
            { { FormBox::Columns, "1" }, { FormBox::LabelWidth, "12" } }, FormBox::LabelWidth, "8.500" },
        { "more labels lower the pitch to the room", true, false, { { FormBox::Columns, "3" } },
            FormBox::ColumnOffset, "2.733" },
        { "a typed pitch is bounded by the page only", true, false, { { FormBox::ColumnOffset, "4" } },
            FormBox::ColumnOffset, "4.000" },
        { "a typed pitch past the page", true, false, { { FormBox::RowOffset, "30" } }, FormBox::RowOffset,
            "11.000" },
        { "centimetres are stored as inches", true, true, { { FormBox::LabelHeight, "2.54" } },
            FormBox::LabelHeight, "2.540" },
        { "no columns means one", true, false, { { FormBox::Columns, "0" } }, FormBox::Columns, "1" },
        { "at most 20 columns", true, false, { { FormBox::Columns, "25" } }, FormBox::Columns, "20" },
        { "at most 100 rows", true, false, { { FormBox::Rows, "250" } }, FormBox::Rows, "100" },
        { "junk after a number is ignored", true, false, { { FormBox::TopMargin, "1.25x" } },
            FormBox::TopMargin, "1.250" },
        { "one row: the offset box shows the height", true, false, { { FormBox::Rows, "1" } },
            FormBox::RowOffset, "1.000" },
        { "a disabled offset box takes nothing", true, false,
            { { FormBox::Rows, "1" }, { FormBox::RowOffset, "5" } }, FormBox::RowOffset, "1.000" },
    };
    // A new rig per case gives each case its own directory and record, so what one case writes
    // never reaches the next.
    for (const Case& c : cases) {
        FormSetupRig rig;
        FormRulerAxis across, down;
        FormSetup form(rig.env, across, down);
        form.show();
        form.setAutoFitting(c.autoFit);
        form.setCentimetres(c.cm);
        for (const auto& [box, text] : c.typed)
            form.setText(box, text);
        EXPECT_EQ(form.text(c.shown), c.expected) << c.what;
    }
}

// setCentimetres writes "cm" to the record and sets the environment flag at once, without waiting
// for OK. ok() still stores inches: 2.54 cm becomes 1.0 in the record.
TEST(FormSetupBoxes, CentimetresNeverReachTheRecord)
{
    FormSetupRig rig;
    FormRulerAxis across, down;
    FormSetup form(rig.env, across, down);
    form.show();
    form.setCentimetres(true);
    EXPECT_TRUE(rig.centimetres);
    EXPECT_EQ(rig.record().units(), "cm");
    form.setText(FormBox::LabelHeight, "2.54");
    ASSERT_TRUE(form.ok());
    EXPECT_DOUBLE_EQ(rig.record().labelHeight(), 1.0);
    form.setCentimetres(false);
    EXPECT_EQ(rig.record().units(), "inch");
}

// With one column the offset box is disabled and mirrors the label width. The pitch is then set to
// 0 directly on the axis. Raising the count to 2 fills the pitch from the 2.5 in label width.
TEST(FormSetupBoxes, OffsetBoxFollowsTheCount)
{
    FormSetupRig rig;
    FormRulerAxis across, down;
    FormSetup form(rig.env, across, down);
    form.show();
    form.setText(FormBox::Columns, "1");
    EXPECT_FALSE(form.enabled(FormBox::ColumnOffset));
    EXPECT_EQ(form.text(FormBox::ColumnOffset), form.text(FormBox::LabelWidth));
    // A pitch of 0 is filled with the label size when the count rises again.
    form.setAutoFitting(false);
    across.setPitchTyped(0.0);
    form.setText(FormBox::Columns, "2");
    EXPECT_TRUE(form.enabled(FormBox::ColumnOffset));
    EXPECT_EQ(form.text(FormBox::ColumnOffset), "2.500");
}

// FieldFitFailure returns 0 or a message number, checked here against a 2.0 x 1.0 label with each
// field starting at left 0.5. For lines the reach across comes from length and angle, not from
// right. A level 2.5 line reaches 0.5 + 2.5 = 3.0, which is too wide. At 90 degrees it reaches
// 0.5, and at 60 degrees it reaches 0.5 + 3.0 x 0.5 = 2.0, exactly the width, which still fits.
TEST(FormSetupFit, FieldsAgainstTheLabel)
{
    const struct {
        const char* what;
        FieldType type;
        double right, bottom, length;
        int angle;
        int expected;
    } cases[] = {
        { "fits", FieldType::Text, 2.0, 1.0, 0, 0, 0 },
        { "too wide", FieldType::Text, 2.01, 0.5, 0, 0, kMsgFieldTooWide },
        { "too high", FieldType::Code39, 1.0, 1.2, 0, 0, kMsgFieldTooHigh },
        { "a level line reaches its length", FieldType::Line, 0.0, 0.5, 2.5, 0, kMsgFieldTooWide },
        { "an upright line reaches nothing across", FieldType::Line, 9.0, 0.5, 2.5, 90, 0 },
        { "a slanted line by its cosine", FieldType::Line, 9.0, 0.5, 3.0, 60, 0 },
    };
    for (const auto& c : cases) {
        FieldList fields;
        pFastRec& f = fields.at(fields.addField(c.type));
        f.left = 0.5;
        f.right = c.right;
        f.bottom = c.bottom;
        f.length = c.length;
        f.rotation = c.angle;
        EXPECT_EQ(FieldFitFailure(fields, 2.0, 1.0), c.expected) << c.what;
    }
    // The check stops at the first field that does not fit.
    FieldList fields;
    fields.at(fields.addField(FieldType::Text)).bottom = 3.0;
    fields.at(fields.addField(FieldType::Text)).right = 3.0;
    EXPECT_EQ(FieldFitFailure(fields, 2.0, 1.0), kMsgFieldTooHigh);
}

TEST(FormSetupOk, RefusesFieldsThatDoNotFitButWritesTheAxes)
{
    FormSetupRig rig;
    rig.addField(2.4, 0.9);
    FormRulerAxis across, down;
    FormSetup form(rig.env, across, down);
    form.show();
    form.setText(FormBox::LabelWidth, "2.0");
    EXPECT_FALSE(form.ok());
    EXPECT_EQ(rig.rec.presenter.numbers(), std::vector<int> { kMsgFieldTooWide });
    EXPECT_DOUBLE_EQ(rig.record().labelWidth(), 2.0);

    form.setText(FormBox::LabelWidth, "2.5");
    form.setText(FormBox::LabelHeight, "0.8");
    EXPECT_FALSE(form.ok());
    EXPECT_EQ(rig.rec.presenter.numbers(), (std::vector<int> { kMsgFieldTooWide, kMsgFieldTooHigh }));

    // Without auto fitting nothing is checked, and the choice is remembered.
    form.setAutoFitting(false);
    // With auto fitting off, OK passes despite the 0.9 in field on a 0.8 in label. formErrCtl
    // stores false.
    EXPECT_TRUE(form.ok());
    EXPECT_FALSE(rig.settings.get(setting::program::formErrCtl));
}

// The ColumnOffset is typed after Columns, which had already lowered the pitch to fit three
// columns. The typed 2.75 is kept because a typed pitch is bounded by the page only. The margin of
// 0.1875 is below the printer minimum, so it ends up at 0.25. 0.25 + 3 x 2.75 = 8.5 fills the page
// exactly.
TEST(FormSetupOk, StoresAThreeByTenSheet)
{
    FormSetupRig rig;
    FormRulerAxis across, down;
    FormSetup form(rig.env, across, down);
    form.show();
    const std::pair<FormBox, const char*> typed[] = {
        { FormBox::Columns, "3" },
        { FormBox::Rows, "10" },
        { FormBox::LeftMargin, "0.1875" },
        { FormBox::TopMargin, "0.5" },
        { FormBox::ColumnOffset, "2.75" },
        { FormBox::RowOffset, "1" },
        { FormBox::LabelWidth, "2.625" },
        { FormBox::LabelHeight, "1" },
    };
    for (const auto& [box, text] : typed)
        form.setText(box, text);
    ASSERT_TRUE(form.ok());
    const FormData r = rig.record();
    EXPECT_EQ(r.columns(), 3);
    EXPECT_EQ(r.rows(), 10);
    EXPECT_DOUBLE_EQ(r.leftMargin(), 0.25); // raised to the printer's minimum
    EXPECT_DOUBLE_EQ(r.topMargin(), 0.5);
    EXPECT_DOUBLE_EQ(r.columnOffset(), 2.75);
    EXPECT_DOUBLE_EQ(r.rowOffset(), 1.0);
    EXPECT_DOUBLE_EQ(r.labelWidth(), 2.625);
    EXPECT_DOUBLE_EQ(r.labelHeight(), 1.0);
    EXPECT_TRUE(rig.settings.get(setting::program::formErrCtl));
}

// The bytes are read before show(), and show() captures the record that cancel() restores. Both
// the failed OK and the unit change write to the file in between. The second show() must not take
// that changed state as the new starting point. Cancel also resets the axes to the loaded 2
// columns of 2.5 in.
TEST(FormSetupCancel, PutsTheRecordBackByteForByte)
{
    FormSetupRig rig;
    rig.addField(2.4, 0.9);
    const std::string before = rig.dir.read(kFormDataFile);
    FormRulerAxis across, down;
    FormSetup form(rig.env, across, down);
    form.show();
    form.setText(FormBox::Columns, "3");
    form.setText(FormBox::LabelWidth, "1.0");
    EXPECT_FALSE(form.ok()); // wrote the axes
    form.setCentimetres(true); // wrote the units
    ASSERT_NE(rig.dir.read(kFormDataFile), before);
    form.show(); // a second show of the same showing captures nothing new
    form.cancel();
    EXPECT_EQ(rig.dir.read(kFormDataFile), before);
    EXPECT_EQ(across.count(), 2);
    EXPECT_DOUBLE_EQ(across.labelSize(), 2.5);
}

// newLayout leaves one label whose size is the page length less the one margin. With auto fitting
// that is 8.5 - 0.25 = 8.25 and 11 - 0.25 = 10.75. Without it the margin is 0 and the label is the
// whole page. The pitch equals the label size on both axes.
TEST(FormSetupNew, OneLabelFillingThePage)
{
    for (const bool autoFit : { true, false }) {
        FormSetupRig rig;
        FormRulerAxis across, down;
        FormSetup form(rig.env, across, down);
        form.show();
        form.setAutoFitting(autoFit);
        form.newLayout();
        const std::string margin = autoFit ? "0.250" : "0.000";
        EXPECT_EQ(form.text(FormBox::Columns), "1");
        EXPECT_EQ(form.text(FormBox::Rows), "1");
        EXPECT_EQ(form.text(FormBox::LeftMargin), margin);
        EXPECT_EQ(form.text(FormBox::TopMargin), margin);
        EXPECT_EQ(form.text(FormBox::LabelWidth), autoFit ? "8.250" : "8.500");
        EXPECT_EQ(form.text(FormBox::LabelHeight), autoFit ? "10.750" : "11.000");
        EXPECT_DOUBLE_EQ(across.pitch(), across.labelSize());
        EXPECT_DOUBLE_EQ(down.pitch(), down.labelSize());
    }
}

} // namespace
} // namespace sk
