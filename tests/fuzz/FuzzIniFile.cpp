// libFuzzer harness for the ini module: the input is a first line "section TAB key TAB value"
// followed by the file (without a first line, fixed names and the whole input as the file). The
// file is read (values, integers, booleans, key lists), then the key is written as a string, an
// integer and a boolean, and deleted again, each time re-reading the file.
//
// Checks: a write with usable names succeeds and reads back as written (trimmed, one pair of
// quotes dropped, line breaks as blanks); the other keys of the section keep their values;
// nothing crashes.
#include "FuzzScratch.h"

#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view s)
{
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::string lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// What a read hands out for a value written as `v`.
std::string expectedRead(std::string_view v)
{
    std::string s(v);
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    std::string_view t = trim(s);
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front())
        t = t.substr(1, t.size() - 2);
    return std::string(t);
}

bool usableNames(std::string_view section, std::string_view key)
{
    section = trim(section);
    key = trim(key);
    return !section.empty() && section.find_first_of("]\r\n") == std::string_view::npos && !key.empty()
        && key.find_first_of("=\r\n") == std::string_view::npos && key.front() != '[' && key.front() != ';'
        && key.front() != '#';
}

// Values of the keys of a section other than `key` (the first of each name, as reads find them).
std::map<std::string, std::string> otherKeys(
    const sk::IniFile& ini, std::string_view section, std::string_view key)
{
    std::map<std::string, std::string> out;
    for (const std::string& name : ini.readSection(section)) {
        if (lowered(trim(name)) == lowered(trim(key)) || out.count(lowered(name)))
            continue;
        out[lowered(name)] = ini.readString(section, name, "\x01missing");
    }
    return out;
}

struct Request {
    std::string section = "Options";
    std::string key = "Name";
    std::string value = " \"quoted value\" ";
    std::string_view file;
};

Request split(std::string_view input)
{
    Request r;
    r.file = input;
    const size_t eol = input.find('\n');
    const std::string_view head = input.substr(0, eol);
    const size_t tab1 = head.find('\t');
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : head.find('\t', tab1 + 1);
    if (eol == std::string_view::npos || tab2 == std::string_view::npos)
        return r;
    r.section = std::string(head.substr(0, tab1));
    r.key = std::string(head.substr(tab1 + 1, tab2 - tab1 - 1));
    r.value = std::string(head.substr(tab2 + 1));
    r.file = input.substr(eol + 1);
    return r;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Request request = split(sk::fuzz::asText(data, size));
    const std::string& section = request.section;
    const std::string& key = request.key;
    const std::string& value = request.value;
    const sk::IniFile ini(sk::fuzz::writeScratch("fuzz.ini", request.file));

    // Reading.
    (void)ini.value(section, key);
    (void)ini.readInteger(section, key, -7);
    (void)ini.readBool(section, key, true);
    (void)ini.sectionExists(section);
    (void)sk::IniFile::parseInteger(value);
    const auto others = otherKeys(ini, section, key);

    const bool usable = usableNames(section, key);
    const bool written = ini.writeString(section, key, value);
    check(written == usable);
    if (!usable)
        return 0;
    check(ini.value(section, key) == expectedRead(value));
    check(ini.sectionExists(section) && ini.valueExists(section, key));
    check(otherKeys(ini, section, key) == others);

    const int number = int(size * 7919) - 40000;
    check(ini.writeInteger(section, key, number));
    check(ini.readInteger(section, key, number + 1) == number);
    check(ini.writeBool(section, key, size & 1));
    check(ini.readBool(section, key, !(size & 1)) == bool(size & 1));
    check(otherKeys(ini, section, key) == others);

    check(ini.deleteKey(section, key));
    check(otherKeys(ini, section, key) == others);
    return 0;
}
