/*
 * Runs the interactive designer from splash to exit. It registers fonts and prepares the print
 * services, then builds the main window in an inner scope and runs the Qt event loop. After the
 * window is destroyed, it unloads the fonts and releases the data-access library. The bridge,
 * status log and data-access adapter are declared before that scope, so they outlive the window
 * that uses them.
 */
#include "shell/ui/DesignerStart.h"

#include "barcode/BarcodeFontLoading.h"
#include "model/FormData.h"
#include "model/ProgramContext.h"
#include "print/ImportRun.h"
#include "print/PrintMode.h"
#include "shell/KovsysBridge.h"
#include "shell/TddbImport.h"
#include "shell/ui/KovControl.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <filesystem>

namespace sk {

namespace {

void loadApplicationIcon(const ProgramContext& context)
{
    // The icon is optional: when ko.ico is absent or unreadable, the default icon stays.
    const std::filesystem::path icon = context.file("ko.ico");
    std::error_code ec;
    if (std::filesystem::is_regular_file(icon, ec))
        QApplication::setWindowIcon(QIcon(QFile::decodeName(QByteArray::fromStdString(icon.string()))));
}

// The end of the run: the barcode fonts of the form's class and the auxiliary fonts go.
void unloadFonts(const ProgramContext& context, KovsysBinding& kovsys)
{
    if (!context.flags.loadBarcodeFonts)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The class is read again from formdata.dbf at exit, with 0 passed as the detected class, and
    // decides which barcode fonts are unloaded.
    const int printerClass = FormData(context.file("formdata.dbf"), nullptr).printerClass(0);
    kovsys.UnloadAllFonts(printerClass, false);
    UnloadAuxiliaryFonts(kovsys);
    QApplication::restoreOverrideCursor();
}

} // namespace

int RunInteractive(ProgramContext& context, KovsysBinding& kovsys, const InteractiveStartOptions& options)
{
    // The wait cursor covers the splash, font registration and window construction. It is restored
    // just before StartupLoad.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (options.showSplash && options.splash)
        options.splash(kSplashMilliseconds);
    if (context.flags.loadBarcodeFonts)
        AddAuxiliaryFonts(kovsys);

    // What the window's print runs use: the data-access library (when it binds), the status log
    // and text scale of the system-support library, and its font loading.
    tddb::TddbBinding tddb;
    // The same rule as print mode: the library counts as in use only when it loads and UseDLL
    // returns empty text. Otherwise services.tddb stays null.
    const bool tddbInUse = tddb.load(context.file("libTddb32.so")) && tddb.UseDLL().empty();
    TddbBindingImport tddbImport(tddb);
    KovsysBridge bridge(kovsys, context);
    BridgeStatusLog<KovsysBridge> statusLog(bridge);
    PrintModeServices services;
    services.tddb = tddbInUse ? &tddbImport : nullptr;
    services.statusLog = &statusLog;
    services.textScalePercent
        = [&kovsys](int printerClass) { return kovsys.PrintTextScaleFactor(printerClass); };
    if (context.flags.loadBarcodeFonts)
        services.loadFont = [&kovsys](int symbology, int density, int printerClass) {
            return kovsys.LoadFontIfNotAlready(symbology, density, printerClass, false);
        };

    int status = 0;
    {
        TKOVcontrol window(context);
        window.setPrintServices(services);
        window.setPrintLogViewer([&bridge] { bridge.StatusReview(false); });
        if (context.flags.loadBarcodeFonts)
            window.setBarcodeFontHooks(BarcodeFontHooksFor(kovsys));
        // No icon is loaded while registering.
        if (!context.flags.registering)
            loadApplicationIcon(context);
        if (context.flags.loadBarcodeFonts)
            window.setBarcodeFontLoader([&kovsys](int symbology, int density, int printerClass) {
                return kovsys.LoadFontIfNotAlready(symbology, density, printerClass, false);
            });
        if (options.prepareWindow)
            options.prepareWindow(window);
        QApplication::restoreOverrideCursor();
        window.StartupLoad();
        // Automation mode starts the window minimised instead of shown normally.
        if (context.flags.automationMode)
            window.showMinimized();
        else
            window.show();
        status = QApplication::exec();
    }
    unloadFonts(context, kovsys);
    if (tddbInUse)
        tddb.ExitDLL();
    return status;
}

} // namespace sk
