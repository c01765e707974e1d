/*
 * Checks the name tables for field types, densities, options and attributes. Each index's name
 * must map back to the same value. A few enumerators sit at fixed table positions: hriC93rit at
 * 55, ZoomNav at 32. Names outside the tables, lowercase or empty names included, match nothing.
 */
#include "model/FieldTypes.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

TEST(FieldTypes, NamesRoundTripByIndexAndName)
{
    // The loop starts at 1 because index 0 is Blank, and its name is not matched (see the first
    // check of the last test).
    for (int i = 1; i < kFieldTypeCount; ++i)
        EXPECT_EQ(fieldTypeFromName(fieldTypeName(i)), FieldType(i)) << i;
    for (int i = 0; i < kDensityCount; ++i)
        EXPECT_EQ(densityFromName(densityName(i)), Density(i)) << i;
    for (int i = 0; i < kOptionCount; ++i)
        EXPECT_EQ(optionFromName(optionName(i)), Option(i)) << i;
    for (int i = 0; i < kNamedAttributeCount; ++i)
        EXPECT_EQ(attributeFromName(attributeName(i)), Attribute(i)) << i;
}

TEST(FieldTypes, EnumeratorsMatchTablePositions)
{
    EXPECT_EQ(optionName(hriUPC), "hriUPC");
    EXPECT_EQ(optionName(stdI25), "stdI25");
    EXPECT_EQ(optionName(UPS), "UPS");
    EXPECT_EQ(optionName(M0), "M0");
    EXPECT_EQ(optionName(hriCODbot), "hriCODbot");
    EXPECT_EQ(optionName(hriC93rit), "hriC93rit");
    EXPECT_EQ(int(hriC93rit), 55);
    EXPECT_EQ(attributeName(MasterSer), "MasterSer");
    EXPECT_EQ(attributeName(ConfirmDel), "ConfirmDel");
    EXPECT_EQ(attributeName(ZoomNav), "ZoomNav");
    EXPECT_EQ(int(ZoomNav), 32);
    EXPECT_EQ(fieldTypeName(FieldType::FillCircle), "FILLCIRCLE");
}

TEST(FieldTypes, UnknownAndBlankNamesAreNotMatched)
{
    EXPECT_FALSE(fieldTypeFromName("Blank")); // a stored row compares codes 1..17 only
    EXPECT_FALSE(fieldTypeFromName("txt"));
    EXPECT_FALSE(densityFromName("medium"));
    EXPECT_FALSE(optionFromName(""));
    EXPECT_FALSE(attributeFromName("Rot360"));
    // Each index just past a table's end gives an empty name: 33 after ZoomNav, 56 after
    // hriC93rit, and 18 after the last field type.
    EXPECT_EQ(attributeName(33), "");
    EXPECT_EQ(optionName(56), "");
    EXPECT_EQ(fieldTypeName(18), "");
}

} // namespace
} // namespace sk
