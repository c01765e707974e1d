/*
 * Every reader loads the whole file with readAll, splits it into Line records with parse, and then
 * searches linearly for the section and key, so each call sees the file as it is on disk at that
 * moment. Writers go through loadForChange, edit the vector of lines in place, and hand it to
 * writeAll. writeAll joins the lines with the file's line ending and replaces the file through
 * QSaveFile. Each Line keeps its own text, so lines a write does not touch come back unchanged.
 * Lookups use the first matching section header and the first matching key inside it.
 */
#include "platform/IniFile.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <charconv>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>

namespace sk {
namespace {

constexpr std::string_view kBlanks = " \t";

// Only spaces and tabs count as blanks; a view that holds nothing else becomes empty.
std::string_view trim(std::string_view s)
{
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// ASCII only, so Windows-1252 letters above 0x7F must match byte for byte.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readAll(const std::filesystem::path& file)
{
    std::error_code ec;
    // A directory or a missing path gives nothing, not an empty text.
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Building the string can throw, for example when memory runs out; that is reported as an
    // unreadable file.
    try {
        return std::string { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// One line of the file as it stands, with what it means.
struct Line {
    std::string text; // without its line ending
    // Other covers comments, blank lines and any line classify cannot read; such lines are only
    // carried along as text.
    enum Kind { Other, Section, Key } kind = Other;
    std::string name; // section or key name
    std::string value; // key value, trimmed
};

// Lines added by the writers are made here and are never classified. That is enough because each
// write searches before it inserts.
Line textLine(std::string text)
{
    Line l;
    l.text = std::move(text);
    return l;
}

// "  Size = 10 " becomes Key "Size" with value "10". "[A] x" becomes Section "A". A '[' with no
// ']' and a line that starts with '=' stay Other.
void classify(Line& line, bool first)
{
    std::string_view t = line.text;
    if (first && t.substr(0, 3) == "\xEF\xBB\xBF")
        t.remove_prefix(3); // a UTF-8 byte-order mark some editors add
    t = trim(t);
    if (t.empty() || t.front() == ';' || t.front() == '#')
        return;
    if (t.front() == '[') {
        const size_t close = t.find(']');
        if (close == std::string_view::npos)
            return;
        line.kind = Line::Section;
        line.name = std::string(trim(t.substr(1, close - 1)));
        return;
    }
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return;
    line.kind = Line::Key;
    line.name = std::string(trim(t.substr(0, eq)));
    line.value = std::string(trim(t.substr(eq + 1)));
}

struct Parsed {
    std::vector<Line> lines;
    bool crlf = false;
};

Parsed parse(std::string_view text)
{
    Parsed p;
    // A single CRLF anywhere marks the whole file as CRLF, and writeAll then ends every line that
    // way.
    p.crlf = text.find("\r\n") != std::string_view::npos;
    size_t pos = 0;
    // A final '\n' adds no empty line, because the loop stops once pos reaches the end:
    // "a\r\nb\r\n" gives the lines "a" and "b".
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view l = text.substr(pos, end - pos);
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        p.lines.push_back(textLine(std::string(l)));
        pos = end + 1;
    }
    // Classification runs after splitting so that only the first line is checked for a byte-order
    // mark.
    for (size_t i = 0; i < p.lines.size(); ++i)
        classify(p.lines[i], i == 0);
    return p;
}

// Index of the first header of `section`, or -1.
long findSection(const std::vector<Line>& lines, std::string_view section)
{
    // A later header with the same name is never read or written.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Section && sameName(lines[i].name, section))
            return long(i);
    return -1;
}

// One past the last line of the section whose header is at `header`.
size_t sectionEnd(const std::vector<Line>& lines, size_t header)
{
    // Blank lines and comments before the next header belong to this section.
    size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != Line::Section)
        ++i;
    return i;
}

long findKey(const std::vector<Line>& lines, size_t header, std::string_view key)
{
    const size_t end = sectionEnd(lines, header);
    for (size_t i = header + 1; i < end; ++i)
        if (lines[i].kind == Line::Key && sameName(lines[i].name, key))
            return long(i);
    return -1;
}

// A value as the reader hands it out: one pair of enclosing quotes is dropped.
std::string unquote(std::string_view v)
{
    // Only a matching pair is dropped: "'a'" gives a, while "'a\"" stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

bool validName(std::string_view name, std::string_view forbidden)
{
    // A name of blanks only is refused, and so is one holding a character that would end the name
    // early when the file is read back.
    return !trim(name).empty() && name.find_first_of(forbidden) == std::string_view::npos;
}

bool writeAll(const std::filesystem::path& file, const Parsed& p)
{
    const std::string_view eol = p.crlf ? "\r\n" : "\n";
    std::string out;
    // Every line gets an ending, including the last, so a written file always ends with a line
    // ending.
    for (const Line& l : p.lines) {
        out += l.text;
        out += eol;
    }
    // QSaveFile writes to a temporary file and commit() puts it in place; cancelWriting() throws
    // the temporary away and leaves the old file as it was.
    QSaveFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(out.data(), qint64(out.size())) != qint64(out.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// Reads the file for a change; nothing when it exists but cannot be read (it must not be
// replaced by a file holding only the new key).
std::optional<Parsed> loadForChange(const std::filesystem::path& file)
{
    std::error_code ec;
    // A file that does not exist gives an empty Parsed with LF endings, so the first write creates
    // it; an error while checking gives nothing.
    if (!std::filesystem::exists(file, ec))
        return ec ? std::nullopt : std::optional<Parsed>(Parsed {});
    auto text = readAll(file);
    if (!text)
        return std::nullopt;
    return parse(*text);
}

} // namespace

// "-12" gives -12, "0x1F" gives 31 and "-$10" gives -16. "0x" alone is read as decimal, stops at
// 'x' and gives nothing.
std::optional<int> IniFile::parseInteger(std::string_view text)
{
    std::string_view t = trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (!t.empty() && t.front() == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty())
        return std::nullopt;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
    // from_chars takes no sign or prefix, and trailing characters or more than 32 bits are
    // refused. An overflow of the 64-bit value is reported through ec.
    if (ec != std::errc() || end != t.data() + t.size() || v > 0xFFFFFFFFull)
        return std::nullopt;
    if (negative) {
        // 0x80000000 is still accepted here, so "-2147483648" gives the lowest int.
        if (v > 0x80000000ull)
            return std::nullopt;
        return int(-std::int64_t(v));
    }
    // For example, "4294967295" gives -1.
    return int(std::uint32_t(v)); // values above the signed range wrap (colours with the top bit)
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    // Nothing is cached, so each lookup reads and parses the whole file again.
    const auto text = readAll(file_);
    if (!text)
        return std::nullopt;
    const Parsed p = parse(*text);
    // The names asked for are trimmed in the same way as the names stored by classify.
    const long s = findSection(p.lines, trim(section));
    if (s < 0)
        return std::nullopt;
    const long k = findKey(p.lines, size_t(s), trim(key));
    if (k < 0)
        return std::nullopt;
    return unquote(p.lines[size_t(k)].value);
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    auto v = value(section, key);
    return v ? *v : std::string(def);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int def) const
{
    const auto v = value(section, key);
    if (!v)
        return def;
    // A value that is present but is not an integer also gives the default.
    return parseInteger(*v).value_or(def);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const
{
    const auto v = value(section, key);
    if (!v)
        return def;
    // Integers are tried first: "2" is true and "0" is false. "TRUE" matches without regard to
    // case, while "yes" gives the default.
    if (const auto n = parseInteger(*v))
        return *n != 0;
    if (sameName(trim(*v), "true"))
        return true;
    if (sameName(trim(*v), "false"))
        return false;
    return def;
}

bool IniFile::sectionExists(std::string_view section) const
{
    const auto text = readAll(file_);
    // An unreadable file counts as having no such section.
    return text && findSection(parse(*text).lines, trim(section)) >= 0;
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const
{
    return value(section, key).has_value();
}

// Key names in file order, including any duplicates; an unreadable file or a missing section gives
// an empty list.
std::vector<std::string> IniFile::readSection(std::string_view section) const
{
    std::vector<std::string> keys;
    const auto text = readAll(file_);
    if (!text)
        return keys;
    const Parsed p = parse(*text);
    const long s = findSection(p.lines, trim(section));
    if (s < 0)
        return keys;
    const size_t end = sectionEnd(p.lines, size_t(s));
    for (size_t i = size_t(s) + 1; i < end; ++i)
        if (p.lines[i].kind == Line::Key)
            keys.emplace_back(p.lines[i].name);
    return keys;
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) const
{
    section = trim(section);
    key = trim(key);
    // A key starting with '[', ';' or '#' would be read back as a header or a comment, so it is
    // refused.
    if (!validName(section, "]\r\n") || !validName(key, "=\r\n") || key.front() == '[' || key.front() == ';'
        || key.front() == '#')
        return false;
    std::string v(value);
    for (char& c : v)
        if (c == '\r' || c == '\n')
            c = ' '; // a line break would split the entry
    auto p = loadForChange(file_);
    if (!p)
        return false;
    auto& lines = p->lines;
    // Drop the empty "line" after a final line ending; the writer adds one after every line.
    if (!lines.empty() && lines.back().text.empty() && lines.back().kind == Line::Other)
        lines.pop_back();
    const std::string entry = std::string(key) + "=" + v;
    const long s = findSection(lines, section);
    // A new section goes at the end of the file, after a blank separator line unless the file is
    // empty or already ends with a blank line.
    if (s < 0) {
        if (!lines.empty() && !trim(lines.back().text).empty())
            lines.push_back(textLine(""));
        lines.push_back(textLine("[" + std::string(section) + "]"));
        lines.push_back(textLine(entry));
    } else if (const long k = findKey(lines, size_t(s), key); k >= 0) {
        // The stored name keeps its own spelling, but the spacing around '=' is lost: "Size = 10"
        // written as size=12 becomes "Size=12".
        lines[size_t(k)].text = lines[size_t(k)].name + "=" + v;
    } else {
        // After the section's last non-blank line, so a blank line before the next section stays.
        size_t at = sectionEnd(lines, size_t(s));
        // With [A], a=1, a blank line and [B], the section ends at index 3, the walk back stops at
        // index 2, and the entry goes in before the blank line.
        while (at > size_t(s) + 1 && trim(lines[at - 1].text).empty())
            --at;
        lines.insert(lines.begin() + long(at), textLine(entry));
    }
    return writeAll(file_, *p);
}

bool IniFile::writeInteger(std::string_view section, std::string_view key, int value) const
{
    // Decimal text, so negative values such as "-5" read back through parseInteger.
    return writeString(section, key, std::to_string(value));
}

bool IniFile::writeBool(std::string_view section, std::string_view key, bool value) const
{
    return writeString(section, key, value ? "1" : "0");
}

bool IniFile::deleteKey(std::string_view section, std::string_view key) const
{
    auto p = loadForChange(file_);
    if (!p)
        return false;
    const long s = findSection(p->lines, trim(section));
    // A missing section or key already means the file is as asked: it returns true and the file is
    // not rewritten.
    if (s < 0)
        return true;
    const long k = findKey(p->lines, size_t(s), trim(key));
    if (k < 0)
        return true;
    // Only the first matching key is removed; later duplicates stay in the file.
    p->lines.erase(p->lines.begin() + k);
    if (!p->lines.empty() && p->lines.back().text.empty())
        p->lines.pop_back();
    return writeAll(file_, *p);
}

} // namespace sk
