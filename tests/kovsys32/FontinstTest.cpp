// Barcode font files: the file table, code normalisation, what this process registered, the
// AutoLoad rule for removal and the installer's permanent installation.
#include "KovsysTestSupport.h"

#include "kovsys32/Errmsg.h"
#include "kovsys32/Fontinst.h"
#include "kovsys32/Status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using namespace sk::kovsys;
using namespace sk::kovsys::test;

// Each row is pushed through FontCode::normalised before naming, so the out-of-range rows check
// that normalising picks the same file as the in-range code it maps to; Zip rows show that density
// and class do not enter the Zip name.
TEST(FontFileTable, NamesFollowPrefixDensityAndClassWithTheExceptions)
{
    struct Case {
        int symbology, density, printerClass;
        const char* name;
    };
    const Case cases[] = {
        { kCode39, kHigh, 0, "C39hiLJ4" },
        { kCode128, kMedium, 1, "128mdLJ2" },
        { kUpcEan, kLow, 2, "UPCloINK" },
        { kI2of5, kAlt1, 3, "i25b3D2" },
        { kMsi, kAlt2, 4, "MSIb4D2" },
        { kCodabar, kHigh, 2, "CODhiLJ2" },
        { kCode93, kLow, 0, "C93loLJ4" },
        { kUpcEan, kHigh, 1, "UPChiLJ2" },
        { kCode39, kAlt2, 2, "C39mdLJ2" },
        { kCode39, kAlt2, 1, "C39b4LJ2" },
        { kZip, kHigh, 0, "ZIP" },
        { kZip, kLow, 4, "ZIP" },
        // Out-of-range codes: symbology 10 (PDF417) -> Code 39, density 0/6 -> medium, class 5 -> 600 dpi.
        { 10, kHigh, 0, "C39hiLJ4" },
        { kCode128, 0, 0, "128mdLJ4" },
        { kCode128, 6, 1, "128mdLJ2" },
        { kMsi, kHigh, 5, "MSIhiLJ4" },
        { 1, 9, -1, "C39mdLJ4" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(barcodeFontFileName(FontCode::normalised(c.symbology, c.density, c.printerClass)), c.name)
            << c.symbology << "/" << c.density << "/" << c.printerClass;
    // Over every in-range symbology, density and class, a name never exceeds eight characters.
    for (int s = 2; s <= 9; ++s)
        for (int d = 1; d <= 5; ++d)
            for (int c = 0; c < 5; ++c)
                EXPECT_LE(barcodeFontFileName({ s, d, c }).size(), 8u);
    EXPECT_EQ(dotMatrixBaseName("C39hiLJ4"), "C39hiD2");
    EXPECT_EQ(dotMatrixBaseName("ZIP"), "ZIPD2");
}

namespace {

// Members are destroyed in reverse order, so fonts goes first while registry, status and log,
// which it holds by reference, are still alive.
struct Fixture {
    TempFolders dirs;
    RecordingRegistry registry;
    SilentFontStatus status;
    std::unique_ptr<ErrorLog> log;
    std::vector<fs::path> refreshed;
    int changes = 0;
    std::unique_ptr<FontInstaller> fonts;

    explicit Fixture(const std::string& config = "")
    {
        // The configuration is written before the installer is constructed, so it is already there
        // for the installer's first read.
        if (!config.empty())
            dirs.writeConfig(config);
        // Test message catalogue; its "Font failed: " entry is the prefix the log assertions below
        // look for.
        std::ofstream(dirs.folders().programDir / "KOCFG.MSG") << "{ comment\nFont failed: \n";
        // The log gets the C locale and a date function returning a constant, so the log text is
        // the same whatever day the test runs.
        log = std::make_unique<ErrorLog>(dirs.folders().documentsDir, dirs.folders().programDir, QLocale::c(),
            [] { return QDate(2026, 3, 4); });
        fonts = std::make_unique<FontInstaller>(
            dirs.folders(), registry, status, *log, [this](const fs::path& p) { refreshed.push_back(p); });
        // Counts change notifications, so a test can tell a real registration from a repeated call
        // that is skipped.
        fonts->setFontsChanged([this] { ++changes; });
    }
};

} // namespace

// With no ProgDir setting the source folder is the program directory; an ini file with [Program]
// ProgDir overrides it.
TEST(FontInstaller, FontSourceDirComesFromProgDirOfKo3_32IniOrTheProgramDirectory)
{
    TempFolders dirs;
    RecordingRegistry registry;
    SilentFontStatus status;
    ErrorLog log(dirs.folders().documentsDir, dirs.folders().programDir);
    EXPECT_EQ(
        FontInstaller(dirs.folders(), registry, status, log).fontSourceDir(), dirs.folders().programDir);
    std::ofstream(dirs.folders().programIniFile()) << "[Program]\nProgDir=/opt/fonts\n";
    EXPECT_EQ(FontInstaller(dirs.folders(), registry, status, log).fontSourceDir(), fs::path("/opt/fonts"));
}

TEST(FontInstaller, LoadFontIfNotAlreadyRegistersOnceAndNormalisesCodes)
{
    Fixture f;
    f.dirs.touchFonts({ "C39mdLJ4.ttf", "128hiLJ2.ttf" });
    // The second identical call sees the flag already set, so the registry count stays at one and
    // only one notification fires.
    EXPECT_TRUE(f.fonts->LoadFontIfNotAlready(kCode128, kHigh, 1, false));
    EXPECT_TRUE(f.fonts->LoadFontIfNotAlready(kCode128, kHigh, 1, false));
    EXPECT_EQ(f.registry.count("128hiLJ2.ttf"), 1);
    EXPECT_EQ(f.changes, 1) << "one notification for the one registration";

    // PDF417 (10), density 6 and class 5 address the medium 600 dpi Code 39 file.
    EXPECT_TRUE(f.fonts->LoadFontIfNotAlready(10, 6, 5, false));
    EXPECT_EQ(f.registry.count("C39mdLJ4.ttf"), 1);
    // fontLoaded is indexed by the normalised triple, so (10, 6, 5) sets the cell for Code 39,
    // medium, class 0.
    EXPECT_TRUE((f.fonts->fontLoaded()[{ kCode39, kMedium, 0 }]));
    EXPECT_TRUE(f.fonts->LoadFontIfNotAlready(kCode39, 0, 0, false)) << "same cell after normalising";
    EXPECT_EQ(f.registry.count("C39mdLJ4.ttf"), 1);

    // A missing file fails, leaves the flag clear and puts the system's text in the log.
    EXPECT_FALSE(f.fonts->LoadFontIfNotAlready(kMsi, kHigh, 0, false));
    EXPECT_FALSE((f.fonts->fontLoaded()[{ kMsi, kHigh, 0 }]));
    EXPECT_NE(f.dirs.readLog().find("No such file or directory"), std::string::npos);
}

// The file on disk is lower case with an upper-case extension, yet the canonical name registers,
// and the registry key matches both spellings.
TEST(FontInstaller, FileNamesMatchWithoutRegardToCase)
{
    Fixture f;
    f.dirs.touchFonts({ "c39hilj4.TTF" });
    EXPECT_TRUE(f.fonts->AddFontCode(kCode39, kHigh, 0, false));
    EXPECT_TRUE(f.registry.isRegistered("C39hiLJ4.ttf"));
}

TEST(FontInstaller, UnloadAllFontsRemovesOnlyWhatThisProcessRegisteredAndSkipsZipDensities2To5)
{
    Fixture f;
    f.dirs.touchFonts({ "C39hiLJ4.ttf", "128loLJ4.ttf", "ZIP.ttf", "UPChiLJ4.ttf" });
    ASSERT_TRUE(f.fonts->LoadFontIfNotAlready(kCode39, kHigh, 0, false));
    ASSERT_TRUE(f.fonts->LoadFontIfNotAlready(kCode128, kLow, 0, false));
    // kAlt1 is a Zip density inside the 2 to 5 range that UnloadAllFonts skips, so this
    // registration survives the unload below.
    ASSERT_TRUE(f.fonts->LoadFontIfNotAlready(kZip, kAlt1, 0, false)); // Zip through density 3
    // The baseline leaves out any removes made while loading, so only those made by the unload are
    // counted.
    const int removesBefore = f.registry.removes;

    // Only the Code 39 and Code 128 cells are both flagged and non-Zip, giving the two removes
    // expected.
    EXPECT_TRUE(f.fonts->UnloadAllFonts(0, false));
    EXPECT_EQ(f.registry.removes - removesBefore, 2) << "only the two flagged non-Zip cells";
    EXPECT_FALSE(f.registry.isRegistered("C39hiLJ4.ttf"));
    EXPECT_FALSE(f.registry.isRegistered("128loLJ4.ttf"));
    EXPECT_TRUE(f.registry.isRegistered("ZIP.ttf")) << "Zip density 3 is not looked at";
    EXPECT_TRUE((f.fonts->fontLoaded()[{ kZip, kAlt1, 0 }]));
    EXPECT_FALSE((f.fonts->fontLoaded()[{ kCode39, kHigh, 0 }]));
    EXPECT_EQ(f.dirs.readLog().find("Not Removed"), std::string::npos);

    // Another class's unload touches nothing of class 0.
    f.fonts->AddFontCode(kUpcEan, kHigh, 0, false);
    EXPECT_TRUE(f.fonts->UnloadAllFonts(1, false));
    EXPECT_TRUE(f.registry.isRegistered("UPChiLJ4.ttf"));
}

TEST(FontInstaller, WithAutoLoadOffNothingIsRemovedButUnloadAllStillClearsFlags)
{
    // With AutoLoad=0, every unload call below reports success but calls the registry's remove
    // zero times.
    Fixture f("[StartUp]\nAutoLoad=0\n");
    f.dirs.touchFonts({ "C39hiLJ4.ttf", "OCRBMARG.ttf" });
    ASSERT_TRUE(f.fonts->LoadFontIfNotAlready(kCode39, kHigh, 0, false));
    ASSERT_TRUE(f.fonts->AddFontName("OCRBMARG"));

    EXPECT_TRUE(f.fonts->UnloadFontName("OCRBMARG"));
    EXPECT_TRUE(f.fonts->UnloadAllFonts(0, false));
    EXPECT_TRUE(f.fonts->UnloadFontCode(kCode39, kHigh, 0, false));
    EXPECT_TRUE(f.fonts->UnloadEveryFont());
    EXPECT_EQ(f.registry.removes, 0);
    EXPECT_TRUE(f.registry.isRegistered("OCRBMARG.ttf"));
    EXPECT_TRUE(f.registry.isRegistered("C39hiLJ4.ttf"));
    // The registration stays, but UnloadAllFonts still cleared the loaded flag.
    EXPECT_FALSE((f.fonts->fontLoaded()[{ kCode39, kHigh, 0 }]));
}

TEST(FontInstaller, FailuresGoToTheErrorLogWithTheirMarks)
{
    // No font files are touched, so every add fails. The bracketed mark in each log line tells the
    // caller: 2 for AddFontCode, 3 for AddFontName, 1 for the AddAllFonts loop.
    Fixture f;
    EXPECT_FALSE(f.fonts->AddFontCode(kCode93, kHigh, 0, false));
    EXPECT_FALSE(f.fonts->AddFontName("Currency"));
    // The class 2 loop tries each file it covers, and the log lines below show that UPChiINK and
    // ZIP were among them.
    EXPECT_TRUE(f.fonts->AddAllFonts(2, false)) << "loops report success whatever failed";
    EXPECT_FALSE(f.fonts->UnloadFontName("APPECNRG"));
    const std::string log = f.dirs.readLog();
    EXPECT_NE(log.find("Font failed: [2]C93hiLJ4\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Font failed: [3]Currency\n"), std::string::npos);
    EXPECT_NE(log.find("Font failed: [1]UPChiINK\n"), std::string::npos);
    EXPECT_NE(log.find("Font failed: [1]ZIP\n"), std::string::npos);
    // Searching again past the first "[1]ZIP" line finds nothing, so the loop tried the Zip file
    // just once.
    EXPECT_EQ(log.find("[1]ZIP\n", log.find("[1]ZIP\n") + 1), std::string::npos) << "Zip tried once";
    // Removing a name that was never registered logs the removal failure with the .ttf file name.
    EXPECT_NE(log.find(": Bar Code Font Resource Not Removed! APPECNRG.ttf\n"), std::string::npos);
    EXPECT_FALSE(f.fonts->fontLoaded().any());
}

TEST(FontInstaller, DotMatrixFlagUsesTheD2FileAndAnOptionalBitmapCompanion)
{
    Fixture f;
    // The .fon companion exists only for Code 128, so one case has a bitmap file and one does not.
    f.dirs.touchFonts({ "C39hiD2.ttf", "128hiD2.ttf", "128hiD2.fon" });
    // No "C39hiD2.fon": the TrueType face alone serves.
    EXPECT_TRUE(f.fonts->AddFontCode(kCode39, kHigh, 3, true));
    EXPECT_TRUE(f.registry.isRegistered("C39hiD2.ttf"));
    // From a 600 dpi name the dot-matrix base is the first five characters + "D2".
    EXPECT_TRUE(f.fonts->AddFontCode(kCode128, kHigh, 4, true));
    EXPECT_TRUE(f.registry.isRegistered("128hiD2.fon"));
    // Unloading with the dot-matrix flag removes both the bitmap and the TrueType registration.
    EXPECT_TRUE(f.fonts->UnloadFontCode(kCode128, kHigh, 4, true));
    EXPECT_FALSE(f.registry.isRegistered("128hiD2.fon"));
    EXPECT_FALSE(f.registry.isRegistered("128hiD2.ttf"));
}

TEST(FontInstaller, InstallForClass1RemovesEveryBarcodeFontThenInstallsOnlyTheTickedFiles)
{
    Fixture f;
    f.dirs.touchFonts({ "C39hiLJ4.ttf", "128hiLJ2.ttf", "128mdLJ2.ttf", "ZIP.ttf" });
    // The class 0 Code 39 registration must be removed too, because Install clears every barcode
    // font and not only those of the chosen class.
    ASSERT_TRUE(f.fonts->AddFontCode(kCode39, kHigh, 0, false));
    fs::create_directories(f.dirs.folders().userFontDir);
    // An older copy of a barcode file already sits in the user folder; Install removes it, while
    // the unrelated file stays.
    std::ofstream(f.dirs.folders().userFontDir / "C39hiLJ4.ttf") << "old copy";
    std::ofstream(f.dirs.folders().userFontDir / "unrelated.ttf") << "keep";

    InstallChoices& ch = f.fonts->choices();
    ch.printerClass = 1;
    // Clears every class 1 box first, since a fresh set of choices ticks four Code 128 boxes by
    // default.
    for (int s = 2; s <= 9; ++s)
        for (int d = 1; d <= 5; ++d)
            ch.wanted.set({ s, d, 1 }, false);
    ch.wanted.set({ kCode128, kHigh, 1 }, true);
    ch.wanted.set({ kCode128, kMedium, 1 }, true);
    f.fonts->Install();

    auto registered = f.registry.registered();
    std::sort(registered.begin(), registered.end());
    // The registry lists lower-case keys, which is why the expected names are lower case here.
    EXPECT_EQ(registered, (std::vector<std::string> { "128hilj2.ttf", "128mdlj2.ttf" }));
    std::vector<std::string> installed;
    for (const auto& e : fs::directory_iterator(f.dirs.folders().userFontDir))
        installed.push_back(e.path().filename().string());
    std::sort(installed.begin(), installed.end());
    // The user folder keeps its original file-name case, and the old C39hiLJ4 copy is gone.
    EXPECT_EQ(installed, (std::vector<std::string> { "128hiLJ2.ttf", "128mdLJ2.ttf", "unrelated.ttf" }));
    EXPECT_EQ(f.refreshed, std::vector<fs::path> { f.dirs.folders().userFontDir });
    // The installing state is over once Install returns.
    EXPECT_FALSE(f.fonts->installing());

    // The choices were stored: a new installer reads them back.
    const InstallChoices stored = InstallChoices::read(f.dirs.folders().configFile());
    EXPECT_EQ(stored.printerClass, 1);
    EXPECT_TRUE((stored.wanted[{ kCode128, kMedium, 1 }]));
    EXPECT_FALSE((stored.wanted[{ kCode128, kLow, 1 }]));

    // Nothing ticked: no barcode font stays registered or installed.
    ch.wanted.set({ kCode128, kHigh, 1 }, false);
    ch.wanted.set({ kCode128, kMedium, 1 }, false);
    f.fonts->Install();
    EXPECT_TRUE(f.registry.registered().empty());
    EXPECT_FALSE(fs::exists(f.dirs.folders().userFontDir / "128hiLJ2.ttf"));
    EXPECT_TRUE(fs::exists(f.dirs.folders().userFontDir / "unrelated.ttf"));
}

TEST(InstallChoices, FreshFileTicksTheFour300dpiCode128BoxesOnly)
{
    TempFolders dirs;
    const InstallChoices ch = InstallChoices::read(dirs.folders().configFile());
    EXPECT_EQ(ch.printerClass, 0);
    for (int c = 0; c < 5; ++c)
        for (int s = 2; s <= 9; ++s)
            for (int d = 1; d <= 5; ++d) {
                // Four boxes are expected: class 1, Code 128, every density except kAlt2.
                const bool expected = c == 1 && s == kCode128 && d != kAlt2;
                EXPECT_EQ((ch.wanted[{ s, d, c }]), expected) << c << "/" << s << "/" << d;
            }
    EXPECT_EQ(installSectionName(1, kCode128), "300dpi C128");
    EXPECT_EQ(installSectionName(4, kCode93), "Dot Matrix 24 C93");
    EXPECT_EQ(installSectionName(2, kZip), "600dpi ZIP");

    // Keys as the file holds them.
    dirs.writeConfig(
        "[Class]\nprinter=2\n[300dpiDJ UPC]\nalt-2=1\n[300dpi C128]\nhigh=0\n[600dpi ZIP]\nhigh=1\n");
    const InstallChoices edited = InstallChoices::read(dirs.folders().configFile());
    EXPECT_EQ(edited.printerClass, 2);
    EXPECT_TRUE((edited.wanted[{ kUpcEan, kAlt2, 2 }]));
    EXPECT_FALSE((edited.wanted[{ kCode128, kHigh, 1 }]));
    EXPECT_TRUE((edited.wanted[{ kCode128, kMedium, 1 }]));
    EXPECT_TRUE((edited.wanted[{ kZip, kHigh, 0 }]));
    EXPECT_TRUE((edited.wanted[{ kZip, kHigh, 3 }]));
}

TEST(FontCacheRefresh, RunsFcCacheWithTheFolderAsOneArgument)
{
    TempFolders dirs;
    // A stand-in fc-cache first on PATH records the arguments it was given, one per line.
    const fs::path bin = dirs.folders().configDir / "bin";
    fs::create_directories(bin);
    const fs::path record = dirs.folders().configDir / "args.txt";
    // The script appends each argument it receives as its own line in the record file.
    std::ofstream(bin / "fc-cache") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                                    << record.string() << "'; done\n";
    // The script needs its execute bit to run from PATH.
    fs::permissions(bin / "fc-cache", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Prepended, so this fc-cache is found before any system one.
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    // A space and a semicolon in the folder name: the record shows exactly two arguments, so the
    // path reached fc-cache as one argument and was not split or run by a shell.
    const fs::path folder = dirs.folders().userFontDir / "my fonts; rm -rf x";
    refreshFontCache(folder);
    // PATH is restored before the assertion, so later tests see the original search path even if
    // this check fails.
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(readText(record), "-f\n" + folder.string() + "\n");
}
