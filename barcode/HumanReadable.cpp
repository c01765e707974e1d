#include "barcode/HumanReadable.h"

#include "barcode/CheckChars.h"
#include "barcode/CheckDigits.h"

#include <algorithm>
#include <array>

namespace sk {
namespace {

// Inserts `what` before the 1-based character `position`, when the text reaches that far.
void insertBefore(std::string& s, size_t position, std::string_view what)
{
    // A position one past the end appends; a text too short for the position is left unchanged.
    if (position >= 1 && position - 1 <= s.size())
        s.insert(position - 1, what);
}

// "(00) 1 2345678 901234567 8": AI, extension digit, 7 and 9 digits, check digit.
std::string sscc(std::string_view base, const tOptsCtl& o)
{
    // The check characters are added first, in readable form; the second output is discarded.
    std::string s(base), unused;
    AddCheckCharacters(s, unused, FieldType::Code128, CheckForm::Readable, o, AttributeSet {});
    // For a 20-character text ("00", 17 digits and the check digit) these steps give "(00) 1
    // 2345678 901234567 8": the space at 3 goes in first, so the ")" inserted at 3 then lands
    // before it.
    insertBefore(s, 20, " ");
    insertBefore(s, 11, " ");
    insertBefore(s, 4, " ");
    insertBefore(s, 3, " ");
    insertBefore(s, 3, ")");
    insertBefore(s, 1, "(");
    return s;
}

// 14 digits as groups of 3, 5, 5 and 1 separated by two spaces.
std::string containerCode(std::string_view base)
{
    std::string s(base);
    // With 13 base digits the check digit makes 14; inserting at 14, 9 and then 4 gives groups of
    // 3, 5, 5 and 1.
    s += CheckMod10R31(s);
    insertBefore(s, 14, "  ");
    insertBefore(s, 9, "  ");
    insertBefore(s, 4, "  ");
    return s;
}

constexpr std::array<std::string_view, 26> kControlNames = { "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>",
    "<ACK>", "<BEL>", "<BS>", "<HT>", "<LF>", "<VT>", "<FF>", "<CR>", "<SO>", "<SI>", "<DLE>", "<DC1>",
    "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>", "<CAN>", "<EM>", "<SUB>" };
// Only letters A..W have entries; shiftPair answers empty for "]X" to "]Z".
constexpr std::array<std::string_view, 23> kPercentShift = { // "]" followed by "A".."W"
    "<ESC>", "<FS>", "<GS>", "<RS>", "<US>", ";", "<", "=", ">", "?", "[", "\\", "]", "^", "_", "{", "|", "}",
    "~", "<DEL>", "<NUL>", "@", "`"
};

// What a shift pair stands for, or empty when the pair has no meaning.
std::string_view shiftPair(char shift, char letter)
{
    if (letter < 'A' || letter > 'Z')
        return {};
    const size_t k = size_t(letter - 'A');
    switch (shift) {
    case '\\':
        return kControlNames[k];
    case ']':
        return k < kPercentShift.size() ? kPercentShift[k] : std::string_view {};
    // Letters A..L give "!" through "," in order, O gives "/" and Z gives ":"; other letters mean
    // nothing.
    case '^': {
        static constexpr std::string_view kSlash = "!\"#$%&'()*+,";
        if (k < kSlash.size())
            return kSlash.substr(k, 1);
        if (letter == 'O')
            return "/";
        if (letter == 'Z')
            return ":";
        return {};
    }
    case '_': {
        static constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
        return kLower.substr(k, 1);
    }
    default:
        return {};
    }
}

} // namespace

// The "[" that a pair stands for ("]K") stays a bracket; only a "[" written for a space becomes
// one.
std::string showCode93Shifts(std::string_view data)
{
    std::string out;
    out.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        // A pair is tried only when a second character follows; a pair without meaning copies just
        // its first character, and the second is examined again as a possible pair start.
        if (i + 1 < data.size()) {
            const std::string_view shown = shiftPair(data[i], data[i + 1]);
            if (!shown.empty()) {
                out += shown;
                ++i;
                continue;
            }
        }
        out += data[i] == '[' ? ' ' : data[i];
    }
    return out;
}

std::string BuildHumanReadableText(std::string_view base, FieldType type, const tOptsCtl& o)
{
    switch (type) {
    case FieldType::Code39: {
        std::string s(base);
        std::replace(s.begin(), s.end(), kSpaceStandIn, ' ');
        return s;
    }
    case FieldType::Code128:
        switch (code128Mode(o)) {
        case Code128Mode::Ucc:
            return sscc(base, o);
        case Code128Mode::Scc14:
            return containerCode(base);
        default:
            return std::string(base);
        }
    case FieldType::I2of5:
        return i25Ups(o) ? containerCode(base) : std::string(base);
    case FieldType::Code93:
        return showCode93Shifts(base);
    default:
        return std::string(base);
    }
}

} // namespace sk
