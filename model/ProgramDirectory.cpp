/*
 * Picks the program directory from the recorded registry value or from the executable's directory,
 * and supplies start-up helpers. The helpers read and set the settings file's initialised flag,
 * check whether that file can be used, and build paths to the help pages.
 */
#include "model/ProgramDirectory.h"

#include "model/Registry.h"
#include "model/Reporter.h"
#include "model/Settings.h"

namespace sk {

std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& dir)
{
    // lexically_normal keeps a trailing separator as an empty file name, so "a/b/" needs
    // parent_path. A root has no relative path and is left as it is.
    std::filesystem::path p = dir.lexically_normal();
    if (p.has_relative_path() && !p.has_filename())
        p = p.parent_path(); // "a/b/" -> "a/b"
    return p;
}

namespace {

bool holdsDesigner(const std::filesystem::path& dir)
{
    if (dir.empty() || !dir.is_absolute())
        return false; // a relative entry would depend on where the program was started from
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / std::string(kDesignerExecutable), ec);
}

} // namespace

std::filesystem::path findProgramDirectory(
    const std::filesystem::path& executableDir, Registry& registry, Reporter& reporter)
{
    const std::filesystem::path own = withoutTrailingSeparator(executableDir);
    // When the store cannot be opened, the executable's directory is used and nothing is recorded.
    if (!registry.isOpen()) {
        reporter.ShowText(Registry::kOpenFailure);
        return own;
    }
    // A recorded value that fails the check is overwritten with the executable's directory; the
    // result of setProgDir is not checked.
    if (const auto recorded = registry.progDir(); recorded && holdsDesigner(*recorded))
        return withoutTrailingSeparator(*recorded);
    registry.setProgDir(own);
    return own;
}

bool markInitialised(const Settings& settings)
{
    // Set to true whatever it was, so only the first call on a fresh settings file returns false.
    const bool was = settings.get(setting::program::initd);
    settings.set(setting::program::initd, true);
    return was;
}

bool checkSettingsFile(const Settings& settings, Reporter& reporter)
{
    const std::string problem = settings.fileProblem();
    if (problem.empty())
        return true;
    reporter.ShowText("The settings file " + settings.ini().path().string() + " cannot be used: " + problem);
    return false;
}

std::filesystem::path helpFile(const std::filesystem::path& programDir)
{
    return programDir / "help" / "index.html";
}

std::filesystem::path helpTopic(const std::filesystem::path& programDir, std::string_view topic)
{
    return programDir / "help" / (std::string(topic) + ".html");
}

} // namespace sk
