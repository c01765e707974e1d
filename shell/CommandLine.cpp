/*
 * ProcessCommandLine hands each token to applyToken, which tries in turn: an existing file names
 * the template; otherwise the token is compared with the switches, then read as a "##n##" count,
 * then split as template/data, and last looked up by its bare name in the program directory.
 * nameTemplate turns print mode on and stores the absolute path, so a later template token
 * replaces an earlier one. HasEmbeddingSwitch and StoredCommandLineTokens work on raw words, apart
 * from this sequence.
 */
#include "shell/CommandLine.h"

#include "model/Settings.h"

#include <charconv>
#include <system_error>

namespace sk {
namespace {

namespace fs = std::filesystem;

// Only ASCII letters change; any other byte is kept as it is.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    // substr clamps to the string's length, so a string shorter than the prefix compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

bool isRegularFile(const fs::path& p)
{
    std::error_code ec;
    // The error_code overload turns a missing path or an access failure into false instead of an
    // exception.
    return !p.empty() && fs::is_regular_file(p, ec);
}

// Templates are recorded with an absolute path, so a later start from another directory still
// finds them.
std::string absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path abs = fs::absolute(fs::path(path), ec);
    // On failure the path is kept as typed; otherwise "a/./b/../t.lbz" run from /home/u becomes
    // "/home/u/a/t.lbz".
    return ec ? path : abs.lexically_normal().string();
}

void nameTemplate(RunFlags& flags, const std::string& path)
{
    flags.printMode = true;
    flags.templateName = absolute(path);
}

// "##" n "##": the characters from the third to the third-last. Anything but a whole number
// leaves the count alone.
void applyLabelCount(std::string_view token, RunFlags& flags)
{
    // Five characters is the shortest form with a digit, "##5##"; for "##12##" the slice is "12".
    if (token.size() < 5)
        return;
    const std::string_view digits = token.substr(2, token.size() - 4);
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole slice must parse, so "##1a##" stops at "a" and leaves the count alone.
    if (ec == std::errc() && end == digits.data() + digits.size())
        flags.labelCountOverride = n;
}

bool applySwitch(const std::string& key, RunFlags& flags)
{
    if (key == "-EMBEDDING" || key == "/EMBEDDING")
        flags.automationMode = true;
    else if (key == "/NL")
        flags.loadBarcodeFonts = false;
    else if (key == "/PMT" || key == "/D")
        flags.crOnlyDataFiles = true;
    else if (key == "/F" || key == "/LOADCHECK")
        ; // accepted, no effect
    else if (key == "/W")
        flags.showTiming = true;
    else if (key == "/NORMALSPOOL")
        flags.respool = false;
    else if (key == "/RESPOOL")
        flags.respool = true;
    else
        return false;
    return true;
}

// template "/" data file: split at the first "/" whose left part is an existing file, so both
// "t.lbz/data.txt" and "/home/u/t.lbz//home/u/data.txt" work.
bool applyTemplateWithData(const std::string& token, RunFlags& flags)
{
    // Each "/" is tried from the left. For "/home/u/t.lbz//home/u/data.txt" the empty left part
    // and "/home" fail, and the slash at index 13 gives template "/home/u/t.lbz" and data
    // "/home/u/data.txt".
    for (size_t slash = token.find('/'); slash != std::string::npos; slash = token.find('/', slash + 1)) {
        const std::string left = token.substr(0, slash);
        if (!isRegularFile(left))
            continue;
        nameTemplate(flags, left);
        const std::string data = token.substr(slash + 1);
        // A data file that does not exist now is kept exactly as typed.
        flags.importFileOverride = isRegularFile(data) ? absolute(data) : data;
        return true;
    }
    return false;
}

// A path whose folder no longer holds the template but whose bare name is in the program
// directory names that file there.
bool applyTemplateInProgramDir(const std::string& token, const fs::path& programDir, RunFlags& flags)
{
    // The last "/" gives the bare name: "old/dir/t.lbz" is looked up as "t.lbz" in programDir.
    const size_t slash = token.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string bare = token.substr(slash + 1);
    // A trailing slash or a "." or ".." component is turned away before any lookup.
    if (bare.empty() || bare == "." || bare == "..")
        return false;
    const fs::path local = programDir / bare;
    if (!isRegularFile(local))
        return false;
    nameTemplate(flags, local.string());
    return true;
}

void applyToken(const std::string& token, const fs::path& programDir, RunFlags& flags)
{
    if (token.empty())
        return;
    // The file test comes before the switches, so an existing file whose name looks like a switch
    // is still the template.
    if (isRegularFile(token)) {
        nameTemplate(flags, token);
        return;
    }
    // Tokens starting with "/P" or "/p" stay as typed, so "/pmt" matches no switch and only "/PMT"
    // sets crOnlyDataFiles.
    const std::string key = (startsWith(token, "/P") || startsWith(token, "/p")) ? token : upper(token);
    if (applySwitch(key, flags))
        return;
    if (startsWith(key, "##")) {
        applyLabelCount(key, flags);
        return;
    }
    // The two path steps get the token as typed, because paths are case-sensitive.
    if (applyTemplateWithData(token, flags))
        return;
    applyTemplateInProgramDir(token, programDir, flags);
}

} // namespace

bool HasEmbeddingSwitch(const std::vector<std::string>& args)
{
    for (const std::string& a : args) {
        // Unlike applyToken, every argument is upper-cased, with no file test and no "/P"
        // exception.
        const std::string key = upper(a);
        if (key == "-EMBEDDING" || key == "/EMBEDDING")
            return true;
    }
    return false;
}

std::vector<std::string> StoredCommandLineTokens(std::string_view line)
{
    std::vector<std::string> words;
    size_t pos = 0;
    // Only spaces separate words; a tab stays inside its word. "a b  c" yields {"c", "b", "a"}.
    while (pos < line.size()) {
        const size_t start = line.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos)
            end = line.size();
        words.emplace_back(line.substr(start, end - start));
        pos = end;
    }
    return { words.rbegin(), words.rend() };
}

void ProcessCommandLine(const std::vector<std::string>& tokens, const fs::path& programDir, RunFlags& flags)
{
    for (const std::string& token : tokens)
        applyToken(token, programDir, flags);
}

bool RecordCommandLineTemplate(const RunFlags& flags, const Settings& settings)
{
    // Outside print mode nothing needs recording, which counts as success.
    if (!flags.printMode)
        return true;
    return settings.set(setting::program::templatePath, flags.templateName);
}

} // namespace sk
