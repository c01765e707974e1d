// Field table rows: every field type written and read back, the by-name HRI columns, geometry,
// rotation and the Data/LongData split.
#include "model/FieldRow.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace sk {
namespace {

using dbf::DbfTable;

std::filesystem::path tableIn(const QTemporaryDir& dir, const char* name = "savelbl.dbf")
{
    return std::filesystem::path(dir.path().toStdString()) / name;
}

// A field table with the full layout, or without the named columns.
std::filesystem::path makeTable(const QTemporaryDir& dir, std::vector<std::string> without = {})
{
    std::vector<dbf::ColumnDef> columns;
    // Columns keep fieldRecordColumns() order; the ones listed in `without` are dropped to imitate
    // tables that lack them.
    for (const auto& c : fieldRecordColumns())
        if (std::find(without.begin(), without.end(), c.name) == without.end())
            columns.push_back(c);
    const auto path = tableIn(dir);
    // EXPECT rather than ASSERT, so the path is still returned when creation fails.
    EXPECT_TRUE(DbfTable::create(path, columns).ok());
    return path;
}

// A field of `type` with every stored value set to something other than its default.
pFastRec sampleField(FieldType type, int number)
{
    // Every value differs from its default, so a value that is dropped or mixed up on the round
    // trip shows in describe().
    pFastRec f;
    f.type = type;
    f.fieldNum = number;
    f.density = Density::B4;
    f.options.set(hriC93top);
    f.options.set(UPCA);
    f.options.set(SUP5);
    f.attr.attributes.set(NotFixed);
    f.attr.attributes.set(Rot270);
    // For types whose style columns are the HRI font's, the main font keeps no style or colour.
    f.mainFont = { "Courier New", 14, 0, kBlack, 0 };
    f.hriFont = { "Arial Narrow", 8, 0, kBlack, 0 };
    // Style and colour go on whichever font the style columns belong to for this type; the other
    // font keeps 0 so the two cannot be confused.
    FieldFont& styled = styleColumnsAreHri(type) ? f.hriFont : f.mainFont;
    styled.style = StyleBold | StyleUnderline;
    styled.color = 0x0000FF;
    // These rotations mirror what loading keeps: 0 for rectangle types other than Pdf417 and
    // Picture, and then also 0 for Journal, Box and every type from FillBox on, while all the
    // others keep 90.
    f.rotation = isRectangleType(type) && type != FieldType::Pdf417 && type != FieldType::Picture ? 0 : 90;
    if (type == FieldType::Journal || type == FieldType::Box || type >= FieldType::FillBox)
        f.rotation = 0;
    // Both fonts carry the field's rotation, as a loaded row gives them.
    f.mainFont.rotation = f.rotation;
    f.hriFont.rotation = f.rotation;
    // Long-data types get over 300 characters with CR LF and a high byte; the others get short
    // text with a CR and byte 0x80 that the writer must escape.
    if (!hasNoData(type))
        f.data = usesLongData(type) ? std::string("line one\r\nline \xe9 two ") + std::string(300, 'x')
                                    : "A\rB !0042! @1@ \x80";
    f.left = 0.25;
    f.top = 0.5;
    if (isRectangleType(type)) {
        f.width = 1.5;
        f.height = 0.75;
        // The second corner follows from the first plus the size: right 0.25+1.5=1.75 and bottom
        // 0.5+0.75=1.25.
        f.placeSecondCorner();
    } else {
        f.right = 1.125;
        f.bottom = 0.875;
    }
    // Only a Line keeps a nonzero length.
    f.length = type == FieldType::Line ? 2.5 : 0;
    f.validChars = "0123456789";
    f.prompt = "Enter lot";
    f.attr.link = { true, 1 };
    // A negative increment checks that the sign survives the round trip.
    f.attr.autoInc = { 6, 11, 42, false, "/tmp/m.ser", 2, -5, 3 };
    f.attr.width = 3;
    f.attr.fillColor = 0x00FF00;
    f.attr.lineColor = 0x808080;
    f.attr.fillBrush = kBrushDiagCross;
    return f;
}

std::string describe(const FieldFont& f)
{
    return f.name + "/" + std::to_string(f.height) + "/" + std::to_string(f.style) + "/"
        + std::to_string(f.color) + "/" + std::to_string(f.rotation);
}

// Every stored value of a field, readably.
std::string describe(const pFastRec& f)
{
    const tAutoIncRec& s = f.attr.autoInc;
    std::ostringstream o;
    // The enums are printed as numbers so that a mismatch shows as a readable string difference.
    o << "type " << int(f.type) << " density " << int(f.density) << " options " << f.options.toStoredText()
      << " attrs " << f.attr.attributes.toStoredText() << " main " << describe(f.mainFont) << " hri "
      << describe(f.hriFont) << " rotation " << f.rotation << " data [" << f.data << "] num " << f.fieldNum
      << " geometry " << f.left << "," << f.top << "," << f.right << "," << f.bottom << " size " << f.width
      << "x" << f.height << " length " << f.length << " valid " << f.validChars << " prompt " << f.prompt
      << " link " << f.attr.link.hasLinks << int(f.attr.link.linkCount) << " serial " << s.serialStart << ","
      << s.serialEnd << "," << s.serialValue << "," << s.masterSerial << "," << s.masterFile << ","
      << s.incCount << "," << s.incBy << "," << s.incEvery << " width " << f.attr.width << " colours "
      << f.attr.fillColor << "," << f.attr.lineColor << "," << f.attr.fillBrush;
    return o.str();
}

TEST(FieldRow, EveryFieldTypeRoundTripsThroughAFieldTable)
{
    QTemporaryDir dir;
    const auto path = makeTable(dir);
    FieldList list;
    // One field per type, numbered t+1 in type order.
    for (int t = 0; t < kFieldTypeCount; ++t)
        list.entries().push_back(sampleField(FieldType(t), t + 1));
    // The current field is set so the test can check that saving leaves it unchanged.
    list.setCurrentField(3);

    test::RecordingReporter r;
    {
        // The table is closed at the end of each block before it is reopened for loading.
        DbfTable table;
        ASSERT_TRUE(table.open(path).ok());
        ASSERT_TRUE(SaveFieldListIntoTable(list, table, &r.reporter));
    }
    EXPECT_EQ(list.currentField(), 3);
    // A successful save clears the modified flag.
    EXPECT_FALSE(list.modified());

    FieldList loaded;
    {
        DbfTable table;
        ASSERT_TRUE(table.open(path).ok());
        LoadTableIntoFieldList(table, loaded, &r.reporter);
    }
    // One reporter spans the save and the load, and neither may show any message.
    EXPECT_TRUE(r.presenter.shown.empty());
    ASSERT_EQ(loaded.count(), kFieldTypeCount);
    for (int t = 0; t < kFieldTypeCount; ++t)
        EXPECT_EQ(describe(loaded.entries()[size_t(t)]), describe(list.entries()[size_t(t)]));
}

TEST(FieldRow, SavingTwiceReplacesTheRows)
{
    QTemporaryDir dir;
    const auto path = makeTable(dir);
    FieldList list;
    list.addField(FieldType::Text);
    list.addField(FieldType::Box);
    DbfTable table;
    ASSERT_TRUE(table.open(path).ok());
    ASSERT_TRUE(SaveFieldListIntoTable(list, table, nullptr));
    // After the delete, the second save must replace the two rows rather than add to them, leaving
    // one row.
    list.deleteField(2, nullptr);
    ASSERT_TRUE(SaveFieldListIntoTable(list, table, nullptr));
    FieldList loaded;
    LoadTableIntoFieldList(table, loaded, nullptr);
    EXPECT_EQ(loaded.count(), 1);
}

TEST(FieldRow, StoredValuesAreCodeEscapedNamesAndRectangleCorners)
{
    QTemporaryDir dir;
    const auto path = makeTable(dir);
    DbfTable table;
    ASSERT_TRUE(table.open(path).ok());
    tWorkingField f;
    f.load(sampleField(FieldType::Code93, 4));
    ASSERT_TRUE(WriteWorkingFieldIntoRecord(table, f, 0, 4, nullptr));
    ASSERT_TRUE(table.first());
    // The field type is stored by name rather than as a number.
    EXPECT_EQ(table.text(ColFieldType), "Code 93");
    EXPECT_EQ(table.text(ColDensity), "B4");
    // Options come out in a fixed order, not the order they were set, and each is followed by a
    // comma.
    EXPECT_EQ(table.text(ColOptions), "UPCA,SUP5,hriC93top,");
    EXPECT_EQ(table.text(ColAttributes), "NotFixed,Rot270,");
    // CR and byte 0x80 are written as "(#013)" and "(#128)", their decimal codes in parentheses;
    // the other characters stay as they are.
    EXPECT_EQ(table.text(ColData), "A(#013)B !0042! @1@ (#128)");
    EXPECT_EQ(table.integer(ColFieldNum), 4);

    f.load(sampleField(FieldType::FillBox, 5));
    // A FillBox stores no data, so this text must not reach the row.
    f.data = "not stored";
    f.right = 99; // the second corner follows the first plus width and height
    ASSERT_TRUE(WriteWorkingFieldIntoRecord(table, f, 5, 0, nullptr));
    ASSERT_TRUE(table.go(2).ok());
    // The stored right and bottom come from left/top plus width/height (0.25+1.5, 0.5+0.75); the
    // 99 set above is ignored.
    EXPECT_DOUBLE_EQ(table.number(ColRight), 1.75);
    EXPECT_DOUBLE_EQ(table.number(ColBottom), 1.25);
    EXPECT_EQ(table.text(ColData), "");
}

// Writes raw column values into a fresh row of a full table and reads it back.
pFastRec readRawRow(const std::vector<std::pair<int, std::string>>& values,
    test::RecordingReporter* r = nullptr, std::vector<std::string> without = {})
{
    // The directory and table are destroyed on return, the table first; the returned field is a
    // value and survives them.
    QTemporaryDir dir;
    const auto path = makeTable(dir, without);
    DbfTable table;
    EXPECT_TRUE(table.open(path).ok());
    EXPECT_TRUE(table.append().ok());
    for (const auto& [column, text] : values)
        EXPECT_TRUE(table.setText(column, text).ok()) << column;
    EXPECT_TRUE(table.post().ok());
    EXPECT_TRUE(table.first());
    pFastRec f;
    readFieldRow(table, f, r ? &r->reporter : nullptr, true);
    return f;
}

TEST(FieldRow, RectanglesAreOrderedAndLinesKeepTheirDirection)
{
    struct Case {
        std::string type;
        double left, top, right, bottom;
        double width, height;
    };
    // Rectangle types are reordered so left < right and top < bottom, which gives a 2.0 by 2.0
    // size (2.25-0.25, 3-1); a line or text keeps its stored direction and a zero size.
    const Case cases[] = {
        { "BOX", 0.25, 1.0, 2.25, 3.0, 2.0, 2.0 },
        { "FILLCIRCLE", 0.25, 1.0, 2.25, 3.0, 2.0, 2.0 },
        { "PICT", 0.25, 1.0, 2.25, 3.0, 2.0, 2.0 },
        { "LINE", 2.25, 3.0, 0.25, 1.0, 0, 0 },
        { "TXT", 2.25, 3.0, 0.25, 1.0, 0, 0 },
    };
    for (const Case& c : cases) {
        // Stored with Right < Left and Bottom < Top.
        const pFastRec f = readRawRow({ { ColFieldType, c.type }, { ColLeft, "2.25" }, { ColTop, "3" },
            { ColRight, "0.25" }, { ColBottom, "1" } });
        EXPECT_DOUBLE_EQ(f.left, c.left) << c.type;
        EXPECT_DOUBLE_EQ(f.top, c.top) << c.type;
        EXPECT_DOUBLE_EQ(f.right, c.right) << c.type;
        EXPECT_DOUBLE_EQ(f.bottom, c.bottom) << c.type;
        EXPECT_DOUBLE_EQ(f.width, c.width) << c.type;
        EXPECT_DOUBLE_EQ(f.height, c.height) << c.type;
    }
}

TEST(FieldRow, RotationIsClampedAndIgnoredWhereUnused)
{
    struct Case {
        std::string type, stored;
        int rotation;
    };
    // Rotation above 360 is clamped to 360, not wrapped; JRNL, BOX and FILLCIRCLE are forced to 0
    // while PICT keeps its value.
    const Case cases[] = {
        { "TXT", "450", 360 },
        { "Code 128", "270", 270 },
        { "LINE", "400", 360 },
        { "JRNL", "90", 0 },
        { "BOX", "90", 0 },
        { "FILLCIRCLE", "90", 0 },
        { "PICT", "90", 90 },
    };
    for (const Case& c : cases) {
        const pFastRec f = readRawRow({ { ColFieldType, c.type }, { ColRotation, c.stored } });
        EXPECT_EQ(f.rotation, c.rotation) << c.type;
        EXPECT_EQ(f.mainFont.rotation, c.rotation) << c.type;
        EXPECT_EQ(f.hriFont.rotation, c.rotation) << c.type;
    }
}

TEST(FieldRow, StyleColumnsBelongToTheHriFontOfBarcodesAndGraphics)
{
    struct Case {
        std::string type;
        bool hri;
    };
    // Style 3 and colour 255 land on the HRI font for Code 39, Zip, PICT, LINE and BOX, and on the
    // main font for TXT, PDF417, JRNL and FILLBOX.
    const Case cases[] = { { "TXT", false }, { "Code 39", true }, { "Zip", true }, { "PDF417", false },
        { "PICT", true }, { "JRNL", false }, { "LINE", true }, { "BOX", true }, { "FILLBOX", false } };
    for (const Case& c : cases) {
        const pFastRec f
            = readRawRow({ { ColFieldType, c.type }, { ColFontStyle, "3" }, { ColFontColor, "255" } });
        const FieldFont& styled = c.hri ? f.hriFont : f.mainFont;
        const FieldFont& other = c.hri ? f.mainFont : f.hriFont;
        EXPECT_EQ(styled.style, 3) << c.type;
        EXPECT_EQ(styled.color, 255u) << c.type;
        // The other font must stay at style 0.
        EXPECT_EQ(other.style, 0) << c.type;
    }
}

TEST(FieldRow, UnknownNamesKeepThePreviousValues)
{
    const pFastRec f = readRawRow({ { ColFieldType, "Blank" }, { ColDensity, "Huge" },
        { ColOptions, "hriC39top,Nonsense," }, { ColAttributes, "Bogus,Center" } });
    // "Blank" is a known type name. The unknown density "Huge" leaves NoDensity, and unknown
    // option and attribute names are dropped while known ones are kept, including "Center" with no
    // trailing comma.
    EXPECT_EQ(f.type, FieldType::Blank);
    EXPECT_EQ(f.density, Density::NoDensity);
    EXPECT_EQ(f.options.toStoredText(), "hriC39top,");
    EXPECT_EQ(f.attr.attributes.toStoredText(), "Center,");
}

TEST(FieldRow, MissingHriColumnsGiveDefaultsAfterTheirMessages)
{
    test::RecordingReporter r;
    // Both HRI columns are left out of the table to imitate a table that lacks them.
    const pFastRec f = readRawRow({ { ColFieldType, "Code 39" } }, &r, { "HRISize", "HRIName" });
    EXPECT_EQ(f.hriFont.height, kDefaultHriSize);
    EXPECT_EQ(f.hriFont.name, "Arial");
    ASSERT_EQ(r.presenter.shown.size(), 2u);
    // One message for each missing column, in column order.
    EXPECT_EQ(r.presenter.shown[0].text, "Cannot Find HRISize!");
    EXPECT_EQ(r.presenter.shown[1].text, "Cannot Find HRIName!");

    test::RecordingReporter r2;
    // With only HRISize missing, one message appears and the height still takes its default.
    const pFastRec g = readRawRow({ { ColFieldType, "Code 39" } }, &r2, { "HRISize" });
    EXPECT_EQ(g.hriFont.height, kDefaultHriSize);
    EXPECT_EQ(r2.presenter.shown.size(), 1u);
}

TEST(FieldRow, WritingWithoutHriColumnsSkipsThemWithTheirMessages)
{
    QTemporaryDir dir;
    const auto path = makeTable(dir, { "HRISize", "HRIName" });
    DbfTable table;
    ASSERT_TRUE(table.open(path).ok());
    test::RecordingReporter r;
    tWorkingField f;
    f.load(sampleField(FieldType::Text, 1));
    // The write still succeeds; the missing columns are only reported and skipped.
    ASSERT_TRUE(WriteWorkingFieldIntoRecord(table, f, 1, 0, &r.reporter));
    ASSERT_EQ(r.presenter.shown.size(), 2u);
    EXPECT_EQ(r.presenter.shown[0].text, "Cannot Find HRISize to write");
    EXPECT_EQ(r.presenter.shown[1].text, "Cannot Find HRIName to write");
    tWorkingField back;
    ASSERT_TRUE(ReadRecordIntoWorkingField(table, back, 1, nullptr));
    // The remaining columns still round-trip.
    EXPECT_EQ(back.data, f.data);
}

TEST(FieldRow, FieldNumberZeroWritesNothing)
{
    QTemporaryDir dir;
    const auto path = makeTable(dir);
    DbfTable table;
    ASSERT_TRUE(table.open(path).ok());
    test::RecordingReporter r;
    tWorkingField f;
    f.load(sampleField(FieldType::Text, 0));
    // Field number 0 is refused with the "fldnum is 0!" message.
    EXPECT_FALSE(WriteWorkingFieldIntoRecord(table, f, 0, 0, &r.reporter));
    EXPECT_TRUE(r.presenter.showedText("fldnum is 0!"));
    // first() is false because no row was appended.
    EXPECT_FALSE(table.first());
}

TEST(FieldRow, ReadingAnAbsentNumberLoadsNothing)
{
    QTemporaryDir dir;
    const auto path = makeTable(dir);
    DbfTable table;
    ASSERT_TRUE(table.open(path).ok());
    tWorkingField f;
    f.load(sampleField(FieldType::Text, 1));
    ASSERT_TRUE(WriteWorkingFieldIntoRecord(table, f, 1, 0, nullptr));
    tWorkingField other;
    other.data = "untouched";
    // An absent number returns false and leaves the target's data as it was.
    EXPECT_FALSE(ReadRecordIntoWorkingField(table, other, 2, nullptr));
    EXPECT_EQ(other.data, "untouched");
    // Writing number 2 appends its row; number 1 is rewritten in place.
    ASSERT_TRUE(WriteWorkingFieldIntoRecord(table, f, 2, 0, nullptr));
    // Number 2 is already in the table, so writing number 1 again must rewrite its row in place.
    f.data = "changed";
    ASSERT_TRUE(WriteWorkingFieldIntoRecord(table, f, 1, 0, nullptr));
    EXPECT_TRUE(ReadRecordIntoWorkingField(table, other, 1, nullptr));
    EXPECT_EQ(other.data, "changed");
    // Two rows: number 1 was rewritten rather than appended a second time.
    EXPECT_EQ(table.recordCount(), 2u);
}

TEST(FieldRow, JournalAndPdf417DataMovesFromDataIntoLongData)
{
    for (const char* type : { "JRNL", "PDF417" }) {
        QTemporaryDir dir;
        const auto path = makeTable(dir);
        {
            DbfTable table;
            ASSERT_TRUE(table.open(path).ok());
            table.append();
            table.setText(ColFieldType, type);
            table.setNumber(ColFieldNum, 1);
            // The text is placed in the short Data column, escaped as a writer would store it.
            table.setText(ColData, "old(#013)text");
            ASSERT_TRUE(table.post().ok());
        }
        FieldList list;
        {
            DbfTable table;
            ASSERT_TRUE(table.open(path).ok());
            // Loading also rewrites the row, as the checks below on the reopened table show.
            LoadTableIntoFieldList(table, list, nullptr);
        }
        ASSERT_EQ(list.count(), 1);
        // Once loaded, the "(#013)" escape turns back into a CR.
        EXPECT_EQ(list.at(1).data, "old\rtext") << type;
        DbfTable table;
        ASSERT_TRUE(table.open(path).ok());
        ASSERT_TRUE(table.first());
        EXPECT_EQ(table.text(ColData), "") << type;
        // Data is now empty, and LongData holds the text in its escaped form.
        EXPECT_EQ(table.memo(ColLongData), "old(#013)text") << type;
    }
}

TEST(FieldRow, OverlongDataIsCutAtAWholeEscape)
{
    QTemporaryDir dir;
    const auto path = makeTable(dir);
    DbfTable table;
    ASSERT_TRUE(table.open(path).ok());
    tWorkingField f;
    f.type = FieldType::Text;
    // Escaped, each CR becomes six characters, 262 in all; the expected result shows that neither
    // escape, nor any part of one, survives the cut.
    f.data = std::string(250, 'a') + "\r\r";
    ASSERT_TRUE(WriteWorkingFieldIntoRecord(table, f, 1, 0, nullptr));
    tWorkingField back;
    ASSERT_TRUE(ReadRecordIntoWorkingField(table, back, 1, nullptr));
    EXPECT_EQ(back.data, std::string(250, 'a'));
}

} // namespace
} // namespace sk
