/*
 * Wraps the program directory's settings file in typed accessors. A lazily built static table
 * lists every key with a fixed default, and find looks up an entry by section and key without
 * regard to ASCII case. The generic readers pass that default to the ini_ reader, so a key missing
 * from the file reads as the table value, or as false, 0 or an empty string when the key is not in
 * the table. Some keys bypass the table and follow their own rules: FontStyle is masked, the
 * window size is clamped to the screen, picklist slots are bounded, and bottom-HRI barcode options
 * share a stored key. fileProblem checks beforehand whether the file and its folder can be used at
 * all.
 */
#include "model/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace sk {
namespace {

using T = SettingType;

// The b, i and s helpers fill a SettingSpec. b stores its default as 0 or 1 in number, and s
// leaves number at 0 with the default in text.
constexpr SettingSpec b(std::string_view section, std::string_view key, bool def)
{
    return { section, key, T::Bool, def ? 1 : 0 };
}
constexpr SettingSpec i(std::string_view section, std::string_view key, int def)
{
    return { section, key, T::Int, def };
}
constexpr SettingSpec s(std::string_view section, std::string_view key, std::string_view def)
{
    return { section, key, T::String, 0, def };
}

constexpr int kWhite = 0xFFFFFF;
constexpr int kYellow = 0x00FFFF; // red in the low byte
constexpr int kGrey = 0x808080;

// The seventeen attribute booleans the text and barcode tools share, with their defaults.
constexpr std::array<std::pair<std::string_view, bool>, 17> kFieldToolFlags { {
    { "Center", false },
    { "Just", false },
    { "ZeroSup", false },
    { "Mod10", false },
    { "Mod10_121", false },
    { "Mod10_CLSI", false },
    { "Mod10_UPC", false },
    { "NotFixed", true },
    { "DateTime", false },
    { "LongDate", false },
    { "Time", false },
    { "IncReset", false },
    { "Dummy", false },
    { "Note", false },
    { "MasterSerial", false },
    { "LinkChk", false },
    { "StartStop", false },
} };

// Entries keep the order in which they are added here. find returns the first match, so a repeated
// section and key pair would only ever yield its earlier entry.
std::vector<SettingSpec> buildTable()
{
    using namespace setting;
    const std::string_view P = program::section;
    std::vector<SettingSpec> t = {
        s(P, "template", ""),
        b(P, "initd", false),
        b(P, "FormErrCtl", true),
        i(P, "color", kButtonFaceColour),
        i(P, "koleft", 50),
        i(P, "kotop", 50),
        i(P, "promptsleft", 50),
        i(P, "promptstop", 50),
        b(P, "ToolBarVis", true),
        b(P, "RulersVis", true),
        b(P, "TabsVis", true),
        b(P, "CrossHairVis", false),
        b(P, "StatusBarVis", true),
        b(P, "RetainData", false),
        b(P, "AskForStartPosition", false),
        b(P, "UpdateWhileEdit", false),
        i("RULER", "color", kGrey),
        b("RULER", "Numbers", true),
        b("IMPORT", "scan", true),
        b(toolbar::section, "float", false),
        i(toolbar::section, "rows", 2),
        b(toolbar::section, "horz", false),
    };
    // Every palette button gets a shown-by-default Bool entry, matching the true default that
    // toolbarButton passes when it reads.
    for (std::string_view button : toolbar::buttons)
        t.push_back(b(toolbar::section, button, true));

    t.push_back(b(tool::zoom, "EnableNav", false));
    t.push_back(b(tool::edit, "ReturnAfterNew", true));
    t.push_back(b(tool::select, "SelectByClick", true));
    t.push_back(b(tool::erase, "ConfirmDelete", true));

    // The text tool and, below, the barcode tool get the same 17 flags with the same defaults,
    // each followed by its own extra keys.
    for (const auto& [key, def] : kFieldToolFlags)
        t.push_back(b(tool::text, key, def));
    t.insert(t.end(),
        {
            i(tool::text, "ShadeColor", kWhite),
            i(tool::text, "ShadeBrush", 0),
            s(tool::text, "FontName", "Arial"),
            i(tool::text, "FontStyle", 0),
            i(tool::text, "FontColor", 0),
            i(tool::text, "IncBy", 1),
            i(tool::text, "IncEvery", 1),
            i(tool::text, "Width", 0),
        });

    for (const auto& [key, def] : kFieldToolFlags)
        t.push_back(b(tool::barcode, key, def));
    t.insert(t.end(),
        {
            s(tool::barcode, "FontName", "Code 39 Medium Dens"),
            i(tool::barcode, "IncBy", 1),
            i(tool::barcode, "IncEvery", 1),
            i(tool::barcode, "TypeCode", 2),
            i(tool::barcode, "Density", 2),

            b(tool::line, "Center", false),
            b(tool::line, "Just", false),
            b(tool::line, "Constraint", true),
            i(tool::line, "Color", 0),
            i(tool::line, "Width", 1),

            b(tool::box, "Center", false),
            b(tool::box, "Just", false),
            b(tool::box, "RoundCorners", false),
            i(tool::box, "Color", 0),
            i(tool::box, "Width", 1),

            b(tool::filledBox, "Center", false),
            b(tool::filledBox, "Just", false),
            b(tool::filledBox, "RoundCorners", false),
            i(tool::filledBox, "Color", 0),
            i(tool::filledBox, "FillColor", kWhite),
            i(tool::filledBox, "FillBrush", 0),
            i(tool::filledBox, "Width", 1),

            b(tool::circle, "Center", false),
            b(tool::circle, "Just", false),
            i(tool::circle, "Color", 0),
            i(tool::circle, "Width", 1),

            b(tool::filledCircle, "Center", false),
            b(tool::filledCircle, "Just", false),
            i(tool::filledCircle, "Color", 0),
            i(tool::filledCircle, "FillColor", kYellow),
            i(tool::filledCircle, "FillBrush", 0),
            i(tool::filledCircle, "Width", 1),

            b(tool::image, "Center", false),
            b(tool::image, "Just", false),
            b(tool::image, "NotFixed", true),
            b(tool::image, "Dummy", false),
            b(tool::image, "Note", false),

            b(tool::journal, "Center", false),
            b(tool::journal, "Just", false),
            b(tool::journal, "ZeroSup", false),
            b(tool::journal, "NotFixed", true),
            b(tool::journal, "Dummy", false),
            b(tool::journal, "Note", false),
            s(tool::journal, "FontName", "Arial"),
            i(tool::journal, "FontStyle", 0),
            i(tool::journal, "Width", 0),
            b(tool::journal, "RoundCorners", false),
            i(tool::journal, "Color", 0),
            i(tool::journal, "FillColor", kWhite),
            i(tool::journal, "FillBrush", 0),
        });
    return t;
}

const std::vector<SettingSpec>& theTable()
{
    // The function-local static is built on the first call, with the language's guarantee of
    // one-time initialisation, and every later call returns that same vector. This keeps find's
    // returned pointers valid for the program's lifetime.
    static const std::vector<SettingSpec> table = buildTable();
    return table;
}

bool sameName(std::string_view a, std::string_view b)
{
    // Lengths are compared first so that the three-iterator std::equal never reads past the end of
    // b. Folding touches only 'A' to 'Z', so "fontstyle" matches "FontStyle" but non-ASCII letters
    // must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return low(x) == low(y);
    });
}

bool isFontStyle(std::string_view key)
{
    return sameName(key, "FontStyle");
}
int maskStyle(int style)
{
    // Keeps the four style bits 1, 2, 4 and 8. For example, 19 becomes 3 (bold and italic), and
    // any int, even a negative one, ends up between 0 and 15.
    return style & 15;
}

// The six bottom-HRI options, stored without their "bot" ending.
constexpr std::array<std::string_view, 6> kBottomHri { "hriC39bot", "hri128bot", "hriI25bot", "hriMSIbot",
    "hriCODbot", "hriC93bot" };
// The names are compared exactly, with case, and against the option name as passed rather than its
// stored key. So "hriUPC" is on by default, but "hriC39bot" is off even though it is stored as
// "hriC39".
constexpr std::array<std::string_view, 7> kOptionsOnByDefault { "UPCA", "NOSUP", "hriUPC", "std128",
    "SubSetABC", "stdI25", "M0" };

} // namespace

Settings::Settings(std::filesystem::path programDir)
    : programDir_(std::move(programDir))
    , ini_(programDir_ / std::string(kFileName))
{
}

std::string Settings::fileProblem() const
{
    namespace fs = std::filesystem;
    const fs::path& file = ini_.path();
    std::error_code ec;
    // The error_code overload keeps a failure from throwing. For a missing file the status is
    // not_found and ec is no_such_file_or_directory, which the else branch lets through as usable.
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status))
        return "it is a directory";
    // access() checks the process's real user IDs and sets errno on failure, so each message reads
    // errno right after the call that failed.
    const auto denied = [](const fs::path& p, int mode) { return ::access(p.c_str(), mode) != 0; };
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status))
            return "it is not a regular file";
        if (denied(file, R_OK))
            return std::string("it cannot be read: ") + std::strerror(errno);
    } else if (ec && ec != std::errc::no_such_file_or_directory) {
        return "it cannot be reached: " + ec.message();
    }
    // Every write replaces the file through a new one beside it.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (denied(folder, W_OK | X_OK))
        return std::string("it cannot be written: ") + std::strerror(errno);
    return {};
}

std::span<const SettingSpec> Settings::table()
{
    return theTable();
}

const SettingSpec* Settings::find(std::string_view section, std::string_view key)
{
    for (const SettingSpec& e : theTable())
        if (sameName(e.section, section) && sameName(e.key, key))
            return &e;
    return nullptr;
}

bool Settings::boolean(std::string_view section, std::string_view key) const
{
    const SettingSpec* e = find(section, key);
    // A key that is not in the table defaults to false, since a null entry gives false.
    return ini_.readBool(section, key, e && e->number != 0);
}

int Settings::integer(std::string_view section, std::string_view key) const
{
    const SettingSpec* e = find(section, key);
    // Masking on read as well as on write means a hand-edited value such as 31 reads back as 15.
    const int v = ini_.readInteger(section, key, e ? e->number : 0);
    return isFontStyle(key) ? maskStyle(v) : v;
}

std::string Settings::text(std::string_view section, std::string_view key) const
{
    const SettingSpec* e = find(section, key);
    return ini_.readString(section, key, e ? e->text : std::string_view {});
}

bool Settings::setBoolean(std::string_view section, std::string_view key, bool value) const
{
    return ini_.writeBool(section, key, value);
}

bool Settings::setInteger(std::string_view section, std::string_view key, int value) const
{
    // The mask is applied before writing, so only 0 to 15 is ever stored for any FontStyle key, in
    // any section or case.
    return ini_.writeInteger(section, key, isFontStyle(key) ? maskStyle(value) : value);
}

bool Settings::setText(std::string_view section, std::string_view key, std::string_view value) const
{
    return ini_.writeString(section, key, value);
}

std::string Settings::templateDir() const
{
    // The default is the program directory at the moment of the call, so an unset TemplateDir
    // follows wherever the program runs from.
    return ini_.readString(setting::program::section, setting::program::templateDirKey, programDir_.string());
}

bool Settings::setTemplateDir(std::string_view dir) const
{
    return ini_.writeString(setting::program::section, setting::program::templateDirKey, dir);
}

void Settings::setScreenSize(int width, int height)
{
    // A floor of 2 keeps the clamp ranges below valid. With a width of 1, the upper bound
    // screenWidth_ - 1 would be 0, below the lower bound of 1, which std::clamp does not allow.
    screenWidth_ = std::max(width, 2);
    screenHeight_ = std::max(height, 2);
}

int Settings::windowWidth() const
{
    // With the default 1024-wide screen, an unset width reads as 924 and a stored 5000 reads as
    // 1023. On a 50-wide screen the default of -50 clamps up to 1.
    const int w = ini_.readInteger(setting::program::section, setting::program::widthKey, screenWidth_ - 100);
    return std::clamp(w, 1, screenWidth_ - 1);
}

int Settings::windowHeight() const
{
    const int h
        = ini_.readInteger(setting::program::section, setting::program::heightKey, screenHeight_ - 100);
    return std::clamp(h, 1, screenHeight_ - 1);
}

bool Settings::setWindowWidth(int width) const
{
    // The value is stored as given, without clamping; the limit applies only when the size is read
    // back.
    return ini_.writeInteger(setting::program::section, setting::program::widthKey, width);
}

bool Settings::setWindowHeight(int height) const
{
    return ini_.writeInteger(setting::program::section, setting::program::heightKey, height);
}

std::string Settings::recentFile(int n) const
{
    // Slots are the decimal keys "1" to kPicklistSize. Any other n returns empty without touching
    // the file.
    if (n < 1 || n > setting::kPicklistSize)
        return {};
    return ini_.readString(setting::picklistSection, std::to_string(n), "");
}

bool Settings::setRecentFile(int n, std::string_view path) const
{
    // An out-of-range slot is refused, and false is returned, without writing.
    if (n < 1 || n > setting::kPicklistSize)
        return false;
    return ini_.writeString(setting::picklistSection, std::to_string(n), path);
}

bool Settings::toolbarButton(std::string_view button) const
{
    // The default is always true, for names in the table and for unknown button names alike.
    return ini_.readBool(setting::toolbar::section, button, true);
}

bool Settings::setToolbarButton(std::string_view button, bool shown) const
{
    return ini_.writeBool(setting::toolbar::section, button, shown);
}

std::string Settings::barcodeOptionKey(std::string_view option)
{
    // The last three characters, "bot", are cut only for the six exact names listed; "hri128bot"
    // becomes "hri128", and every other name is kept as it is.
    if (std::find(kBottomHri.begin(), kBottomHri.end(), option) != kBottomHri.end())
        return std::string(option.substr(0, option.size() - 3));
    return std::string(option);
}

bool Settings::barcodeOptionDefault(std::string_view option)
{
    return std::find(kOptionsOnByDefault.begin(), kOptionsOnByDefault.end(), option)
        != kOptionsOnByDefault.end();
}

bool Settings::barcodeOption(std::string_view option) const
{
    // The read uses the mapped key but takes its default from the original name, so the two can
    // differ.
    return ini_.readBool(
        setting::barcodeOptionsSection, barcodeOptionKey(option), barcodeOptionDefault(option));
}

bool Settings::setBarcodeOption(std::string_view option, bool on) const
{
    // Because of the mapping, writing "hriC39bot" or "hriC39" changes the same stored value.
    return ini_.writeBool(setting::barcodeOptionsSection, barcodeOptionKey(option), on);
}

} // namespace sk
