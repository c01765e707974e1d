#include "barcode/CheckDigits.h"

#include "barcode/CharacterContract.h"

namespace sk {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
int digitValue(char c)
{
    return c - '0';
}
char digitChar(int v)
{
    return static_cast<char>('0' + v);
}
// (10 - sum mod 10) mod 10 with the sum already reduced.
char tenComplement(unsigned sumMod10)
{
    return digitChar(int((10 - sumMod10 % 10) % 10));
}
int doubledReduced(int d)
{
    const int x = 2 * d;
    return x >= 10 ? x - 9 : x;
}

} // namespace

char CheckMod10R31(std::string_view data)
{
    unsigned sum = 0;
    bool weightThree = true;
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
        if (!isDigit(*it))
            continue;
        sum = (sum + unsigned(digitValue(*it) * (weightThree ? 3 : 1))) % 10;
        weightThree = !weightThree;
    }
    return tenComplement(sum);
}

char CheckMod10Upc(std::string_view data)
{
    unsigned sum = 0;
    bool weightThree = true;
    bool afterEscape = false;
    for (const char c : data) {
        const bool skip = afterEscape;
        afterEscape = static_cast<unsigned char>(c) == 0xBB;
        if (skip || !isDigit(c))
            continue;
        sum = (sum + unsigned(digitValue(c) * (weightThree ? 3 : 1))) % 10;
        weightThree = !weightThree;
    }
    return tenComplement(sum);
}

char CheckMod10Alt121(std::string_view data)
{
    unsigned sum = 0;
    bool doubled = false;
    for (const char c : data) {
        if (!isDigit(c))
            continue;
        sum = (sum + unsigned(doubled ? doubledReduced(digitValue(c)) : digitValue(c))) % 10;
        doubled = !doubled;
    }
    return tenComplement(sum);
}

char CheckMod10Clsi(std::string_view data)
{
    unsigned sum = 0;
    bool doubled = true;
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
        if (!isDigit(*it))
            continue;
        sum = (sum + unsigned(doubled ? doubledReduced(digitValue(*it)) : digitValue(*it))) % 10;
        doubled = !doubled;
    }
    return tenComplement(sum);
}

// The digit sum of twice a decimal number equals the sum, over its digits d, of the digit sums
// of 2d (each carry moves 10 out of one place and 1 into the next), so doubling the collected
// number digit by digit gives the same result for a number of any length.
char CheckMsiMod10(std::string_view data)
{
    unsigned sum = 0;
    bool collected = true;
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
        const int d = isDigit(*it) ? digitValue(*it) : 0;
        sum = (sum + unsigned(collected ? doubledReduced(d) : d)) % 10;
        collected = !collected;
    }
    return tenComplement(sum);
}

std::string CheckMod11(std::string_view data)
{
    unsigned sum = 0;
    int weight = 2;
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
        const int d = isDigit(*it) ? digitValue(*it) : 0;
        sum = (sum + unsigned(d * weight)) % 11;
        weight = weight == 7 ? 2 : weight + 1;
    }
    const unsigned r = 11 - sum; // 1..11
    if (r == 10)
        return {};
    return std::string(1, digitChar(int(r % 11)));
}

// The modulus of each check is the size of its symbology's character set: the check is the
// character whose value (its place in the set) is the remainder.
static_assert(contract::kCode39Characters.size() == 43, "Code 39 mod 43 covers the 43 data characters");
static_assert(
    contract::kCode93Characters.size() == 47, "Code 93 mod 47 covers 43 data characters and 4 shifts");

char CheckMod43(std::string_view data)
{
    // Sum kept modulo 43; a character outside the set counts -1, i.e. +42.
    unsigned sum = 0;
    for (const char c : data) {
        // The space stand-in 0xAF is drawn as a space and counts as one.
        const size_t pos = contract::kCode39Characters.find(c == '\xAF' ? ' ' : c);
        sum = (sum + (pos == std::string_view::npos ? 42u : unsigned(pos))) % 43;
    }
    return contract::kCode39Characters[sum];
}

namespace {
unsigned code93CheckValue(std::string_view chars, unsigned maxWeight)
{
    unsigned sum = 0;
    unsigned weight = 1;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        const size_t pos = contract::kCode93Characters.find(*it == ' ' ? '[' : *it);
        const unsigned v = pos == std::string_view::npos ? 0u : unsigned(pos);
        sum = (sum + v * weight) % 47;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum;
}
} // namespace

std::string CheckCode93(std::string_view expanded)
{
    std::string result(2, ' ');
    result[0] = contract::kCode93Characters[code93CheckValue(expanded, 20)];
    std::string withC(expanded);
    withC += result[0];
    result[1] = contract::kCode93Characters[code93CheckValue(withC, 15)];
    return result;
}

char CheckPostNet(std::string_view data)
{
    unsigned sum = 0;
    for (const char c : data)
        if (isDigit(c))
            sum = (sum + unsigned(digitValue(c))) % 10;
    return tenComplement(sum);
}

std::string UpcECheckString(std::string_view d)
{
    if (d.size() < 6)
        return std::string(d);
    const std::string s(d.substr(0, 6));
    switch (s[5]) {
    case '0':
    case '1':
    case '2':
        return { s[0], s[1], s[5], s[2], s[3], s[4] };
    case '3':
        return { s[0], s[1], s[2], '0', s[3], s[4] };
    case '4':
        return { s[0], s[1], s[2], s[3], '0', s[4] };
    default:
        return s;
    }
}

} // namespace sk
