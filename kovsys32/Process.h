#pragma once
// The start-up options of section "StartUp" in "kov3cfg.ini": what the configuration dialog
// edits and what the option getters return. Every getter reads the file anew, so it always
// gives the file's current value; a missing file or key gives the default.
#include <filesystem>
#include <string>
#include <string_view>

namespace sk::kovsys {

inline constexpr const char* kStartUpSection = "StartUp";

// One boolean option: its key and the value used when the key is missing.
struct BoolOption {
    const char* key;
    bool byDefault;
};

inline constexpr BoolOption kAutoLoad { "AutoLoad", true };
inline constexpr BoolOption kCRDelimited { "CRDelimited", false };
inline constexpr BoolOption kFileValidation { "FileValidation", true };
inline constexpr BoolOption kSplash { "Splash", true };
inline constexpr BoolOption kFontLoadDialogs { "FontLoadDialogs", false };
inline constexpr BoolOption kSmartFontLoading { "SmartFontLoading", false };
inline constexpr BoolOption kReSpool { "ReSpool", false };
inline constexpr const char* kCommandLineKey = "CommandLine";

// All eight options at once (the dialog's view of them).
struct StartupOptions {
    bool autoLoad = kAutoLoad.byDefault;
    bool crDelimited = kCRDelimited.byDefault;
    bool fileValidation = kFileValidation.byDefault;
    bool splash = kSplash.byDefault;
    bool fontLoadDialogs = kFontLoadDialogs.byDefault;
    bool smartFontLoading = kSmartFontLoading.byDefault;
    bool reSpool = kReSpool.byDefault;
    std::string commandLine; // Windows-1252

    static StartupOptions read(const std::filesystem::path& configFile);
    // Writes all eight keys; false when the file could not be written.
    bool write(const std::filesystem::path& configFile) const;
};

// One option read from the file now.
bool readOption(const std::filesystem::path& configFile, BoolOption option);
std::string readCommandLine(const std::filesystem::path& configFile);

} // namespace sk::kovsys
