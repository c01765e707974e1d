// The shared library as the programs see it: bound by name from the program directory, called
// with plain values and length-prefixed texts; and the designer's wrappers over it.
#include "KovsysTestSupport.h"

#include "kovsys32/Exports.h"
#include "kovsys32/ShortString.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "shell/KovsysBridge.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;
using namespace sk::kovsys;
using namespace sk::kovsys::test;

namespace {

// The library reads its folders from the environment once, at its first call: every test of
// this file shares one set.
const TempFolders& libraryFolders()
{
    // Built once and never freed, so the folders last for the whole process and keep matching what
    // the library read at its first call.
    static const TempFolders* dirs = [] {
        auto* d = new TempFolders;
        // The variables must be set before the library's first call, since it reads them only
        // then.
        setenv("SK_KOVSYS_CONFIG_DIR", d->folders().configDir.c_str(), 1);
        setenv("SK_KOVSYS_DOCUMENTS_DIR", d->folders().documentsDir.c_str(), 1);
        setenv("SK_KOVSYS_FONT_DIR", d->folders().userFontDir.c_str(), 1);
        setenv("SK_KOVSYS_PROGRAM_DIR", d->folders().programDir.c_str(), 1);
        // Line one starts with "{"; the "No font: " line is the entry the AddFontName log check
        // expects.
        std::ofstream(d->folders().programDir / "KOCFG.MSG") << "{ test catalogue\nNo font: \n";
        return d;
    }();
    return *dirs;
}

std::vector<unsigned char> shortString(const std::string& text)
{
    std::vector<unsigned char> b(256);
    toShortString(text, b.data());
    return b;
}

template <typename Fn> Fn bind(void* handle, ExportOrdinal ordinal)
{
    // dlsym gives null for a missing name, and the cast does not check it, so tests check the
    // pointer first when that matters.
    return reinterpret_cast<Fn>(dlsym(handle, exportName(ordinal)));
}

QPlainTextEdit* importStatusMemo()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ImportDataStatusDlg")
            return w->findChild<QPlainTextEdit*>("Memo1");
    return nullptr;
}

} // namespace

TEST(SharedLibrary, ExportsEveryOrdinalByNameAndTakesLengthPrefixedTexts)
{
    const TempFolders& dirs = libraryFolders();
    dirs.writeConfig("[StartUp]\nCRDelimited=1\nCommandLine=c:\\labels\\a.lbz /NL\n");
    const fs::path lib = sk::test::builtProgramDir() / kLibraryFileName;
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // Every ordinal from 1 to 25 must resolve under its export name.
    for (int ord = 1; ord <= 25; ++ord)
        EXPECT_NE(dlsym(handle, exportName(ExportOrdinal(ord))), nullptr) << ord;
    // The mangled name of KovsysLibrary::instance must not be visible from the library.
    EXPECT_EQ(dlsym(handle, "_ZN2sk6kovsys13KovsysLibrary8instanceEv"), nullptr)
        << "only the exports are visible";

    EXPECT_TRUE(bind<KovsysBoolFn>(handle, ExportOrdinal::DataFileCROnly)());
    EXPECT_TRUE(bind<KovsysBoolFn>(handle, ExportOrdinal::AutoLoadBarCodeFonts)());
    EXPECT_EQ(bind<KovsysScaleFn>(handle, ExportOrdinal::PrintTextScaleFactor)(0), 85);

    unsigned char out[256];
    // The 0xEE filling makes sure the text read back was written by the call.
    std::memset(out, 0xEE, sizeof out);
    bind<KovsysTextOutFn>(handle, ExportOrdinal::CommandLineString)(out);
    EXPECT_EQ(fromShortString(out), "c:\\labels\\a.lbz /NL");

    // A font that is not there: false, and the log names it after catalogue entry 1.
    const auto name = shortString("NoSuchFont");
    EXPECT_FALSE(bind<KovsysFontNameFn>(handle, ExportOrdinal::AddFontName)(name.data()));
    // The log line carries the mark [3] and the requested name.
    EXPECT_NE(dirs.readLog().find("No font: [3]NoSuchFont"), std::string::npos) << dirs.readLog();
    // Class 7 is out of range, yet the unload still returns true.
    EXPECT_TRUE(bind<KovsysFontClassFn>(handle, ExportOrdinal::UnloadAllFonts)(7, 0));
    EXPECT_FALSE(bind<KovsysFontNameFn>(handle, ExportOrdinal::AddFontName)(nullptr))
        << "null reads as empty";

    // The import status window: a 255-byte line arrives whole.
    bind<KovsysVoidFn>(handle, ExportOrdinal::OpenImportStatus)();
    const std::string longLine(255, 'L');
    // Together with its length byte, a 255-character line fills the 256-byte buffer exactly.
    bind<KovsysTextInFn>(handle, ExportOrdinal::AddImportStatusMessage)(shortString(longLine).data());
    QPlainTextEdit* memo = importStatusMemo();
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText().toStdString(), longLine);
    bind<KovsysIntInFn>(handle, ExportOrdinal::InitGauge)(1);
    // False means the gauge was not aborted.
    EXPECT_FALSE(bind<KovsysGaugeFn>(handle, ExportOrdinal::UpdateGauge)(50));
    bind<KovsysVoidFn>(handle, ExportOrdinal::CloseGauge)();
    bind<KovsysVoidFn>(handle, ExportOrdinal::CloseImportStatus)();
    dlclose(handle);
}

TEST(KovsysBridge, StartupReadsAndStatusWrappersHonourTheRunMode)
{
    const TempFolders& dirs = libraryFolders();
    dirs.writeConfig("[StartUp]\nAutoLoad=0\nCRDelimited=1\nReSpool=1\nSplash=0\nCommandLine=/W\n");
    sk::KovsysBinding kovsys(sk::test::builtProgramDir());
    ASSERT_TRUE(kovsys.loaded()) << kovsys.errorString().toStdString();

    const sk::KovsysStartupOptions o = sk::ReadStartupOptions(kovsys);
    EXPECT_FALSE(o.autoLoadBarCodeFonts);
    EXPECT_FALSE(o.showSplash);
    EXPECT_TRUE(o.dataFileCROnly);
    EXPECT_TRUE(o.reSpool);
    // The configuration has no key for file validation, yet it reads as true.
    EXPECT_TRUE(o.fileValidation);
    sk::RunFlags flags;
    sk::ApplyStartupOptions(o, flags);
    EXPECT_FALSE(flags.loadBarcodeFonts);
    EXPECT_TRUE(flags.crOnlyDataFiles);
    EXPECT_TRUE(flags.respool);
    EXPECT_EQ(sk::StoredCommandLine(kovsys), "/W");

    sk::MessageCatalogue catalogue(std::vector<std::string> { "zero", "Bad date: " });
    sk::RecordingPresenter presenter;
    sk::Reporter reporter(catalogue, presenter);
    sk::ProgramContext context;
    context.reporter = &reporter;
    sk::KovsysBridge bridge(kovsys, context);

    bridge.StatusOpen();
    // A non-zero line number is added as "::Line#" with one less, so 5 shows as 4; with 0 no line
    // part is added.
    bridge.StatusAdd(1, "13/13/99", 5);
    bridge.StatusAdd(1, "x", 0);
    QPlainTextEdit* memo = importStatusMemo();
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), "Bad date: 13/13/99::Line#4\nBad date: x");

    context.flags.buildingPreview = true; // lines and steps stay out of a preview
    bridge.StatusAdd(1, "preview", 0);
    context.flags.buildingPreview = false;
    context.flags.printMode = true; // unattended: silent
    bridge.StatusAdd(1, "print mode", 0);
    context.flags.printMode = false;
    context.flags.automationMode = true;
    bridge.StatusOpen();
    bridge.StatusAdd(1, "automation", 0);
    // Preview, print mode and automation mode each added nothing, and the StatusOpen in automation
    // mode did not clear the window.
    EXPECT_EQ(memo->toPlainText(), "Bad date: 13/13/99::Line#4\nBad date: x");
    context.flags.forcePrintLog = true; // unless the automation client asked for the log
    bridge.StatusOpen();
    bridge.StatusAdd(1, "forced", 0);
    // With forcePrintLog set, StatusOpen cleared the earlier lines and the new line was shown.
    EXPECT_EQ(memo->toPlainText(), "Bad date: forced");

    // The gauge: steps of a count, abort through the window's button.
    bridge.GaugeInit(4);
    EXPECT_FALSE(bridge.GaugeStep(1));
    auto* button = memo->window()->findChild<QWidget*>("OKBtn");
    ASSERT_NE(button, nullptr);
    // invokeMethod runs the button's click slot, just as a press on it would.
    QMetaObject::invokeMethod(button, "click");
    // After the click, the next step reports the abort.
    EXPECT_TRUE(bridge.GaugeStep(2));
    context.flags.buildingPreview = true;
    EXPECT_FALSE(bridge.GaugeStep(3)) << "a preview never polls the gauge";
    context.flags.buildingPreview = false;
    // A new GaugeInit clears the abort, so the next step reports false again.
    bridge.GaugeInit(4);
    EXPECT_FALSE(bridge.GaugeStep(3));
    bridge.GaugeClose();
    bridge.StatusClose();
    EXPECT_FALSE(memo->window()->isVisible());

    // The number 1 becomes Line#0, so the suffix is added even then.
    EXPECT_EQ(sk::KovsysBridge::StatusLine("Msg ", "d", 1), "Msg d::Line#0");
    EXPECT_EQ(kovsys.PrintTextScaleFactor(3), 100);
}

TEST(KovsysBridge, AnUnboundLibraryGivesTheDefaultsAndDoesNothing)
{
    QTemporaryDir empty;
    // The empty folder holds no library file, so every call below gives its default or does
    // nothing.
    sk::KovsysBinding kovsys(empty.path().toStdString());
    EXPECT_FALSE(kovsys.loaded());
    const sk::KovsysStartupOptions o = sk::ReadStartupOptions(kovsys);
    EXPECT_TRUE(o.autoLoadBarCodeFonts);
    EXPECT_TRUE(o.showSplash);
    EXPECT_FALSE(o.reSpool);
    EXPECT_EQ(sk::StoredCommandLine(kovsys), "");
    EXPECT_EQ(kovsys.PrintTextScaleFactor(0), 100);
    EXPECT_FALSE(kovsys.UpdateGauge(3));
    // Opening the status window with no library must return without crashing.
    kovsys.OpenImportStatus();
}

// Print mode registers the nine auxiliary fonts by name through the library, as the barcode
// dialog does, and unloads them at the end: without them the UPC/EAN digits and text fields in
// the currency or symbol faces would print in a stand-in font.
TEST(KovsysBridge, AuxiliaryFontsComeByNameAndGoAtTheEnd)
{
    const TempFolders& dirs = libraryFolders();
    for (const char* name : sk::kAuxiliaryFontFiles) {
        const fs::path file = sk::test::builtProgramDir() / (std::string(name) + ".ttf");
        ASSERT_TRUE(fs::exists(file)) << file;
        // The files are overwritten, since every test here shares one set of folders and an
        // earlier run may have copied them already.
        fs::copy_file(file, dirs.fontSource() / file.filename(), fs::copy_options::overwrite_existing);
    }
    sk::KovsysBinding kovsys(sk::test::builtProgramDir());
    ASSERT_TRUE(kovsys.loaded()) << kovsys.errorString().toStdString();
    // Four faces are checked after the nine files are added.
    const QStringList faces = { "OCRBMatrixA", "VidarovuCurrency", "Stikora Symbols", "Stikora Shapes" };
    for (const QString& face : faces)
        ASSERT_FALSE(QFontDatabase::families().contains(face)) << face.toStdString();

    sk::AddAuxiliaryFonts(kovsys);
    for (const QString& face : faces) {
        EXPECT_TRUE(QFontDatabase::families().contains(face)) << face.toStdString();
        EXPECT_EQ(QFontInfo(QFont(face)).family(), face);
    }
    sk::UnloadAuxiliaryFonts(kovsys);
    for (const QString& face : faces)
        EXPECT_FALSE(QFontDatabase::families().contains(face)) << face.toStdString();
    // An empty log shows that every add and unload succeeded.
    EXPECT_EQ(dirs.readLog(), "");
}
