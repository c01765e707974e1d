/*
 * Checks TBarcodeChoice's load and save round trip and the related free functions without opening
 * any window. openAndOk loads a field's type, density, options, size and rotation, records the
 * choices as shown after Load, and then saves as OK would into a copy of the input options. Each
 * test can therefore compare what the user would see with what is stored. Other tests call
 * NormalisedRotation and ReDeriveBarcodeFields directly on values and on a FieldList.
 */
#include "barcode/Bcfntctl.h"
#include "barcode/FontFace.h"

#include <gtest/gtest.h>

using namespace sk;

namespace {

// The outcome of one openAndOk run: the saved options, face, height and rotation, together with
// the choices as they were shown after Load.
struct Saved {
    tOptsCtl options;
    std::string face;
    int height = 0;
    int rotation = 0;
    BarcodeChoices shown;
};

Saved openAndOk(FieldType type, int density, std::initializer_list<Option> options, int size = 36,
    int rotation = 0, int printerClass = 0)
{
    tOptsCtl o;
    for (Option x : options)
        o.set(x);
    TBarcodeChoice choice;
    choice.Load(type, density, o, size, rotation);
    Saved s;
    s.shown = choice.choices();
    // Save starts from the loaded options, so the tests can see which flags it sets, clears or
    // leaves alone.
    s.options = o;
    choice.Save(s.options, s.face, s.height, s.rotation, printerClass);
    return s;
}

} // namespace

TEST(BarcodeChoice, SerialShippingModeIsStoredWithItsTopFlag)
{
    const Saved s = openAndOk(FieldType::Code128, 2, { UCCbot, hri128bot, hri128rit });
    EXPECT_EQ(s.shown.code128Mode, Code128Choice::SerialShipping);
    EXPECT_TRUE(s.options.has(UCCtop));
    EXPECT_FALSE(s.options.has(UCCbot));
    EXPECT_TRUE(s.options.has(SubSetABC));
    EXPECT_TRUE(s.options.has(hri128bot)) << "the HRI block keeps its own position";
    EXPECT_TRUE(s.options.has(hri128rit));
}

TEST(BarcodeChoice, AnyForcedSubsetBecomesSubsetBOnly)
{
    const Saved s = openAndOk(FieldType::Code128, 2, { std128, SubSetC });
    EXPECT_TRUE(s.shown.subsetBOnly);
    EXPECT_TRUE(s.options.has(SubSetB));
    EXPECT_FALSE(s.options.has(SubSetC));
    EXPECT_TRUE(s.options.has(std128));
}

TEST(BarcodeChoice, UpsShippingContainerForcesLowDensity)
{
    const Saved s = openAndOk(FieldType::I2of5, 2, { UPS });
    EXPECT_TRUE(s.shown.upsShipping);
    EXPECT_EQ(s.shown.density, 5);
    EXPECT_TRUE(s.options.has(UPS));
    EXPECT_FALSE(s.options.has(stdI25));
}

TEST(BarcodeChoice, ZipIsSize19WithTheDeliveryPointFace)
{
    const Saved s = openAndOk(FieldType::Zip, 2, {}, 40);
    EXPECT_EQ(s.height, 19);
    EXPECT_EQ(s.face, "Zip4 Delivery Point");
}

TEST(BarcodeChoice, RotationSnapsToQuarterTurns)
{
    // These cases mark the rounding boundaries. 45 stays 0 while 46 becomes 90, so an exact half
    // rounds down. 316 and above wrap to 0, and a negative value such as -5 also gives 0.
    struct Case {
        int in, out;
    } cases[] = { { 0, 0 }, { 45, 0 }, { 46, 90 }, { 100, 90 }, { 135, 90 }, { 136, 180 }, { 226, 270 },
        { 316, 0 }, { 360, 0 }, { 400, 0 }, { -5, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(NormalisedRotation(c.in), c.out) << c.in;
    // The same snapping applies through Save: a field loaded with rotation 100 is stored as 90.
    EXPECT_EQ(openAndOk(FieldType::Code39, 2, { hriC39bot }, 36, 100).rotation, 90);
}

TEST(BarcodeChoice, UnsetChoicesTakeTheirDefaults)
{
    const Saved s = openAndOk(FieldType::UpcEan, 0, {});
    EXPECT_EQ(s.shown.density, 2) << "NoDensity opens as Medium";
    EXPECT_TRUE(s.options.has(UPCA));
    EXPECT_TRUE(s.options.has(NOSUP));
    const Saved msi = openAndOk(FieldType::Msi, 2, { M10, M11 });
    EXPECT_TRUE(msi.options.has(M10));
    EXPECT_FALSE(msi.options.has(M11));
}

TEST(BarcodeChoice, ReDerivingTakesTheFaceOfTheNewClassAndLeavesPdf417Alone)
{
    FieldList list;
    pFastRec code39;
    code39.type = FieldType::Code39;
    code39.density = Density::High;
    code39.mainFont = { "Old Face", 30, 1, kBlack, 0 };
    code39.rotation = 100;
    code39.options.set(hriC39top);
    list.appendEntry(code39);
    pFastRec pdf;
    pdf.type = FieldType::Pdf417;
    pdf.mainFont.name = "untouched";
    list.appendEntry(pdf);

    // The count of 1 means only the Code 39 field was re-derived and the PDF417 entry was skipped.
    // list.at starts at 1 here, so at(1) is the first entry appended.
    EXPECT_EQ(ReDeriveBarcodeFields(list, 1), 1);
    const pFastRec& f = list.at(1);
    EXPECT_EQ(f.mainFont.name, BarcodeFaceName(2, 1, 1));
    // The two face names differ only in their last argument, which is the printer class passed to
    // ReDeriveBarcodeFields.
    EXPECT_NE(f.mainFont.name, BarcodeFaceName(2, 1, 0)) << "faces differ between classes";
    EXPECT_EQ(f.rotation, 90);
    EXPECT_EQ(f.mainFont.height, 30);
    EXPECT_TRUE(f.options.has(hriC39top));
    EXPECT_EQ(list.at(2).mainFont.name, "untouched");
}
