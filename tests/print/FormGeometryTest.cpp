/*
 * Tests the clamping rules of a single form axis: margin, pitch and label size are held against
 * the page length, the printer's minimum margin and the label count, with auto-fitting on or off.
 * Tests the page helpers: paper codes become page sizes with landscape swapping, and minimum
 * margins come from the device offsets. Tests the sheet grid helpers that place a label and turn a
 * start-label number into a row and column. Each case builds its inputs by hand, so the expected
 * numbers can be traced directly.
 */
#include "print/FormAxis.h"
#include "print/FormLayout.h"

#include <gtest/gtest.h>

using namespace sk;

TEST(FormAxis, AutoFittingClampsMarginOffsetAndLabel)
{
    FormAxis axis;
    axis.setPageLength(8.5);
    axis.setMinimumMargin(0.25);
    axis.setCount(3);
    axis.setMargin(0.1); // below the printer's minimum: raised
    EXPECT_DOUBLE_EQ(axis.margin(), 0.25);
    // (8.5 - 0.25) / 3 = 2.75. With 5.0 per label, three labels would pass the page edge, so the
    // pitch drops to 2.75.
    axis.setPitch(5.0); // larger than (page - margin) / count: lowered
    EXPECT_DOUBLE_EQ(axis.pitch(), (8.5 - 0.25) / 3);
    axis.setLabelSize(4.0); // larger than the offset: lowered
    EXPECT_DOUBLE_EQ(axis.labelSize(), axis.pitch());
}

TEST(FormAxis, WithoutAutoFittingMarginsReachZeroButLabelsStayBounded)
{
    FormAxis axis;
    axis.setAutoFit(false);
    axis.setMinimumMargin(0.25);
    axis.setMargin(0.0);
    EXPECT_DOUBLE_EQ(axis.margin(), 0.0);
    axis.setCount(2);
    axis.setPitch(2.0);
    axis.setLabelSize(3.0);
    // Even without auto-fitting the label stays within the pitch of 2.0. With one label, the bound
    // becomes the default 8.5 page length instead.
    EXPECT_DOUBLE_EQ(axis.labelSize(), 2.0);
    axis.setCount(1);
    axis.setLabelSize(12.0);
    EXPECT_DOUBLE_EQ(axis.labelSize(), 8.5);
}

TEST(FormAxis, ZeroPageLengthReadsAsLetterWidth)
{
    FormAxis axis;
    axis.setPageLength(0.0);
    EXPECT_DOUBLE_EQ(axis.pageLength(), 8.5);
}

TEST(FormAxis, TypedOffsetIsOnlyBoundedByThePage)
{
    FormAxis axis;
    axis.setCount(4);
    axis.setPitchTyped(3.0);
    EXPECT_DOUBLE_EQ(axis.pitch(), 3.0);
    EXPECT_TRUE(axis.autoFit());
    axis.setPitchTyped(20.0);
    // A typed pitch is only held to the page length, not to (page - margin) / count, and typing it
    // leaves auto-fitting on.
    EXPECT_DOUBLE_EQ(axis.pitch(), 8.5);
}

TEST(FormLayout, PaperCodesAndLandscape)
{
    PageGeometry g;
    g.dpiX = g.dpiY = 300;
    g.physicalWidth = 1200;
    g.physicalHeight = 1800;
    g.offsetX = 30;
    g.offsetY = 60;
    struct Case {
        int code;
        bool landscape;
        // The expected size for code 256 matches the device page minus both edge offsets: 1200 /
        // 300 - 2 × 30 / 300 = 3.8 and 1800 / 300 - 2 × 60 / 300 = 5.6. For that code the
        // landscape flag is expected to change nothing.
        double w, h;
    } cases[] = {
        { 1, false, 8.5, 11 },
        { 1, true, 11, 8.5 },
        { 4, false, 17, 11 },
        { 9, false, 8.27, 11.69 },
        { 20, true, 9.5, 4.125 },
        { 256, false, 3.8, 5.6 },
        { 256, true, 3.8, 5.6 },
        { 25, true, 5.6, 3.8 },
    };
    for (const Case& c : cases) {
        const QSizeF s = PageSizeFromPaperCode(c.code, c.landscape, g);
        EXPECT_NEAR(s.width(), c.w, 1e-9) << c.code;
        EXPECT_NEAR(s.height(), c.h, 1e-9) << c.code;
    }
    // The minimum margins equal the device offsets over its resolution: 30 / 300 = 0.1 and 60 /
    // 300 = 0.2.
    const MinimumMargins m = MinimumMarginsFor(QSizeF(4.0, 6.0), g);
    EXPECT_NEAR(m.left, 0.1, 1e-9);
    EXPECT_NEAR(m.top, 0.2, 1e-9);
}

TEST(FormLayout, LabelPositionsAndStartLabel)
{
    SheetLayout sheet;
    sheet.columns = 3;
    sheet.rows = 2;
    sheet.colOffset = 2.75;
    sheet.rowOffset = 1.0;
    sheet.leftMargin = 0.25;
    sheet.topMargin = 0.5;
    // Row 1, column 2, with the second argument taken off the grid position: x = 0.25 + 2 × 2.75 -
    // 0.25 = 5.5 and y = 0.5 + 1 × 1.0 - 0.125 = 1.375.
    const QPointF p = LabelPosition(sheet, { 0.25, 0.125 }, 1, 2);
    EXPECT_DOUBLE_EQ(p.x(), 5.5);
    EXPECT_DOUBLE_EQ(p.y(), 1.375);

    struct Case {
        int start, row, column;
    } cases[] = { { 1, 0, 0 }, { 2, 0, 1 }, { 3, 0, 2 }, { 4, 1, 0 }, { 5, 1, 1 }, { 6, 1, 2 }, { 7, 1, 0 },
        { 99, 1, 2 } };
    for (const Case& c : cases) {
        const GridCell cell = StartCell(sheet, c.start);
        EXPECT_EQ(cell.row, c.row) << "start " << c.start;
        EXPECT_EQ(cell.column, c.column) << "start " << c.start;
    }
    // LabelCell gives the same cell for 4 as StartCell does.
    EXPECT_EQ(LabelCell(sheet, 4).row, 1);
    EXPECT_EQ(LabelCell(sheet, 4).column, 0);
}
