// AddCheckCharacters: code and function escapes, the HRI base, attribute check digits and every
// symbology's rule, in symbol and readable form.
#include "EncodingTestSupport.h"

#include "barcode/CheckChars.h"
#include "barcode/CheckDigits.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

using test::attrs;
using test::opts;
using F = CheckForm;
using T = FieldType;

// One table row: AddCheckCharacters is given data with the type, form, options and attributes, and
// must leave data equal to expectedData and the HRI string equal to expectedHri.
struct Case {
    const char* name;
    T type;
    F form;
    // Symbology options built with test::opts. Rows that leave it empty show what a type does with
    // no option set, such as Codabar adding nothing.
    tOptsCtl options;
    // Per-field attributes built with test::attrs, for example Mod10 or LnkChk. These add check
    // digits on top of, or independent of, the symbology's own rule.
    AttributeSet attributes;
    std::string data;
    // What data must hold afterwards: check characters, prefixes such as kFnc1 and expanded pairs,
    // with function escapes left where they stood.
    std::string expectedData;
    // What the readable string must hold. Escapes are removed, and the check digit is shown only
    // in the readable or linked-check rows whose expectations carry it.
    std::string expectedHri;
    // Where the expected value comes from: "public: ..." a published example, "hand: ..." the
    // check worked out by hand from the published rule, "derived" computed here from another
    // routine, "snapshot" what the code gave when the test was written (no outside answer).
    // A layout (where prefixes and escapes go) is this program's own and marked a snapshot.
    const char* source;
};

// The escape byte and its digit are split into two adjacent literals because a hex escape runs on
// through every following hex digit, so "\xBB1" would be read as one escape. kFnc1 is prepended to
// the Code 128 symbol data for the UCC, SCC-14 and EAN-128 options below, and the SCC-14 case's
// kFnc1 is followed by "01".
const std::string kFnc1 = "\xBB"
                          "1";
// Also split so the escape ends before '2'. It appears inside the input data of the escape rows,
// and those rows expect it to survive in the symbol data at the same place while the HRI drops it.
const std::string kFnc2 = "\xBB"
                          "2";
const std::string kSscc = "0012345678901234567"; // AI 00 + 17 digits; check digit 5 (hand: sum 155)

// Returned by value, so each row's data can be copied into a local string that AddCheckCharacters
// then rewrites in place.
std::vector<Case> cases()
{
    // Inputs whose expectedData equals data check that the type or options add nothing. The two
    // Code 93 rows with a "derived" source build their check from CheckCode93 over the expanded
    // pairs rather than from a literal.
    return {
        { "code escapes", T::Code39, F::Symbol, {}, {}, "(#65)BC", "ABC", "ABC", "hand: (#65) is A" },
        { "escape too long", T::Code39, F::Symbol, {}, {}, "(#1234)", "(#1234)", "(#1234)", "snapshot" },
        { "escape not a number", T::Code39, F::Symbol, {}, {}, "(#x)", "(#x)", "(#x)", "snapshot" },
        { "escape modulo 256", T::Code39, F::Symbol, {}, {}, "(#321)", "A", "A", "hand: 321 - 256 = 65, A" },
        { "C39 mod 43", T::Code39, F::Symbol, opts({ MOD43 }), {}, "CODE39", "CODE39W", "CODE39",
            "hand: CODE39 sum 75, 75 mod 43 = 32, W" },
        { "C39 mod 43 linked check", T::Code39, F::Symbol, opts({ MOD43 }), attrs({ LnkChk }), "CODE39",
            "CODE39W", "CODE39W", "hand: as above" },
        { "C39 full ASCII then mod 43", T::Code39, F::Symbol, opts({ FASCII, MOD43 }), {}, "ab", "+A+BH",
            "ab", "hand: +A+B sum 103, 103 mod 43 = 17, H" },
        { "C39 readable: mod 43 of the typed data", T::Code39, F::Readable, opts({ FASCII, MOD43 }), {}, "ab",
            "ab+", "ab", "snapshot" },
        { "UPC-A", T::UpcEan, F::Symbol, opts({ UPCA }), {}, "03600029145", "036000291452", "03600029145",
            "public: UPC-A 036000291452" },
        { "UPC-A typed check replaced", T::UpcEan, F::Symbol, opts({ UPCA }), {}, "036000291459",
            "036000291452", "036000291459", "public: UPC-A 036000291452" },
        { "UPC-A supplement stays at the end", T::UpcEan, F::Symbol, opts({ UPCA, SUP2 }), {},
            "0360002914512",
            "036000291452"
            "12",
            "0360002914512", "public: UPC-A 036000291452; layout snapshot" },
        { "UPC-A readable appends", T::UpcEan, F::Readable, opts({ UPCA, SUP2 }), {}, "0360002914512",
            "0360002914512"
            "2",
            "0360002914512", "snapshot" },
        { "UPC-A with check and supplement", T::UpcEan, F::Symbol, opts({ UPCA, SUP5 }), {},
            "03600029145"
            "0"
            "12345",
            "036000291452"
            "12345",
            "03600029145"
            "0"
            "12345",
            "public: UPC-A 036000291452; layout snapshot" },
        { "UPC-E", T::UpcEan, F::Symbol, opts({ UPCE }), {}, "123457", "1234572", "123457",
            "hand: 123457 as UPC-A 01234500007, sum 48" },
        { "UPC-E1", T::UpcEan, F::Symbol, opts({ UPCE1 }), {}, "123457", "1234579", "123457",
            "hand: 123457 as UPC-A 11234500007, sum 51" },
        { "EAN-13", T::UpcEan, F::Symbol, opts({ EAN13 }), {}, "590123412345", "5901234123457",
            "590123412345", "public: EAN-13 5901234123457" },
        { "EAN-8", T::UpcEan, F::Symbol, opts({ EAN8 }), {}, "9638507", "96385074", "9638507",
            "hand: weights 3,1 from the left, sum 86" },
        { "UPC short data", T::UpcEan, F::Symbol, opts({ UPCA }), {}, "123", "1236", "123",
            "hand: weights 3,1 from the left, sum 14" },
        { "UCC symbol", T::Code128, F::Symbol, opts({ UCCtop }), {}, kSscc, kFnc1 + kSscc + "5", kSscc,
            "hand: SSCC weights 3,1 from the right, sum 155; layout snapshot" },
        { "UCC bottom acts as top", T::Code128, F::Symbol, opts({ UCCbot }), {}, kSscc, kFnc1 + kSscc + "5",
            kSscc, "hand: as above" },
        { "UCC readable", T::Code128, F::Readable, opts({ UCCtop }), {}, kSscc, kSscc + "5", kSscc,
            "hand: as above" },
        { "SCC-14 symbol", T::Code128, F::Symbol, opts({ SCC14 }), {}, "1234567890123",
            kFnc1 + "01" + "12345678901231", "1234567890123",
            "hand: weights 3,1 from the right, sum 109; layout snapshot" },
        { "SCC-14 readable", T::Code128, F::Readable, opts({ SCC14 }), {}, "1234567890123", "12345678901231",
            "1234567890123", "hand: as above" },
        { "EAN-128 symbol", T::Code128, F::Symbol, opts({ EAN128top }), {}, "(01)12345", kFnc1 + "(01)12345",
            "(01)12345", "snapshot" },
        { "EAN-128 bottom acts as top", T::Code128, F::Symbol, opts({ EAN128bot }), {}, "(01)12345",
            kFnc1 + "(01)12345", "(01)12345", "snapshot" },
        { "EAN-128 readable", T::Code128, F::Readable, opts({ EAN128top }), {}, "(01)12345", "(01)12345",
            "(01)12345", "snapshot" },
        { "function escapes kept out of checks", T::Code128, F::Symbol, {}, attrs({ Mod10 }),
            "12" + kFnc1 + "34", "12" + kFnc1 + "342", "1234",
            "hand: 1234 weights 3,1, sum 18; layout snapshot" },
        { "escapes after the UCC prefix", T::Code128, F::Symbol, opts({ UCCtop }), {},
            "00" + kFnc2 + "12345678901234567", kFnc1 + "00" + kFnc2 + "123456789012345675",
            "0012345678901234567", "hand: SSCC sum 155; layout snapshot" },
        { "escapes after the SCC-14 prefix", T::Code128, F::Symbol, opts({ SCC14 }), {},
            "123" + kFnc2 + "4567890123", kFnc1 + "01123" + kFnc2 + "45678901231", "1234567890123",
            "hand: sum 109; layout snapshot" },
        { "escapes in readable form", T::Code128, F::Readable, opts({ UCCtop }), {},
            "00" + kFnc2 + "12345678901234567", "00" + kFnc2 + "123456789012345675", "0012345678901234567",
            "hand: SSCC sum 155; layout snapshot" },
        { "space stand-in in the HRI", T::Code128, F::Symbol, {}, {},
            "A\xAF"
            "B",
            "A\xAF"
            "B",
            "A B", "snapshot" },
        { "I25 UPS", T::I2of5, F::Symbol, opts({ UPS }), {}, "1234567890123", "12345678901231",
            "1234567890123", "hand: weights 3,1 from the right, sum 109" },
        { "I25 standard", T::I2of5, F::Symbol, opts({ stdI25 }), {}, "12345", "12345", "12345", "snapshot" },
        { "MSI M0", T::Msi, F::Symbol, opts({ M0 }), {}, "1234567", "12345674", "1234567",
            "hand: MSI mod 10, 1357 * 2 = 2714: 14, plus 12" },
        { "MSI M10", T::Msi, F::Symbol, opts({ M10 }), {}, "1234567",
            std::string("12345674") + CheckMsiMod10("12345674"), "1234567", "derived: MSI mod 10 twice" },
        { "MSI M11 then M10 over it", T::Msi, F::Symbol, opts({ M11 }), {}, "1234567", "123456741", "1234567",
            "hand: mod 11 sum 106, r = 4; MSI mod 10 of 12345674 sum 39" },
        { "MSI M11 remainder 10", T::Msi, F::Symbol, opts({ M11 }), {}, "6", "67", "6",
            "hand: 6 * 2 = 12, r = 10 adds nothing; MSI mod 10 of 6 is 7" },
        { "MSI first mode wins", T::Msi, F::Symbol, opts({ M0, M11 }), {}, "1234567", "12345674", "1234567",
            "snapshot" },
        { "Code 93", T::Code93, F::Symbol, {}, {}, "TEST93", "TEST93+6", "TEST93",
            "hand: C weights 1..20, K weights 1..15, modulo 47" },
        { "Code 93 expanded once", T::Code93, F::Symbol, {}, {}, "a b", "_A[_B" + CheckCode93("_A[_B"), "a b",
            "derived: the full ASCII pairs' check" },
        { "Code 93 readable", T::Code93, F::Readable, {}, {}, "a b", "a b" + CheckCode93("_A[_B"), "a b",
            "derived: the full ASCII pairs' check" },
        { "Zip", T::Zip, F::Symbol, {}, {}, "12345-6789", "1234567895", "12345-6789", "hand: digit sum 45" },
        { "Zip readable untouched", T::Zip, F::Readable, {}, {}, "12345-6789", "12345-6789", "12345-6789",
            "snapshot" },
        { "Codabar has none", T::Codabar, F::Symbol, {}, {}, "a123b", "a123b", "a123b", "snapshot" },
        { "attribute digits in order", T::Text, F::Symbol, {},
            attrs({ Mod10, Mod10_121, Mod10_CLSI, Mod10_UPC }), "1234", "12348633", "1234",
            "hand: R31 sum 22, 1-2-1 sum 24, Luhn sum 27, UPC sum 57" },
        { "Mod10 of Code 128 is UPC", T::Code128, F::Symbol, {}, attrs({ Mod10 }), "1234", "12342", "1234",
            "hand: weights 3,1 from the left, sum 18" },
        { "Mod10 of PDF417", T::Pdf417, F::Symbol, {}, attrs({ Mod10 }), "1234", "12348", "1234",
            "hand: weights 3,1 from the right, sum 22" },
        { "pictures take none", T::Picture, F::Symbol, {}, attrs({ Mod10 }), "1234", "1234", "1234",
            "snapshot" },
        { "linked HRI shows the check", T::I2of5, F::Readable, opts({ UPS }), attrs({ LnkChk }),
            "1234567890123", "12345678901231", "12345678901231",
            "hand: weights 3,1 from the right, sum 109" },
    };
}

// Every row must return true. Since no expectedHri is "untouched", each row also proves the
// routine writes the HRI rather than leaving it alone.
TEST(AddCheckCharacters, EveryRuleByTable)
{
    for (const Case& c : cases()) {
        // data is a copy because AddCheckCharacters rewrites it in place; hri starts with a
        // sentinel that no row expects.
        std::string data = c.data, hri = "untouched";
        EXPECT_TRUE(AddCheckCharacters(data, hri, c.type, c.form, c.options, c.attributes)) << c.name;
        // The source goes into the failure message so a mismatch shows whether the expectation was
        // a published example, hand work or a snapshot.
        EXPECT_EQ(data, c.expectedData) << c.name << " (" << c.source << ")";
        EXPECT_EQ(hri, c.expectedHri) << c.name << " (" << c.source << ")";
    }
}

// The one case the table cannot hold: empty input makes the call return false, and neither string
// is changed.
TEST(AddCheckCharacters, EmptyDataLeavesBothUntouched)
{
    std::string data, hri = "before";
    // MOD43 is set so that a check character would be added if the empty string were processed. A
    // data of "0" here would show that nothing ran.
    EXPECT_FALSE(AddCheckCharacters(data, hri, T::Code39, F::Symbol, opts({ MOD43 }), {}));
    EXPECT_EQ(data, "");
    // The sentinel "before" survives, showing the HRI is not cleared on failure.
    EXPECT_EQ(hri, "before");
}

// At most ten escape pairs are taken out, from the end; the eleventh from the end stays in the
// data, and the UPC digit routine skips the digit behind it.
TEST(AddCheckCharacters, AtMostTenEscapePairs)
{
    // The first escape pair, made from the escape byte and '9', is followed by the digit '1'.
    // Counting pairs from the end, it is the eleventh, so it is not taken out.
    std::string data = "\xBB"
                       "9"
                       "1";
    // Ten more pairs at the end, which are the ones removed before the check is computed.
    for (int i = 0; i < 10; ++i)
        data += "\xBB"
                "2";
    std::string hri;
    // The return value is not asserted here; only the resulting strings are compared.
    AddCheckCharacters(data, hri, T::Code128, F::Symbol, {}, attrs({ Mod10 }));
    // The HRI loses the ten trailing pairs but keeps the eleventh pair as plain text in front of
    // the digit '1'.
    EXPECT_EQ(hri,
        "\xBB"
        "91");
    // Re-inserted pairs keep their old places: all of them directly after "\xBB91".
    std::string rebuilt = "\xBB"
                          "91";
    for (int i = 0; i < 10; ++i)
        rebuilt += "\xBB"
                   "2";
    // The UPC routine skips the digit after the escape byte, so only "1" is weighed. With the
    // left-to-right 3,1 weights used by the UPC rows, 1 * 3 = 3 gives check digit 7, appended
    // after the re-inserted pairs.
    rebuilt += CheckMod10Upc("1");
    EXPECT_EQ(data, rebuilt);
}

} // namespace
} // namespace sk
