// Every check-digit routine against a table of published examples and the edge cases of the
// check-character rules, plus data far longer than any fixed-width sum could hold.
#include "barcode/CheckDigits.h"

#include <gtest/gtest.h>

#include <string>

namespace sk {
namespace {

struct DigitCase {
    const char* data;
    char expected;
};

TEST(CheckDigits, Mod10R31) {
    const DigitCase cases[] = {
        {"1234567890123", '1'},   // shipping container example
        {"0001234560001", '2'},   // weights 3,1 from the right: 48
        {"", '0'},
        {"12-34 5", CheckMod10R31("12345")}, // non-digits are ignored
        {"7", '9'},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckMod10R31(c.data), c.expected) << c.data;
}

TEST(CheckDigits, Mod10Upc) {
    const DigitCase cases[] = {
        {"03600029145", '2'},     // UPC-A
        {"0590123412345", '7'},   // EAN-13 590123412345 with the leading "0"
        {"0123457", '2'},         // UPC-E 123457 through its check string
        {"9638507", '4'},         // EAN-8 96385074
        {"00123456789012345", '2'}, // 128
        {"12\xBB" "345", CheckMod10Upc("1245")}, // the digit after 0xBB is skipped
        {"", '0'},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckMod10Upc(c.data), c.expected) << c.data;
}

TEST(CheckDigits, Mod10Alt121AndClsi) {
    // 1-2-1 from the left: 7 + (9*2-9) + 9 + (2*2) + 7 + (1*2) = 38 -> 2
    EXPECT_EQ(CheckMod10Alt121("799271"), '2');
    EXPECT_EQ(CheckMod10Alt121("1"), '9');
    EXPECT_EQ(CheckMod10Alt121("12"), '5'); // 1 + 4
    // CLSI from the right is the Luhn digit: 7992739871 -> 3
    EXPECT_EQ(CheckMod10Clsi("7992739871"), '3');
    EXPECT_EQ(CheckMod10Clsi("12"), '5'); // 4 + 1
    EXPECT_EQ(CheckMod10Clsi("a1b2"), '5');
}

TEST(CheckDigits, MsiAndMod11) {
    EXPECT_EQ(CheckMsiMod10("1234567"), '4');
    EXPECT_EQ(CheckMsiMod10("1234"), '4');
    EXPECT_EQ(CheckMsiMod10("80523"), '4'); // 853 * 2 = 1706: 14, plus 0 + 2
    EXPECT_EQ(CheckMod11("1234567"), "4");
    EXPECT_EQ(CheckMod11("0"), "0");   // r = 11 -> digit 0
    EXPECT_EQ(CheckMod11("5"), "1");   // sum 10, r = 1
}

TEST(CheckDigits, Mod11RemainderTenAddsNothing) {
    // Find data whose remainder gives 10 by the rule itself: weights 2..7 from the right.
    // "4": sum 8, r = 3. "6": sum 12 mod 11 = 1, r = 10.
    EXPECT_EQ(CheckMod11("6"), "");
    EXPECT_EQ(CheckMod11("4"), "3");
}

TEST(CheckDigits, Mod43) {
    EXPECT_EQ(CheckMod43("CODE39"), 'W');
    EXPECT_EQ(CheckMod43(""), '0');
    EXPECT_EQ(CheckMod43("A B"), CheckMod43("A\xAF" "B")); // the space stand-in counts as a space
    EXPECT_EQ(CheckMod43("%"), '%');
    EXPECT_EQ(CheckMod43("a"), '%'); // absent: -1, taken modulo 43
}

TEST(CheckDigits, Code93) {
    EXPECT_EQ(CheckCode93("TEST93"), "+6");
    EXPECT_EQ(CheckCode93("CODE[93"), CheckCode93("CODE 93")); // space written either way
}

TEST(CheckDigits, PostNetAndUpcECheckString) {
    EXPECT_EQ(CheckPostNet("123456789"), '5');
    EXPECT_EQ(CheckPostNet("12345-6789"), '5');
    const struct { const char* in; const char* out; } upce[] = {
        {"123450", "120345"}, {"123451", "121345"}, {"123452", "122345"},
        {"123453", "123045"}, {"123454", "123405"}, {"123457", "123457"}, {"12345", "12345"},
    };
    for (const auto& c : upce) EXPECT_EQ(UpcECheckString(c.in), c.out) << c.in;
}

// Sums are kept reduced as they run, so data of any length gives the digit that exact
// arithmetic gives; compare with the exact rule computed here digit by digit over 10,000 digits.
TEST(CheckDigits, LongDataGivesTheExactDigit) {
    std::string data;
    for (int i = 0; i < 10000; ++i) data += char('0' + (i * 7 + 3) % 10);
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
    for (size_t i = 0; i < data.size(); ++i) m11 += (data[data.size() - 1 - i] - '0') * int(2 + i % 6);
    const long long r = 11 - m11 % 11;
    EXPECT_EQ(CheckMod11(data), r == 10 ? std::string() : std::string(1, char('0' + r % 11)));
}

} // namespace
} // namespace sk
