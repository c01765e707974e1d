// The Code 128 encoder: function escapes, subset C runs, A/B propagation, forced subsets,
// symbol character values, checksum and stop, as bytes of the character contract.
#include "barcode/CharacterContract.h"
#include "barcode/CheckChars.h"
#include "barcode/Encodation.h"

#include <array>
#include <vector>

namespace sk {
namespace {

// One symbol of the data: a byte 0..255 or a function character.
using Sym = uint16_t;
constexpr Sym kFnc1 = 0x101, kFnc2 = 0x102, kFnc3 = 0x103, kFnc4 = 0x104;

enum class Subset : uint8_t { None, A, B, C };

bool isDigitSym(Sym s)
{
    return s >= '0' && s <= '9';
}
bool needsA(Sym s)
{
    return s < 32;
}
bool needsB(Sym s)
{
    return s >= 96 && s <= 127;
}
bool isAB(Subset s)
{
    return s == Subset::A || s == Subset::B;
}

// A small buffer that lives on the stack for ordinary data and grows on the heap beyond it.
template <typename T> class Buffer {
public:
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    explicit Buffer(size_t n)
        : heap_(n > kInline ? n : 0)
        , data_(n > kInline ? heap_.data() : inline_.data())
        , size_(n)
    {
    }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    size_t size() const { return size_; }
    void resize(size_t n) { size_ = n; } // only ever shrinks

private:
    static constexpr size_t kInline = 128;
    std::array<T, kInline> inline_;
    std::vector<T> heap_;
    T* data_;
    size_t size_;
};

// Step 2: "|" is CR, escapes become function characters, 0xAF a space.
size_t toSymbols(std::string_view s, Buffer<Sym>& out)
{
    if (s.size() == 1 && s[0] == kFunctionEscape) {
        out[0] = kFnc1;
        return 1;
    }
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == static_cast<unsigned char>(kFunctionEscape)) {
            if (i + 1 >= s.size())
                break; // a lone escape at the end is dropped
            const char f = s[++i];
            out[n++] = f == '2' ? kFnc2 : f == '3' ? kFnc3 : f == '4' ? kFnc4 : kFnc1;
        } else if (c == '|') {
            out[n++] = 13;
        } else if (c == static_cast<unsigned char>(kSpaceStandIn)) {
            out[n++] = ' ';
        } else {
            out[n++] = c;
        }
    }
    return n;
}

// Step 3: runs of digits coded in subset C, with FNC1 joined to them.
void markSubsetCRuns(const Buffer<Sym>& sym, Buffer<Subset>& sub)
{
    const size_t n = sym.size();
    size_t i = 0;
    while (i < n) {
        if (!isDigitSym(sym[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && isDigitSym(sym[end]))
            ++end;
        const size_t len = end - i;
        const bool atStart = i == 0, atEnd = end == n;
        size_t from = i;
        bool coded = false;
        if (atStart && len >= 4)
            coded = true;
        else if (atEnd && len >= 4) {
            coded = true;
            from = i + len % 2;
        } else if (!atStart && !atEnd && len >= 6)
            coded = true;
        if (coded) {
            const size_t count = len - len % 2;
            for (size_t k = from; k < from + count; ++k)
                sub[k] = Subset::C;
            if (from > 0 && sym[from - 1] == kFnc1)
                sub[from - 1] = Subset::C;
            if (from + count < n && sym[from + count] == kFnc1)
                sub[from + count] = Subset::C;
        }
        i = end;
    }
}

// Step 4: A or B for everything else.
void chooseAB(const Buffer<Sym>& sym, Buffer<Subset>& sub)
{
    const size_t n = sym.size();
    for (size_t i = 0; i < n; ++i)
        if (sub[i] == Subset::None)
            sub[i] = needsA(sym[i]) ? Subset::A : needsB(sym[i]) ? Subset::B : Subset::None;
    for (size_t i = 1; i < n; ++i)
        if (sub[i] == Subset::None && isAB(sub[i - 1]))
            sub[i] = sub[i - 1];
    for (size_t i = n - 1; i-- > 0;)
        if (sub[i] == Subset::None && isAB(sub[i + 1]))
            sub[i] = sub[i + 1];
    for (size_t i = 0; i < n; ++i)
        if (sub[i] == Subset::None)
            sub[i] = Subset::B;
}

// Step 5: a forced subset takes every character it can code; the rest keep their choice
// (control characters cannot be coded in B, lower case not in A, and C codes only FNC1 and
// pairs of digits: an unpaired digit goes to B).
void forceSubset(const tOptsCtl& o, const Buffer<Sym>& sym, Buffer<Subset>& sub)
{
    Subset forced = Subset::None;
    if (o.has(SubSetA))
        forced = Subset::A;
    if (o.has(SubSetB))
        forced = Subset::B;
    if (o.has(SubSetC))
        forced = Subset::C;
    const size_t n = sym.size();
    if (forced == Subset::A || forced == Subset::B) {
        for (size_t i = 0; i < n; ++i)
            if (!(forced == Subset::A ? needsB(sym[i]) : needsA(sym[i])))
                sub[i] = forced;
        return;
    }
    if (forced != Subset::C)
        return;
    size_t i = 0;
    while (i < n) {
        if (sym[i] == kFnc1) {
            sub[i++] = Subset::C;
            continue;
        }
        if (!isDigitSym(sym[i])) {
            if (sub[i] == Subset::C)
                sub[i] = Subset::B;
            ++i;
            continue;
        }
        if (i + 1 < n && isDigitSym(sym[i + 1])) {
            sub[i] = sub[i + 1] = Subset::C;
            i += 2;
        } else {
            sub[i++] = Subset::B;
        }
    }
}

int abValue(Sym s, Subset subset)
{
    switch (s) {
    case kFnc1:
        return 102;
    case kFnc2:
        return 97;
    case kFnc3:
        return 96;
    case kFnc4:
        return subset == Subset::A ? 101 : 100;
    default:
        break;
    }
    if (subset == Subset::A && s < 32)
        return s + 64;
    return int(s) - 32;
}

} // namespace

void encodeCode128(std::string_view data, const tOptsCtl& options, std::string& out)
{
    // Step 1 on a copy kept in a stack buffer when it is short.
    Buffer<char> text(data.size() + 1);
    size_t len = 0;
    const bool dropParentheses = options.has(EAN128top) || options.has(EAN128bot);
    for (const char c : data)
        if (!(dropParentheses && (c == '(' || c == ')')))
            text[len++] = c;
    std::string_view s(&text[0], len);
    if (options.has(SubSetC) && len % 2 == 1) {
        for (size_t i = len; i > 0; --i)
            text[i] = text[i - 1];
        text[0] = '0';
        s = std::string_view(&text[0], len + 1);
    }

    Buffer<Sym> sym(s.size());
    sym.resize(toSymbols(s, sym));
    const size_t n = sym.size();
    if (n == 0)
        return;
    Buffer<Subset> sub(n);
    for (size_t i = 0; i < n; ++i)
        sub[i] = Subset::None;
    markSubsetCRuns(sym, sub);
    chooseAB(sym, sub);
    forceSubset(options, sym, sub);

    const auto startValue = [](Subset s) {
        return s == Subset::A ? contract::kCode128StartA
            : s == Subset::B  ? contract::kCode128StartB
                              : contract::kCode128StartC;
    };
    const auto changeValue = [](Subset s) { return s == Subset::A ? 101 : s == Subset::B ? 100 : 99; };

    const int start = startValue(sub[0]);
    unsigned checksum = unsigned(start);
    unsigned position = 0;
    const auto put = [&](int value) {
        out += char(contract::code128Byte(value));
        checksum = (checksum + (++position % 103) * unsigned((value % 103 + 103) % 103)) % 103;
    };
    out += char(contract::code128Byte(start));
    Subset current = sub[0];
    for (size_t i = 0; i < n; ++i) {
        if (sub[i] != current) {
            put(changeValue(sub[i]));
            current = sub[i];
        }
        if (current == Subset::C) {
            if (sym[i] == kFnc1) {
                put(102);
                continue;
            }
            const int first = int(sym[i]) - '0';
            if (i + 1 < n && sub[i + 1] == Subset::C && isDigitSym(sym[i + 1])) {
                put(first * 10 + (int(sym[i + 1]) - '0'));
                ++i;
            } else {
                put(first); // not reached: C characters always come in digit pairs
            }
            continue;
        }
        put(abValue(sym[i], current));
    }
    out += char(contract::code128Byte(int(checksum)));
    out += char(contract::code128Byte(contract::kCode128Stop));
}

} // namespace sk
