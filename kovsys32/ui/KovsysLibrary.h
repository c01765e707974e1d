#pragma once
// The library's process-wide state behind its exports: the configuration dialog (created first,
// by every export), the font status window and the error log it brings, the font installer with
// its flags, the scale-factor dialog and the import status window. Each piece is created on first
// need and lives until the library is unloaded.
//
// Without a QApplication in the process (a caller without windows) the windows are left out:
// font operations report only to the error log and the import status calls do nothing.
#include "kovsys32/Errmsg.h"
#include "kovsys32/Folders.h"
#include "kovsys32/FontRegistry.h"
#include "kovsys32/Fontinst.h"
#include "kovsys32/Status.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace sk::kovsys {

class TFontInstaller;
class TImportDataStatusDlg;
class TProcessForm;
class TStatusForm;
class TWysScaleForm;

// Starts another program with an argument vector; false when it could not be started.
using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
bool launchDetached(const QString& program, const QStringList& arguments);

class KovsysLibrary {
public:
    struct Hooks {
        FontFolderRefresh refreshFontFolder = &refreshFontCache;
        ProgramLauncher launch = &launchDetached;
        QLocale locale = QLocale::system();
        ErrorLog::DateSource today = &QDate::currentDate;
    };

    explicit KovsysLibrary(Folders folders);
    KovsysLibrary(Folders folders, Hooks hooks);
    ~KovsysLibrary();
    KovsysLibrary(const KovsysLibrary&) = delete;
    KovsysLibrary& operator=(const KovsysLibrary&) = delete;

    // The one instance of the process (folders from the environment), created on first use.
    static KovsysLibrary& instance();
    // Frees the instance (when the library is unloaded while the application still runs).
    static void releaseInstance();

    // Start-up options and configuration.
    int Setup(const std::string& directory);
    bool DataFileCROnly();
    bool AutoLoadBarCodeFonts();
    bool FileValidation();
    bool ShowSplash();
    bool SmartFontLoading();
    bool ReSpool();
    std::string CommandLineString();
    int PrintTextScaleFactor(int printerClass);

    // Fonts (creates the installer state on first use).
    FontInstaller& fonts();

    // The import status window.
    void OpenImportStatus();
    void AddImportStatusMessage(const std::string& text);
    void CloseImportStatus();
    void ReviewImportStatus();
    void ReviewImportStatusModal();
    void InitGauge(int show);
    bool UpdateGauge(int position);
    void CloseGauge();

    // The pieces, for the dialogs' buttons and for tests.
    bool hasWindows() const;
    TProcessForm* processForm();
    TStatusForm* statusForm();
    ErrorLog& errorLog();
    TFontInstaller* fontInstallerForm();
    TWysScaleForm* wysScaleForm();
    TImportDataStatusDlg* importStatusForm(); // creates it
    TImportDataStatusDlg* importStatusIfCreated() const { return importStatus_.get(); }
    AppFontRegistry& registry() { return registry_; }
    const Folders& folders() const { return folders_; }

    void viewErrorLog();

private:
    void createProcessForm();
    FontStatus& fontStatus();

    Folders folders_;
    Hooks hooks_;
    SilentFontStatus silentStatus_;
    AppFontRegistry registry_;
    std::unique_ptr<ErrorLog> errorLog_;
    std::unique_ptr<TStatusForm> status_;
    std::unique_ptr<TProcessForm> process_;
    bool processCreated_ = false;
    std::unique_ptr<FontInstaller> installer_;
    std::unique_ptr<TFontInstaller> installerForm_;
    std::unique_ptr<TWysScaleForm> wysScale_;
    std::unique_ptr<TImportDataStatusDlg> importStatus_;
};

// Tells the program's own windows that the set of fonts changed: a QEvent::ApplicationFontChange
// is sent to the application object and to every top-level widget.
void broadcastFontChange();

} // namespace sk::kovsys
