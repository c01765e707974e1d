#pragma once
// The folders the library works in. On Windows its settings lived in the Windows directory and
// its error log in the personal documents folder; here they are the user's configuration and
// documents directories, and permanently installed fonts go to the user's font folder.
//
// Each folder can be set from the environment, so tests and side-by-side installations run
// against folders of their own:
//   SK_KOVSYS_CONFIG_DIR     "kov3cfg.ini" and "ko3_32.ini"   (default: ~/.config)
//   SK_KOVSYS_DOCUMENTS_DIR  "KOCFG.TMP" and "KOCFG.LOG"      (default: ~/Documents)
//   SK_KOVSYS_FONT_DIR       permanently installed fonts      (default: ~/.local/share/fonts)
//   SK_KOVSYS_PROGRAM_DIR    "KOCFG.MSG" and the font files   (default: the library's folder)
#include <filesystem>

namespace sk::kovsys {

inline constexpr const char* kConfigFileName = "kov3cfg.ini";
inline constexpr const char* kProgramIniFileName = "ko3_32.ini";

struct Folders {
    std::filesystem::path configDir;
    std::filesystem::path documentsDir; // empty when the system cannot supply one
    std::filesystem::path userFontDir;
    std::filesystem::path programDir;

    std::filesystem::path configFile() const { return configDir / kConfigFileName; }
    std::filesystem::path programIniFile() const { return configDir / kProgramIniFileName; }

    // The folders of this user, each overridable from the environment (above).
    static Folders fromEnvironment();
};

// The folder holding the running copy of this code (the shared library or the program).
std::filesystem::path folderOfThisCode();

} // namespace sk::kovsys
