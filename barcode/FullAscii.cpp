#include "barcode/FullAscii.h"

#include "barcode/CharacterContract.h"
#include "barcode/CheckChars.h"

#include <array>

namespace sk {
namespace {

// One entry: up to two characters and a length.
struct Entry {
    std::array<char, 2> chars {};
    unsigned char size = 0;
    constexpr std::string_view view() const { return { chars.data(), size }; }
};

// A table has an entry per ASCII byte 0..127, indexed by the byte: the byte itself when the
// symbology has it, otherwise a shift character and a letter.
using Table = std::array<Entry, 128>;

constexpr Entry one(char a)
{
    return Entry { { a, 0 }, 1 };
}
constexpr Entry two(char a, char b)
{
    return Entry { { a, b }, 2 };
}

// Fills entries first..last with shift + letter, letter running from `firstLetter`.
constexpr void shiftRun(Table& t, int first, int last, char shift, char firstLetter)
{
    for (int c = first; c <= last; ++c)
        t[size_t(c)] = two(shift, char(firstLetter + (c - first)));
}

constexpr Table buildCode39()
{
    Table t {};
    t[0] = two('%', 'U');
    shiftRun(t, 1, 26, '$', 'A');
    shiftRun(t, 27, 31, '%', 'A');
    t[' '] = one(' ');
    shiftRun(t, '!', ',', '/', 'A');
    t['-'] = one('-');
    t['.'] = one('.');
    t['/'] = two('/', 'O');
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] = one(char(c));
    t[':'] = two('/', 'Z');
    shiftRun(t, ';', '?', '%', 'F');
    t['@'] = two('%', 'V');
    for (int c = 'A'; c <= 'Z'; ++c)
        t[size_t(c)] = one(char(c));
    shiftRun(t, '[', '_', '%', 'K');
    t['`'] = two('%', 'W');
    shiftRun(t, 'a', 'z', '+', 'A');
    t['{'] = two('%', 'P');
    t['|'] = two('$', 'M');
    t['}'] = two('%', 'R');
    t['~'] = two('%', 'S');
    t[127] = two('%', 'T');
    return t;
}

// Shift characters of Code 93 as written in the contract.
constexpr char kShiftDollar = '\\', kShiftPercent = ']', kShiftSlash = '^', kShiftPlus = '_';

constexpr Table buildCode93()
{
    Table t {};
    t[0] = two(kShiftPercent, 'U');
    shiftRun(t, 1, 26, kShiftDollar, 'A');
    shiftRun(t, 27, 31, kShiftPercent, 'A');
    t[' '] = one('[');
    shiftRun(t, '!', ',', kShiftSlash, 'A');
    t['$'] = one('$');
    t['%'] = one('%');
    t['+'] = one('+');
    t['-'] = one('-');
    t['.'] = one('.');
    t['/'] = one('/');
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] = one(char(c));
    t[':'] = two(kShiftSlash, 'Z');
    shiftRun(t, ';', '?', kShiftPercent, 'F');
    t['@'] = two(kShiftPercent, 'V');
    for (int c = 'A'; c <= 'Z'; ++c)
        t[size_t(c)] = one(char(c));
    shiftRun(t, '[', '_', kShiftPercent, 'K');
    t['`'] = two(kShiftPercent, 'W');
    shiftRun(t, 'a', 'z', kShiftPlus, 'A');
    shiftRun(t, '{', '~', kShiftPercent, 'P');
    t[127] = two(kShiftPercent, 'T');
    return t;
}

constexpr Table kCode39Table = buildCode39();
constexpr Table kCode93Table = buildCode93();

// Every entry is one character of the symbology's alphabet, or one of its four shifts followed
// by a letter; no two bytes share an entry, so a reader gets back the byte (except the
// vertical bar, which this program has always written as carriage return in Code 39).
constexpr bool wellFormed(
    const Table& t, std::string_view alphabet, std::string_view shifts, int sharedWith13)
{
    for (size_t c = 0; c < t.size(); ++c) {
        const std::string_view e = t[c].view();
        if (e.size() == 1 && alphabet.find(e[0]) == std::string_view::npos)
            return false;
        if (e.size() == 2 && (shifts.find(e[0]) == std::string_view::npos || e[1] < 'A' || e[1] > 'Z'))
            return false;
        if (e.empty())
            return false;
        for (size_t d = 0; d < c; ++d)
            if (t[d].view() == e && !(d == 13 && int(c) == sharedWith13))
                return false;
    }
    return true;
}
static_assert(kCode39Table.size() == 128 && kCode93Table.size() == 128, "an entry per ASCII byte");
static_assert(wellFormed(kCode39Table, contract::kCode39Characters, "$%/+", '|'));
static_assert(wellFormed(kCode93Table, contract::kCode93Characters.substr(0, 43), "\\]^_", -1));

const Table& code39Table()
{
    return kCode39Table;
}
const Table& code93Table()
{
    return kCode93Table;
}

// The entry of one byte; the space stand-in of barcode data is the space it stands for.
std::string_view entryOf(const Table& table, unsigned char c)
{
    if (c == static_cast<unsigned char>(kSpaceStandIn))
        return table[' '].view();
    return c < 128 ? table[c].view() : std::string_view {};
}

void appendExpanded(std::string& out, std::string_view data, const Table& table)
{
    for (const char c : data)
        out += entryOf(table, static_cast<unsigned char>(c));
}

} // namespace

std::string_view fullAscii39Entry(unsigned char c)
{
    return entryOf(code39Table(), c);
}
std::string_view fullAscii93Entry(unsigned char c)
{
    return entryOf(code93Table(), c);
}

void appendFullAscii39(std::string& out, std::string_view data)
{
    appendExpanded(out, data, code39Table());
}
void appendFullAscii93(std::string& out, std::string_view data)
{
    appendExpanded(out, data, code93Table());
}

std::string ExpandFullAscii39(std::string_view data)
{
    std::string out;
    out.reserve(data.size() * 2);
    appendFullAscii39(out, data);
    return out;
}

std::string ExpandFullAscii93(std::string_view data)
{
    std::string out;
    out.reserve(data.size() * 2);
    appendFullAscii93(out, data);
    return out;
}

} // namespace sk
