#pragma once
// The installation's settings file KO3_32.INI in the program directory: every section and key
// with its type and default, as typed accessors. Each call opens the file, reads or writes one
// key and closes it (see platform/IniFile.h); nothing is cached here, so callers read a value at
// the moment they need it.
#include "platform/IniFile.h"

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace sk {

enum class SettingType { Bool, Int, String };

// One key of the settings file with its type and default.
struct SettingSpec {
    std::string_view section;
    std::string_view key;
    SettingType type;
    int number = 0; // default of a Bool (0/1) or Int key
    std::string_view text = {}; // default of a String key
};

// A key name with its value type, so reads and writes are typed at the call.
template <class T> struct SettingKey {
    std::string_view section;
    std::string_view key;
};
using BoolKey = SettingKey<bool>;
using IntKey = SettingKey<int>;
using TextKey = SettingKey<std::string>;

// Style bits of FontStyle keys.
enum FontStyleBits : int { kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4, kStyleStrikeOut = 8 };

// The system colour of button faces, the default colour of the main window.
inline constexpr int kButtonFaceColour = int(0x8000000F);

namespace setting {
namespace program {
inline constexpr std::string_view section = "PROGRAM";
inline constexpr TextKey templatePath { section, "template" };
inline constexpr BoolKey initd { section, "initd" };
inline constexpr BoolKey formErrCtl { section, "FormErrCtl" };
inline constexpr IntKey color { section, "color" };
inline constexpr IntKey koleft { section, "koleft" };
inline constexpr IntKey kotop { section, "kotop" };
inline constexpr IntKey promptsleft { section, "promptsleft" };
inline constexpr IntKey promptstop { section, "promptstop" };
inline constexpr BoolKey toolBarVis { section, "ToolBarVis" };
inline constexpr BoolKey rulersVis { section, "RulersVis" };
inline constexpr BoolKey tabsVis { section, "TabsVis" };
inline constexpr BoolKey crossHairVis { section, "CrossHairVis" };
inline constexpr BoolKey statusBarVis { section, "StatusBarVis" };
inline constexpr BoolKey retainData { section, "RetainData" };
inline constexpr BoolKey askForStartPosition { section, "AskForStartPosition" };
inline constexpr BoolKey updateWhileEdit { section, "UpdateWhileEdit" };
// `TemplateDir`, `width` and `height` have defaults that depend on the machine: see Settings.
inline constexpr std::string_view templateDirKey = "TemplateDir";
inline constexpr std::string_view widthKey = "width";
inline constexpr std::string_view heightKey = "height";
} // namespace program

namespace ruler {
inline constexpr IntKey color { "RULER", "color" };
inline constexpr BoolKey numbers { "RULER", "Numbers" };
} // namespace ruler

namespace importing {
inline constexpr BoolKey scan { "IMPORT", "scan" };
}

namespace toolbar {
inline constexpr std::string_view section = "TOOLBAR";
inline constexpr BoolKey floating { section, "float" };
inline constexpr IntKey rows { section, "rows" };
inline constexpr BoolKey horz { section, "horz" };
// One visibility key per palette button, in palette order; each defaults to shown.
inline constexpr std::array<std::string_view, 22> buttons { "Edit", "Text", "BarCode", "Journal", "Picture",
    "Line", "Box", "FillBox", "Circle", "FillCircle", "Delete", "Zoom", "SaveAs", "Save", "Open", "New",
    "FormSetup", "Print", "PrintSetup", "Preview", "EditPrompt", "EditImport" };
} // namespace toolbar

// The drawing tools' sections; their keys and defaults are in the settings table.
namespace tool {
inline constexpr std::string_view zoom = "ZOOMTOOL";
inline constexpr std::string_view edit = "EDITTOOL";
inline constexpr std::string_view select = "SELECTTOOL";
inline constexpr std::string_view erase = "DELETETOOL";
inline constexpr std::string_view text = "TEXTTOOL";
inline constexpr std::string_view barcode = "BARCODETOOL";
inline constexpr std::string_view line = "LINETOOL";
inline constexpr std::string_view box = "BOXTOOL";
inline constexpr std::string_view filledBox = "FILLEDBOXTOOL";
inline constexpr std::string_view circle = "CIRCLETOOL";
inline constexpr std::string_view filledCircle = "FILLEDCIRCLETOOL";
inline constexpr std::string_view image = "IMAGETOOL";
inline constexpr std::string_view journal = "JOURNALTOOL";
} // namespace tool

inline constexpr std::string_view picklistSection = "PICKLIST";
inline constexpr int kPicklistSize = 5;
inline constexpr std::string_view barcodeOptionsSection = "BARCODE OPTIONS";
} // namespace setting

class Settings {
public:
    static constexpr std::string_view kFileName = "KO3_32.INI";

    explicit Settings(std::filesystem::path programDir);

    const std::filesystem::path& programDir() const { return programDir_; }
    const IniFile& ini() const { return ini_; }
    // What keeps the settings file from being read or written ("it is a directory", "it cannot
    // be written: Permission denied"); empty when it can be used. A missing file is fine: the
    // first write creates it.
    std::string fileProblem() const;

    // Every key with a fixed default (not TemplateDir, width, height, PICKLIST, BARCODE OPTIONS).
    static std::span<const SettingSpec> table();
    // The entry of a key (section and key ignore case), or null.
    static const SettingSpec* find(std::string_view section, std::string_view key);

    bool get(const BoolKey& k) const { return boolean(k.section, k.key); }
    int get(const IntKey& k) const { return integer(k.section, k.key); }
    std::string get(const TextKey& k) const { return text(k.section, k.key); }
    bool set(const BoolKey& k, bool v) const { return setBoolean(k.section, k.key, v); }
    bool set(const IntKey& k, int v) const { return setInteger(k.section, k.key, v); }
    bool set(const TextKey& k, std::string_view v) const { return setText(k.section, k.key, v); }

    // Any key of the table by name, with the table's default (a tool section's keys, say).
    // `FontStyle` is read and written masked to its four style bits.
    bool boolean(std::string_view section, std::string_view key) const;
    int integer(std::string_view section, std::string_view key) const;
    std::string text(std::string_view section, std::string_view key) const;
    bool setBoolean(std::string_view section, std::string_view key, bool value) const;
    bool setInteger(std::string_view section, std::string_view key, int value) const;
    bool setText(std::string_view section, std::string_view key, std::string_view value) const;

    // PROGRAM TemplateDir: defaults to the program directory.
    std::string templateDir() const;
    bool setTemplateDir(std::string_view dir) const;

    // Main window size: defaults to the screen less 100, and never more than the screen less 1.
    void setScreenSize(int width, int height);
    int windowWidth() const;
    int windowHeight() const;
    bool setWindowWidth(int width) const;
    bool setWindowHeight(int height) const;

    // PICKLIST "1".."5": the most recently used templates (empty when none).
    std::string recentFile(int n) const;
    bool setRecentFile(int n, std::string_view path) const;

    // TOOLBAR: whether a palette button is shown.
    bool toolbarButton(std::string_view button) const;
    bool setToolbarButton(std::string_view button, bool shown) const;

    // BARCODE OPTIONS, by option name; the six bottom-HRI options ("hriC39bot" ...) are stored
    // under their base name ("hriC39").
    static std::string barcodeOptionKey(std::string_view option);
    static bool barcodeOptionDefault(std::string_view option);
    bool barcodeOption(std::string_view option) const;
    bool setBarcodeOption(std::string_view option, bool on) const;

private:
    std::filesystem::path programDir_;
    IniFile ini_;
    int screenWidth_ = 1024;
    int screenHeight_ = 768;
};

} // namespace sk
