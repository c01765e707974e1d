// Every check-digit routine against a table of published examples and the edge cases of the
// check-character rules, plus data far longer than any fixed-width sum could hold.
//
// Each expected value says where it comes from:
//   "public: ..."  a published example of the symbology or check rule
//   "hand: ..."    worked out by hand from the published rule (the working is given)
//   "derived"      computed in the test from another case of the same routine
//   "snapshot"     what the routine gave when the test was written; no outside answer
#include "barcode/CheckDigits.h"

#include <gtest/gtest.h>

#include <string>

namespace sk {
namespace {

struct DigitCase {
    const char* data;
    char expected;
    const char* source;
};

TEST(CheckDigits, Mod10R31)
{
    const DigitCase cases[] = {
        { "1234567890123", '1', "hand: weights 3,1 from the right, sum 109" },
        { "0001234560001", '2', "hand: weights 3,1 from the right, sum 48" },
        { "", '0', "hand: empty sum 0" },
        { "12-34 5", CheckMod10R31("12345"), "derived: non-digits are ignored" },
        { "7", '9', "hand: 7 * 3 = 21" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckMod10R31(c.data), c.expected) << c.data << " (" << c.source << ")";
}

TEST(CheckDigits, Mod10Upc)
{
    const DigitCase cases[] = {
        { "03600029145", '2', "public: UPC-A 036000291452" },
        { "0590123412345", '7', "public: EAN-13 5901234123457, with the leading \"0\"" },
        { "0123457", '2', "hand: UPC-E 123457 as UPC-A 01234500007, sum 48" },
        { "9638507", '4', "hand: EAN-8 96385074, weights 3,1 from the left, sum 86" },
        { "00123456789012345", '2', "hand: weights 3,1 from the left, sum 128" },
        { "12\xBB"
          "345",
            CheckMod10Upc("1245"), "derived: the digit after 0xBB is skipped" },
        { "", '0', "hand: empty sum 0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckMod10Upc(c.data), c.expected) << c.data << " (" << c.source << ")";
}

TEST(CheckDigits, Mod10Alt121AndClsi)
{
    // 1-2-1 from the left: 7 + (9*2-9) + 9 + (2*2) + 7 + (1*2) = 38 -> 2
    EXPECT_EQ(CheckMod10Alt121("799271"), '2');
    EXPECT_EQ(CheckMod10Alt121("1"), '9');
    EXPECT_EQ(CheckMod10Alt121("12"), '5'); // 1 + 4
    // CLSI from the right is the Luhn digit; public Luhn example 79927398713.
    EXPECT_EQ(CheckMod10Clsi("7992739871"), '3');
    EXPECT_EQ(CheckMod10Clsi("12"), '5'); // 4 + 1
    EXPECT_EQ(CheckMod10Clsi("a1b2"), '5');
}

TEST(CheckDigits, MsiAndMod11)
{
    EXPECT_EQ(CheckMsiMod10("1234567"), '4'); // hand: 1357 * 2 = 2714: 14, plus 2 + 4 + 6
    EXPECT_EQ(CheckMsiMod10("1234"), '4'); // hand: 24 * 2 = 48: 12, plus 1 + 3
    EXPECT_EQ(CheckMsiMod10("80523"), '4'); // 853 * 2 = 1706: 14, plus 0 + 2
    EXPECT_EQ(CheckMod11("1234567"), "4"); // hand: weights 2..7 from the right, sum 106
    EXPECT_EQ(CheckMod11("0"), "0"); // r = 11 -> digit 0
    EXPECT_EQ(CheckMod11("5"), "1"); // sum 10, r = 1
}

TEST(CheckDigits, Mod11RemainderTenAddsNothing)
{
    // Find data whose remainder gives 10 by the rule itself: weights 2..7 from the right.
    // "4": sum 8, r = 3. "6": sum 12 mod 11 = 1, r = 10.
    EXPECT_EQ(CheckMod11("6"), "");
    EXPECT_EQ(CheckMod11("4"), "3");
}

TEST(CheckDigits, Mod43)
{
    EXPECT_EQ(CheckMod43("CODE39"), 'W'); // hand: 12 + 24 + 13 + 14 + 3 + 9 = 75, 75 mod 43 = 32
    EXPECT_EQ(CheckMod43(""), '0');
    EXPECT_EQ(CheckMod43("A B"),
        CheckMod43("A\xAF"
                   "B")); // the space stand-in counts as a space
    EXPECT_EQ(CheckMod43("%"), '%');
    EXPECT_EQ(CheckMod43("a"), '%'); // absent: -1, taken modulo 43
}

TEST(CheckDigits, Code93)
{
    EXPECT_EQ(CheckCode93("TEST93"), "+6"); // hand: C weights 1..20, K weights 1..15, modulo 47
    EXPECT_EQ(CheckCode93("CODE[93"), CheckCode93("CODE 93")); // space written either way
}

TEST(CheckDigits, PostNetAndUpcECheckString)
{
    EXPECT_EQ(CheckPostNet("123456789"), '5'); // hand: digit sum 45
    EXPECT_EQ(CheckPostNet("12345-6789"), '5');
    // hand: the published UPC-E to UPC-A expansion by the last digit, zeros of the expansion
    // left out (they add nothing to the sum); the short case is a snapshot.
    const struct {
        const char* in;
        const char* out;
        const char* source;
    } upce[] = {
        { "123450", "120345", "hand" },
        { "123451", "121345", "hand" },
        { "123452", "122345", "hand" },
        { "123453", "123045", "hand" },
        { "123454", "123405", "hand" },
        { "123457", "123457", "hand" },
        { "12345", "12345", "snapshot" },
    };
    for (const auto& c : upce)
        EXPECT_EQ(UpcECheckString(c.in), c.out) << c.in << " (" << c.source << ")";
}

// Sums are kept reduced as they run, so data of any length gives the digit that exact
// arithmetic gives; compare with the exact rule computed here digit by digit over 10,000 digits.
TEST(CheckDigits, LongDataGivesTheExactDigit)
{
    std::string data;
    for (int i = 0; i < 10000; ++i)
        data += char('0' + (i * 7 + 3) % 10);
    long long r31 = 0, upc = 0, msi = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        const int d = data[data.size() - 1 - i] - '0';
        r31 += d * (i % 2 == 0 ? 3 : 1);
        const int dd = 2 * d;
        msi += i % 2 == 0 ? dd / 10 + dd % 10 : d;
        upc += (data[i] - '0') * (i % 2 == 0 ? 3 : 1);
    }
    EXPECT_EQ(CheckMod10R31(data), char('0' + (10 - r31 % 10) % 10));
    EXPECT_EQ(CheckMod10Upc(data), char('0' + (10 - upc % 10) % 10));
    EXPECT_EQ(CheckMsiMod10(data), char('0' + (10 - msi % 10) % 10));
    long long m11 = 0;
    for (size_t i = 0; i < data.size(); ++i)
        m11 += (data[data.size() - 1 - i] - '0') * int(2 + i % 6);
    const long long r = 11 - m11 % 11;
    EXPECT_EQ(CheckMod11(data), r == 10 ? std::string() : std::string(1, char('0' + r % 11)));
}

} // namespace
} // namespace sk
