/*
 * Connects the print dialogs to the print rules. PrintWindows holds dialog objects that stay in
 * use across calls. PrintCommand may prepare the template first, then builds PrintLabelsForm over
 * formdata.dbf and wires the hooks into TPrintDlg. Depending on the chosen action it returns
 * nothing on Cancel, an alignment-page run, or a full interactive print. ShowPrinterSetup runs the
 * printer setup dialog over a PrinterSetupForm and redraws the canvas on OK.
 */
#include "print/ui/PrintCommands.h"

#include "model/Filectl.h"
#include "model/FormData.h"
#include "model/ProgramContext.h"
#include "print/SysPrint.h"

namespace sk {

PrintWindows::PrintWindows(bool showTiming, QWidget* parent)
    : printDialog_(parent)
    , progress_(showTiming, parent)
    , printerSetup_(parent)
{
}

namespace {

// "&Setup Printer" of "Print Labels": the driver's properties on the current printer (through the
// printer setup's hook, the system print dialog unless a test replaced it).
std::optional<PrintLabelsSetting> driverSetup(
    PrintWindows& windows, const InteractivePrint& print, const std::string& importFile)
{
    TSysPrinter& printer = *print.printer;
    try {
        // Without a device mode there is nothing to edit, so the setting stays as it was.
        if (!printer.deviceMode())
            return std::nullopt;
        const int index = printer.printerIndex();
        const PrinterDevice device = printer.printers()[size_t(index)];
        const auto& properties = windows.printerSetup().driverProperties;
        const auto changed = properties ? properties(device, *printer.deviceMode()) : std::nullopt;
        // With no hook, or a hook that returns nothing, the printer keeps its settings and the
        // caller gets none.
        if (!changed)
            return std::nullopt;
        printer.setPrinter(device.device, device.driver, device.port, *changed);
    } catch (const PrinterError& e) {
        if (print.context->reporter)
            print.context->reporter->ShowText(e.what());
        return std::nullopt;
    }
    // A fresh description, so the dialog shows the new driver settings.
    return DescribePrint(print, importFile);
}

} // namespace

std::optional<RunResult> PrintCommand(
    PrintWindows& windows, const InteractivePrint& print, const PrintCommandHooks& hooks)
{
    // A failing prepareTemplate stops the command before any dialog opens.
    if (hooks.prepareTemplate && !hooks.prepareTemplate())
        return std::nullopt;
    ProgramContext& context = *print.context;
    const std::string importFile = print.files->CurrentTemplateInfo().importFile;
    bool bitmapBarcodes = true;
    FormData form(context.programDir / "formdata.dbf", context.reporter, &bitmapBarcodes);
    PrintLabelsForm rules(DescribePrint(print, importFile), &form, context.settings, 1);

    TPrintDlg& dialog = windows.printDialog();
    dialog.preview = hooks.preview;
    dialog.browseImport = hooks.browseImport;
    dialog.editImport = hooks.editImport;
    dialog.help = hooks.help;
    dialog.setupPrinter
        = [&windows, &print, &rules] { return driverSetup(windows, print, rules.importFile()); };
    const TPrintDlg::Action action = dialog.run(rules);
    if (action == TPrintDlg::Action::Cancel)
        return std::nullopt;
    PrintProgress& progress = windows.progress().progress();
    if (action == TPrintDlg::Action::TestPrint)
        return RunAlignmentPage(print, &progress);
    const PrintJob job = rules.print();
    const RunResult result = RunInteractivePrint(print, job, rules.importFile(), &progress, hooks.statusLog);
    // The import status is reviewed only when an import file is set.
    if (!rules.importFile().empty() && hooks.reviewImportStatus)
        hooks.reviewImportStatus(result);
    return result;
}

bool ShowPrinterSetup(
    PrintWindows& windows, ProgramContext& context, TSysPrinter& printer, const PrinterSetupHooks& hooks)
{
    bool bitmapBarcodes = true;
    FormData form(context.programDir / "formdata.dbf", context.reporter, &bitmapBarcodes);
    auto rederive = hooks.rederiveBarcodes;
    if (!rederive)
        rederive = [&context](int printerClass) {
            ReDeriveSavedLabelFields(context.programDir, printerClass, context.reporter);
        };
    PrinterSetupForm rules(printer, form, context.reporter, rederive);
    TPrinterSetupDlg& dialog = windows.printerSetup();
    dialog.help = hooks.help;
    const bool ok = dialog.run(rules);
    // The canvas is redrawn only when the dialog closed with OK.
    if (ok && hooks.redrawCanvas)
        hooks.redrawCanvas();
    return ok;
}

} // namespace sk
