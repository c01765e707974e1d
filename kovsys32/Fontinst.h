#pragma once
// Barcode font files: which file serves a (symbology, density, printer class) triple, which
// files this process has registered, and the installer's permanent installation.
//
// Font files are "<base>.ttf" in the font source directory. The dot-matrix flag asks for the
// dot-matrix TrueType file ("<first 5 characters>D2.ttf") plus, as the Windows program did, a
// bitmap companion "<name>.fon". Linux has no bitmap barcode fonts, so the companion is optional:
// when no "<name>.fon" lies in the font source directory the TrueType face alone serves and the
// step counts as done; when one lies there it is registered and removed like the TrueType file.
#include "kovsys32/Folders.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace sk::kovsys {

class ErrorLog;
class FontRegistry;
class FontStatus;

// Symbology codes (the field types of the label model) and density codes.
enum : int {
    kCode39 = 2,
    kUpcEan = 3,
    kCode128 = 4,
    kI2of5 = 5,
    kMsi = 6,
    kCodabar = 7,
    kCode93 = 8,
    kZip = 9
};
enum : int { kHigh = 1, kMedium = 2, kAlt1 = 3, kAlt2 = 4, kLow = 5 };
inline constexpr int kFirstSymbology = 2, kLastSymbology = 9;
inline constexpr int kFirstDensity = 1, kLastDensity = 5;
inline constexpr int kClassCount = 5; // 0 600 dpi, 1 300 dpi, 2 300 dpi ink jet, 3 9-pin, 4 24-pin

// Out-of-range codes: symbology -> 2 (Code 39), density -> 2 (medium), class -> 0 (600 dpi).
int normaliseSymbology(int symbology);
int normaliseDensity(int density);
int normalisePrinterClass(int printerClass);

struct FontCode {
    int symbology = kCode39;
    int density = kMedium;
    int printerClass = 0;
    static FontCode normalised(int symbology, int density, int printerClass);
};

// The file base name (at most 8 characters) of a normalised code: the font file table.
const std::string& barcodeFontFileName(FontCode code);
// The base name used with the dot-matrix flag: first 5 characters + "D2".
std::string dotMatrixBaseName(const std::string& name);

// One flag per cell of the font file table.
class FontFlags {
public:
    bool operator[](FontCode c) const { return bits_[index(c)]; }
    void set(FontCode c, bool on) { bits_[index(c)] = on; }
    bool any() const;

private:
    static size_t index(FontCode c)
    {
        const FontCode n = FontCode::normalised(c.symbology, c.density, c.printerClass);
        return size_t((n.symbology - 2) * 25 + (n.density - 1) * 5 + n.printerClass);
    }
    std::array<bool, 200> bits_ {};
};

// The installer's choices in "kov3cfg.ini": section "Class" key "printer", and per class and
// symbology a section "<class prefix> <symbology suffix>" with keys "high", "medium", "low",
// "alt-1", "alt-2"; Zip has the one section "600dpi ZIP" with the key "high", shared by all
// classes.
struct InstallChoices {
    int printerClass = 0;
    FontFlags wanted; // only symbology 2..8 x density 1..5, and Zip density 1, are used

    static InstallChoices read(const std::filesystem::path& configFile);
    // Writes the class and every flag; the Zip key takes the flag of `printerClass`.
    bool write(const std::filesystem::path& configFile) const;
};
std::string installSectionName(int printerClass, int symbology);
const char* installDensityKey(int density);
// Whether the installer offers a box for this cell (Zip only at density 1).
bool isInstallCell(int symbology, int density);

// Refreshes the font cache of a folder after fonts were copied into or deleted from it.
using FontFolderRefresh = std::function<void(const std::filesystem::path& folder)>;
// Runs "fc-cache -f <folder>" (argument vector, no shell).
void refreshFontCache(const std::filesystem::path& folder);

class FontInstaller {
public:
    FontInstaller(Folders folders, FontRegistry& registry, FontStatus& status, ErrorLog& log,
        FontFolderRefresh refresh = &refreshFontCache);

    // The exports. Single-font ones return true when the step succeeded; loops always true.
    bool LoadFontIfNotAlready(int symbology, int density, int printerClass, bool dotMatrix);
    bool AddFontCode(int symbology, int density, int printerClass, bool dotMatrix);
    bool AddFontName(const std::string& name);
    bool AddAllFonts(int printerClass, bool dotMatrix);
    bool UnloadFontCode(int symbology, int density, int printerClass, bool dotMatrix);
    bool UnloadFontName(const std::string& name);
    bool UnloadAllFonts(int printerClass, bool dotMatrix);
    bool UnloadEveryFont();

    // The installer's "Install": stores the choices, removes every barcode font of every
    // class (and its installed copy), then registers and installs the wanted files of the class.
    void Install();

    // Register / remove one file; 0 or an error number (70 for a failed removal).
    int LoadOneFont(const std::string& name, bool dotMatrix);
    int UnloadOneFont(const std::string& name, bool dotMatrix);

    const FontFlags& fontLoaded() const { return fontLoaded_; }
    InstallChoices& choices() { return choices_; }
    const InstallChoices& choices() const { return choices_; }

    const std::filesystem::path& fontSourceDir() const { return fontSourceDir_; }
    void setFontSourceDir(std::filesystem::path dir) { fontSourceDir_ = std::move(dir); }
    bool installing() const { return installing_; }

    // Called once after every export that registered or removed a font.
    void setFontsChanged(std::function<void()> notify) { fontsChanged_ = std::move(notify); }

private:
    std::filesystem::path sourceFile(const std::string& base, std::string_view extension) const;
    bool autoLoadOn() const;
    void copyToFontFolder(const std::filesystem::path& source) const;
    void deleteFromFontFolder(const std::string& fileName) const;
    void logError(int entry, const std::string& text) const;
    void progress(const char* verb, const std::string& name, bool withFolder) const;
    void finishExport();

    Folders folders_;
    FontRegistry& registry_;
    FontStatus& status_;
    ErrorLog& log_;
    FontFolderRefresh refresh_;
    std::function<void()> fontsChanged_;
    std::filesystem::path fontSourceDir_;
    FontFlags fontLoaded_;
    InstallChoices choices_;
    bool installing_ = false;
    int changes_ = 0; // registrations/removals tried since the last notification
};

} // namespace sk::kovsys
