// The UPC/EAN encoder: digits to guard and digit codes of the character contract, with the
// published parity tables of EAN-13, UPC-E and the 2- and 5-digit add-ons.
#include "barcode/CharacterContract.h"
#include "barcode/Encodation.h"

#include <array>
#include <string_view>

namespace sk {
namespace {

using contract::UpcSet;

// Parity strings, one character per digit of the run, left to right: "1" odd (set A), "3" even
// (set B).
// EAN-13: the left half's parities, indexed by the leading digit 0..9.
constexpr std::array<std::string_view, 10> kEan13LeadingParity
    = { "111111", "113133", "113313", "113331", "131133", "133113", "133311", "131313", "131331", "133131" };
// UPC-E with number system 0: the six digits' parities, indexed by the check digit 0..9
// (number system 1 takes the complement). Without its first character it is also the 5-digit
// add-on's table, indexed by the add-on's check value 0..9.
constexpr std::array<std::string_view, 10> kUpcEParityNs0
    = { "333111", "331311", "331131", "331113", "313311", "311331", "311133", "313131", "313113", "311313" };
// 2-digit add-on: indexed by the add-on's value modulo 4.
constexpr std::array<std::string_view, 4> kAddOn2Parity = { "11", "13", "31", "33" };

constexpr int countEven(std::string_view parity)
{
    int n = 0;
    for (char p : parity)
        n += p == '3';
    return n;
}
template <typename Table, typename Check> constexpr bool every(const Table& table, Check check)
{
    for (std::string_view entry : table)
        if (!check(entry))
            return false;
    return true;
}
static_assert(kEan13LeadingParity.size() == 10 && kUpcEParityNs0.size() == 10, "an entry per digit");
static_assert(kAddOn2Parity.size() == 4, "an entry per value modulo 4");
// The leading digit 0 (UPC-A read as EAN-13) is all odd; every other starts odd and has three even.
static_assert(kEan13LeadingParity[0] == "111111");
static_assert(every(kEan13LeadingParity,
    [](std::string_view p) { return p.size() == 6 && p[0] == '1' && (p == "111111" || countEven(p) == 3); }));
static_assert(every(kUpcEParityNs0, [](std::string_view p) { return p.size() == 6 && countEven(p) == 3; }));

// Digit value for table indexes and sums; anything but a digit counts 0.
int indexOf(char c)
{
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}
int digitAt(std::string_view s, size_t i)
{
    return i < s.size() ? indexOf(s[i]) : 0;
}

UpcSet paritySet(char p, bool complement)
{
    const bool odd = (p == '1') != complement;
    return odd ? UpcSet::A : UpcSet::B;
}

// Where the symbol goes: the font codes of guards and digits, or (readable) only the digits
// themselves, one per digit code and in the same order, as the text under the bars shows them.
struct UpcSink {
    std::string& out;
    bool readable = false;

    void code(unsigned char c) const
    {
        if (!readable)
            out += char(c);
    }
    void codes(size_t n, unsigned char c) const
    {
        if (!readable)
            out.append(n, char(c));
    }
    void digit(UpcSet set, char c) const { out += readable ? c : char(contract::upcDigitByte(set, c - '0')); }
};

// Digits [from, to) of `data` (as far as it goes) in one set.
void putRun(const UpcSink& out, std::string_view data, size_t from, size_t to, UpcSet set)
{
    for (size_t i = from; i < to && i < data.size(); ++i)
        out.digit(set, data[i]);
}

// Digits [from, from + parity.size()) in the parity given.
void putParityRun(
    const UpcSink& out, std::string_view data, size_t from, std::string_view parity, bool complement)
{
    for (size_t k = 0; k < parity.size() && from + k < data.size(); ++k)
        out.digit(paritySet(parity[k], complement), data[from + k]);
}

void putAddOn(const UpcSink& out, std::string_view digits, int count)
{
    if (digits.size() > size_t(count))
        digits = digits.substr(0, size_t(count));
    if (digits.empty())
        return;
    std::string_view parity;
    if (count == 2) {
        parity = kAddOn2Parity[size_t((digitAt(digits, 0) * 10 + digitAt(digits, 1)) % 4)];
    } else {
        const int sum = 3 * (digitAt(digits, 0) + digitAt(digits, 2) + digitAt(digits, 4))
            + 9 * (digitAt(digits, 1) + digitAt(digits, 3));
        parity = kUpcEParityNs0[size_t(sum % 10)].substr(1);
    }
    out.codes(4, contract::kUpcAddOnGap);
    out.code(contract::kUpcAddOnStart);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0)
            out.code(contract::kUpcAddOnDelineator);
        out.digit(paritySet(parity[i], false), digits[i]);
    }
}

void encodeUpcEanInto(std::string_view data, const tOptsCtl& options, const UpcSink& out)
{
    const UpcVariant variant = upcVariant(options);
    const size_t n = size_t(upcDataDigits(variant));
    out.code(contract::kUpcGuard);
    switch (variant) {
    case UpcVariant::UpcA:
        putRun(out, data, 0, 6, UpcSet::A);
        out.code(contract::kUpcCentre);
        putRun(out, data, 6, 12, UpcSet::C);
        out.code(contract::kUpcGuard);
        break;
    case UpcVariant::Ean13:
        putParityRun(out, data, 1, kEan13LeadingParity[size_t(indexOf(data.empty() ? '0' : data[0]))], false);
        out.code(contract::kUpcCentre);
        putRun(out, data, 7, 13, UpcSet::C);
        out.code(contract::kUpcGuard);
        if (!data.empty())
            out.digit(UpcSet::A, data[0]);
        break;
    case UpcVariant::Ean8:
        putRun(out, data, 0, 4, UpcSet::A);
        out.code(contract::kUpcCentre);
        putRun(out, data, 4, 8, UpcSet::C);
        out.code(contract::kUpcGuard);
        break;
    case UpcVariant::UpcE:
    case UpcVariant::UpcE1: {
        const char check = data.size() > 6 ? data[6] : '0';
        putParityRun(out, data, 0, kUpcEParityNs0[size_t(indexOf(check))], variant == UpcVariant::UpcE1);
        out.code(contract::kUpcEEnd);
        if (data.size() > 6)
            out.digit(UpcSet::B, check);
        break;
    }
    }
    const int supplement = upcSupplementDigits(options);
    if (supplement > 0 && data.size() > n + 1)
        putAddOn(out, data.substr(n + 1), supplement);
}

} // namespace

void encodeUpcEan(std::string_view data, const tOptsCtl& options, std::string& out)
{
    encodeUpcEanInto(data, options, UpcSink { out, false });
}

void readableUpcEan(std::string_view data, const tOptsCtl& options, std::string& out)
{
    encodeUpcEanInto(data, options, UpcSink { out, true });
}

} // namespace sk
