// The form ruler's axis without widgets: the layout constraints, the markers a press grabs, the
// drag and the form-data record it loads from and saves to.
#include "model/FormData.h"
#include "model/TableLayouts.h"
#include "platform/dbase/DbfTable.h"
#include "render/FmRulcpt32.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sk;

namespace {

using Marker = FormRulerAxis::Marker;

// Page P, minimum margin mm, then margin m, label L, pitch O, count N as stored.
FormRulerAxis axisOf(
    double page, double minMargin, double m, double label, double pitch, int count, bool autoFit)
{
    FormRulerAxis a;
    a.setPageLength(page);
    a.setMinimumMargin(minMargin);
    a.assign(m, label, pitch, count);
    a.setAutoFit(autoFit);
    a.lengthPx = 850;
    return a;
}

} // namespace

TEST(FormRulerAxis, SettersKeepTheLayoutOnThePage)
{
    enum What { Margin, Label, Pitch, Count };
    struct Case {
        const char* name;
        bool autoFit;
        What what;
        double value;
        double margin, label, pitch;
        int count;
    };
    // Start: page 8.5, minimum margin 0.25, margin 0.5, label 2.0, pitch 2.1, count 2.
    const Case cases[] = {
        { "margin below the minimum is raised", true, Margin, 0.1, 0.25, 2.0, 2.1, 2 },
        { "margin beyond the page is the page", true, Margin, 9.0, 8.5, 2.0, 2.1, 2 },
        { "margin down to 0 without auto fitting", false, Margin, 0.0, 0.0, 2.0, 2.1, 2 },
        { "margin never below 0", false, Margin, -1.0, 0.0, 2.0, 2.1, 2 },
        { "label never wider than the pitch", true, Label, 3.0, 0.5, 2.1, 2.1, 2 },
        { "label never wider than the pitch, fitting off", false, Label, 3.0, 0.5, 2.1, 2.1, 2 },
        { "label narrower is kept", true, Label, 1.5, 0.5, 1.5, 2.1, 2 },
        { "pitch bounded by the room left per label", true, Pitch, 5.0, 0.5, 2.0, 4.0, 2 },
        { "pitch taken as typed without fitting", false, Pitch, 5.0, 0.5, 2.0, 5.0, 2 },
        { "pitch never beyond the page", false, Pitch, 9.0, 0.5, 2.0, 8.5, 2 },
        { "count 4: pitch shrinks to the room, label follows", true, Count, 4, 0.5, 2.0, 2.0, 4 },
        { "count 5: pitch (8.5-0.5)/5, label follows", true, Count, 5, 0.5, 1.6, 1.6, 5 },
        { "count 3: pitch grows to the label at most", true, Count, 3, 0.5, 2.0, 2.1, 3 },
        { "count without fitting changes nothing else", false, Count, 6, 0.5, 2.0, 2.1, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormRulerAxis a = axisOf(8.5, 0.25, 0.5, 2.0, 2.1, 2, c.autoFit);
        switch (c.what) {
        case Margin:
            a.setMargin(c.value);
            break;
        case Label:
            a.setLabelSize(c.value);
            break;
        case Pitch:
            a.setPitch(c.value);
            break;
        case Count:
            a.setCount(int(c.value));
            break;
        }
        EXPECT_NEAR(a.margin(), c.margin, 1e-9);
        EXPECT_NEAR(a.labelSize(), c.label, 1e-9);
        EXPECT_NEAR(a.pitch(), c.pitch, 1e-9);
        EXPECT_EQ(a.count(), c.count);
    }

    // One label: the label is bounded by the page, not by the pitch.
    FormRulerAxis one = axisOf(0.0, 0.0, 0.25, 2.0, 2.1, 1, true);
    EXPECT_DOUBLE_EQ(one.pageLength(), 8.5) << "a page of 0 reads 8.5";
    one.setLabelSize(6.0);
    EXPECT_DOUBLE_EQ(one.labelSize(), 6.0);
    one.setLabelSize(10.0);
    EXPECT_DOUBLE_EQ(one.labelSize(), 8.5);
}

TEST(FormRulerAxis, MarkersAndPixels)
{
    // 850 px over 8.5 in: 100 px per inch. Margin 0.5 (50), label edge 2.5 (250), pitch 3.0 (300).
    FormRulerAxis a = axisOf(8.5, 0.0, 0.5, 2.0, 2.5, 2, true);
    EXPECT_EQ(a.marginPx(), 50);
    EXPECT_EQ(a.labelPx(), 250);
    EXPECT_EQ(a.pitchPx(), 300);
    EXPECT_DOUBLE_EQ(a.pixelsToUnits(425), 4.25);
    EXPECT_DOUBLE_EQ(a.pixelsToUnits(-10), 0.0);

    struct Case {
        int px;
        Marker marker;
    };
    for (const Case c : { Case { 47, Marker::Margin }, Case { 53, Marker::Margin }, Case { 54, Marker::None },
             Case { 252, Marker::Label }, Case { 297, Marker::Pitch }, Case { 303, Marker::Pitch },
             Case { 150, Marker::None } }) {
        SCOPED_TRACE(c.px);
        EXPECT_EQ(a.markerAt(c.px), c.marker);
    }

    // The pitch marker wins over the label marker where both are within reach.
    FormRulerAxis close = axisOf(8.5, 0.0, 0.5, 2.0, 2.04, 2, true);
    EXPECT_EQ(close.markerAt(252), Marker::Pitch);
}

TEST(FormRulerAxis, WithOneLabelThePitchMarkerCannotBeGrabbed)
{
    FormRulerAxis a = axisOf(8.5, 0.0, 0.5, 2.0, 2.5, 1, true);
    EXPECT_FALSE(a.pitchShown());
    EXPECT_EQ(a.markerAt(300), Marker::None);
    EXPECT_EQ(a.grab(300), Marker::None);
    EXPECT_FALSE(a.drop(400));
    EXPECT_DOUBLE_EQ(a.pitch(), 2.5);
    // Same place with two labels: grabbed.
    a.setCount(2);
    a.assign(0.5, 2.0, 2.5, 2);
    EXPECT_EQ(a.grab(300), Marker::Pitch);
}

TEST(FormRulerAxis, DraggingSetsTheGrabbedValue)
{
    // Margin from the ruler's start.
    FormRulerAxis a = axisOf(8.5, 0.25, 0.5, 2.0, 2.5, 2, true);
    ASSERT_EQ(a.grab(50), Marker::Margin);
    EXPECT_TRUE(a.drop(10));
    EXPECT_DOUBLE_EQ(a.margin(), 0.25) << "raised to the minimum margin";

    // Label size from the margin, kept within the pitch while dragging and on release.
    a = axisOf(8.5, 0.0, 0.5, 2.0, 2.5, 2, true);
    ASSERT_EQ(a.grab(250), Marker::Label);
    EXPECT_EQ(a.dragPixel(700), 300) << "held at the pitch while the button is down";
    EXPECT_EQ(a.dragPixel(200), 200);
    EXPECT_TRUE(a.drop(700));
    EXPECT_DOUBLE_EQ(a.labelSize(), 2.5);

    // Pitch from the margin; the label follows a pitch dragged below it.
    a = axisOf(8.5, 0.0, 0.5, 2.0, 2.5, 2, true);
    ASSERT_EQ(a.grab(300), Marker::Pitch);
    EXPECT_TRUE(a.drop(200));
    EXPECT_DOUBLE_EQ(a.pitch(), 1.5);
    EXPECT_DOUBLE_EQ(a.labelSize(), 1.5);

    // Auto fitting: the pitch is bounded by the room per label.
    a = axisOf(8.5, 0.0, 0.5, 2.0, 2.5, 2, true);
    a.grab(300);
    EXPECT_TRUE(a.drop(800));
    EXPECT_DOUBLE_EQ(a.pitch(), 4.0);
    // Without it the dropped value stands.
    a = axisOf(8.5, 0.0, 0.5, 2.0, 2.5, 2, false);
    a.grab(300);
    EXPECT_TRUE(a.drop(800));
    EXPECT_DOUBLE_EQ(a.pitch(), 7.5);

    // Released where it was pressed, or off the ruler: nothing changes.
    a = axisOf(8.5, 0.0, 0.5, 2.0, 2.5, 2, true);
    a.grab(52);
    EXPECT_FALSE(a.drop(52));
    a.grab(52);
    EXPECT_FALSE(a.drop(850));
    a.grab(52);
    EXPECT_FALSE(a.drop(-1));
    EXPECT_DOUBLE_EQ(a.margin(), 0.5);
    EXPECT_EQ(a.grabbed(), Marker::None);
}

TEST(FormRulerAxis, LoadsAndSavesItsColumnsOfTheFormDataRecord)
{
    test::TempProgramDir dir;
    const auto path = dir.file("formdata.dbf");
    ASSERT_TRUE(dbf::DbfTable::create(path, formDataColumns()).ok());
    {
        dbf::DbfTable t;
        ASSERT_TRUE(t.open(path).ok());
        t.append();
        const auto values = defaultFormDataValues();
        for (int i = 0; i < t.columnCount() && i < int(values.size()); ++i)
            t.setText(i, values[size_t(i)]);
        ASSERT_TRUE(t.post().ok());
    }
    FormData record(path, nullptr);
    record.setLeftMargin(0.3);
    record.setLabelWidth(2.6);
    record.setColumnOffset(2.75);
    record.setColumns(3);
    record.setTopMargin(0.5);
    record.setLabelHeight(1.0);
    record.setRowOffset(1.125);
    record.setRows(10);

    FormRulerAxis across, down;
    across.load(record, FormRulerOrientation::Horizontal);
    down.load(record, FormRulerOrientation::Vertical);
    EXPECT_DOUBLE_EQ(across.margin(), 0.3);
    EXPECT_DOUBLE_EQ(across.labelSize(), 2.6);
    EXPECT_DOUBLE_EQ(across.pitch(), 2.75);
    EXPECT_EQ(across.count(), 3);
    EXPECT_DOUBLE_EQ(down.margin(), 0.5);
    EXPECT_DOUBLE_EQ(down.labelSize(), 1.0);
    EXPECT_DOUBLE_EQ(down.pitch(), 1.125);
    EXPECT_EQ(down.count(), 10);

    across.assign(0.4, 1.9, 2.0, 4);
    down.assign(0.2, 0.75, 0.8, 12);
    ASSERT_TRUE(across.save(record, FormRulerOrientation::Horizontal));
    ASSERT_TRUE(down.save(record, FormRulerOrientation::Vertical));
    EXPECT_DOUBLE_EQ(record.leftMargin(), 0.4);
    EXPECT_DOUBLE_EQ(record.labelWidth(), 1.9);
    EXPECT_DOUBLE_EQ(record.columnOffset(), 2.0);
    EXPECT_EQ(record.columns(), 4);
    EXPECT_DOUBLE_EQ(record.topMargin(), 0.2);
    EXPECT_DOUBLE_EQ(record.labelHeight(), 0.75);
    EXPECT_DOUBLE_EQ(record.rowOffset(), 0.8);
    EXPECT_EQ(record.rows(), 12);
}
