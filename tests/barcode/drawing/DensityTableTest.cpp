// The density file the build writes, its loading, and the face names and widths taken from it.
#include "barcode/BitmapBars.h"
#include "barcode/DensCtl.h"
#include "barcode/DrawBarcode.h"
#include "barcode/FontFace.h"
#include "barcode/drawing/Decode.h"
#include "barcode/drawing/Symbols.h"
#include "support/TestSupport.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

namespace sk {
namespace {

// Loads the file the build wrote; a failed load counts as a non-fatal test failure and the table
// is still returned.
DensityTable shippedTable()
{
    DensityTable t;
    EXPECT_TRUE(t.load(test::builtProgramDir() / kDensityFileName));
    return t;
}

TEST(DensityFile, ShippedFileHoldsEighteenRecordsWithWidthsForEveryBarcodeClassAndDensity)
{
    const std::string bytes = test::readFile(test::builtProgramDir() / kDensityFileName);
    // The file is exactly 18 fixed-size records, with nothing before or after them.
    EXPECT_EQ(bytes.size(), size_t(18 * kDensityRecordSize));
    const DensityTable t = shippedTable();
    for (int type = 2; type <= 8; ++type)
        for (int cls = 0; cls <= 5; ++cls)
            for (int d = 0; d <= 6; ++d) {
                EXPECT_GT(t.W(type, cls, d), 0) << type << "/" << cls << "/" << d;
                // Types 2, 5, 6 and 7 are checked as wide/narrow symbologies, with a narrow bar of
                // at least one dot and a wide bar at least twice it; the others need module widths
                // 1 to 4 of at least 1, 2, 3 and 4 dots.
                const bool wideNarrow = type == 2 || type == 5 || type == 6 || type == 7;
                if (wideNarrow) {
                    const auto& n = t.N(type, cls, d);
                    EXPECT_GE(n[NarrowBar], 1);
                    EXPECT_GE(n[WideBar], 2 * n[NarrowBar]) << type << "/" << cls << "/" << d;
                } else {
                    const auto& m = t.M(type, cls, d);
                    for (int k = 1; k <= 4; ++k)
                        EXPECT_GE(m[size_t(k - 1)], k) << type;
                }
            }
    // Reserved classes stay zero; Zip has no widths.
    EXPECT_EQ(t.W(2, 6, 2), 0);
    EXPECT_EQ(t.W(9, 0, 2), 0);
    // Densities get wider from High to Low, and Medium stands for 0 and 6.
    EXPECT_LT(t.M(4, 0, 1)[0], t.M(4, 0, 5)[0]);
    EXPECT_EQ(t.M(4, 0, 0), t.M(4, 0, 2));
    EXPECT_EQ(t.N(2, 1, 6), t.N(2, 1, 2));
    // Code 128 Medium at 600 dpi: 10 mil is 6 dots; UPC/EAN nominal 13 mil is 8 dots.
    EXPECT_EQ(t.M(4, 0, 2)[0], 6);
    EXPECT_EQ(t.M(3, 0, 2)[0], 8);
}

TEST(DensityFile, MissingOrShortFilesReportAndKeepWhatWasRead)
{
    test::TempProgramDir dir;
    test::RecordingReporter r;
    ProgramContext ctx;
    ctx.programDir = dir.path();
    ctx.reporter = &r.reporter;
    const std::string full = test::readFile(test::builtProgramDir() / kDensityFileName);

    DensityTable t;
    // A five-record file fails with one message, yet types 2 to 4 keep their widths and 5 to 8
    // stay zero, so what was read before the end is kept.
    dir.write(kDensityFileName, full.substr(0, 5 * kDensityRecordSize));
    EXPECT_FALSE(LoadDensityTable(t, ctx));
    ASSERT_EQ(r.presenter.shown.size(), 1u);
    EXPECT_EQ(r.presenter.shown[0].text, "Density Not Loaded!");
    EXPECT_EQ(r.presenter.shown[0].caption, "Problem!");
    for (int type : { 2, 3, 4 })
        EXPECT_GT(t.W(type, 0, 2), 0) << type;
    for (int type : { 5, 6, 7, 8 })
        EXPECT_EQ(t.W(type, 0, 2), 0) << type;

    // A missing file also fails and reports again, and the table is emptied rather than left with
    // the earlier types.
    std::filesystem::remove(dir.file(kDensityFileName));
    EXPECT_FALSE(LoadDensityTable(t, ctx));
    EXPECT_EQ(t.W(2, 0, 2), 0); // replaced wholesale
    EXPECT_EQ(r.presenter.shown.size(), 2u);

    // The full file then loads without a new message and fills type 8 too.
    dir.write(kDensityFileName, full);
    EXPECT_TRUE(LoadDensityTable(t, ctx));
    EXPECT_EQ(r.presenter.shown.size(), 2u);
    EXPECT_GT(t.W(8, 0, 2), 0);
}

// Without a density file every entry is zero: Bitmap elements (and the Code 39 gap) fall back
// to one dot, and TrueType mode sets the font at its own width.
TEST(DensityFile, UnreadEntriesDrawOneDotElementsAndTheFontsOwnWidth)
{
    test::loadBuiltFonts();
    const DensityTable empty;
    const auto field = test::encodeField(FieldType::Code39, {}, "AB");
    const auto measured = MeasureBitmapCharacters(empty, FieldType::Code39, 0, 2, field.encoded, true, 600);
    EXPECT_EQ(measured.total, int(field.encoded.size()) * 10); // 9 elements and the gap
    QImage image = test::blankImage(measured.total + 40, 60, 600);
    QPainter p(&image);
    BarcodeDrawSetup setup;
    setup.table = &empty;
    setup.type = FieldType::Code39;
    setup.sizePoints = 4;
    BarcodeDrawing how;
    how.x = 20;
    how.y = 10;
    how.printing = true;
    how.bitmapMode = true;
    DrawBarcode(p, setup, field.encoded, how);
    p.end();
    const auto runs = test::runsAlong(image, 20);
    // Along row 20 every run is one dot wide, and there is one run fewer than the measured dots.
    EXPECT_EQ(runs.size(), size_t(measured.total - 1));
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), long(runs.size()));

    // A zero table width means TrueType mode measures the text at the face's own advance, compared
    // within half a pixel with Qt's metrics at the same pixel size.
    EXPECT_EQ(CharacterWidthValue(empty, 2, 2, 0), 0);
    QImage probe = test::blankImage(1, 1, 600);
    QPainter q(&probe);
    setup.sizePoints = 36;
    QFont face(QString::fromStdString(BarcodeFaceName(2, 2, 0)));
    face.setPixelSize(300); // 36 points at 600 dpi
    EXPECT_NEAR(TrueTypeStringWidth(q, setup, true, field.encoded, 0),
        QFontMetricsF(face).horizontalAdvance(QString::fromLatin1(field.encoded.c_str())), 0.5);
}

TEST(DensityFile, RecordLayoutIsClassMajorWithThreeArrays)
{
    // A record holds one W byte per slot, then eight M bytes per slot from offset 63, then five N
    // bytes per slot from 567, where slot is class × 7 + density and 63 + 63 × 8 = 567. Class 3,
    // density 4 is slot 25, so its M bytes start at 263 and its N bytes at 692.
    std::array<unsigned char, kDensityRecordSize> bytes {};
    const size_t slot = 3 * 7 + 4; // class 3, density 4
    bytes[slot] = 11;
    for (size_t i = 0; i < 8; ++i)
        bytes[63 + slot * 8 + i] = uint8_t(20 + i);
    for (size_t i = 0; i < 5; ++i)
        bytes[567 + slot * 5 + i] = uint8_t(40 + i);
    DensityTable t;
    t.setRecord(7, DensityRecord::fromBytes(bytes.data()));
    EXPECT_EQ(t.W(7, 3, 4), 11);
    // M index 7 is byte 263 + 7, written as 27; N index 4 is byte 696, written as 44.
    EXPECT_EQ(t.M(7, 3, 4)[7], 27);
    EXPECT_EQ(t.N(7, 3, 4)[4], 44);
    // Any other slot, class 9, or a type with no record reads as zero.
    EXPECT_EQ(t.W(7, 4, 3), 0);
    EXPECT_EQ(t.W(7, 9, 0), 0);
    EXPECT_EQ(t.W(18, 0, 0), 0);
}

TEST(FaceNames, FollowSymbologyDensityAndClass)
{
    struct Case {
        int type, density, cls;
        const char* face;
    } cases[] = {
        { 2, 4, 2, "Code 39 Medium LJ2,3" },
        { 2, 4, 1, "Code 39 AIAG B-4 LJ2,3" },
        { 2, 3, 0, "Code 39 AIAG B-3 LJ4" },
        { 3, 5, 2, "UPC/EAN Low Inkjet" },
        { 3, 3, 3, "UPC/EAN Alt 1 Med Matrix" },
        { 4, 1, 0, "Code 128 High LJ4" },
        { 4, 0, 5, "Code 128 Medium LJ5" },
        { 4, 6, 4, "Code 128 Medium LJ2,3" },
        { 5, 4, 1, "I 2of5 Alt 2 Med LJ2,3" },
        { 6, 5, 0, "MSI Low LJ4" },
        { 7, 2, 2, "Codabar Medium LJ2,3" },
        { 8, 4, 0, "Code 93 AIAG B-4 LJ4" },
        { 9, 1, 0, "Zip4 Delivery Point" },
        { 9, 5, 3, "Zip4 Delivery Point" },
        { 10, 3, 0, "PDF417 Alt Med 1 LJ4" },
        { 10, 4, 1, "PDF417 Alt Med 2 LJ2,3" },
        { 1, 2, 0, "" },
    };
    // Densities 0 and 6 name the Medium face, Zip ignores density and class, and type 1 has no
    // face.
    for (const auto& c : cases)
        EXPECT_EQ(BarcodeFaceName(c.type, c.density, c.cls), c.face);
}

TEST(FaceNames, FontFilesFollowTheFileTable)
{
    struct Case {
        int type, density, cls;
        const char* file;
    } cases[] = {
        { 2, 1, 0, "C39hiLJ4" },
        { 4, 2, 1, "128mdLJ2" },
        { 3, 5, 2, "UPCloINK" },
        { 5, 3, 3, "i25b3D2" },
        { 2, 4, 2, "C39mdLJ2" },
        { 9, 3, 1, "ZIP" },
        { 10, 2, 0, "C39mdLJ4" },
        { 4, 0, 5, "128mdLJ4" },
        { 8, 6, 4, "C93mdD2" },
        { 7, 4, 1, "CODb4LJ2" },
        { 6, 5, 2, "MSIloLJ2" },
    };
    // File names follow their own table: PDF417 maps to a Code 39 file, and class 5 of Code 128 to
    // the LJ4 file.
    for (const auto& c : cases)
        EXPECT_EQ(BarcodeFontFileName(c.type, c.density, c.cls), c.file);
}

TEST(FaceNames, CharacterWidthValueComesFromTheTableExceptZipPdfAndBitmap)
{
    const DensityTable t = shippedTable();
    // CharacterWidthValue takes density before class, the reverse of W; the bitmap flag, Zip and
    // PDF417 all give 0.
    EXPECT_EQ(CharacterWidthValue(t, 4, 2, 0), t.W(4, 0, 2));
    EXPECT_GT(CharacterWidthValue(t, 4, 2, 0), 0);
    EXPECT_EQ(CharacterWidthValue(t, 4, 2, 0, true), 0);
    EXPECT_EQ(CharacterWidthValue(t, 9, 2, 0), 0);
    EXPECT_EQ(CharacterWidthValue(t, 10, 2, 0), 0);
    // For type 5 with the flag set, the density becomes 5 whatever was asked; otherwise the asked
    // density stands.
    EXPECT_EQ(EffectiveDensity(5, 1, true), 5);
    EXPECT_EQ(EffectiveDensity(5, 1, false), 1);
    EXPECT_EQ(EffectiveDensity(4, 1, true), 1);
}

} // namespace
} // namespace sk
