// The main window's printing commands: File "&Print..." and "P&rint Setup...", and the printer
// and services a print run uses.
#include "shell/ui/KovControl.h"

#include "barcode/Bcfntctl.h"
#include "model/ProgramContext.h"
#include "print/PrintMode.h"
#include "print/PrintPreview.h"
#include "print/SysPrint.h"
#include "print/ui/PrintCommands.h"
#include "render/ui/FieldsForm.h"

namespace sk {

void TKOVcontrol::setPrintServices(const PrintModeServices& services)
{
    *printServices_ = services;
}

TSysPrinter& TKOVcontrol::printer()
{
    if (!printer_) {
        ownPrinter_ = std::make_unique<TSysPrinter>(makeQueueBackend(), ctx_.reporter);
        printer_ = ownPrinter_.get();
    }
    return *printer_;
}

// Before the "Print Labels" dialog: label view, the list written back into the label table, and
// a template with unsaved changes saved.
bool TKOVcontrol::prepareForPrint()
{
    if (session_->view().mode() != ViewMode::Label)
        ViewClick(ViewMode::Label);
    if (!session_->WriteBack())
        return false;
    if (session_->modified() && !session_->Save()) {
        refresh();
        return false;
    }
    refresh();
    return true;
}

void TKOVcontrol::PrintClick()
{
    InteractivePrint print;
    print.context = &ctx_;
    print.printer = &printer();
    print.files = &session_->files();
    print.services = *printServices_;
    PrintCommandHooks hooks;
    hooks.prepareTemplate = [this] { return prepareForPrint(); };
    hooks.statusLog = printServices_->statusLog;
    // After a run with imported data the status log comes up for review, as View "Print Log".
    hooks.reviewImportStatus = [this](const RunResult&) { PrintLogClick(); };
    hooks.help = [this](const QString& topic) { showHelpTopic(topic); };
    hooks.preview = [this](const PrintJob& job, const std::string& importFile) {
        PreviewRequest request;
        request.job = job;
        request.importFile = importFile;
        showPreview(request);
    };
    printDialogShown_ = true;
    hooks.browseImport = [this](const std::string&) { return chooseImportFile(); };
    hooks.editImport = [this](const std::string& file) { editImportFile(file, true); };
    runModal([&] { PrintCommand(*printWindows_, print, hooks); });
    // The run advanced the serials in the template's tables: the canvas shows them.
    session_->ReloadFields();
    syncCanvas();
    refresh();
}

void TKOVcontrol::PrintSetupClick()
{
    PrinterSetupHooks hooks;
    // The label layer's bar-code fields follow a new class: on the canvas while it shows the
    // label, otherwise in the template's label table.
    if (session_->view().mode() == ViewMode::Label)
        hooks.rederiveBarcodes = [this](int printerClass) {
            if (ReDeriveBarcodeFields(session_->fields(), printerClass) > 0)
                session_->fields().setModified();
        };
    hooks.redrawCanvas = [this] {
        syncCanvas();
        canvas_->UpdateCanvas(6);
    };
    hooks.help = [this](const QString& topic) { showHelpTopic(topic); };
    runModal([&] { ShowPrinterSetup(*printWindows_, ctx_, printer(), hooks); });
    refresh();
}

} // namespace sk
