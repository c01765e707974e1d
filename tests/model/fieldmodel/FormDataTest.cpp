// The form-data record accessors.
#include "model/FormData.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sk {
namespace {

using dbf::ColumnDef;
using dbf::DbfTable;

// A formdata table with one record; `withAddedColumns` false makes an older table without
// PprSrc and Correction.
std::filesystem::path makeFormData(const QTemporaryDir& dir, bool withAddedColumns = true)
{
    std::vector<ColumnDef> columns = formDataColumns();
    if (!withAddedColumns)
        columns.resize(kPositionalFormDataColumns);
    const auto path = std::filesystem::path(dir.path().toStdString()) / "formdata.dbf";
    EXPECT_TRUE(DbfTable::create(path, columns).ok());
    DbfTable t;
    EXPECT_TRUE(t.open(path).ok());
    t.append();
    t.setNumber(FdLabelHt, 1.5);
    t.setNumber(FdLabelWd, 2.625);
    t.setNumber(FdColumns, 3);
    t.setNumber(FdRows, 10);
    t.setText(FdUnits, "inch");
    t.setText(FdPrnDriver, "winspool");
    // 0x81 is 129, and 129 & 0x7F = 1, so storedPrinterClass reads 1.
    t.setNumber(FdPrnClass, 0x81); // only the low 7 bits count
    EXPECT_TRUE(t.post().ok());
    return path;
}

// Each setter returns true once the record is written, and the matching getter reads the value
// back from the same FormData.
TEST(FormData, NumbersAndTextsRoundTrip)
{
    QTemporaryDir dir;
    FormData fd(makeFormData(dir), nullptr);
    EXPECT_DOUBLE_EQ(fd.labelHeight(), 1.5);
    EXPECT_DOUBLE_EQ(fd.labelWidth(), 2.625);
    EXPECT_EQ(fd.columns(), 3);
    EXPECT_EQ(fd.rows(), 10);
    EXPECT_EQ(fd.printerDriver(), "winspool");

    EXPECT_TRUE(fd.setColumnOffset(2.75));
    EXPECT_TRUE(fd.setRowOffset(1.0625));
    EXPECT_TRUE(fd.setTopMargin(0.5));
    EXPECT_TRUE(fd.setLeftMargin(0.1875));
    EXPECT_TRUE(fd.setPageCopies(2));
    EXPECT_TRUE(fd.setLabelCount(250));
    EXPECT_TRUE(fd.setPaperSize(9));
    EXPECT_TRUE(fd.setPaperWidth(2100));
    EXPECT_TRUE(fd.setPaperLength(2970));
    EXPECT_TRUE(fd.setPrinterDevice("PDF"));
    EXPECT_TRUE(fd.setPrinterPort("file:"));
    EXPECT_TRUE(fd.setPrinterOverride(true));
    EXPECT_DOUBLE_EQ(fd.columnOffset(), 2.75);
    EXPECT_DOUBLE_EQ(fd.rowOffset(), 1.0625);
    EXPECT_DOUBLE_EQ(fd.topMargin(), 0.5);
    EXPECT_DOUBLE_EQ(fd.leftMargin(), 0.1875);
    EXPECT_EQ(fd.pageCopies(), 2);
    EXPECT_EQ(fd.labelCount(), 250);
    EXPECT_EQ(fd.paperSize(), 9);
    EXPECT_EQ(fd.paperWidth(), 2100);
    EXPECT_EQ(fd.paperLength(), 2970);
    EXPECT_EQ(fd.printerDevice(), "PDF");
    EXPECT_EQ(fd.printerPort(), "file:");
    EXPECT_TRUE(fd.printerOverride());
}

TEST(FormData, OrientationUnitsAndPrinterClass)
{
    QTemporaryDir dir;
    FormData fd(makeFormData(dir), nullptr);
    struct Case {
        std::string given, stored;
    };
    // "Landscape" and "l" are stored as "L". Empty text and the other words tried, "portrait" and
    // "Upright", are stored as "P".
    for (const Case& c : { Case { "Landscape", "L" }, Case { "portrait", "P" }, Case { "l", "L" },
             Case { "", "P" }, Case { "Upright", "P" } }) {
        EXPECT_TRUE(fd.setOrientation(c.given));
        EXPECT_EQ(fd.orientation(), c.stored) << c.given;
    }

    // The table was made with "inch", so it is not in centimetres until setUnits(true) writes
    // "cm".
    EXPECT_FALSE(fd.unitsAreCentimetres());
    EXPECT_TRUE(fd.setUnits(true));
    EXPECT_EQ(fd.units(), "cm");
    EXPECT_TRUE(fd.unitsAreCentimetres());
    EXPECT_TRUE(fd.setUnits(false));
    EXPECT_EQ(fd.units(), "inch");

    EXPECT_EQ(fd.storedPrinterClass(), 1);
    // printerClass returns the detected class it is given, unless the class override is on. Then
    // it returns the stored class: 1 from the 0x81 written at setup, then 4 after
    // setPrinterClass(4).
    EXPECT_EQ(fd.printerClass(5), 5); // override off: the detected class
    EXPECT_TRUE(fd.setClassOverride(true));
    EXPECT_EQ(fd.printerClass(5), 1);
    EXPECT_TRUE(fd.setPrinterClass(4));
    EXPECT_EQ(fd.printerClass(5), 4);
}

// The flag passed as the third constructor argument is the inverse of the TrueType setting:
// turning TrueType off sets it to true, and turning it on clears it.
TEST(FormData, TrueTypeSetterSetsTheProgramWideBitmapFlag)
{
    QTemporaryDir dir;
    bool bitmap = false;
    FormData fd(makeFormData(dir), nullptr, &bitmap);
    EXPECT_TRUE(fd.setTrueType(false));
    EXPECT_TRUE(bitmap);
    EXPECT_FALSE(fd.trueType());
    EXPECT_TRUE(fd.setTrueType(true));
    EXPECT_FALSE(bitmap);
    EXPECT_TRUE(fd.trueType());
}

// This table lacks PprSrc and Correction. Reading them gives the defaults, and writing them
// appends the two columns at kPositionalFormDataColumns and the index after it. The one record and
// its earlier values survive.
TEST(FormData, ColumnsAddedOnDemandKeepTheRecord)
{
    QTemporaryDir dir;
    const auto path = makeFormData(dir, false);
    FormData fd(path, nullptr);
    EXPECT_EQ(fd.paperSource(), kDefaultPaperSource);
    EXPECT_EQ(fd.correction(), kDefaultCorrection);
    EXPECT_TRUE(fd.setCorrection(-12));
    EXPECT_TRUE(fd.setPaperSource(4));
    EXPECT_EQ(fd.correction(), -12);
    EXPECT_EQ(fd.paperSource(), 4);
    EXPECT_DOUBLE_EQ(fd.labelWidth(), 2.625);
    EXPECT_EQ(fd.printerDriver(), "winspool");

    DbfTable t;
    ASSERT_TRUE(t.open(path).ok());
    EXPECT_EQ(t.columnCount(), kPositionalFormDataColumns + 2);
    EXPECT_EQ(t.columnIndex("PprSrc"), kPositionalFormDataColumns);
    EXPECT_EQ(t.columnIndex("Correction"), kPositionalFormDataColumns + 1);
    EXPECT_EQ(t.recordCount(), 1u);
}

// With no file, each of the four checked reads shows message 235 once. columns() and setColumns
// report nothing, so the count stays at four. setColumns still returns false.
TEST(FormData, UnreadableRecordShowsMessage235ForTheCheckedReads)
{
    QTemporaryDir dir;
    const auto missing = std::filesystem::path(dir.path().toStdString()) / "formdata.dbf";
    test::RecordingReporter r;
    FormData fd(missing, &r.reporter);
    EXPECT_EQ(fd.labelHeight(), 0);
    EXPECT_EQ(fd.labelWidth(), 0);
    EXPECT_FALSE(fd.trueType());
    EXPECT_FALSE(fd.classOverride());
    EXPECT_EQ(r.presenter.numbers(), (std::vector<int> { 235, 235, 235, 235 }));
    EXPECT_EQ(fd.columns(), 0);
    EXPECT_FALSE(fd.setColumns(2));
    EXPECT_EQ(r.presenter.shown.size(), 4u);

    // A table with no record reads the same way.
    DbfTable::create(missing, formDataColumns());
    test::RecordingReporter r2;
    FormData empty(missing, &r2.reporter);
    EXPECT_EQ(empty.labelHeight(), 0);
    // A table with no record also fails the checked read, and only labelHeight is called, so
    // exactly one 235 appears.
    EXPECT_EQ(r2.presenter.numbers(), std::vector<int> { 235 });
}

} // namespace
} // namespace sk
