// EncodeForFont: every symbology's mapping to the character contract, the Code 128 subset
// rules, UPC/EAN parity, Codabar memory, zero suppression, dates and the currency layout.
#include "EncodingTestSupport.h"

#include "barcode/Encodation.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

using test::attrs;
using test::bytes;
using test::opts;
using T = FieldType;
using contract::UpcSet;

// Each case table names where its expected values come from: "hand: ..." worked out by hand
// from a published table or rule, or "snapshot": what the encoder gave when the test was
// written, with no outside answer (the character contract's bytes and this encoder's own
// choices, such as where Code 128 changes subset, are of this kind).

// Code 128 string from start and data values: adds checksum and stop.
std::string c128(std::initializer_list<int> values)
{
    // Each value becomes one contract byte through contract::code128Byte. The checksum is built as
    // the values go: the start value is weighted 1 and the data value at position i is weighted i.
    // For example, c128({ 105, 12, 34 }) sums 105 + 1*12 + 2*34 = 185, and 185 % 103 = 82.
    std::string s;
    unsigned sum = 0, pos = 0;
    for (const int v : values) {
        // Position 0 is the start character, and it takes weight 1, the same weight as the first
        // data value. Without this ternary its weight would be 0.
        sum += (pos == 0 ? 1 : pos) * unsigned(v);
        ++pos;
        s += char(contract::code128Byte(v));
    }
    // The checksum symbol is the weighted sum modulo 103, so it is always in 0..102. Value 106 is
    // the Code 128 stop character, and it closes every string this helper makes.
    s += char(contract::code128Byte(int(sum % 103)));
    s += char(contract::code128Byte(106));
    return s;
}

// Maps each decimal digit to its byte in one UPC set. digits must hold only '0'..'9', because *p -
// '0' is passed on unchecked.
std::string upc(UpcSet set, const char* digits)
{
    std::string s;
    for (const char* p = digits; *p; ++p)
        s += char(contract::upcDigitByte(set, *p - '0'));
    return s;
}
// Digits with a parity string ("A"/"B" per digit).
std::string upcParity(const char* digits, const char* parity)
{
    // parity must be at least as long as digits. 'A' picks set A and any other character picks set
    // B, so "ABBAAB" gives odd, even, even, odd, odd, even.
    std::string s;
    for (size_t i = 0; digits[i]; ++i)
        s += char(contract::upcDigitByte(parity[i] == 'A' ? UpcSet::A : UpcSet::B, digits[i] - '0'));
    return s;
}

// One fixture object serves each test, and its memory, serial and clock are shared by every encode
// call in that test. The Codabar start and stop remembered by one call therefore carry into the
// next call.
class Encode : public ::testing::Test {
protected:
    std::string encode(T type, std::string_view data, const tOptsCtl& o = {}, const AttributeSet& a = {},
        std::string_view font = "Font")
    {
        // The environment holds the fixture's own Codabar memory and clock, so state changes made
        // by EncodeForFont can be checked on memory afterwards.
        EncodeEnvironment env { memory, &clock };
        return EncodeForFont(data, serial, type, font, o, a, env);
    }
    // Fixed texts make the Date, LongDate and Time attributes give the same output on every run.
    struct FixedClock : DateTimeTexts {
        std::string shortDate() const override { return "12/31/2026"; }
        std::string longDate() const override { return "Thursday, December 31, 2026"; }
        std::string time() const override { return "11:59 PM"; }
    } clock;
    CodabarMemory memory;
    tAutoIncRec serial;
};

TEST_F(Encode, Code128ByTable)
{
    // The escape is split from the "1" because a hex escape keeps taking hex digits. "\xBB1" would
    // be read as one escape \xBB1, not as 0xBB followed by '1'. The later split literals guard
    // against the same thing.
    const std::string fnc1 = "\xBB"
                             "1";
    // The checksums come from c128 (the published weighting, modulo 103); the subset choices are
    // snapshots.
    const struct {
        const char* name;
        std::string data;
        tOptsCtl o;
        std::string expected;
        const char* source;
    } cases[] = {
        { "all digits: C", "12345678", {}, c128({ 105, 12, 34, 56, 78 }), "snapshot" },
        { "digit run at the end", "AB12345678", {}, c128({ 104, 33, 34, 99, 12, 34, 56, 78 }), "snapshot" },
        { "odd run at the start", "12345AB", {}, c128({ 105, 12, 34, 100, 21, 33, 34 }), "snapshot" },
        { "odd run at the end leaves its first digit", "AB12345", {}, c128({ 104, 33, 34, 17, 99, 23, 45 }),
            "snapshot" },
        { "six digits in the middle", "A123456B", {}, c128({ 104, 33, 99, 12, 34, 56, 100, 34 }),
            "snapshot" },
        { "five digits in the middle", "A12345B", {}, c128({ 104, 33, 17, 18, 19, 20, 21, 34 }), "snapshot" },
        { "three digits at the start", "123A", {}, c128({ 104, 17, 18, 19, 33 }), "snapshot" },
        { "leading FNC1 takes its neighbour's subset", fnc1 + "AB", {}, c128({ 104, 102, 33, 34 }),
            "snapshot" },
        { "FNC1 joined to a C run", fnc1 + "0112345678901231", {},
            c128({ 105, 102, 1, 12, 34, 56, 78, 90, 12, 31 }), "snapshot" },
        { "FNC1 after a C run", "1234" + fnc1 + "A", {}, c128({ 105, 12, 34, 102, 100, 33 }), "snapshot" },
        { "control character needs A, backwards", "AB\x01", {}, c128({ 103, 33, 34, 65 }), "snapshot" },
        { "control character needs A, forwards",
            "\x01"
            "AB",
            {}, c128({ 103, 65, 33, 34 }), "snapshot" },
        { "A then B",
            "\x01"
            "a",
            {}, c128({ 103, 65, 100, 65 }), "snapshot" },
        { "vertical bar is CR", "A|", {}, c128({ 103, 33, 77 }), "snapshot" },
        { "space stand-in",
            "A\xAF"
            "B",
            {}, c128({ 104, 33, 0, 34 }), "snapshot" },
        { "FNC2, FNC3, FNC4 in B",
            "A\xBB"
            "2\xBB"
            "3\xBB"
            "4",
            {}, c128({ 104, 33, 97, 96, 100 }), "snapshot" },
        { "FNC4 in A",
            "\x01\xBB"
            "4",
            {}, c128({ 103, 65, 101 }), "snapshot" },
        { "lone escape at the end", "AB\xBB", {}, c128({ 104, 33, 34 }), "snapshot" },
        { "escape alone is FNC1", "\xBB", {}, c128({ 104, 102 }), "snapshot" },
        { "EAN-128 drops parentheses", fnc1 + "(01)12345678901231", opts({ EAN128top }),
            c128({ 105, 102, 1, 12, 34, 56, 78, 90, 12, 31 }), "snapshot" },
        { "forced C pads odd data", "123", opts({ SubSetC }), c128({ 105, 1, 23 }), "snapshot" },
        { "forced C: unpaired digit and letters in B", "12A34", opts({ SubSetC }),
            c128({ 105, 1, 100, 18, 33, 99, 34 }), "snapshot" },
        { "forced A keeps lower case in B", "ab12", opts({ SubSetA }), c128({ 104, 65, 66, 101, 17, 18 }),
            "snapshot" },
        { "forced B keeps controls in A", "1234\x01", opts({ SubSetB }),
            c128({ 104, 17, 18, 19, 20, 101, 65 }), "snapshot" },
        { "last forced subset wins", "1234", opts({ SubSetA, SubSetB }), c128({ 104, 17, 18, 19, 20 }),
            "snapshot" },
    };
    // Each failure message names the case and the source of its expected value.
    for (const auto& c : cases)
        EXPECT_EQ(encode(T::Code128, c.data, c.o), c.expected) << c.name << " (" << c.source << ")";
}

TEST_F(Encode, UpcEanByTable)
{
    // These are the contract's bytes between the main symbol and its add-on. Each add-on case puts
    // them after the main symbol's closing guard.
    const std::string addOnGap = "DDDDB";
    // The parities are checked by hand against the published EAN-13, UPC-E and add-on parity
    // tables; the guard bytes and the trailing readable digit are the character contract's.
    const struct {
        const char* name;
        tOptsCtl o;
        const char* data;
        std::string expected;
        const char* source;
    } cases[] = {
        { "UPC-A", opts({ UPCA }), "036000291452",
            "?" + upc(UpcSet::A, "036000") + "@" + upc(UpcSet::C, "291452") + "?",
            "hand: left half odd (A), right half C" },
        { "UPC-A short", opts({ UPCA }), "0360", "?" + upc(UpcSet::A, "0360") + "@?", "snapshot" },
        { "EAN-13 leading 0 all A", opts({ EAN13 }), "0123456789012",
            "?" + upc(UpcSet::A, "123456") + "@" + upc(UpcSet::C, "789012") + "?" + upc(UpcSet::A, "0"),
            "hand: leading 0 is all odd" },
        { "EAN-13 leading 5", opts({ EAN13 }), "5901234123457",
            "?" + upcParity("901234", "ABBAAB") + "@" + upc(UpcSet::C, "123457") + "?" + upc(UpcSet::A, "5"),
            "hand: leading 5 is odd even even odd odd even" },
        { "EAN-8", opts({ EAN8 }), "96385074",
            "?" + upc(UpcSet::A, "9638") + "@" + upc(UpcSet::C, "5074") + "?",
            "hand: left half odd (A), right half C" },
        { "UPC-E", opts({ UPCE }), "1234572", "?" + upcParity("123457", "BBAABA") + "A" + upc(UpcSet::B, "2"),
            "hand: check 2, number system 0 is even even odd odd even odd" },
        { "UPC-E1", opts({ UPCE1 }), "1234579",
            "?" + upcParity("123457", "ABBABA") + "A" + upc(UpcSet::B, "9"),
            "hand: check 9, number system 1 is the complement of even odd odd even odd even" },
        { "2-digit add-on", opts({ UPCA, SUP2 }), "03600029145212",
            "?" + upc(UpcSet::A, "036000") + "@" + upc(UpcSet::C, "291452") + "?" + addOnGap
                + upc(UpcSet::A, "1") + "C" + upc(UpcSet::A, "2"),
            "hand: 12 mod 4 = 0 is odd odd" },
        { "2-digit add-on 3 mod 4", opts({ EAN8, SUP2 }), "9638507415",
            "?" + upc(UpcSet::A, "9638") + "@" + upc(UpcSet::C, "5074") + "?" + addOnGap + upc(UpcSet::B, "1")
                + "C" + upc(UpcSet::B, "5"),
            "hand: 15 mod 4 = 3 is even even" },
        { "5-digit add-on", opts({ UPCE, SUP5 }), "123457212345",
            "?" + upcParity("123457", "BBAABA") + "A" + upc(UpcSet::B, "2") + addOnGap + upcParity("1", "B")
                + "C" + upcParity("2", "A") + "C" + upcParity("3", "B") + "C" + upcParity("4", "A") + "C"
                + upcParity("5", "A"),
            "hand: 3 * 9 + 9 * 6 = 81, 1 is even odd even odd odd" },
    };
    // All rows go through T::UpcEan. The variant and any add-on are chosen only by the options in
    // each row.
    for (const auto& c : cases)
        EXPECT_EQ(encode(T::UpcEan, c.data, c.o), c.expected) << c.name << " (" << c.source << ")";
}

// Rows with no options, one for each remaining symbology, including the placeholder "_". Code 39
// frames the placeholder as "**", Code 128 gives an empty string for it, and Zip keeps it inside
// its frame.
TEST_F(Encode, OtherSymbologiesByTable)
{
    const struct {
        const char* name;
        T type;
        std::string data;
        std::string expected;
        const char* source;
    } cases[] = {
        { "Code 39 space", T::Code39, "AB 1",
            "*AB\xAF"
            "1*",
            "snapshot" },
        { "Code 39 placeholder", T::Code39, "_", "**", "snapshot" },
        { "I25 padded to pairs", T::I2of5, "12345", bytes({ 167, 34, 56, 78, 168 }), "snapshot" },
        { "I25 pairs 94..99", T::I2of5, "9499", bytes({ 167, 161, 166, 168 }), "snapshot" },
        { "I25 non-digit drawn raw", T::I2of5, "12A4", "12A4", "snapshot" },
        { "MSI", T::Msi, "12344", bytes({ '<', 50, 51, 52, 53, 53, ';' }), "snapshot" },
        { "Code 93", T::Code93, "TEST93+6", "`TEST93+6a", "hand: TEST93 check characters +6" },
        { "Code 93 space", T::Code93, "A B", "`A[Ba", "snapshot" },
        { "Zip", T::Zip, "1234567895", ":1234567895:", "hand: digit sum 45, check 5" },
        { "Code 128 placeholder", T::Code128, "_", "", "snapshot" },
        { "Zip keeps an underscore", T::Zip, "_", ":_:", "snapshot" },
        { "PDF417 untouched", T::Pdf417, "abc 123", "abc 123", "snapshot" },
        { "text untouched", T::Text, "$1.50", "$1.50", "snapshot" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(encode(c.type, c.data), c.expected) << c.name << " (" << c.source << ")";
    // Empty Code 39 data gives an empty string with no frame. This differs from the placeholder
    // "_", which gives "**".
    EXPECT_EQ(encode(T::Code39, ""), "");
}

TEST_F(Encode, CodabarStartStopMemory)
{
    // The calls must run in this order, because each call reads and updates the shared
    // CodabarMemory.
    EXPECT_EQ(encode(T::Codabar, "12"), "A23B"); // the run starts with a and b
    EXPECT_EQ(encode(T::Codabar, "c1234d"), "C2345D");
    EXPECT_EQ(encode(T::Codabar, "1234"), "C2345D"); // c and d remembered
    EXPECT_EQ(encode(T::Codabar, "t-$:/.+n"), "A;<=>?@B"); // t n * e stand for a b c d
    // Output spelled with t and n still stores the canonical letters a and b as the remembered
    // pair.
    EXPECT_EQ(memory.start, 'a');
    EXPECT_EQ(memory.stop, 'b');
    EXPECT_EQ(encode(T::Codabar, "*5"), "C6B"); // start given, stop supplied
    EXPECT_EQ(encode(T::Codabar, "_"), "CB"); // empty: the remembered pair, memory kept
    // The start comes from the "*5" call, and the stop is still the b stored by the earlier call.
    // The placeholder call left both unchanged.
    EXPECT_EQ(memory.start, 'c');
    EXPECT_EQ(memory.stop, 'b');
}

TEST_F(Encode, ZeroSuppressionAndDates)
{
    // Leading zeros are removed from the Code 39 data before framing, so "00120" keeps only its
    // inner and trailing zero.
    EXPECT_EQ(encode(T::Code39, "00120", {}, attrs({ ZeroSup })), "*120*");
    // UPC/EAN bars keep their zeros (a blank has no bars); only the digits shown under them
    // leave the zeros blank.
    EXPECT_EQ(encode(T::UpcEan, "003600029145", opts({ UPCA }), attrs({ ZeroSup })).substr(1, 3),
        upc(UpcSet::A, "003"));
    // Each suppressed leading zero becomes a space in the readable digits. Two zeros give two
    // spaces, and the string keeps its full length of twelve.
    EXPECT_EQ(UpcEanReadableDigits("003600029145", serial, opts({ UPCA }), attrs({ ZeroSup }), nullptr),
        "  3600029145");
    // For Text the zeros are removed. For Pdf417 they become spaces, so the length stays the same.
    EXPECT_EQ(encode(T::Text, "0012", {}, attrs({ ZeroSup })), "12");
    EXPECT_EQ(encode(T::Pdf417, "0012", {}, attrs({ ZeroSup })), "  12");
    // Once a serial record is set, suppression starts only where the serial part begins. Zeros
    // before that point are kept, so the two results below depend on serialStart.
    serial.serialStart = 3;
    serial.serialValue = 12;
    EXPECT_EQ(encode(T::Text, "A0012", {}, attrs({ ZeroSup })), "A012"); // from the serial part on
    EXPECT_EQ(encode(T::Text, "AB0012", {}, attrs({ ZeroSup })), "AB12");
    // The field's own data "x" is replaced by the date text. With Date and Time both set, only the
    // short date is produced.
    EXPECT_EQ(encode(T::Text, "x", {}, attrs({ Date, Time })), "12/31/2026");
    EXPECT_EQ(encode(T::Text, "x", {}, attrs({ LongDate })), "Thursday, December 31, 2026");
    EXPECT_EQ(encode(T::Code39, "x", {}, attrs({ Time })),
        "*11:59\xAF"
        "PM*");
}

// currencyLayout is checked on its own, without the fixture. A bare "$" passes through unchanged.
TEST(CurrencyLayout, ByTable)
{
    // Every row a snapshot: the layout is the currency font's own.
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        { "$1.5", "$1FA" },
        { "3.456", "$3EF" },
        { ".25", "25\xA2" },
        { "0.07", "07\xA2" },
        { "12", "$12" },
        { "12.", "$12." },
        { "$", "$" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(currencyLayout(c.in), c.out) << c.in;
    // The environment here is built from memory alone. Naming the currency font on a Text field
    // makes EncodeForFont apply the same layout as the table above.
    CodabarMemory memory;
    EncodeEnvironment env { memory };
    EXPECT_EQ(EncodeForFont("$1.5", tAutoIncRec {}, T::Text, kCurrencyFontName, {}, {}, env), "$1FA");
}

} // namespace
} // namespace sk
