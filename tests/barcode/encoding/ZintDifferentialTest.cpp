// Differential tests against libzint where the result is fixed by the symbology's standard:
// check digits and characters, EAN/UPC parity (read back from zint's bars), add-on parity,
// Interleaved 2 of 5 pairs (read back from zint's bars), MSI checks, Code 39 full ASCII and
// modulo 43, Code 93 C and K, PostNet digits with the check digit. A few hundred random inputs
// each, from a fixed seed.
#include "EncodingTestSupport.h"

#include "barcode/CheckChars.h"
#include "barcode/CheckDigits.h"
#include "barcode/Encodation.h"
#include "barcode/FullAscii.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <array>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace sk {
namespace {

// The pattern tables below read zint's bars back into digits. They are written here from the
// published tables, apart from the program's own, and checked for their shape at compile time.
constexpr int countOnes(std::string_view bits)
{
    int n = 0;
    for (char b : bits)
        n += b == '1';
    return n;
}
template <size_t N>
constexpr bool allPatterns(const std::array<const char*, N>& table, size_t length, int ones)
{
    for (std::string_view p : table)
        if (p.size() != length || countOnes(p) != ones)
            return false;
    return true;
}

using test::opts;
using T = FieldType;
using contract::UpcSet;

constexpr int kRounds = 300;

struct ZintResult {
    int error = 0;
    std::string text;
    std::vector<std::vector<int>> rows; // modules, 1 = bar
};

ZintResult zint(int symbology, std::string_view data, int option2 = 0)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    s->symbology = symbology;
    s->option_2 = option2;
    ZintResult r;
    r.error = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    r.text = reinterpret_cast<const char*>(s->text);
    for (int row = 0; row < s->rows; ++row) {
        std::vector<int> m(size_t(s->width));
        for (int c = 0; c < s->width; ++c)
            m[size_t(c)] = (s->encoded_data[row][c / 8] >> (c % 8)) & 1;
        r.rows.push_back(std::move(m));
    }
    return r;
}

std::string randomFrom(std::mt19937& rng, std::string_view alphabet, size_t length)
{
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string s;
    for (size_t i = 0; i < length; ++i)
        s += alphabet[pick(rng)];
    return s;
}
std::string randomDigits(std::mt19937& rng, size_t length)
{
    return randomFrom(rng, "0123456789", length);
}

std::string symbolForm(T type, std::string data, const tOptsCtl& o)
{
    std::string hri;
    AddCheckCharacters(data, hri, type, CheckForm::Symbol, o, AttributeSet {});
    return data;
}

std::string fontString(T type, std::string_view data, const tOptsCtl& o)
{
    CodabarMemory memory;
    EncodeEnvironment env { memory };
    return EncodeForFont(data, tAutoIncRec {}, type, "", o, AttributeSet {}, env);
}

// ---- UPC/EAN digits read back from bars ----
// Left-hand odd parity (L, set A) patterns of the digits 0..9: one character per module, left
// to right, 1 = dark. G (set B) is R reversed; R (set C) is L inverted.
constexpr std::array<const char*, 10> kOddL = { "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011" };
static_assert(kOddL.size() == 10, "a pattern per digit");
// Seven modules, space first and bar last, an odd number of them dark.
static_assert([] {
    for (std::string_view p : kOddL)
        if (p.size() != 7 || p.front() != '0' || p.back() != '1' || countOnes(p) % 2 != 1)
            return false;
    return true;
}());

// The contract byte of the 7 modules at `at`: set A (L), B (G) or C (R); 0 when none matches.
char upcDigitCode(const std::vector<int>& m, size_t at)
{
    std::string bits;
    for (size_t i = 0; i < 7; ++i)
        bits += m.at(at + i) ? '1' : '0';
    for (int d = 0; d < 10; ++d) {
        const std::string l = kOddL[size_t(d)];
        std::string r = l, g;
        for (char& c : r)
            c = c == '1' ? '0' : '1';
        g.assign(r.rbegin(), r.rend());
        if (bits == l)
            return char(contract::upcDigitByte(UpcSet::A, d));
        if (bits == g)
            return char(contract::upcDigitByte(UpcSet::B, d));
        if (bits == r)
            return char(contract::upcDigitByte(UpcSet::C, d));
    }
    return 0;
}

// Digit codes of a main symbol: `count` digits from module 3, with the centre guard (5 modules)
// after `half` of them.
std::string mainDigitCodes(const std::vector<int>& m, size_t count, size_t half)
{
    std::string s;
    for (size_t i = 0; i < count; ++i)
        s += upcDigitCode(m, 3 + 7 * i + (i >= half && half > 0 ? 5 : 0));
    return s;
}

// Digit codes of the add-on at the end of the row (start guard 4, digits 7, delineators 2).
std::string addOnDigitCodes(const std::vector<int>& m, size_t digits)
{
    const size_t width = 4 + 7 * digits + 2 * (digits - 1);
    const size_t start = m.size() - width;
    std::string s;
    for (size_t i = 0; i < digits; ++i)
        s += upcDigitCode(m, start + 4 + 9 * i);
    return s;
}

// Our digit codes without guards, delineators and the trailing human-readable digit.
std::string ourDigitCodes(std::string_view encoded)
{
    std::string s;
    for (const char c : encoded) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 33 && b <= 62)
            s += c;
    }
    return s;
}

TEST(ZintDifferential, UpcAAndEan13CheckDigitsAndParity)
{
    std::mt19937 rng(4001);
    for (int round = 0; round < kRounds; ++round) {
        const bool ean13 = round % 2 == 1;
        const std::string data = randomDigits(rng, ean13 ? 12 : 11);
        const tOptsCtl o = opts({ ean13 ? EAN13 : UPCA });
        const std::string ours = symbolForm(T::UpcEan, data, o);
        const ZintResult z = zint(ean13 ? BARCODE_EANX : BARCODE_UPCA, data);
        ASSERT_LT(z.error, ZINT_ERROR) << data;
        EXPECT_EQ(z.text, ours) << data;
        const std::string encoded = fontString(T::UpcEan, ours, o);
        std::string codes = ourDigitCodes(encoded);
        if (ean13)
            codes.pop_back(); // the trailing leading digit has no bars
        EXPECT_EQ(mainDigitCodes(z.rows[0], 12, 6), codes) << data;
    }
}

TEST(ZintDifferential, Ean8CheckDigit)
{
    std::mt19937 rng(4002);
    for (int round = 0; round < kRounds; ++round) {
        const std::string data = randomDigits(rng, 7);
        const std::string ours = symbolForm(T::UpcEan, data, opts({ EAN8 }));
        const ZintResult z = zint(BARCODE_EANX, data);
        ASSERT_LT(z.error, ZINT_ERROR) << data;
        EXPECT_EQ(z.text, ours) << data;
        EXPECT_EQ(mainDigitCodes(z.rows[0], 8, 4), ourDigitCodes(fontString(T::UpcEan, ours, opts({ EAN8 }))))
            << data;
    }
}

TEST(ZintDifferential, UpcECheckDigitAndParityBothNumberSystems)
{
    std::mt19937 rng(4003);
    int compared = 0;
    for (int round = 0; round < kRounds; ++round) {
        const bool ns1 = round % 2 == 1;
        const std::string data = randomDigits(rng, 6);
        const tOptsCtl o = opts({ ns1 ? UPCE1 : UPCE });
        const std::string ours = symbolForm(T::UpcEan, data, o);
        const ZintResult z = zint(BARCODE_UPCE, (ns1 ? "1" : "0") + data);
        if (z.error >= ZINT_ERROR)
            continue; // zint refuses a few digit patterns
        ++compared;
        EXPECT_EQ(z.text, (ns1 ? "1" : "0") + ours) << data;
        std::string codes = ourDigitCodes(fontString(T::UpcEan, ours, o));
        codes.pop_back(); // the trailing check digit has no bars
        EXPECT_EQ(mainDigitCodes(z.rows[0], 6, 0), codes) << data;
    }
    EXPECT_GT(compared, kRounds / 2);
}

TEST(ZintDifferential, AddOnParity)
{
    std::mt19937 rng(4004);
    for (int round = 0; round < kRounds; ++round) {
        const int digits = round % 2 == 0 ? 2 : 5;
        const std::string main = randomDigits(rng, 12), addOn = randomDigits(rng, size_t(digits));
        const tOptsCtl o = opts({ EAN13, digits == 2 ? SUP2 : SUP5 });
        const std::string ours = symbolForm(T::UpcEan, main + addOn, o);
        const ZintResult z = zint(BARCODE_EANX, main + "+" + addOn);
        ASSERT_LT(z.error, ZINT_ERROR) << main << "+" << addOn;
        const std::string encoded = fontString(T::UpcEan, ours, o);
        const std::string codes = ourDigitCodes(encoded.substr(encoded.find('B')));
        EXPECT_EQ(addOnDigitCodes(z.rows[0], size_t(digits)), codes) << addOn;
    }
}

// ---- Interleaved 2 of 5: pairs read back from zint's bars ----
std::vector<int> runLengths(const std::vector<int>& m)
{
    std::vector<int> runs;
    for (size_t i = 0; i < m.size(); ++i) {
        if (i == 0 || m[i] != m[i - 1])
            runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

int twoOfFiveDigit(const std::array<bool, 5>& wide)
{
    // Digits 0..9: the five elements of one digit, 1 = wide.
    static constexpr std::array<const char*, 10> kPatterns
        = { "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010" };
    static_assert(kPatterns.size() == 10 && allPatterns(kPatterns, 5, 2), "a pattern per digit, 2 of 5 wide");
    std::string s;
    for (const bool w : wide)
        s += w ? '1' : '0';
    for (int d = 0; d < 10; ++d)
        if (s == kPatterns[size_t(d)])
            return d;
    return -1;
}

TEST(ZintDifferential, Interleaved2of5Pairs)
{
    std::mt19937 rng(4005);
    for (int round = 0; round < kRounds; ++round) {
        const std::string data = randomDigits(rng, size_t(1 + round % 20));
        const ZintResult z = zint(BARCODE_C25INTER, data);
        ASSERT_LT(z.error, ZINT_ERROR) << data;
        const std::vector<int> runs = runLengths(z.rows[0]);
        std::vector<int> pairs;
        for (size_t at = 4; at + 10 <= runs.size() - 3; at += 10) {
            std::array<bool, 5> bars {}, spaces {};
            for (size_t k = 0; k < 5; ++k) {
                bars[k] = runs[at + 2 * k] > 1;
                spaces[k] = runs[at + 2 * k + 1] > 1;
            }
            pairs.push_back(twoOfFiveDigit(bars) * 10 + twoOfFiveDigit(spaces));
        }
        const std::string ours = fontString(T::I2of5, symbolForm(T::I2of5, data, {}), {});
        std::vector<int> ourPairs;
        for (size_t i = 1; i + 1 < ours.size(); ++i)
            ourPairs.push_back(contract::i25PairValue(static_cast<unsigned char>(ours[i])));
        EXPECT_EQ(pairs, ourPairs) << data;
    }
}

TEST(ZintDifferential, UpsCheckDigit)
{
    std::mt19937 rng(4006);
    for (int round = 0; round < kRounds; ++round) {
        const std::string data = randomDigits(rng, 13);
        const ZintResult z = zint(BARCODE_ITF14, data);
        ASSERT_LT(z.error, ZINT_ERROR) << data;
        EXPECT_EQ(z.text, symbolForm(T::I2of5, data, opts({ UPS }))) << data;
    }
}

// ---- MSI: zint's option 1 is one modulo 10, 2 two, 4 modulo 11 (weights 2..7) then 10 ----
TEST(ZintDifferential, MsiChecks)
{
    std::mt19937 rng(4007);
    const struct {
        Option option;
        int zintOption;
    } modes[] = { { M0, 1 }, { M10, 2 }, { M11, 4 } };
    int skipped = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto& mode = modes[round % 3];
        const std::string data = randomDigits(rng, size_t(1 + round % 13));
        if (mode.option == M11 && CheckMod11(data).empty()) {
            ++skipped;
            continue;
        } // zint writes "10"
        const ZintResult z = zint(BARCODE_MSI_PLESSEY, data, mode.zintOption);
        ASSERT_LT(z.error, ZINT_ERROR) << data;
        EXPECT_EQ(z.text, symbolForm(T::Msi, data, opts({ mode.option }))) << data;
    }
    EXPECT_LT(skipped, kRounds / 10);
}

// zint shows a space check character as "_" in its text.
std::string code39Text(const ZintResult& z)
{
    std::string s = z.text.substr(1, z.text.size() - 2);
    if (!s.empty() && s.back() == '_')
        s.back() = ' ';
    return s;
}

// ---- Code 39: modulo 43, and the full-ASCII table (zint's extended Code 39 bars equal its
// plain Code 39 bars of our expansion) ----
TEST(ZintDifferential, Code39Mod43)
{
    std::mt19937 rng(4008);
    for (int round = 0; round < kRounds; ++round) {
        const std::string data
            = randomFrom(rng, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", size_t(1 + round % 30));
        const ZintResult z = zint(BARCODE_CODE39, data, 1);
        ASSERT_LT(z.error, ZINT_ERROR) << data;
        ASSERT_GE(z.text.size(), 3u);
        EXPECT_EQ(code39Text(z), symbolForm(T::Code39, data, opts({ MOD43 }))) << data;
    }
}

TEST(ZintDifferential, Code39FullAscii)
{
    std::mt19937 rng(4009);
    std::string alphabet;
    for (int c = 1; c < 128; ++c)
        if (c != '|')
            alphabet += char(c); // ours codes "|" as the carriage return pair
    for (int round = 0; round < kRounds; ++round) {
        const std::string data = randomFrom(rng, alphabet, size_t(1 + round % 20));
        const ZintResult extended = zint(BARCODE_EXCODE39, data, 1);
        ASSERT_LT(extended.error, ZINT_ERROR) << data;
        const std::string expanded = symbolForm(T::Code39, data, opts({ FASCII, MOD43 }));
        const ZintResult plain = zint(BARCODE_CODE39, expanded.substr(0, expanded.size() - 1), 1);
        ASSERT_LT(plain.error, ZINT_ERROR) << expanded;
        EXPECT_EQ(extended.rows, plain.rows) << data;
        EXPECT_EQ(code39Text(plain), expanded) << data;
    }
}

// ---- Code 93: C and K over zint's own full-ASCII expansion ----
int code93Value(char c, std::string_view set)
{
    const size_t v = set.find(c);
    return v == std::string_view::npos ? -1 : int(v);
}

TEST(ZintDifferential, Code93CheckCharacters)
{
    std::mt19937 rng(4010);
    std::string alphabet;
    for (int c = 1; c < 128; ++c)
        alphabet += char(c);
    constexpr std::string_view kZintSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%abcd";
    for (int round = 0; round < kRounds; ++round) {
        const std::string data = randomFrom(
            rng, round % 2 ? alphabet : std::string_view("ABCXYZ0189-. $/+%"), size_t(1 + round % 25));
        const ZintResult z = zint(BARCODE_CODE93, data, 1);
        ASSERT_LT(z.error, ZINT_ERROR) << data;
        const std::string ours = symbolForm(T::Code93, data, {});
        ASSERT_GE(ours.size(), 2u);
        ASSERT_GE(z.text.size(), 2u);
        for (int k = 2; k >= 1; --k)
            EXPECT_EQ(code93Value(z.text[z.text.size() - size_t(k)], kZintSet),
                code93Value(ours[ours.size() - size_t(k)], contract::kCode93Characters))
                << data;
    }
}

// ---- PostNet: digits and check digit read back from zint's tall and short bars ----
TEST(ZintDifferential, PostNetCheckDigit)
{
    std::mt19937 rng(4011);
    // Digits 0..9: five bars each, 1 = tall.
    static constexpr std::array<const char*, 10> kBars
        = { "11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100" };
    static_assert(kBars.size() == 10 && allPatterns(kBars, 5, 2), "a pattern per digit, 2 of 5 tall");
    const size_t lengths[] = { 5, 9, 11 };
    for (int round = 0; round < kRounds; ++round) {
        const std::string data = randomDigits(rng, lengths[round % 3]);
        const ZintResult z = zint(BARCODE_POSTNET, data);
        ASSERT_LT(z.error, ZINT_ERROR) << data;
        std::string tall;
        for (size_t c = 0; c < z.rows[1].size(); ++c)
            if (z.rows[1][c])
                tall += z.rows[0][c] ? '1' : '0';
        ASSERT_EQ(tall.size() % 5, 2u);
        std::string digits;
        for (size_t at = 1; at + 5 < tall.size(); at += 5)
            for (int d = 0; d < 10; ++d)
                if (tall.substr(at, 5) == kBars[size_t(d)])
                    digits += char('0' + d);
        const std::string ours = fontString(T::Zip, symbolForm(T::Zip, data, {}), {});
        EXPECT_EQ(":" + digits + ":", ours) << data;
    }
}

} // namespace
} // namespace sk
