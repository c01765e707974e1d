/*
 * Keeps one process-wide KovsysLibrary in a function-local static and builds its parts lazily.
 * createProcessForm, called by nearly every accessor and export, creates the error log once. When
 * a QApplication exists it also creates the status and configuration windows and wires the
 * configuration buttons back to this object through lambdas. The installer and the other windows
 * appear on their first accessor call. Without widgets the window accessors return null and the
 * forwarding exports do nothing.
 */
#include "kovsys32/ui/KovsysLibrary.h"

#include "kovsys32/Process.h"
#include "kovsys32/Wysscale.h"
#include "kovsys32/ui/FontInstallerForm.h"
#include "kovsys32/ui/ImportDataStatusDlg.h"
#include "kovsys32/ui/ProcessForm.h"
#include "kovsys32/ui/StatusForm.h"
#include "kovsys32/ui/WysScaleForm.h"

#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QWidget>

#include <fstream>

namespace sk::kovsys {
namespace {

// The process's instance. Freed with the library only while the application object still
// exists; windows cannot be destroyed after it.
struct InstanceHolder {
    std::unique_ptr<KovsysLibrary> library;
    ~InstanceHolder()
    {
        // release() drops ownership without deleting, so the instance and its windows are never
        // destroyed once the application object is gone.
        if (!QCoreApplication::instance())
            (void)library.release();
    }
};

InstanceHolder& holder()
{
    // A function-local static is built on first call, with thread-safe initialisation, and
    // destroyed at process exit.
    static InstanceHolder h;
    return h;
}

} // namespace

bool launchDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

void broadcastFontChange()
{
    if (!QCoreApplication::instance())
        return;
    QEvent toApp(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &toApp);
    // Only a QApplication has widgets; under a plain core or GUI application, only the application
    // object gets the event.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QEvent toWindow(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(w, &toWindow);
    }
}

KovsysLibrary::KovsysLibrary(Folders folders)
    : KovsysLibrary(std::move(folders), Hooks())
{
}

KovsysLibrary::KovsysLibrary(Folders folders, Hooks hooks)
    : folders_(std::move(folders))
    , hooks_(std::move(hooks))
{
}

KovsysLibrary::~KovsysLibrary() = default;

KovsysLibrary& KovsysLibrary::instance()
{
    auto& h = holder();
    // After releaseInstance, the next call builds a fresh instance.
    if (!h.library)
        h.library = std::make_unique<KovsysLibrary>(Folders::fromEnvironment());
    return *h.library;
}

void KovsysLibrary::releaseInstance()
{
    holder().library.reset();
}

bool KovsysLibrary::hasWindows() const
{
    // A QGuiApplication is not enough: the forms are widgets.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void KovsysLibrary::createProcessForm()
{
    // The flag, not process_, guards this, because process_ stays null without windows and the
    // error log would otherwise be rebuilt on every call.
    if (processCreated_)
        return;
    processCreated_ = true;
    errorLog_
        = std::make_unique<ErrorLog>(folders_.documentsDir, folders_.programDir, hooks_.locale, hooks_.today);
    if (!hasWindows())
        return;
    // Whether status dialogs show at all comes from the font-load-dialogs option in the
    // configuration file at creation time.
    status_ = std::make_unique<TStatusForm>(readOption(folders_.configFile(), kFontLoadDialogs));
    TProcessForm::Actions actions;
    // The lambdas capture this and null-check the forms, which are null when there are no windows.
    actions.openFontInstaller = [this] {
        if (TFontInstaller* f = fontInstallerForm())
            f->exec();
    };
    actions.openScaleFactors = [this] {
        if (TWysScaleForm* f = wysScaleForm())
            f->exec();
    };
    actions.viewErrorLog = [this] { viewErrorLog(); };
    // status_ is always set when this lambda exists, since both are created in this same branch.
    actions.setStatusEnabled = [this](bool on) { status_->setStatusEnabled(on); };
    process_ = std::make_unique<TProcessForm>(folders_.configFile(), std::move(actions));
}

TProcessForm* KovsysLibrary::processForm()
{
    createProcessForm();
    return process_.get();
}

TStatusForm* KovsysLibrary::statusForm()
{
    createProcessForm();
    return status_.get();
}

ErrorLog& KovsysLibrary::errorLog()
{
    createProcessForm();
    return *errorLog_;
}

FontStatus& KovsysLibrary::fontStatus()
{
    createProcessForm();
    if (status_)
        return *status_;
    // Without windows, font operations report to the silent status.
    return silentStatus_;
}

FontInstaller& KovsysLibrary::fonts()
{
    createProcessForm();
    if (!installer_) {
        // errorLog_ is set by the createProcessForm call above; fontStatus() picks the status
        // window or the silent one.
        installer_ = std::make_unique<FontInstaller>(
            folders_, registry_, fontStatus(), *errorLog_, hooks_.refreshFontFolder);
        installer_->setFontsChanged(&broadcastFontChange);
    }
    return *installer_;
}

TFontInstaller* KovsysLibrary::fontInstallerForm()
{
    // Builds the installer even without windows; only the form is left out.
    FontInstaller& f = fonts();
    if (!installerForm_ && hasWindows())
        installerForm_ = std::make_unique<TFontInstaller>(f);
    return installerForm_.get();
}

TWysScaleForm* KovsysLibrary::wysScaleForm()
{
    createProcessForm();
    if (!wysScale_ && hasWindows())
        wysScale_ = std::make_unique<TWysScaleForm>(folders_.configFile());
    return wysScale_.get();
}

TImportDataStatusDlg* KovsysLibrary::importStatusForm()
{
    createProcessForm();
    if (!importStatus_ && hasWindows())
        importStatus_ = std::make_unique<TImportDataStatusDlg>();
    return importStatus_.get();
}

void KovsysLibrary::viewErrorLog()
{
    const std::filesystem::path log = errorLog().logFile();
    // An empty log path or a null launch hook gives no action.
    if (log.empty() || !hooks_.launch)
        return;
    std::error_code ec;
    if (!std::filesystem::exists(log, ec)) // nothing logged yet: show an empty log, not an error
        std::ofstream(log, std::ios::app);
    // The launcher's result is ignored, so a failed start reports nothing.
    hooks_.launch(QStringLiteral("xdg-open"), { QString::fromStdString(log.string()) });
}

int KovsysLibrary::Setup(const std::string& directory)
{
    FontInstaller& f = fonts();
    // An empty directory keeps the installer's current font source folder.
    if (!directory.empty())
        f.setFontSourceDir(std::filesystem::path(directory));
    TProcessForm* form = processForm();
    // Done returns kSetupDoneResult, Escape returns QDialog::Rejected (0), and so does a process
    // without windows.
    return form ? form->exec() : 0;
}

bool KovsysLibrary::DataFileCROnly()
{
    createProcessForm();
    // Each option is read from the configuration file on every call, so changes saved by Done are
    // seen at once.
    return readOption(folders_.configFile(), kCRDelimited);
}
bool KovsysLibrary::AutoLoadBarCodeFonts()
{
    createProcessForm();
    return readOption(folders_.configFile(), kAutoLoad);
}
bool KovsysLibrary::FileValidation()
{
    createProcessForm();
    return readOption(folders_.configFile(), kFileValidation);
}
bool KovsysLibrary::ShowSplash()
{
    createProcessForm();
    return readOption(folders_.configFile(), kSplash);
}
bool KovsysLibrary::SmartFontLoading()
{
    createProcessForm();
    return readOption(folders_.configFile(), kSmartFontLoading);
}
bool KovsysLibrary::ReSpool()
{
    createProcessForm();
    return readOption(folders_.configFile(), kReSpool);
}

std::string KovsysLibrary::CommandLineString()
{
    createProcessForm();
    return readCommandLine(folders_.configFile());
}

int KovsysLibrary::PrintTextScaleFactor(int printerClass)
{
    // Called only to ensure the process and scale windows exist; the factor is read from the
    // configuration file even when the form is null.
    wysScaleForm();
    return kovsys::PrintTextScaleFactor(folders_.configFile(), printerClass);
}

void KovsysLibrary::OpenImportStatus()
{
    // importStatusForm creates the window on first use, so opening works without an earlier call.
    if (TImportDataStatusDlg* d = importStatusForm())
        d->OpenImportStatus();
}

void KovsysLibrary::AddImportStatusMessage(const std::string& text)
{
    if (TImportDataStatusDlg* d = importStatusForm())
        d->AddImportStatusMessage(text);
}

// CloseImportStatus, UpdateGauge and CloseGauge do not create the window: callers open it first.
void KovsysLibrary::CloseImportStatus()
{
    createProcessForm();
    if (importStatus_)
        importStatus_->CloseImportStatus();
}

void KovsysLibrary::ReviewImportStatus()
{
    if (TImportDataStatusDlg* d = importStatusForm())
        d->ReviewImportStatus();
}

void KovsysLibrary::ReviewImportStatusModal()
{
    if (TImportDataStatusDlg* d = importStatusForm())
        d->ReviewImportStatusModal();
}

void KovsysLibrary::InitGauge(int show)
{
    if (TImportDataStatusDlg* d = importStatusForm())
        d->InitGauge(show);
}

bool KovsysLibrary::UpdateGauge(int position)
{
    createProcessForm();
    // A window that was never created reports no abort.
    return importStatus_ ? importStatus_->UpdateGauge(position) : false;
}

void KovsysLibrary::CloseGauge()
{
    createProcessForm();
    if (importStatus_)
        importStatus_->CloseGauge();
}

} // namespace sk::kovsys
