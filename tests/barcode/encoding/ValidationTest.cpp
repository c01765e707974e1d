// Validation sets, length limits and the length rule.
#include "EncodingTestSupport.h"

#include "barcode/Validation.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

using test::attrs;
using test::opts;
using T = FieldType;

// Each case lists bytes that must be in the returned set and bytes that must not be; bytes in
// neither list go unchecked. The data field matters only in the serial marker cases: "1!23!"
// admits '!' unless the NotFixed attribute is given, and "!1234567890!" does not admit it.
TEST(ValidCharacterSet, ByTable)
{
    const struct {
        const char* name;
        T type;
        tOptsCtl o;
        AttributeSet a;
        std::string data;
        std::string accepted;
        std::string refused;
    } cases[] = {
        { "text takes anything", T::Text, {}, {}, "", "a\x01\xFF", "" },
        { "Code 39", T::Code39, {}, {}, "", "AZ09 #$%()+-./:@_\xAF\b", "a!*,\x01" },
        { "Code 39 full ASCII", T::Code39, opts({ FASCII }), {}, "",
            std::string("a\x7F", 2) + std::string(1, '\0'), "\x80" },
        { "Code 93", T::Code93, {}, {}, "", "a~\x01", "\x80\xBB" },
        { "UPC digits", T::UpcEan, {}, {}, "", "0123456789:@_\xAF", "A -" },
        { "Code 128 shipping", T::Code128, opts({ UCCtop }), {}, "", "09\xBB", "A" },
        { "Code 128 subset C", T::Code128, opts({ SubSetC }), {}, "", "09\xBB", "A" },
        { "Code 128 subset B", T::Code128, opts({ SubSetB }), {}, "", " a\x7F\xBB", "\x1F" },
        { "Code 128 subset A", T::Code128, opts({ SubSetA }), {}, "",
            "\x01"
            "A_\xBB",
            "a`" },
        { "Code 128", T::Code128, {}, {}, "",
            "\x01"
            "a\x7F\xBB",
            "\x80" },
        { "Codabar", T::Codabar, {}, {}, "", "$*+-./09:abcdent", "fA" },
        { "Zip", T::Zip, {}, {}, "", " -09", "A" },
        { "serial marker allows !", T::UpcEan, {}, {}, "1!23!", "!", "" },
        { "but not with NotFixed", T::UpcEan, {}, attrs({ NotFixed }), "1!23!", "", "!" },
        { "not for an invalid marker", T::UpcEan, {}, {}, "!1234567890!", "", "!" },
        { "graphic types have no set", T::FillBox, {}, {}, "", "\b", "A:" },
    };
    for (const auto& c : cases) {
        const CharacterSet set = ValidCharacterSet(c.type, c.o, c.a, c.data);
        // The cast to unsigned char makes bytes above 0x7F, such as '\xAF', test as 175 rather
        // than a negative value. A failure prints that number beside the case name.
        for (const char ch : c.accepted)
            EXPECT_TRUE(set.test(static_cast<unsigned char>(ch)))
                << c.name << " " << int(static_cast<unsigned char>(ch));
        for (const char ch : c.refused)
            EXPECT_FALSE(set.test(static_cast<unsigned char>(ch)))
                << c.name << " " << int(static_cast<unsigned char>(ch));
    }
    const CharacterSet zip = ValidCharacterSet(T::Zip, {}, {}, "");
    // The set's text lists its members in ascending byte order. For Zip these are backspace (8),
    // space, '-', the digits, ':', '@', '_' and 175, so the set is wider than " -09".
    EXPECT_EQ(characterSetText(zip), "\b -0123456789:@_\xAF");
    // The index is zero-based: in "123A4" the 'A' sits at 3. When every byte is valid the result
    // is npos.
    EXPECT_EQ(firstInvalidCharacter("123A4", zip), 3u);
    EXPECT_EQ(firstInvalidCharacter("12-34", zip), std::string_view::npos);
}

// Fixed-length variants give a limit pair one apart, and the rule equals the lower value.
// Supplements add their digits: UPC-A with SUP2 is 11+2=13, and EAN-13 with SUP5 is 12+5=17. MSI
// gives a minimum of 0 and a rule equal to the negated maximum, for example {0,14} and -14 with
// M10. Types without limits give {0,0} and 0. With two variants set, the later one (EAN13 after
// UPCE) decides.
TEST(LengthLimits, ByTable)
{
    const struct {
        const char* name;
        T type;
        tOptsCtl o;
        LengthLimits limits;
        int rule;
    } cases[] = {
        { "UPC-A", T::UpcEan, opts({ UPCA }), { 11, 12 }, 11 },
        { "UPC-E", T::UpcEan, opts({ UPCE }), { 6, 7 }, 6 },
        { "UPC-E1", T::UpcEan, opts({ UPCE1 }), { 6, 7 }, 6 },
        { "EAN-8", T::UpcEan, opts({ EAN8 }), { 7, 8 }, 7 },
        { "EAN-13", T::UpcEan, opts({ EAN13 }), { 12, 13 }, 12 },
        { "later variant wins", T::UpcEan, opts({ UPCE, EAN13 }), { 12, 13 }, 12 },
        { "UPC-A + 2", T::UpcEan, opts({ UPCA, SUP2 }), { 13, 14 }, 13 },
        { "EAN-13 + 5", T::UpcEan, opts({ EAN13, SUP5 }), { 17, 18 }, 17 },
        { "SSCC", T::Code128, opts({ UCCtop }), { 19, 19 }, 19 },
        { "SSCC bottom", T::Code128, opts({ UCCbot }), { 19, 19 }, 19 },
        { "SCC-14", T::Code128, opts({ SCC14 }), { 13, 13 }, 13 },
        { "Code 128", T::Code128, opts({ std128 }), { 0, 0 }, 0 },
        { "UPS", T::I2of5, opts({ UPS }), { 13, 13 }, 13 },
        { "I25", T::I2of5, {}, { 0, 0 }, 0 },
        { "MSI", T::Msi, opts({ M0 }), { 0, 13 }, -13 },
        { "MSI M10", T::Msi, opts({ M10 }), { 0, 14 }, -14 },
        { "MSI M11", T::Msi, opts({ M11 }), { 0, 14 }, -14 },
        { "Code 39", T::Code39, {}, { 0, 0 }, 0 },
        { "text", T::Text, {}, { 0, 0 }, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarcodeLengthLimits(c.type, c.o), c.limits) << c.name;
        EXPECT_EQ(LengthRule(c.type, c.o), c.rule) << c.name;
    }
    // Both ends are inclusive: 12 lies within {11,12}, while 10 and 13 fall outside. A zero
    // minimum accepts a length of 0.
    EXPECT_TRUE(lengthWithin({ 11, 12 }, 12));
    EXPECT_FALSE(lengthWithin({ 11, 12 }, 13));
    EXPECT_FALSE(lengthWithin({ 11, 12 }, 10));
    EXPECT_TRUE(lengthWithin({ 0, 13 }, 0));
    EXPECT_FALSE(lengthWithin({ 0, 13 }, 14));
}

} // namespace
} // namespace sk
