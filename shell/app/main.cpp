// The designer, kov3_32. Start-up in its fixed order: usage and version requests, automation
// switch, program directory, settings, message catalogue, start-up options of the
// system-support library, command line; then either the print-and-exit run or the interactive
// start with the main window.
#include "model/Filectl.h"
#include "model/MessageCatalogue.h"
#include "model/ProgramContext.h"
#include "model/ProgramDirectory.h"
#include "model/Registry.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "platform/NobodyAtTheDisplay.h"
#include "print/ImportRun.h"
#include "print/PrintMode.h"
#include "shell/CommandLine.h"
#include "shell/CommandLineHelp.h"
#include "shell/KovsysBridge.h"
#include "shell/StartupChecks.h"
#include "shell/TddbImport.h"
#include "shell/ui/AboutBox.h"
#include "shell/ui/DesignerStart.h"
#include "shell/ui/KovControl.h"
#include "shell/ui/MessageDlg.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QScreen>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> arguments(int argc, char* argv[])
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

// Print mode and the automation service need no display: without one, windows are drawn off
// screen. True when that was chosen here (a platform the caller named is kept).
bool useOffscreenWithoutDisplay()
{
    if (sk::DisplayGiven())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

// Shows message boxes while someone is there; in print mode writes them to standard error.
class StartupPresenter final : public sk::MessagePresenter {
public:
    explicit StartupPresenter(sk::MessagePresenter& window)
        : window_(window)
    {
    }
    void setUnattended() { unattended_ = true; }
    sk::BoxResult present(const sk::MessageRequest& r) override
    {
        return unattended_ ? log.present(r) : window_.present(r);
    }
    void hideStatus() override
    {
        if (!unattended_)
            window_.hideStatus();
    }
    sk::UnattendedPresenter log;

private:
    sk::MessagePresenter& window_;
    bool unattended_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> args = arguments(argc, argv);
    switch (sk::CommandLineInfoRequest(args)) {
    case sk::InfoRequest::Help:
        std::fputs(sk::UsageText().c_str(), stdout);
        return 0;
    case sk::InfoRequest::Version:
        std::fputs(sk::VersionText().c_str(), stdout);
        return 0;
    case sk::InfoRequest::None:
        break;
    }

    const bool withoutDisplay = useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName("kov3_32");

    sk::RunFlags flags;
    flags.automationMode = sk::HasEmbeddingSwitch(args);

    // The message box exists from the start so that even the first failure can be shown; its
    // texts come from the catalogue once that is loaded.
    sk::MessageCatalogue catalogue;
    sk::TMessageDlg messageDlg;
    StartupPresenter presenter(messageDlg);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        presenter.setUnattended(); // nobody could answer a box drawn off screen
        sk::setNobodyAtTheDisplay(true);
    }
    sk::Reporter reporter(catalogue, presenter);

    sk::Registry registry;
    const std::filesystem::path programDir = sk::findProgramDirectory(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(), registry, reporter);

    sk::Settings settings(programDir);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        settings.setScreenSize(screen->geometry().width(), screen->geometry().height());
    sk::markInitialised(settings);

    sk::LoadCatalogue(catalogue, programDir, sk::LanguageAbbreviation(QLocale::system()), reporter);

    sk::KovsysBinding kovsys(programDir);
    sk::ApplyStartupOptions(sk::ReadStartupOptions(kovsys), flags);

    // Parameters in order; without any, the command line kept by the system-support library,
    // last word first.
    const std::vector<std::string> tokens
        = args.empty() ? sk::StoredCommandLineTokens(sk::StoredCommandLine(kovsys)) : args;
    sk::ProcessCommandLine(tokens, programDir, flags);
    if (flags.printMode) {
        presenter.setUnattended();
        sk::setNobodyAtTheDisplay(true);
    }
    const bool settingsUsable = sk::checkSettingsFile(settings, reporter);
    if (!sk::RecordCommandLineTemplate(flags, settings)) {
        if (settingsUsable)
            std::fprintf(stderr, "kov3_32: cannot write %s\n", settings.ini().path().c_str());
        if (flags.printMode)
            return 2; // the template to print reaches the print run through the settings file
    }

    sk::ProgramContext context;
    context.programDir = programDir;
    context.settings = &settings;
    context.registry = &registry;
    context.reporter = &reporter;
    context.flags = flags;

    if (flags.printMode) {
        sk::tddb::TddbBinding tddb;
        // Usable only after UseDLL; its ExitDLL at the end puts back any data file the run
        // adapted for printing.
        const bool tddbInUse = tddb.load(programDir / "libTddb32.so") && tddb.UseDLL().empty();
        sk::TddbBindingImport tddbImport(tddb);
        sk::KovsysBridge bridge(kovsys, context);
        sk::BridgeStatusLog<sk::KovsysBridge> statusLog(bridge);
        sk::PrintModeServices services;
        services.tddb = tddbInUse ? &tddbImport : nullptr;
        services.statusLog = &statusLog;
        services.textScalePercent
            = [&kovsys](int printerClass) { return kovsys.PrintTextScaleFactor(printerClass); };
        services.loadFont = [&kovsys](int symbology, int density, int printerClass) {
            return kovsys.LoadFontIfNotAlready(symbology, density, printerClass, false);
        };
        // Benchmarks compare one thread with two (SK_PRINT_THREADS=1 or 2).
        services.printThreads = qEnvironmentVariableIntValue("SK_PRINT_THREADS");
        if (flags.loadBarcodeFonts)
            sk::AddAuxiliaryFonts(kovsys);
        const sk::PrintModeResult result = sk::RunPrintMode(context, services);
        if (tddbInUse)
            tddb.ExitDLL();
        // A failure a message box already wrote to standard error is not written twice.
        if (result.exitStatus != 0 && !presenter.log.wrote(result.message))
            std::fprintf(stderr, "kov3_32: %s\n", sk::fromCp1252(result.message).toLocal8Bit().constData());
        if (flags.loadBarcodeFonts) {
            kovsys.UnloadAllFonts(result.printerClass, false);
            sk::UnloadAuxiliaryFonts(kovsys);
        }
        return result.exitStatus;
    }

    // A template the user named that is not there: said plainly, instead of a designer that
    // opens something else.
    if (const auto missing = sk::MissingTemplateToken(tokens)) {
        if (withoutDisplay) {
            std::fprintf(stderr, "kov3_32: the template %s does not exist\n", missing->c_str());
            return 2;
        }
        reporter.ShowMessageBox(sk::kMsgFileNotFound, " " + *missing);
    }
    if (withoutDisplay && sk::NeedsDisplay(flags)) {
        std::fprintf(stderr,
            "kov3_32: the designer needs a display (DISPLAY or WAYLAND_DISPLAY is not set); "
            "a template named on the command line prints without one\n");
        return 1;
    }

    // The about box serves as the splash at start and as the box of Help "About...".
    sk::TAboutBox about(registry, flags.automationMode);
    sk::InteractiveStartOptions start;
    start.showSplash = sk::ReadStartupOptions(kovsys).showSplash;
    start.splash = [&about](int milliseconds) { about.showAsSplash(milliseconds); };
    start.prepareWindow
        = [&about](sk::TKOVcontrol& window) { window.setAboutHandler([&about] { about.showAbout(); }); };
    return sk::RunInteractive(context, kovsys, start);
}
