#pragma once
// The designer's command line: which template to print unattended, with which data file and
// label count, and the start-up switches.
//
// On this system paths hold "/" and are case-sensitive, so a token is first looked up as it was
// typed; only a token that is not an existing path is upper-cased (unless it begins with "/P" or
// "/p") and compared with the switches. See the README section "Command line".
#include "model/ProgramContext.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

class Settings;

// True when any argument, upper-cased, is "-EMBEDDING" or "/EMBEDDING" (the automation start).
bool HasEmbeddingSwitch(const std::vector<std::string>& args);

// The words of a command line kept as one string (the stored command line used when the program
// was started without parameters): trimmed, split at runs of blanks, last word first.
std::vector<std::string> StoredCommandLineTokens(std::string_view line);

// Applies every token, in order, to the run flags. Tokens that match nothing are ignored.
void ProcessCommandLine(
    const std::vector<std::string>& tokens, const std::filesystem::path& programDir, RunFlags& flags);

// In print mode the named template becomes PROGRAM template, from where the start-up load opens
// it. Returns false when the settings file cannot be written.
bool RecordCommandLineTemplate(const RunFlags& flags, const Settings& settings);

} // namespace sk
