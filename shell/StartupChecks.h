#pragma once
// What the designer decides about its start before any window exists: whether the command line
// only asks for the usage or version text, whether a display is needed, and which template named
// on the command line is missing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sk {

struct RunFlags;

enum class InfoRequest { None, Help, Version };
// "--help" or "--version" anywhere on the command line (the first one wins).
InfoRequest CommandLineInfoRequest(const std::vector<std::string>& args);

// Whether the process was given a display: DISPLAY or WAYLAND_DISPLAY set, or a platform
// chosen explicitly through QT_QPA_PLATFORM (tests choose "offscreen").
bool DisplayGiven();

// Print mode runs without a display; so does the automation service, whose window starts
// minimised. An interactive start needs one.
bool NeedsDisplay(const RunFlags& flags);

// The first token that names a template archive (a name ending in ".lbz" in any case, alone or
// before "/" and a data file) that is not an existing file, as the user typed it; nothing when
// every named template exists. `tokens` are the command line's tokens, in order.
std::optional<std::string> MissingTemplateToken(const std::vector<std::string>& tokens);

} // namespace sk
