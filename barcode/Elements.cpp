#include "barcode/Elements.h"

#include "barcode/CharacterContract.h"

#include <string_view>

namespace sk {

namespace {

// Checks the tables below hold what they claim, at compile time.
constexpr int countOnes(unsigned bits)
{
    int n = 0;
    for (; bits; bits >>= 1)
        n += int(bits & 1);
    return n;
}
constexpr int countOf(std::string_view widths, char c)
{
    int n = 0;
    for (char w : widths)
        n += w == c;
    return n;
}
// Sum of the width digits at positions first, first + step, ...
constexpr int sumOf(std::string_view widths, size_t first = 0, size_t step = 1)
{
    int n = 0;
    for (size_t i = first; i < widths.size(); i += step)
        n += widths[i] - '0';
    return n;
}
// Number of runs (elements) in a 9-module pattern, bit 8 first.
constexpr int runsOf(unsigned bits)
{
    int runs = 1;
    for (int i = 7; i >= 0; --i)
        runs += ((bits >> i) & 1) != ((bits >> (i + 1)) & 1);
    return runs;
}
template <typename Table, typename Check> constexpr bool every(const Table& table, Check check)
{
    for (const auto& entry : table)
        if (!check(entry))
            return false;
    return true;
}

// Code 39: nine elements (bar first), bit 8 first, 1 = wide. Order of kCode39Characters,
// then "*". Source: the published Code 39 symbology specification (ANSI/AIM BC1).
// Packed as one 9-bit number per character: 0x034 = 000110100 = n n n w w n w n n.
constexpr std::array<uint16_t, 44> kCode39
    = { 0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, // 0-9
          0x109, 0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C, // A-J
          0x103, 0x043, 0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016, // K-T
          0x181, 0x0C1, 0x1C0, 0x091, 0x190, 0x0D0, // U-Z
          0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A, // - . space $ / + %
          0x094 }; // *
static_assert(kCode39.size() == contract::kCode39Characters.size() + 1, "a pattern per character, then *");
static_assert(contract::code39Value(contract::kCode39StartStop) == int(kCode39.size()) - 1);
static_assert(every(kCode39, [](uint16_t p) { return p < 0x200 && countOnes(p) == 3; }), "3 of 9 wide");

// Codabar: seven elements (bar first), 1 = wide; order "0123456789-$:/.+abcd" (ANSI/AIM BC3).
// Packed as one 7-bit number per character, bit 6 first: 0x03 = 0000011 = n n n n n w w.
constexpr std::array<uint8_t, 20> kCodabar = { 0x03, 0x06, 0x09, 0x60, 0x12, 0x42, 0x21, 0x24, 0x30, 0x48,
    0x0C, 0x18, 0x45, 0x51, 0x54, 0x15, 0x1A, 0x29, 0x0B, 0x0E };
static_assert(kCodabar.size() == contract::kCodabarCharacters.size(), "a pattern per character");
// Digits, "-" and "$" have two wide elements; ":/.+" and the start/stop characters three.
static_assert(every(std::string_view(contract::kCodabarCharacters), [](char c) {
    const auto v = contract::kCodabarCharacters.find(c);
    return kCodabar[v] < 0x80 && countOnes(kCodabar[v]) == (v < 12 ? 2 : 3);
}));

// Interleaved 2 of 5: five elements per digit, one width digit each, 1 = narrow, 2 = wide
// (ANSI/AIM BC2). A pair's first digit takes the bars, its second the spaces.
constexpr std::array<std::string_view, 10> kI25Digits
    = { "11221", "21112", "12112", "22111", "11212", "21211", "12211", "11122", "21121", "12121" };
static_assert(kI25Digits.size() == 10, "a pattern per digit");
static_assert(every(kI25Digits, [](std::string_view p) { return p.size() == 5 && countOf(p, '2') == 2; }),
    "2 of 5 wide");

// Code 93: 9-module bar/space bit patterns (ANSI/AIM BC5); values 0..46, then start/stop.
// Packed as one 9-bit number per character, bit 8 first, 1 = a bar module:
// 0x114 = 100010100 = bar 1, space 3, bar 1, space 1, bar 1, space 2.
constexpr std::array<uint16_t, 48> kCode93
    = { 0x114, 0x148, 0x144, 0x142, 0x128, 0x124, 0x122, 0x150, 0x112, 0x10A, // 0-9
          0x1A8, 0x1A4, 0x1A2, 0x194, 0x192, 0x18A, 0x168, 0x164, 0x162, 0x134, // A-J
          0x11A, 0x158, 0x14C, 0x146, 0x12C, 0x116, 0x1B4, 0x1B2, 0x1AC, 0x1A6, // K-T
          0x196, 0x19A, 0x16C, 0x166, 0x136, 0x13A, // U-Z
          0x12E, 0x1D4, 0x1D2, 0x1CA, 0x16E, 0x176, 0x1AE, // - . space $ / + %
          0x126, 0x1DA, 0x1D6, 0x132, // ($) (%) (/) (+)
          0x15E }; // start/stop
static_assert(
    kCode93.size() == contract::kCode93Characters.size() + 1, "a pattern per value, then start/stop");
static_assert(contract::code93Value(contract::kCode93Start) == int(kCode93.size()) - 1);
// Three bars and three spaces in nine modules: bar first, space last.
static_assert(every(kCode93, [](uint16_t p) { return (p & 0x100) && !(p & 1) && runsOf(p) == 6; }));

// Code 128: module widths of values 0..106 (ISO/IEC 15417); the stop's trailing 2-module
// bar is the termination bar the drawing adds. One width digit per element, bar first:
// "212222" = bar 2, space 1, bar 2, space 2, bar 2, space 2.
constexpr std::array<std::string_view, 107> kCode128
    = { "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
          "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
          "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
          "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
          "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
          "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
          "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
          "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
          "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
          "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
          "114131", "311141", "411131", "211412", "211214", "211232", "233111" };
static_assert(kCode128.size() == size_t(contract::kCode128Stop) + 1, "a pattern per value 0..106");
// Six elements in eleven modules, an even number of them dark.
static_assert(every(
    kCode128, [](std::string_view p) { return p.size() == 6 && sumOf(p) == 11 && sumOf(p, 0, 2) % 2 == 0; }));

// UPC/EAN digit patterns (GS1 General Specifications): set A (odd parity) widths space-first
// on the left; set C the same widths bar-first on the right; set B (even parity) the mirror of C.
// One width digit per element: "3211" = space 3, bar 2, space 1, bar 1.
constexpr std::array<std::string_view, 10> kUpcSetA
    = { "3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112" };
constexpr std::array<std::string_view, 10> kUpcSetB
    = { "1123", "1222", "2212", "1141", "2311", "1321", "4111", "2131", "3121", "2113" };
static_assert(kUpcSetA.size() == 10 && kUpcSetB.size() == 10, "a pattern per digit");
// Seven modules each; the bars (second and fourth elements) odd in set A, even in set B.
static_assert(every(
    kUpcSetA, [](std::string_view p) { return p.size() == 4 && sumOf(p) == 7 && sumOf(p, 1, 2) % 2 == 1; }));
static_assert(every(
    kUpcSetB, [](std::string_view p) { return p.size() == 4 && sumOf(p) == 7 && sumOf(p, 1, 2) % 2 == 0; }));

// PostNet (USPS Publication 25): five bars per digit, one character per bar, 1 = full bar,
// 0 = half bar.
constexpr std::array<std::string_view, 10> kPostnet
    = { "11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100" };
static_assert(kPostnet.size() == 10, "a pattern per digit");
static_assert(every(kPostnet, [](std::string_view p) { return p.size() == 5 && countOf(p, '1') == 2; }),
    "2 of 5 full bars");

ElementPattern fromDigits(std::string_view widths, bool startsWithSpace = false)
{
    ElementPattern p;
    p.startsWithSpace = startsWithSpace;
    for (char c : widths)
        p.widths[p.count++] = uint8_t(c - '0');
    return p;
}

ElementPattern fromWideBits(unsigned bits, int elements)
{
    ElementPattern p;
    for (int i = elements - 1; i >= 0; --i)
        p.widths[p.count++] = uint8_t((bits >> i) & 1 ? 2 : 1);
    return p;
}

ElementPattern fromModuleBits(unsigned bits)
{
    ElementPattern p;
    int run = 0;
    int last = -1;
    for (int i = 8; i >= 0; --i) {
        const int bit = (bits >> i) & 1;
        if (bit == last || last < 0) {
            ++run;
        } else {
            p.widths[p.count++] = uint8_t(run);
            run = 1;
        }
        last = bit;
    }
    p.widths[p.count++] = uint8_t(run);
    return p;
}

ElementPattern patternFor(FieldType type, unsigned char b)
{
    switch (type) {
    case FieldType::Code39: {
        const int v = contract::code39Value(b);
        return v < 0 ? ElementPattern {} : fromWideBits(kCode39[size_t(v)], 9);
    }
    case FieldType::Code93: {
        const int v = contract::code93Value(b);
        return v < 0 ? ElementPattern {} : fromModuleBits(kCode93[size_t(v)]);
    }
    case FieldType::Code128: {
        const int v = contract::code128Value(b);
        return v < 0 ? ElementPattern {} : fromDigits(kCode128[size_t(v)]);
    }
    case FieldType::I2of5: {
        if (b == contract::kI25Start)
            return fromDigits("1111");
        if (b == contract::kI25Stop)
            return fromDigits("211");
        const int p = contract::i25PairValue(b);
        if (p < 0)
            return {};
        const auto bars = kI25Digits[size_t(p / 10)];
        const auto spaces = kI25Digits[size_t(p % 10)];
        ElementPattern e;
        for (size_t i = 0; i < 5; ++i) {
            e.widths[e.count++] = uint8_t(bars[i] - '0');
            e.widths[e.count++] = uint8_t(spaces[i] - '0');
        }
        return e;
    }
    case FieldType::Msi: {
        const int v = contract::msiValue(b);
        if (v == 11)
            return fromDigits("21"); // start
        if (v == 10)
            return fromDigits("121"); // stop
        if (v < 0)
            return {};
        ElementPattern e; // BCD, most significant bit first: 1 = wide bar narrow space
        for (int bit = 3; bit >= 0; --bit) {
            const bool one = (v >> bit) & 1;
            e.widths[e.count++] = one ? 2 : 1;
            e.widths[e.count++] = one ? 1 : 2;
        }
        return e;
    }
    case FieldType::Codabar: {
        const int v = contract::codabarValue(b);
        return v < 0 ? ElementPattern {} : fromWideBits(kCodabar[size_t(v)], 7);
    }
    case FieldType::UpcEan: {
        if (b >= contract::kUpcSetA && b < contract::kUpcSetA + 10)
            return fromDigits(kUpcSetA[b - contract::kUpcSetA], true);
        if (b >= contract::kUpcSetC && b < contract::kUpcSetC + 10)
            return fromDigits(kUpcSetA[b - contract::kUpcSetC], false);
        if (b >= contract::kUpcSetB && b < contract::kUpcSetB + 10)
            return fromDigits(kUpcSetB[b - contract::kUpcSetB], true);
        switch (b) {
        case contract::kUpcGuard:
            return fromDigits("111");
        case contract::kUpcCentre:
            return fromDigits("11111", true);
        case contract::kUpcEEnd:
            return fromDigits("111111", true);
        case contract::kUpcAddOnStart:
            return fromDigits("112");
        case contract::kUpcAddOnDelineator:
            return fromDigits("11", true);
        case contract::kUpcAddOnGap:
            return fromDigits("3", true);
        default:
            return {};
        }
    }
    case FieldType::Zip: {
        if (b == contract::kZipFrame)
            return fromDigits("1");
        if (b >= '0' && b <= '9')
            return fromDigits(kPostnet[b - '0']);
        return {};
    }
    default:
        return {};
    }
}

struct Tables {
    std::array<std::array<ElementPattern, 256>, 10> byType {}; // types 0..9
    Tables()
    {
        for (int t = 2; t <= 9; ++t)
            for (int b = 0; b < 256; ++b)
                byType[size_t(t)][size_t(b)] = patternFor(FieldType(t), static_cast<unsigned char>(b));
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

} // namespace

ElementKind elementKind(FieldType type)
{
    switch (type) {
    case FieldType::Code39:
    case FieldType::I2of5:
    case FieldType::Msi:
    case FieldType::Codabar:
        return ElementKind::WideNarrow;
    case FieldType::UpcEan:
    case FieldType::Code128:
    case FieldType::Code93:
        return ElementKind::Modules;
    case FieldType::Zip:
        return ElementKind::Heights;
    default:
        return ElementKind::None;
    }
}

const ElementPattern& elementPattern(FieldType type, unsigned char code)
{
    static const ElementPattern none {};
    const int t = int(type);
    if (t < 2 || t > 9)
        return none;
    return tables().byType[size_t(t)][code];
}

bool inDrawingRange(FieldType type, unsigned char code)
{
    switch (type) {
    case FieldType::UpcEan:
        return code >= 32 && code <= 68;
    case FieldType::Code128:
        return code >= 32 && code <= 175;
    case FieldType::Code93:
        return code >= 32 && code <= 97;
    default:
        return true;
    }
}

int terminationBarModules(FieldType type)
{
    if (type == FieldType::Code128)
        return 2;
    if (type == FieldType::Code93)
        return 1;
    return 0;
}

CharacterGap characterGap(FieldType type)
{
    if (type == FieldType::Code39)
        return CharacterGap::InterCharacterGap;
    if (type == FieldType::Codabar)
        return CharacterGap::NarrowSpace;
    return CharacterGap::None;
}

} // namespace sk
