// libFuzzer harness for the ini module: the input is "section NUL key NUL value NUL file". The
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
std::map<std::string, std::string> otherKeys(const sk::IniFile& ini, std::string_view section, std::string_view key)
{
    std::map<std::string, std::string> out;
    for (const std::string& name : ini.readSection(section)) {
        if (lowered(trim(name)) == lowered(trim(key)) || out.count(lowered(name)))
            continue;
        out[lowered(name)] = ini.readString(section, name, "\x01missing");
    }
    return out;
}

std::string_view nextPart(std::string_view& rest, std::string_view fallback)
{
    const size_t nul = rest.find('\0');
    if (nul == std::string_view::npos)
        return fallback;
    const std::string_view part = rest.substr(0, nul);
    rest.remove_prefix(nul + 1);
    return part;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest = sk::fuzz::asText(data, size);
    const std::string section(nextPart(rest, "Options"));
    const std::string key(nextPart(rest, "Name"));
    const std::string value(nextPart(rest, " \"quoted value\" "));
    const sk::IniFile ini(sk::fuzz::writeScratch("fuzz.ini", rest));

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
