// The form ruler as the form setup shows it: the markers it paints and the drags that move them.
#include "render/ui/FormRulerBar.h"
#include "model/FormData.h"
#include "model/TableLayouts.h"
#include "platform/dbase/DbfTable.h"

#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace sk;

namespace {

// 850 pixels over an 8.5-inch page: margin 0.5 (50 px), label edge 2.5 (250), pitch 3.0 (300).
struct FormRulerFixture {
    explicit FormRulerFixture(int count)
    {
        ruler.resize(850, 24);
        ruler.axis().setPageLength(8.5);
        ruler.axis().assign(0.5, 2.0, 2.5, count);
        ruler.show();
    }
    // Converted to RGB32 so each pixelColor read is an opaque colour that compares exactly with
    // the QColor constants, whatever format grab() produced.
    QImage picture() { return ruler.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    tFormRulerBar ruler { Qt::Horizontal };
};

const QColor kNavy(0x00, 0x00, 0x80), kAqua(0x00, 0xFF, 0xFF), kYellow(0xFF, 0xFF, 0x00);

} // namespace

TEST(FormRulerBar, PaintsTheScaleFromTheMarginAndItsMarkers)
{
    FormRulerFixture f(2);
    QImage img = f.picture();
    EXPECT_EQ(img.pixelColor(50, 20), kNavy);
    EXPECT_EQ(img.pixelColor(250, 20), kAqua);
    EXPECT_EQ(img.pixelColor(300, 20), kYellow);
    EXPECT_EQ(img.pixelColor(300, 5), Qt::black) << "the marker's line reaches the far edge";
    // Ticks counted from the margin: 12 long at a whole inch, 7 at a half.
    EXPECT_EQ(img.pixelColor(150, 12), Qt::black);
    // The ruler is 24 px tall, so a 12 px tick covers rows 12 to 23 and a 7 px tick only rows 17
    // to 23; row 12 tells the whole inch at x 150 (one inch past the margin at 50) from the half
    // at x 100.
    EXPECT_NE(img.pixelColor(100, 12), Qt::black);
    EXPECT_EQ(img.pixelColor(100, 17), Qt::black);

    // One label: no pitch marker.
    f.ruler.axis().setCount(1);
    f.ruler.axis().assign(0.5, 2.0, 2.5, 1);
    img = f.picture();
    // The window 290 to 310 surrounds where the pitch marker stood, so a marker drawn a few pixels
    // off still fails.
    for (int x = 290; x <= 310; ++x)
        EXPECT_NE(img.pixelColor(x, 20), kYellow) << x;
}

TEST(FormRulerBar, DraggingAMarkerChangesTheLayout)
{
    FormRulerFixture f(2);
    QSignalSpy changed(&f.ruler, &tFormRulerBar::layoutChanged);

    // 301 is one pixel from the pitch marker at 300, close enough to grab it.
    QTest::mousePress(&f.ruler, Qt::LeftButton, {}, QPoint(301, 12));
    EXPECT_EQ(f.ruler.cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseRelease(&f.ruler, Qt::LeftButton, {}, QPoint(200, 12));
    // Released at 200: (200 - 50) / 100 = 1.5 inches from the margin, below the 2.0 label.
    EXPECT_DOUBLE_EQ(f.ruler.axis().pitch(), 1.5);
    EXPECT_DOUBLE_EQ(f.ruler.axis().labelSize(), 1.5) << "the label follows a pitch below it";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.picture().pixelColor(200, 20), kYellow);

    // Released off the ruler: nothing changes.
    QTest::mousePress(&f.ruler, Qt::LeftButton, {}, QPoint(50, 12));
    // y 80 lies below the 24 px ruler, so the margin marker grabbed at 50 is dropped nowhere.
    QTest::mouseRelease(&f.ruler, Qt::LeftButton, {}, QPoint(120, 80));
    EXPECT_DOUBLE_EQ(f.ruler.axis().margin(), 0.5);
    EXPECT_EQ(changed.count(), 1);
}

TEST(FormRulerBar, TheVerticalRulerShowsAndSavesTheRows)
{
    test::TempProgramDir dir;
    const auto path = dir.file("formdata.dbf");
    // One record with the default values is written first; FormData then reads and edits it.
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
    record.setTopMargin(1.0);
    record.setLabelHeight(1.5);
    record.setRowOffset(2.0);
    record.setRows(3);

    tFormRulerBar ruler(Qt::Vertical);
    ruler.resize(24, 850);
    ruler.loadFrom(record);
    ruler.show();
    const QImage img = ruler.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Along y at 100 px per inch: top margin 1.0 at 100, label edge 1.0 + 1.5 = 2.5 at 250, next
    // row 1.0 + 2.0 = 3.0 at 300.
    EXPECT_EQ(img.pixelColor(20, 100), kNavy);
    EXPECT_EQ(img.pixelColor(20, 250), kAqua);
    EXPECT_EQ(img.pixelColor(20, 300), kYellow);

    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(12, 300));
    // 20 px down is 0.2 inch, so the row offset goes from 2.0 to 2.2 while the margin and row
    // count stay as loaded.
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(12, 320));
    ASSERT_TRUE(ruler.saveTo(record));
    EXPECT_DOUBLE_EQ(record.rowOffset(), 2.2);
    EXPECT_DOUBLE_EQ(record.topMargin(), 1.0);
    EXPECT_EQ(record.rows(), 3);
}

TEST(FormRulerBar, WithOneLabelThePitchMarkerIsNotGrabbed)
{
    FormRulerFixture f(1);
    QSignalSpy changed(&f.ruler, &tFormRulerBar::layoutChanged);
    // 300 is exactly where the pitch marker would stand, yet with one label nothing is grabbed.
    QTest::mousePress(&f.ruler, Qt::LeftButton, {}, QPoint(300, 12));
    QTest::mouseRelease(&f.ruler, Qt::LeftButton, {}, QPoint(400, 12));
    EXPECT_DOUBLE_EQ(f.ruler.axis().pitch(), 2.5);
    EXPECT_EQ(changed.count(), 0);
}
