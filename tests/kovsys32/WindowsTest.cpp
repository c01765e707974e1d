// The library object and its windows, driven headless: start-up options, the configuration
// dialog, scale factors, the import status window with its gauge, the font status window and
// the error log.
#include "KovsysTestSupport.h"

#include "kovsys32/Errmsg.h"
#include "kovsys32/ui/FontInstallerForm.h"
#include "kovsys32/ui/ImportDataStatusDlg.h"
#include "kovsys32/ui/KovsysLibrary.h"
#include "kovsys32/ui/ProcessForm.h"
#include "kovsys32/ui/StatusForm.h"
#include "kovsys32/ui/WysScaleForm.h"
#include "model/MessageCatalogue.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace sk::kovsys;
using namespace sk::kovsys::test;

namespace {

// Records one call of the launch hook, program and arguments, so a test can check what would have
// been started without running anything.
struct Launch {
    QString program;
    QStringList arguments;
};

// Builds a KovsysLibrary over temporary folders with hooks that stay off the system: the
// font-folder refresh does nothing, launches are recorded, the locale is C and today is a fixed
// date, so any dated or formatted output is the same on every run.
struct LibraryFixture {
    TempFolders dirs;
    std::vector<Launch> launches;
    std::unique_ptr<KovsysLibrary> lib;

    // The configuration is written before the library is built, so the library sees it on its
    // first read; with the empty default no file is written and the library starts from a fresh
    // file.
    explicit LibraryFixture(const std::string& config = "")
    {
        if (!config.empty())
            dirs.writeConfig(config);
        KovsysLibrary::Hooks hooks;
        hooks.refreshFontFolder = [](const fs::path&) {};
        // The hook captures this. lib is declared after launches, so lib is destroyed first and
        // never calls into a destroyed vector.
        hooks.launch = [this](const QString& p, const QStringList& a) {
            launches.push_back({ p, a });
            // Every launch is reported as started.
            return true;
        };
        hooks.locale = QLocale::c();
        hooks.today = [] { return QDate(2026, 12, 24); };
        lib = std::make_unique<KovsysLibrary>(dirs.folders(), hooks);
    }
};

} // namespace

// One library object reads both files: after the file is rewritten, the same getters return the
// new values with no reload call, so each getter goes back to the file.
TEST(StartupOptions, FreshFileGivesTheDefaultsAndGettersReReadTheFile)
{
    LibraryFixture f;
    KovsysLibrary& lib = *f.lib;
    EXPECT_TRUE(lib.AutoLoadBarCodeFonts());
    EXPECT_FALSE(lib.DataFileCROnly());
    EXPECT_TRUE(lib.FileValidation());
    EXPECT_TRUE(lib.ShowSplash());
    EXPECT_FALSE(lib.SmartFontLoading());
    EXPECT_FALSE(lib.ReSpool());
    EXPECT_EQ(lib.CommandLineString(), "");
    // With no [PrintScale] section, class 0 gives 85 and class 1 gives 100.
    EXPECT_EQ(lib.PrintTextScaleFactor(0), 85);
    EXPECT_EQ(lib.PrintTextScaleFactor(1), 100);

    // CommandLine has blanks at both ends and a double blank inside; the getter trims the ends and
    // keeps the inner blanks.
    f.dirs.writeConfig(
        "[StartUp]\nAutoLoad=0\nCRDelimited=1\nFileValidation=0\nSplash=0\nSmartFontLoading=1\n"
        "ReSpool=1\nCommandLine= /NL  c:\\kov\\a.lbz \n[PrintScale]\nLJ4=90\nLJ3=110\nDJ=120\nDM=130\n");
    EXPECT_FALSE(lib.AutoLoadBarCodeFonts());
    EXPECT_TRUE(lib.DataFileCROnly());
    EXPECT_FALSE(lib.FileValidation());
    EXPECT_FALSE(lib.ShowSplash());
    EXPECT_TRUE(lib.SmartFontLoading());
    EXPECT_TRUE(lib.ReSpool());
    EXPECT_EQ(lib.CommandLineString(), "/NL  c:\\kov\\a.lbz");
    // Classes 0 to 3 read LJ4, LJ3, DJ and DM. Class 4 gives DM's 130, while class 5 and class -1
    // both give LJ4's 90.
    const std::pair<int, int> scales[]
        = { { 0, 90 }, { 1, 110 }, { 2, 120 }, { 3, 130 }, { 4, 130 }, { 5, 90 }, { -1, 90 } };
    for (auto [cls, percent] : scales)
        EXPECT_EQ(lib.PrintTextScaleFactor(cls), percent) << cls;

    // Out-of-range values are clamped to 50..200: LJ4=0 reads as 50 and DM=9999 as 200.
    f.dirs.writeConfig("[PrintScale]\nLJ4=0\nDM=9999\n");
    EXPECT_EQ(lib.PrintTextScaleFactor(0), 50) << "a hand-edited zero never prints text at zero size";
    EXPECT_EQ(lib.PrintTextScaleFactor(3), 200);
}

TEST(ScaleFactorDialog, DefaultsThenOkMakesLJ4Hundred_CancelRereadsTheFile)
{
    LibraryFixture f;
    EXPECT_EQ(f.lib->PrintTextScaleFactor(0), 85);
    // The spin boxes start from the file, and their 50..200 range is the same as the getter's
    // clamp.
    TWysScaleForm* form = f.lib->wysScaleForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Text Font Printing Scale Factor");
    EXPECT_EQ(form->LJ4SpinEdit()->value(), 85);
    EXPECT_EQ(form->LJ4SpinEdit()->minimum(), 50);
    EXPECT_EQ(form->LJ4SpinEdit()->maximum(), 200);

    // Cancel throws away the unsaved 150 and reloads the boxes from the file; DM is absent there,
    // so it shows 100.
    form->DMSpinEdit()->setValue(150);
    form->CancelClick();
    EXPECT_EQ(form->DMSpinEdit()->value(), 100);

    form->LJ3SpinEdit()->setValue(120);
    // Defaults puts 100 in every box, including LJ4, whose file default is 85. After OK, class 0
    // therefore reads 100.
    form->DefaultsClick();
    for (QSpinBox* s : { form->LJ4SpinEdit(), form->LJ3SpinEdit(), form->DJSpinEdit(), form->DMSpinEdit() })
        EXPECT_EQ(s->value(), 100);
    // OK writes the boxes into a [PrintScale] section, which the getter then reads back.
    form->OKClick();
    EXPECT_EQ(f.lib->PrintTextScaleFactor(0), 100);
    EXPECT_NE(readText(f.dirs.folders().configFile()).find("[PrintScale]"), std::string::npos);
}

TEST(ConfigurationDialog, ControlsFollowTheFileAndDoneWritesAllEightOptions)
{
    // Only AutoLoad and CommandLine are in the file; the other six options take their defaults.
    LibraryFixture f("[StartUp]\nAutoLoad=1\nCommandLine=/W\n");
    TProcessForm* form = f.lib->processForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), " Stikora 3 Startup Configuration Options");
    EXPECT_EQ(form->CheckBox1()->text(), "Automatically Load Bar Code Fonts");
    EXPECT_EQ(form->CheckBox6()->text(), "\"Smart\" (faster) Screen Font Loading");
    EXPECT_EQ(form->CheckBox5()->toolTip(), "Use this for troubleshooting; DOES NOT work with Tessera!");
    EXPECT_EQ(form->CommandLineEdit()->text(), "/W");

    // "Manual Font Installer" only while automatic loading is off, switched at once.
    EXPECT_FALSE(form->FontInstallerButton()->isEnabled());
    // Unchecking automatic loading enables the installer button at once, before Done.
    form->CheckBox1()->setChecked(false);
    EXPECT_TRUE(form->FontInstallerButton()->isEnabled());

    // "Display Font Loading Status Dialogs" switches the status window at once.
    EXPECT_FALSE(f.lib->statusForm()->statusEnabled());
    // The status window follows the box as soon as it is clicked, before Done writes anything.
    form->CheckBox5()->click();
    EXPECT_TRUE(f.lib->statusForm()->statusEnabled());

    form->CheckBox7()->setChecked(true);
    form->CommandLineEdit()->setText("/NL");
    // Done closes the dialog with result 2. It writes all eight keys, including the ones never
    // touched (CRDelimited=0, FileValidation=1, Splash=1, SmartFontLoading=0), not only the
    // changed ones.
    form->DoneButtonClick();
    EXPECT_EQ(form->result(), 2);
    const std::string ini = readText(f.dirs.folders().configFile());
    for (const char* line : { "AutoLoad=0", "CRDelimited=0", "FileValidation=1", "Splash=1",
             "FontLoadDialogs=1", "SmartFontLoading=0", "ReSpool=1", "CommandLine=/NL" })
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
    // The getter re-reads the value that Done just wrote.
    EXPECT_FALSE(f.lib->AutoLoadBarCodeFonts());
}

TEST(ConfigurationDialog, SetupReturns2WhenClosedByDoneAndSetsTheFontSourceDirectory)
{
    LibraryFixture f;
    // Setup runs the dialog in its own event loop. The zero-delay timer fires only once that loop
    // is running and presses Done, which makes Setup return.
    QTimer::singleShot(0, [&] { f.lib->processForm()->DoneButton()->click(); });
    EXPECT_EQ(f.lib->Setup("/srv/fonts"), 2);
    // The argument to Setup becomes the font source directory.
    EXPECT_EQ(f.lib->fonts().fontSourceDir(), fs::path("/srv/fonts"));
}

TEST(ConfigurationDialog, ViewErrorLogOpensTheLogFileInTheDesktopViewer)
{
    LibraryFixture f;
    // The log opens through the recorded launch hook with xdg-open and the log path as its only
    // argument. The log is created first if it does not exist.
    f.lib->processForm()->ErrorLogButton()->click();
    ASSERT_EQ(f.launches.size(), 1u);
    EXPECT_EQ(f.launches[0].program, "xdg-open");
    EXPECT_EQ(f.launches[0].arguments,
        QStringList { QString::fromStdString((f.dirs.folders().documentsDir / "KOCFG.LOG").string()) });
    EXPECT_TRUE(fs::exists(f.dirs.folders().documentsDir / "KOCFG.LOG"))
        << "an empty log opens, not an error";
}

TEST(FontInstallerDialog, ShowsTheStoredClassAndKeepsBoxesPerClass)
{
    LibraryFixture f;
    TFontInstaller* form = f.lib->fontInstallerForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Bar Code Font Installer");
    // The dialog has three class buttons, with class 0 selected when nothing is stored.
    EXPECT_EQ(form->ClassRadioGroup()->buttons().size(), 3);
    EXPECT_TRUE(form->ClassRadioGroup()->button(0)->isChecked());
    EXPECT_EQ(form->box(kZip, kMedium), nullptr) << "PostNet has the one box";
    ASSERT_NE(form->box(kZip, kHigh), nullptr);
    EXPECT_FALSE(form->box(kCode128, kHigh)->isChecked());

    // Each class keeps its own set of boxes. In class 1 the Code128 high box starts checked. An
    // MSI low tick made in class 1 is hidden while class 0 is shown and comes back with class 1.
    form->ClassRadioGroupClick(1);
    EXPECT_TRUE(form->box(kCode128, kHigh)->isChecked());
    EXPECT_FALSE(form->box(kCode128, kAlt2)->isChecked());
    form->box(kMsi, kLow)->setChecked(true);
    form->ClassRadioGroupClick(0);
    EXPECT_FALSE(form->box(kMsi, kLow)->isChecked());
    form->ClassRadioGroupClick(1);
    EXPECT_TRUE(form->box(kMsi, kLow)->isChecked());
    // The choice is stored under the key {code, density, class}. The extra parentheses keep the
    // commas inside the braces from splitting the macro arguments.
    EXPECT_TRUE((f.lib->fonts().choices().wanted[{ kMsi, kLow, 1 }]));
}

TEST(ImportStatusWindow, OpenClearsTheOldLogAndTheButtonFollowsTheMode)
{
    LibraryFixture f;
    KovsysLibrary& lib = *f.lib;
    // The window exists only after OpenImportStatus; importStatusIfCreated returns null until
    // then. While logging, the button is hidden.
    lib.OpenImportStatus();
    TImportDataStatusDlg* dlg = lib.importStatusIfCreated();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "Import Data Status Log");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->button()->isVisible());
    lib.AddImportStatusMessage("Data file not found: a.txt");
    lib.AddImportStatusMessage("Field too long::Line#4");
    EXPECT_EQ(
        dlg->lines(), (std::vector<std::string> { "Data file not found: a.txt", "Field too long::Line#4" }));

    lib.CloseImportStatus();
    EXPECT_FALSE(dlg->isVisible());
    // A review shows the same window again, now with an OK button that hides it.
    lib.ReviewImportStatus();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->button()->isVisible());
    EXPECT_EQ(dlg->button()->text(), "OK");
    dlg->button()->click();
    EXPECT_FALSE(dlg->isVisible());

    // A second open clears the lines of the earlier run.
    lib.OpenImportStatus();
    EXPECT_TRUE(dlg->lines().empty()) << "the previous run's lines are gone";

    // The modal review blocks until the button closes it.
    lib.AddImportStatusMessage("x");
    // ReviewImportStatusModal blocks, so the timer presses the button from inside its event loop.
    // Afterwards the window is hidden and not kept on top.
    QTimer::singleShot(0, [dlg] { dlg->button()->click(); });
    lib.ReviewImportStatusModal();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(ImportStatusWindow, AbortIsReportedByUpdateGaugeUntilInitGaugeClearsIt)
{
    LibraryFixture f;
    KovsysLibrary& lib = *f.lib;
    // UpdateGauge returns true only while an abort is pending. Before the window exists there is
    // nothing to abort.
    EXPECT_FALSE(lib.UpdateGauge(5)) << "no window yet: nothing to abort";
    lib.OpenImportStatus();
    TImportDataStatusDlg* dlg = lib.importStatusIfCreated();
    // InitGauge(1) switches to gauge mode: an Abort button and a visible gauge, whose value
    // follows UpdateGauge.
    lib.InitGauge(1);
    EXPECT_EQ(dlg->state().mode(), ImportStatusMode::Gauge);
    EXPECT_EQ(dlg->button()->text(), "Abort");
    EXPECT_TRUE(dlg->gauge()->isVisible());
    EXPECT_FALSE(lib.UpdateGauge(40));
    EXPECT_EQ(dlg->gauge()->value(), 40);

    // Abort hides the window and sets the flag. Every later UpdateGauge reports it until InitGauge
    // clears it.
    dlg->button()->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(lib.UpdateGauge(50));
    EXPECT_TRUE(lib.UpdateGauge(60));

    lib.InitGauge(0);
    EXPECT_FALSE(lib.UpdateGauge(10));
    // isVisibleTo(dlg) is used because the dialog is hidden, so isVisible would be false whatever
    // the gauge's own state.
    EXPECT_FALSE(dlg->gauge()->isVisibleTo(dlg));

    // A key on the Abort button asks to abort and leaves the window up.
    lib.OpenImportStatus();
    lib.InitGauge(1);
    // A key event sent straight to the button requests the abort, but unlike a click it leaves the
    // window shown.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(dlg->button(), &space);
    EXPECT_TRUE(lib.UpdateGauge(70));
    EXPECT_TRUE(dlg->isVisible());

    // CloseGauge puts the button back to OK and hides both the button and the gauge inside the
    // window.
    lib.CloseGauge();
    EXPECT_EQ(dlg->button()->text(), "OK");
    EXPECT_FALSE(dlg->button()->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->gauge()->isVisibleTo(dlg));
    // In log mode only Enter on the button hides the window.
    lib.ReviewImportStatus();
    // In log mode, a key other than Enter on the button does nothing.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(dlg->button(), &other);
    EXPECT_TRUE(dlg->isVisible());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg->button(), &enter);
    EXPECT_FALSE(dlg->isVisible());
}

TEST(FontStatusWindow, OffNeverShowsAndOnWaitsUntilOkOrNonStop)
{
    {
        // This scope ends the first fixture before the second is built, so the two libraries never
        // exist at the same time.
        LibraryFixture off;
        off.dirs.touchFonts({ "C39hiLJ4.ttf" });
        TStatusForm* status = off.lib->statusForm();
        ASSERT_NE(status, nullptr);
        // With status dialogs off, a font load neither shows the window nor sets its text, so it
        // cannot wait for a click.
        off.lib->fonts().AddFontCode(kCode39, kHigh, 0, false); // would block if it waited
        EXPECT_FALSE(status->isVisible());
        EXPECT_EQ(status->messageLabel()->text(), "");
    }
    // FontLoadDialogs=1 turns the status window on; the window is kept above others.
    LibraryFixture on("[StartUp]\nFontLoadDialogs=1\n");
    TStatusForm* status = on.lib->statusForm();
    EXPECT_EQ(status->windowTitle(), "Status");
    EXPECT_TRUE(status->statusEnabled());
    EXPECT_TRUE(status->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    int waits = 0;
    // ShowStatusMessage with false waits in a local loop until OK is pressed. This timer runs
    // inside that wait, checks the shown state and presses OK. waits == 1 proves it ran once
    // before the call returned.
    QTimer::singleShot(0, [&] {
        ++waits;
        EXPECT_TRUE(status->isVisible());
        EXPECT_EQ(status->messageLabel()->text(), "Loading Fonts...");
        EXPECT_TRUE(status->okButton()->isEnabled());
        status->okButton()->click();
    });
    status->ShowStatusMessage(kLoadingFontsMessage, false);
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(status->nonStop());

    // Non-Stop also ends the wait and sets a flag, so later messages no longer wait.
    QTimer::singleShot(0, [&] { status->nonStopButton()->click(); });
    status->ShowStatusMessage(kUnloadingFontsMessage, false);
    EXPECT_TRUE(status->nonStop());

    // After "Non-Stop" nothing waits: a font load runs straight through.
    on.lib->fonts().AddFontName("NOFILE");
    // A font name with no file still shows the loading message and the progress line "Adding
    // <program dir>: <name>".
    EXPECT_EQ(status->messageLabel()->text(), "Loading Fonts...");
    EXPECT_EQ(status->progressLabel()->text().toStdString(),
        "Adding " + on.dirs.folders().programDir.string() + ": NOFILE");
    // With true, both buttons are disabled and the call returns at once. The window stays up until
    // HideStatus.
    status->ShowStatusMessage(kUnloadingFontsMessage, true);
    EXPECT_FALSE(status->okButton()->isEnabled());
    EXPECT_FALSE(status->nonStopButton()->isEnabled());
    EXPECT_TRUE(status->isVisible());
    status->HideStatus();
}

TEST(ErrorLog, CatalogueSkipsCommentLinesAndPrefersTheLocalisedFile)
{
    TempFolders dirs;
    const fs::path prog = dirs.folders().programDir;
    // Lines starting with "{" are skipped and the trailing CR of a CR LF line is dropped. This
    // catalogue numbers from 1, so entry 0 is empty.
    std::ofstream(prog / "KOCFG.MSG") << "{ header\n{ more\nFirst\r\n{ between\nSecond\n";
    LibraryCatalogue cat;
    cat.load(prog, QLocale::c());
    EXPECT_EQ(cat.text(0), "");
    EXPECT_EQ(cat.text(1), "First");
    EXPECT_EQ(cat.text(2), "Second");
    EXPECT_EQ(cat.text(3), "");
    EXPECT_EQ(cat.size(), 3);

    const QLocale german(QLocale::German, QLocale::Germany);
    // The locale is turned into a three-letter code that names the localised file, KOCFG.<code>.
    EXPECT_EQ(abbreviatedLanguageName(german), "DEU");
    // The same names as the designer's catalogue KOV3.<lang>.
    for (const QLocale& l : { QLocale(QLocale::English, QLocale::UnitedStates),
             QLocale(QLocale::Spanish, QLocale::Spain), QLocale(QLocale::Portuguese, QLocale::Brazil) })
        EXPECT_EQ(abbreviatedLanguageName(l), sk::LanguageAbbreviation(l)) << l.name().toStdString();
    // load prefers KOCFG.<code> when it exists and otherwise falls back to KOCFG.MSG.
    cat.load(prog, german);
    EXPECT_EQ(cat.text(1), "First") << "no KOCFG.DEU: the plain catalogue";
    std::ofstream(prog / "KOCFG.DEU") << "Erste\n";
    cat.load(prog, german);
    EXPECT_EQ(cat.text(1), "Erste");

    // With no catalogue file at all, loading leaves every entry empty.
    fs::remove(prog / "KOCFG.MSG");
    cat.load(prog, QLocale::c());
    EXPECT_EQ(cat.text(1), "") << "no catalogue: every entry is empty";

    // A 300-character line is cut to 255 characters.
    std::string longLine(300, 'x');
    cat.loadText(longLine + "\n");
    EXPECT_EQ(cat.text(1).size(), 255u);
}

TEST(ErrorLog, LinesAreDatePrefixedAndTheLogHoldsThisProcessOnly)
{
    TempFolders dirs;
    // Entry 1, "Font: ", is put before the detail. Number 0 has no text, so that line is only the
    // detail.
    std::ofstream(dirs.folders().programDir / "KOCFG.MSG") << "{c\nFont: \n";
    fs::create_directories(dirs.folders().documentsDir);
    // A KOCFG.TMP left by an earlier run is replaced rather than appended to, so it ends up equal
    // to the log.
    std::ofstream(dirs.folders().documentsDir / "KOCFG.TMP") << "an earlier run\n";
    ErrorLog log(dirs.folders().documentsDir, dirs.folders().programDir, QLocale::c(),
        [] { return QDate(2026, 1, 2); });
    // The line prefix is the date in the locale's short format, followed by ": ".
    const std::string date = QLocale::c().toString(QDate(2026, 1, 2), QLocale::ShortFormat).toStdString();
    log.LogError(1, "[2]C39hiLJ4");
    log.LogError(0, "Bar Code Font Resource Not Removed! ZIP.ttf");
    const std::string expected
        = date + ": Font: [2]C39hiLJ4\n" + date + ": Bar Code Font Resource Not Removed! ZIP.ttf\n";
    EXPECT_EQ(dirs.readLog(), expected);
    EXPECT_EQ(readText(dirs.folders().documentsDir / "KOCFG.TMP"), expected);

    // Without a documents folder nothing is written and nothing fails.
    ErrorLog nowhere({}, dirs.folders().programDir);
    nowhere.LogError(1, "x");
    EXPECT_TRUE(nowhere.logFile().empty());
}
