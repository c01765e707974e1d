// The main window's Help "Print Template Summary" and View "Print Log".
#include "shell/ui/KovControl.h"

#include "model/FieldRow.h"
#include "model/FormData.h"
#include "model/ProgramContext.h"
#include "platform/Cp1252.h"
#include "print/SysPrint.h"
#include "shell/TemplateSummary.h"
#include "shell/ui/ReviewForm.h"

namespace sk {
namespace {

FieldList tableFields(const ProgramContext& context, const char* table)
{
    FieldList fields;
    dbf::DbfTable t;
    if (t.open(context.programDir / table))
        LoadTableIntoFieldList(t, fields, context.reporter);
    return fields;
}

// What the current printer says of itself; nothing when it cannot say.
void describePrinter(TSysPrinter& printer, SummaryState& state)
{
    try {
        printer.printerIndex();
        state.detectedClass = DetectPrinterClass(printer.driver(), printer.resolution());
        state.printerDriver = toCp1252(printer.driver());
        state.printerDevice = toCp1252(printer.device());
        state.printerPort = toCp1252(printer.port());
        state.printerOrientation = printer.landscape() ? "Landscape" : "Portrait";
    } catch (const PrinterError&) {
    }
}

} // namespace

void TKOVcontrol::PrintTemplateSummaryClick()
{
    // Both layers come from their tables, so the list on the canvas goes to its table first and
    // the view and current field stay as they are.
    if (!session_->WriteBack())
        return;
    const DesignerView& view = session_->view();
    const bool cm = view.centimetres();
    std::vector<SummaryPage> pages
        = FieldSummaryPages(kOverlaySummaryTitle, tableFields(ctx_, "saveovl.dbf"), cm);
    for (SummaryPage& page : FieldSummaryPages(kLabelSummaryTitle, tableFields(ctx_, "savelbl.dbf"), cm))
        pages.push_back(std::move(page));

    SummaryState state;
    const TFileCtlForm& files = session_->files();
    state.templatePath = files.CurrentTemplatePath();
    state.version = files.CurrentTemplateVersion().empty() ? kProgramVersion : files.CurrentTemplateVersion();
    state.importFile = files.CurrentTemplateInfo().importFile;
    state.view = view.mode();
    state.zoom = view.zoom();
    state.centimetres = cm;
    describePrinter(printer(), state);
    pages.push_back(MiscellaneousPage(state, FormData(ctx_.file("formdata.dbf"), ctx_.reporter)));

    runModal([&] {
        TReviewForm form;
        PrintSummaryPages(form, pages, printer(), ctx_.reporter);
    });
}

void TKOVcontrol::PrintLogClick()
{
    if (printLogViewer_)
        printLogViewer_();
}

} // namespace sk
