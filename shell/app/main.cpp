// The designer, kov3_32. Start-up in its fixed order: automation switch, program directory,
// settings, message catalogue, start-up options of the system-support library, command line.
// The main window and the print-and-exit run arrive with their own modules.
#include "model/MessageCatalogue.h"
#include "model/ProgramContext.h"
#include "model/ProgramDirectory.h"
#include "model/Registry.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "shell/CommandLine.h"
#include "shell/KovsysBridge.h"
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

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("kov3_32");
    const std::vector<std::string> args = arguments(argc, argv);

    sk::RunFlags flags;
    flags.automationMode = sk::HasEmbeddingSwitch(args);

    // The message box exists from the start so that even the first failure can be shown; its
    // texts come from the catalogue once that is loaded.
    sk::MessageCatalogue catalogue;
    sk::TMessageDlg messageDlg;
    sk::Reporter reporter(catalogue, messageDlg);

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
    const std::vector<std::string> tokens =
        args.empty() ? sk::StoredCommandLineTokens(sk::StoredCommandLine(kovsys)) : args;
    sk::ProcessCommandLine(tokens, programDir, flags);
    if (!sk::RecordCommandLineTemplate(flags, settings))
        std::fprintf(stderr, "kov3_32: cannot write %s\n", settings.ini().path().c_str());

    sk::ProgramContext context;
    context.programDir = programDir;
    context.settings = &settings;
    context.reporter = &reporter;
    context.flags = flags;

    if (flags.printMode) {
        // Unattended printing comes with the print engine; until then say so instead of
        // pretending to print.
        std::fprintf(stderr, "kov3_32: printing %s is not available in this build yet\n",
                     flags.templateName.c_str());
        return 2;
    }
    // The main window comes with its own module; nothing more to do yet.
    return 0;
}
