#pragma once
// Finding the program directory at start: the directory that holds the programs, the message
// catalogue, the settings file, the working template tables and the help pages. It is chosen
// once, before any window exists, and handed down in the ProgramContext.
#include <filesystem>
#include <string_view>

namespace sk {

class Registry;
class Reporter;
class Settings;

// The designer's executable, whose presence proves a recorded program directory still holds it.
inline constexpr std::string_view kDesignerExecutable = "kov3_32";

// A directory without a trailing "/" (the root stays "/").
std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& dir);

// The recorded "ProgDir" when it is an absolute directory holding the designer, else the
// executable's own directory, which is then recorded. A store that cannot be opened is reported
// ("Exception Opening Registry") and the executable's directory is used.
std::filesystem::path findProgramDirectory(
    const std::filesystem::path& executableDir, Registry& registry, Reporter& reporter);

// Reads PROGRAM initd and sets it to true; returns the value it had (false on the first start).
bool markInitialised(const Settings& settings);

// Reports a settings file that cannot be used, naming it and saying why ("The settings file
// /opt/kov/KO3_32.INI cannot be used: it is a directory"); false then.
bool checkSettingsFile(const Settings& settings, Reporter& reporter);

// The help pages: one HTML page per topic in the "help" folder, "index.html" the contents.
std::filesystem::path helpFile(const std::filesystem::path& programDir);
std::filesystem::path helpTopic(const std::filesystem::path& programDir, std::string_view topic);

} // namespace sk
