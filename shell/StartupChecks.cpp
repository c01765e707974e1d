/*
 * Start-up decisions made from the argument list, the environment and the file system alone,
 * before any window or library exists. The template search upper-cases each token only to find
 * where its ".lbz" part ends, then checks that part, cut from the token as typed, on disk.
 */
#include "shell/StartupChecks.h"

#include "model/ProgramContext.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace sk {

namespace fs = std::filesystem;

InfoRequest CommandLineInfoRequest(const std::vector<std::string>& args)
{
    for (const std::string& a : args) {
        if (a == "--help")
            return InfoRequest::Help;
        if (a == "--version")
            return InfoRequest::Version;
    }
    return InfoRequest::None;
}

namespace {

// True only when the variable exists and is not empty, so an exported but empty DISPLAY counts as
// no display.
bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

} // namespace

bool DisplayGiven()
{
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

bool NeedsDisplay(const RunFlags& flags)
{
    return !flags.printMode && !flags.automationMode;
}

std::optional<std::string> MissingTemplateToken(const std::vector<std::string>& tokens)
{
    for (const std::string& token : tokens) {
        const std::string u = upper(token);
        // A template before "/" and a data file, or the whole token.
        std::size_t end = u.find(".LBZ/");
        // The end is moved onto the "/" so the cut keeps ".lbz" but not the slash:
        // "a.lbz/data.txt" finds 1, end becomes 5 and the name is "a.lbz". A bare ".lbz" of four
        // bytes fails the size test and is skipped.
        if (end != std::string::npos)
            end += 4;
        else if (u.size() > 4 && u.compare(u.size() - 4, 4, ".LBZ") == 0)
            end = u.size();
        if (end == std::string::npos)
            continue;
        // The name is cut from the original token, so the reported text keeps the user's case.
        const std::string name = token.substr(0, end);
        std::error_code ec;
        // The error_code overload turns an unreadable path into false instead of an exception, so
        // it is reported as missing.
        if (!fs::is_regular_file(fs::path(name), ec))
            return name;
    }
    return std::nullopt;
}

} // namespace sk
