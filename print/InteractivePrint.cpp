/*
 * Runs the designer's print, alignment and preview actions on the open template. Each run first
 * takes the working-set lock and returns a failed result, already shown through the reporter, when
 * the lock is not held. Otherwise it builds a RunRig, which wires the density table, draw state,
 * barcode artist, PDF417 maker, renderer, field preparer, working-set template and print engine
 * together, and hands the job to the engine. The lock is declared before the rig, so it is
 * released only after the rig is destroyed. DescribePrint derives the same printer class and
 * TrueType mode from the form data without printing anything.
 */
#include "print/InteractivePrint.h"

#include "barcode/DensCtl.h"
#include "barcode/PDF32.h"
#include "model/BDEDataUnit.h"
#include "model/FieldRow.h"
#include "model/Filectl.h"
#include "model/FormData.h"
#include "model/MessageNumbers.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/WorkingSetLock.h"
#include "platform/Cp1252.h"
#include "print/FieldPreparation.h"
#include "print/ImportRun.h"
#include "print/SysPrint.h"
#include "print/TemplatePrinting.h"
#include "render/TemplateBarcodeArtist.h"

#include <algorithm>
#include <optional>

namespace sk {
namespace {

int detectedClassOf(TSysPrinter& printer)
{
    // When printerIndex or class detection throws PrinterError, the class falls back to 4, which
    // PrinterClassName shows as "24-pin Dot Matrix".
    try {
        printer.printerIndex();
        return DetectPrinterClass(printer.driver(), printer.resolution());
    } catch (const PrinterError&) {
        return 4;
    }
}

// TrueType mode needs the barcode font of every barcode field of the label layer.
bool barcodeFontsLoad(const InteractivePrint& print, int printerClass)
{
    // The check passes, leaving TrueType mode on, when there is no font loader, font loading is
    // turned off or savelbl.dbf cannot be opened. Otherwise it fails at the first linear barcode
    // field whose font cannot be loaded for its type, density and the class. Other field types
    // never make it fail.
    const ProgramContext& context = *print.context;
    if (!print.services.loadFont || !context.flags.loadBarcodeFonts)
        return true;
    dbf::DbfTable table;
    if (!table.open(context.programDir / "savelbl.dbf"))
        return true;
    FieldList fields;
    LoadTableIntoFieldList(table, fields, context.reporter);
    return std::all_of(fields.entries().begin(), fields.entries().end(), [&](const pFastRec& f) {
        return !isLinearBarcodeType(f.type)
            || print.services.loadFont(int(f.type), int(f.density), printerClass);
    });
}

// Everything one run draws with, alive for the run.
class RunRig {
public:
    // Members are built in declaration order, so density_, state_ and vars_ exist before the
    // artist, renderer and preparer that take them. The template's class lambda reads detected_
    // only when it is called, so the value set in the body reaches it, although detected_ is still
    // 4 during initialisation.
    explicit RunRig(const InteractivePrint& print)
        : print_(print)
        , context_(*print.context)
        , reporter_(context_.reporter)
        , tables_(context_.programDir, reporter_)
        , artist_(density_)
        , pdf417_()
        , renderer_(state_, &artist_, &pdf417_)
        , preparer_(vars_)
        , tmpl_(
              tables_, reporter_, [this] { return detected_; },
              [this] { return print_.files->SaveTemplate(); })
        , engine_(tmpl_, preparer_, renderer_, reporter_)
    {
        detected_ = detectedClassOf(*print.printer);
        bool bitmapBarcodes = true;
        const FormData form(context_.programDir / "formdata.dbf", reporter_, &bitmapBarcodes);
        LoadDensityTable(density_, context_);
        state_.programDir = context_.programDir;
        state_.reporter = reporter_;
        state_.printerClass = form.printerClass(detected_);
        if (print.services.textScalePercent)
            state_.printTextScale = print.services.textScalePercent(state_.printerClass) / 100.0;
        // The short-circuit tries the barcode fonts only in TrueType mode. A TrueType form whose
        // fonts fail to load still draws bitmap bars.
        state_.bitmapBarcodes = !form.trueType() || !barcodeFontsLoad(print, state_.printerClass);
        state_.templateVersion = print.files->CurrentTemplateVersion();
        vars_.reporter = reporter_;
        vars_.clock = context_.clock;
        vars_.formats = DateTimeFormats::fromSystem();
        TFileCtlForm* files = print.files;
        Reporter* reporter = reporter_;
        // Returns empty when the template can be saved. Otherwise it returns the catalogue text or
        // a default, then the template path, then the problem in parentheses, ending in "nothing
        // was printed". It captures the two pointers by value, not the rig.
        tmpl_.setSaveCheck([files, reporter] {
            const std::string problem = files->SaveProblem();
            if (problem.empty())
                return problem;
            const std::string text
                = reporter ? reporter->GetMessageText(kMsgArchiveNotWritten) : std::string();
            return (text.empty() ? std::string("The template cannot be saved:") : text) + " "
                + files->CurrentTemplatePath() + " (" + problem + "); nothing was printed";
        });
        // Only respool is set here. Runs that need a status log or preview options replace the
        // whole options object.
        EngineOptions options;
        options.respool = context_.flags.respool;
        engine_.setOptions(options);
    }

    PrintEngine& engine() { return engine_; }
    VarDataContext& vars() { return vars_; }
    DrawState& drawState() { return state_; }

private:
    const InteractivePrint& print_;
    const ProgramContext& context_;
    Reporter* reporter_;
    int detected_ = 4;
    BDEDataUnit tables_;
    DensityTable density_;
    DrawState state_;
    TemplateBarcodeArtist artist_;
    Pdf417Maker pdf417_;
    LabelRenderer renderer_;
    VarDataContext vars_;
    TemplateFieldPreparer preparer_;
    WorkingSetTemplate tmpl_;
    PrintEngine engine_;
};

std::optional<RunResult> workingSetRefused(const WorkingSetLock& lock, Reporter* reporter)
{
    // Empty when the lock is held, so the caller goes on. Otherwise it returns a failed result
    // carrying the lock's error, which is also shown when a reporter exists.
    if (lock.held())
        return std::nullopt;
    RunResult refused;
    refused.failed = true;
    refused.error = lock.error();
    if (reporter)
        reporter->ShowText(refused.error);
    return refused;
}

} // namespace

PrintLabelsSetting DescribePrint(const InteractivePrint& print, const std::string& importFile)
{
    PrintLabelsSetting s;
    const ProgramContext& context = *print.context;
    bool bitmapBarcodes = true;
    const FormData form(context.programDir / "formdata.dbf", context.reporter, &bitmapBarcodes);
    const int detected = detectedClassOf(*print.printer);
    // A PrinterError from device() leaves printerName empty. The class is still taken from the
    // form data and the detected class.
    try {
        s.printerName = toCp1252(print.printer->device());
    } catch (const PrinterError&) {
    }
    s.printerClass = form.printerClass(detected);
    s.trueType = form.trueType();
    s.importFile = importFile;
    return s;
}

RunResult RunInteractivePrint(const InteractivePrint& print, const PrintJob& job,
    const std::string& importFile, PrintMonitor* monitor, PrintStatusLog* log)
{
    ProgramContext& context = *print.context;
    const WorkingSetLock lock(context.programDir, ReportedWorkingSetWait(context.reporter));
    if (auto refused = workingSetRefused(lock, context.reporter))
        return *refused;
    RunRig rig(print);
    rig.engine().setMonitor(monitor);
    if (importFile.empty())
        return rig.engine().Print(*print.printer, job);
    // A fresh options object repeats respool and turns the status log on only when a log was
    // passed.
    EngineOptions options;
    options.respool = context.flags.respool;
    options.statusLog = log != nullptr;
    rig.engine().setOptions(options);
    // Interactive import is never unattended and fills its variable data through the rig's own
    // context.
    ImportConnection import = PrintModeImport(context, importFile, print.files->CurrentTemplatePath());
    import.unattended = false;
    import.tddb = print.services.tddb;
    import.vars = &rig.vars();
    import.log = log;
    return rig.engine().PrintWithImport(*print.printer, job, import);
}

RunResult RunAlignmentPage(const InteractivePrint& print, PrintMonitor* monitor)
{
    ProgramContext& context = *print.context;
    const WorkingSetLock lock(context.programDir, ReportedWorkingSetWait(context.reporter));
    if (auto refused = workingSetRefused(lock, context.reporter))
        return *refused;
    RunRig rig(print);
    rig.engine().setMonitor(monitor);
    return rig.engine().TestPage(*print.printer);
}

RunResult RunPreviewSheet(const InteractivePrint& print, const PreviewSheet& sheet, QImage& page)
{
    ProgramContext& context = *print.context;
    const WorkingSetLock lock(context.programDir, ReportedWorkingSetWait(context.reporter));
    if (auto refused = workingSetRefused(lock, context.reporter))
        return *refused;
    RunRig rig(print);
    rig.vars().buildingPreview = true;
    // The printer's minimum margins go into the draw state. Notices and the status log are
    // switched off below.
    rig.drawState().previewMinLeft = sheet.minimum.left;
    rig.drawState().previewMinTop = sheet.minimum.top;
    EngineOptions options;
    options.automationPreview = sheet.automation;
    options.sendNotice = false;
    options.statusLog = false;
    rig.engine().setOptions(options);
    // An automation preview ignores any import file. Only a non-automation sheet with a data file
    // takes the import path.
    if (sheet.importFile.empty() || sheet.automation)
        return rig.engine().Preview(page, sheet.pageWidthInches, sheet.job);
    ImportConnection import = PrintModeImport(context, sheet.importFile, print.files->CurrentTemplatePath());
    import.unattended = false;
    import.tddb = print.services.tddb;
    import.vars = &rig.vars();
    return rig.engine().PreviewWithImport(page, sheet.pageWidthInches, sheet.job, import);
}

} // namespace sk
