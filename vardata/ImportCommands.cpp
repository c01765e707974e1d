/*
 * Sorts a single import value into field data, an embedded command, a page break, a label count, a
 * page copy count or a comment. For a command or a count it also extracts the trimmed argument.
 * The number and "field:value" helpers are applied to those arguments.
 */
#include "vardata/ImportCommands.h"

#include <array>
#include <cctype>
#include <charconv>

namespace sk {
namespace {

struct CommandName {
    std::string_view name;
    ImportCommand command;
};

// Names are compared after upper-casing and are unique, so order does not matter; two pairs of
// names share one command.
constexpr std::array<CommandName, 13> kCommands = { {
    { "DUPES", ImportCommand::Dupes },
    { "LDUPES", ImportCommand::Dupes },
    { "COPIES", ImportCommand::Copies },
    { "INCDUPES", ImportCommand::IncDupes },
    { "INCSTEP", ImportCommand::IncStep },
    { "TEMPLATE", ImportCommand::Template },
    { "OVERLAY", ImportCommand::Overlay },
    { "HEADER", ImportCommand::Overlay },
    { "????", ImportCommand::Comment },
    { "FORM", ImportCommand::Form },
    { "DATA", ImportCommand::Data },
    { "PARTIAL", ImportCommand::Partial },
    { "SKIPLINE", ImportCommand::SkipLine },
} };

// The length check keeps the start and end marks from overlapping: "###" (3 < 4) fails, while
// "####" passes with an empty middle.
bool startsEnds(std::string_view v, std::string_view mark)
{
    return v.size() >= 2 * mark.size() && v.substr(0, mark.size()) == mark
        && v.substr(v.size() - mark.size()) == mark;
}

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// Only spaces are removed; tabs stay.
std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The '+' is stripped by hand before parsing. Trailing junk ("12a"), an empty or sign-only text
// and a value too large for long all give nothing.
std::optional<long> parseImportNumber(std::string_view text)
{
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// A leading ':' is tested first, so ":##" is a command, never a count. The name runs to the second
// colon. For example, ":copies: 3" gives Copies with argument "3", while ":COPIES" has no
// argument. An unknown name still keeps its argument.
ClassifiedValue classifyValue(std::string_view value)
{
    ClassifiedValue out;
    if (!value.empty() && value.front() == ':') {
        const std::string_view rest = value.substr(1);
        const size_t colon = rest.find(':');
        const std::string name = upper(rest.substr(0, colon));
        if (colon != std::string_view::npos)
            out.argument = std::string(trimBlanks(rest.substr(colon + 1)));
        for (const auto& c : kCommands)
            if (c.name == name) {
                out.form = ValueForm::Command;
                out.command = c.command;
                return out;
            }
        out.form = ValueForm::UnknownCommand;
        return out;
    }
    if (value == "||") {
        out.form = ValueForm::PageBreak;
        return out;
    }
    // The text between the two marks is trimmed, e.g. "## 5 ##" gives "5".
    const auto between
        = [&](size_t mark) { return std::string(trimBlanks(value.substr(mark, value.size() - 2 * mark))); };
    if (startsEnds(value, "##")) {
        out.form = ValueForm::LabelCount;
        out.argument = between(2);
    } else if (startsEnds(value, "@@")) {
        out.form = ValueForm::PageCopies;
        out.argument = between(2);
    } else if (startsEnds(value, "??")) {
        out.form = ValueForm::Comment;
    }
    return out;
}

// The prefix counts as a field only if it parses as 1 to 99999. "3:ABC" gives field 3 and value
// "ABC", but "0:x" or "a:x" keeps the whole text as the value for field 0. The part after the
// colon is not trimmed.
FieldArgument splitFieldArgument(std::string_view argument)
{
    FieldArgument out;
    const size_t colon = argument.find(':');
    if (colon != std::string_view::npos) {
        if (auto n = parseImportNumber(argument.substr(0, colon)); n && *n > 0 && *n < 100000) {
            out.field = int(*n);
            out.value = std::string(argument.substr(colon + 1));
            return out;
        }
    }
    out.value = std::string(argument);
    return out;
}

} // namespace sk
