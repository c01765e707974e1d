/*
 * Tests Settings, the typed layer over the KO3_32.INI file in the program directory. Each key is
 * described by a SettingSpec in Settings::table(), giving its section, type and default, and reads
 * give that default when the file, the key or a parsable value is missing. Typed accessors cover
 * the table keys, barcode options with their own stored key names, the recent-file list, toolbar
 * buttons, masked font styles and window sizes clamped to the screen. The fixture's Settings
 * object and file path point at the same fresh temporary directory.
 */
#include "model/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace sk;
using sk::test::readFile;
using sk::test::writeFile;

namespace {

struct SettingsFixture : ::testing::Test {
    QTemporaryDir dir;
    fs::path programDir = dir.path().toStdString();
    // Constructed before any file exists; the tests rely on reads never creating one.
    Settings settings { programDir };
    fs::path file = programDir / "KO3_32.INI";
};

// The 56 barcode option names, in member order.
const char* const kOptionNames[] = { "FASCII", "MOD43", "hriC39bot", "hriC39top", "hriC39lft", "hriC39ctr",
    "hriC39rit", "UPCA", "UPCE", "UPCE1", "EAN8", "EAN13", "NOSUP", "SUP2", "SUP5", "hriUPC", "std128",
    "SCC14", "UCCtop", "UCCbot", "EAN128bot", "EAN128top", "hri128bot", "hri128top", "hri128lft", "hri128ctr",
    "hri128rit", "SubSetABC", "SubSetA", "SubSetB", "SubSetC", "stdI25", "UPS", "hriI25bot", "hriI25top",
    "hriI25lft", "hriI25ctr", "hriI25rit", "M0", "M10", "M11", "hriMSIbot", "hriMSItop", "hriMSIlft",
    "hriMSIctr", "hriMSIrit", "hriCODbot", "hriCODtop", "hriCODlft", "hriCODctr", "hriCODrit", "hriC93bot",
    "hriC93top", "hriC93lft", "hriC93ctr", "hriC93rit" };

} // namespace

TEST_F(SettingsFixture, EveryKeyHasItsDefaultWithoutAFile)
{
    struct Expect {
        const char* section;
        const char* key;
        int number;
        const char* text;
    };
    // A sample of each section, read through the table (types and defaults as documented).
    const Expect expected[] = {
        { "PROGRAM", "template", 0, "" },
        { "PROGRAM", "initd", 0, nullptr },
        { "PROGRAM", "FormErrCtl", 1, nullptr },
        { "PROGRAM", "color", int(0x8000000F), nullptr },
        { "PROGRAM", "koleft", 50, nullptr },
        { "PROGRAM", "promptstop", 50, nullptr },
        { "PROGRAM", "CrossHairVis", 0, nullptr },
        { "PROGRAM", "StatusBarVis", 1, nullptr },
        { "RULER", "color", 0x808080, nullptr },
        { "RULER", "Numbers", 1, nullptr },
        { "IMPORT", "scan", 1, nullptr },
        { "TOOLBAR", "rows", 2, nullptr },
        { "TOOLBAR", "float", 0, nullptr },
        { "TOOLBAR", "EditImport", 1, nullptr },
        { "ZOOMTOOL", "EnableNav", 0, nullptr },
        { "EDITTOOL", "ReturnAfterNew", 1, nullptr },
        { "SELECTTOOL", "SelectByClick", 1, nullptr },
        { "DELETETOOL", "ConfirmDelete", 1, nullptr },
        { "TEXTTOOL", "NotFixed", 1, nullptr },
        { "TEXTTOOL", "StartStop", 0, nullptr },
        { "TEXTTOOL", "ShadeColor", 0xFFFFFF, nullptr },
        { "TEXTTOOL", "FontName", 0, "Arial" },
        { "TEXTTOOL", "IncEvery", 1, nullptr },
        { "BARCODETOOL", "FontName", 0, "Code 39 Medium Dens" },
        { "BARCODETOOL", "TypeCode", 2, nullptr },
        { "BARCODETOOL", "Density", 2, nullptr },
        { "BARCODETOOL", "MasterSerial", 0, nullptr },
        { "LINETOOL", "Constraint", 1, nullptr },
        { "LINETOOL", "Width", 1, nullptr },
        { "BOXTOOL", "RoundCorners", 0, nullptr },
        { "FILLEDBOXTOOL", "FillColor", 0xFFFFFF, nullptr },
        { "CIRCLETOOL", "Width", 1, nullptr },
        { "FILLEDCIRCLETOOL", "FillColor", 0x00FFFF, nullptr },
        { "IMAGETOOL", "NotFixed", 1, nullptr },
        { "JOURNALTOOL", "FontName", 0, "Arial" },
        { "JOURNALTOOL", "FillBrush", 0, nullptr },
    };
    // The spec's type decides the check: number read as a boolean or an int, or text for strings.
    for (const Expect& e : expected) {
        const SettingSpec* spec = Settings::find(e.section, e.key);
        ASSERT_NE(spec, nullptr) << e.section << " " << e.key;
        if (spec->type == SettingType::Bool)
            EXPECT_EQ(settings.boolean(e.section, e.key), e.number != 0) << e.key;
        else if (spec->type == SettingType::Int)
            EXPECT_EQ(settings.integer(e.section, e.key), e.number) << e.section << " " << e.key;
        else
            EXPECT_EQ(settings.text(e.section, e.key), e.text) << e.key;
    }
    // With no stored value, the template directory is the program directory.
    EXPECT_EQ(settings.templateDir(), programDir.string());
    // An unset picklist entry reads as empty text.
    EXPECT_EQ(settings.recentFile(1), "");
    EXPECT_FALSE(fs::exists(file)) << "reading never creates the settings file";

    // Section sizes: the palette has 22 buttons, the text and barcode tools 17 shared flags.
    std::map<std::string, int> perSection;
    // Counts the table's entries per section.
    for (const SettingSpec& s : Settings::table())
        ++perSection[std::string(s.section)];
    EXPECT_EQ(perSection["PROGRAM"], 16);
    EXPECT_EQ(perSection["TOOLBAR"], 25);
    EXPECT_EQ(perSection["TEXTTOOL"], 25);
    EXPECT_EQ(perSection["BARCODETOOL"], 22);
    EXPECT_EQ(perSection["JOURNALTOOL"], 13);
    EXPECT_EQ(perSection["FILLEDBOXTOOL"], 7);
}

TEST_F(SettingsFixture, EveryKeyRoundTrips)
{
    // Write the opposite of each default, then read every key back.
    for (const SettingSpec& s : Settings::table()) {
        // Each value is the opposite of its default: booleans flipped, integers raised by 7, text
        // built from the key name. FontStyle is given 9 instead, a value inside its four bits,
        // because writes mask it.
        if (s.type == SettingType::Bool)
            ASSERT_TRUE(settings.setBoolean(s.section, s.key, s.number == 0));
        else if (s.type == SettingType::Int)
            ASSERT_TRUE(settings.setInteger(s.section, s.key, s.key == "FontStyle" ? 9 : s.number + 7));
        else
            ASSERT_TRUE(settings.setText(s.section, s.key, "x " + std::string(s.key)));
    }
    for (const SettingSpec& s : Settings::table()) {
        if (s.type == SettingType::Bool)
            EXPECT_EQ(settings.boolean(s.section, s.key), s.number == 0) << s.section << " " << s.key;
        else if (s.type == SettingType::Int)
            EXPECT_EQ(settings.integer(s.section, s.key), s.key == "FontStyle" ? 9 : s.number + 7) << s.key;
        else
            EXPECT_EQ(settings.text(s.section, s.key), "x " + std::string(s.key));
    }
    const std::string ini = readFile(file);
    // Keys are written in table order within their section.
    EXPECT_NE(ini.find("[PROGRAM]\ntemplate=x template\ninitd=1\nFormErrCtl=0\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[FILLEDCIRCLETOOL]\nCenter=1\n"), std::string::npos);
}

TEST_F(SettingsFixture, BarcodeOptionsUseTheirStoredKeyNames)
{
    std::set<std::string> keys;
    int onByDefault = 0;
    for (const char* name : kOptionNames) {
        // The set of stored keys must hold one entry per option.
        keys.insert(Settings::barcodeOptionKey(name));
        const bool on = settings.barcodeOption(name);
        onByDefault += on;
        EXPECT_EQ(on, Settings::barcodeOptionDefault(name)) << name;
    }
    EXPECT_EQ(keys.size(), 56u) << "every option has its own key";
    // Seven options are on by default.
    EXPECT_EQ(onByDefault, 7);
    for (const char* name : { "UPCA", "NOSUP", "hriUPC", "std128", "SubSetABC", "stdI25", "M0" })
        EXPECT_TRUE(settings.barcodeOption(name)) << name;

    struct Case {
        const char* option;
        const char* key;
    };
    // Each hri...bot option is stored under its name without bot; other options, UCCbot and
    // EAN128bot among them, keep their own names.
    for (const Case& c : { Case { "hriC39bot", "hriC39" }, Case { "hri128bot", "hri128" },
             Case { "hriI25bot", "hriI25" }, Case { "hriMSIbot", "hriMSI" }, Case { "hriCODbot", "hriCOD" },
             Case { "hriC93bot", "hriC93" }, Case { "hriC39top", "hriC39top" }, Case { "UCCbot", "UCCbot" },
             Case { "EAN128bot", "EAN128bot" } }) {
        EXPECT_EQ(Settings::barcodeOptionKey(c.option), c.key);
        ASSERT_TRUE(settings.setBarcodeOption(c.option, true));
        // Checked directly in the file under the stored key.
        EXPECT_TRUE(IniFile(file).readBool("BARCODE OPTIONS", c.key, false)) << c.key;
        EXPECT_TRUE(settings.barcodeOption(c.option));
    }
    ASSERT_TRUE(settings.setBarcodeOption("UPCA", false));
    EXPECT_FALSE(settings.barcodeOption("UPCA"));
    // The stored key, not the option name, appears in the file.
    EXPECT_NE(readFile(file).find("[BARCODE OPTIONS]\nhriC39=1\n"), std::string::npos);
}

TEST_F(SettingsFixture, FontStyleKeepsFourStyleBits)
{
    // Bold and underline combine to 5 here, and 5 is stored as is.
    ASSERT_TRUE(settings.setInteger("TEXTTOOL", "FontStyle", kStyleBold | kStyleUnderline));
    EXPECT_EQ(settings.integer("TEXTTOOL", "FontStyle"), 5);
    EXPECT_NE(readFile(file).find("FontStyle=5\n"), std::string::npos);

    // 0x1F2 keeps only its low four bits and is written as 2; 255 read from the file likewise
    // comes back as 15.
    ASSERT_TRUE(settings.setInteger("JOURNALTOOL", "FontStyle", 0x1F2));
    EXPECT_NE(readFile(file).find("FontStyle=2\n"), std::string::npos) << "written masked";
    writeFile(file, "[TEXTTOOL]\nFontStyle=255\n");
    EXPECT_EQ(settings.integer("TEXTTOOL", "FontStyle"), 15) << "read masked";
}

TEST_F(SettingsFixture, WindowSizeFollowsTheScreen)
{
    // With a 1920 by 1080 screen and no stored size, the window defaults to 100 less each way:
    // 1820 by 980.
    settings.setScreenSize(1920, 1080);
    EXPECT_EQ(settings.windowWidth(), 1820);
    EXPECT_EQ(settings.windowHeight(), 980);
    struct Case {
        const char* text;
        int width;
        int height;
    };
    // A stored size larger than the screen is clamped to one less than it, 1919 by 1079. A value
    // below one becomes 1, and an unreadable value gives the screen-based default.
    for (const Case& c :
        { Case { "width=5000\nheight=5000", 1919, 1079 }, Case { "width=800\nheight=600", 800, 600 },
            Case { "width=-40\nheight=0", 1, 1 }, Case { "width=wide\nheight=", 1820, 980 } }) {
        writeFile(file, std::string("[PROGRAM]\n") + c.text + "\n");
        EXPECT_EQ(settings.windowWidth(), c.width) << c.text;
        EXPECT_EQ(settings.windowHeight(), c.height) << c.text;
    }
    ASSERT_TRUE(settings.setWindowWidth(1234));
    EXPECT_EQ(settings.windowWidth(), 1234);
}

TEST_F(SettingsFixture, TypedKeysPicklistAndPalette)
{
    // Typed keys from the setting namespaces carry their own type and default.
    EXPECT_FALSE(settings.get(setting::program::initd));
    ASSERT_TRUE(settings.set(setting::program::templatePath, "/home/u/a b.lbz"));
    EXPECT_EQ(settings.get(setting::program::templatePath), "/home/u/a b.lbz");
    EXPECT_EQ(settings.get(setting::ruler::color), 0x808080);
    EXPECT_TRUE(settings.get(setting::importing::scan));

    // Slot 5 is accepted and slot 6 refused, and slot 0 reads as empty.
    ASSERT_TRUE(settings.setRecentFile(5, "/t/five.lbz"));
    EXPECT_EQ(settings.recentFile(5), "/t/five.lbz");
    EXPECT_FALSE(settings.setRecentFile(6, "/t/six.lbz"));
    EXPECT_EQ(settings.recentFile(0), "");

    // Toolbar buttons are on by default; turning one off writes 0 under TOOLBAR.
    EXPECT_TRUE(settings.toolbarButton("EditPrompt"));
    ASSERT_TRUE(settings.setToolbarButton("EditPrompt", false));
    EXPECT_FALSE(settings.toolbarButton("EditPrompt"));
    EXPECT_NE(readFile(file).find("[TOOLBAR]\nEditPrompt=0\n"), std::string::npos);
}

TEST_F(SettingsFixture, GarbageFileGivesDefaultsAndSurvives)
{
    // The file starts with a NUL byte and holds unclosed and doubled headers, a key with no =, a
    // value with no key, a non-number, an empty value, an unreadable boolean and a very long line.
    const std::string garbage = std::string(1, '\0')
        + "\x01[[[\n[PROGRAM]]\nkoleft\n=5\nkotop=fifty\n[TEXTTOOL]\nFontName=\n"
          "[BARCODE OPTIONS]\nUPCA=maybe\nhriC39=2\n"
        + std::string(5000, 'z') + "\n";
    writeFile(file, garbage);
    // The unnamed and unparsable values leave both defaults at 50.
    EXPECT_EQ(settings.get(setting::program::koleft), 50);
    EXPECT_EQ(settings.get(setting::program::kotop), 50);
    EXPECT_EQ(settings.text("TEXTTOOL", "FontName"), "") << "an empty value is a value";
    // UPCA=maybe gives the default, which is on; hriC39=2 is a nonzero number and so is true for
    // hriC39bot.
    EXPECT_TRUE(settings.barcodeOption("UPCA"));
    EXPECT_TRUE(settings.barcodeOption("hriC39bot"));
    // A write still succeeds, and the long line survives it.
    ASSERT_TRUE(settings.set(setting::program::kotop, 7));
    EXPECT_EQ(settings.get(setting::program::kotop), 7);
    EXPECT_NE(readFile(file).find(std::string(5000, 'z')), std::string::npos);
}
