/*
 * Runs one unattended print of a template named on the command line and turns every outcome into
 * an exit status and a message. RunPrintMode takes the working-set lock, opens the template,
 * rejects unknown field types, sets the printer up from the template's form setup and detects the
 * printer class. It then builds the same renderer, preparer and engine chain as an interactive run
 * and prints with or without import. For a spooling printer it finally waits, through
 * WaitForEmptyQueue, until lpstat reports the queue empty. The anonymous-namespace helpers must
 * run in the order RunPrintMode calls them, because class adoption depends on the printer the
 * template applied.
 */
#include "print/PrintMode.h"

#include "barcode/Bcfntctl.h"
#include "barcode/DensCtl.h"
#include "barcode/PDF32.h"
#include "model/BDEDataUnit.h"
#include "model/FieldRow.h"
#include "model/Filectl.h"
#include "model/FormData.h"
#include "model/MessageNumbers.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "model/WorkingSetLock.h"
#include "platform/Cp1252.h"
#include "platform/FilePath.h"
#include "platform/MemoryKeeping.h"
#include "print/FieldPreparation.h"
#include "print/FieldTypeCheck.h"
#include "print/ImportRun.h"
#include "print/Prtctl.h"
#include "print/SysPrint.h"
#include "print/TemplatePrinting.h"
#include "render/TemplateBarcodeArtist.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace sk {
namespace {

// Upper limit, in seconds, for the queue to empty after a spooled run before the run ends with
// kExitQueueNotEmptied.
constexpr int kQueueWaitSeconds = 300;

QString pdfOutputFor(const ProgramContext& context, const std::string& templatePath)
{
    if (context.settings) {
        const std::string configured = context.settings->ini().readString("PROGRAM", "PdfOutput", "");
        if (!configured.empty())
            return pathText(configured);
    }
    // Without a configured path the PDF goes to the current directory, named after the template
    // with only its last suffix replaced. For example, "/data/shop.lbl" gives "<current
    // dir>/shop.pdf" and "a.b.lbl" gives "a.b.pdf".
    const QFileInfo t(pathText(templatePath));
    return QDir::current().filePath(t.completeBaseName() + QStringLiteral(".pdf"));
}

// The template's own printer, when it carries one (message 79 and the fallback otherwise).
void applyTemplatePrinter(TSysPrinter& printer, const FormData& form)
{
    if (!form.printerOverride())
        return;
    // Device, driver and port are converted from Windows-1252. A PrinterError from one paper
    // setting skips the settings after it, so the paper source, for example, may stay at the
    // driver's value.
    printer.setPrinter(
        fromCp1252(form.printerDevice()), fromCp1252(form.printerDriver()), fromCp1252(form.printerPort()));
    try {
        printer.setPaperSize(form.paperSize());
        printer.setPaperWidth(form.paperWidth());
        printer.setPaperLength(form.paperLength());
        printer.setLandscape(form.landscape());
        printer.setPaperSource(form.paperSource());
    } catch (const PrinterError&) {
        // A driver without a device mode prints with its own settings.
    }
}

// A template without a printer of its own prints on the paper its form setup was made for.
void applyTemplatePaper(TSysPrinter& printer, const FormData& form)
{
    // Skipped when the template has its own printer, which applyTemplatePrinter already set up, or
    // when no paper size is stored. The paper source is left alone here.
    if (form.printerOverride() || form.paperSize() <= 0)
        return;
    try {
        printer.setPaperSize(form.paperSize());
        printer.setPaperWidth(form.paperWidth());
        printer.setPaperLength(form.paperLength());
        printer.setLandscape(form.landscape());
    } catch (const PrinterError&) {
    }
}

// After the template's own printer was applied: without a class override the detected class is
// stored, dot-matrix classes leave TrueType mode, and the barcode fields are derived again for
// the class.
void adoptDetectedClass(const ProgramContext& context, FormData& form, int detected)
{
    // Only a template with its own printer and no class override adopts the detected class.
    // Classes 3 and 4 turn TrueType off. The barcode fields are written back to savelbl.dbf only
    // when ReDeriveBarcodeFields reports at least one change.
    if (!form.printerOverride() || form.classOverride())
        return;
    form.setPrinterClass(detected);
    if (detected == 3 || detected == 4)
        form.setTrueType(false);
    dbf::DbfTable table;
    if (!table.open(context.programDir / "savelbl.dbf"))
        return;
    FieldList fields;
    LoadTableIntoFieldList(table, fields, context.reporter);
    if (ReDeriveBarcodeFields(fields, detected) > 0)
        SaveFieldListIntoTable(fields, table, context.reporter);
}

// TrueType mode needs the barcode font of every barcode field; when one cannot be loaded the
// run draws Bitmap bars instead.
bool loadBarcodeFonts(const ProgramContext& context, const PrintModeServices& services, int printerClass)
{
    if (!services.loadFont || !context.flags.loadBarcodeFonts)
        return true;
    dbf::DbfTable table;
    if (!table.open(context.programDir / "savelbl.dbf"))
        return true;
    FieldList fields;
    LoadTableIntoFieldList(table, fields, context.reporter);
    // Stops at the first linear barcode field whose font cannot be loaded. No loader, loading
    // turned off or an unreadable savelbl.dbf count as loaded.
    for (const pFastRec& f : fields.entries())
        if (isLinearBarcodeType(f.type) && !services.loadFont(int(f.type), int(f.density), printerClass))
            return false;
    return true;
}

} // namespace

bool WaitForEmptyQueue(const QString& queue, int seconds)
{
    QElapsedTimer timer;
    timer.start();
    // Each lpstat call may take up to 5 seconds and each non-empty answer adds a 200 ms pause.
    // Because the deadline is checked only before a poll, the last poll can end somewhat after
    // `seconds`. The 1000LL keeps the millisecond limit from overflowing int.
    while (timer.elapsed() < seconds * 1000LL) {
        QProcess lp;
        lp.start(QStringLiteral("lpstat"), { QStringLiteral("-o"), queue });
        if (!lp.waitForFinished(5000))
            return false;
        // A print system that cannot be asked says nothing on standard output either.
        if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
            return false;
        // Any output still lists a queued job. Only empty output from a successful lpstat counts
        // as an empty queue.
        if (lp.readAllStandardOutput().trimmed().isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}

PrintModeResult RunPrintMode(ProgramContext& context, const PrintModeServices& services)
{
    KeepFreedMemoryForReuse();
    PrintModeResult result;
    Reporter* reporter = context.reporter;
    // The template of this run's own command line: the settings file is shared, and another run
    // may have named its own template there since.
    const std::string templatePath = !context.flags.templateName.empty() || !context.settings
        ? context.flags.templateName
        : context.settings->get(setting::program::templatePath);

    // The whole run, open to save, has the working set to itself.
    const WorkingSetLock lock(context.programDir, ReportedWorkingSetWait(reporter));
    if (!lock.held()) {
        result.exitStatus = kExitWorkingSetBusy;
        result.message = lock.error();
        return result;
    }

    BDEDataUnit tables(context.programDir, reporter);
    WorkingSetTables templateTables(context.programDir, [&tables] { tables.EnsureFieldColumns(); });
    FilectlHost host;
    TFileCtlForm files(context, templateTables, host);
    if (files.OpenTemplate(templatePath, true) != OpenResult::Opened) {
        result.exitStatus = 2;
        result.message = "Cannot open the template " + tableTextFromPath(templatePath);
        return result;
    }
    files.SetCurrentTemplatePath(templatePath);
    // Both the label and the overlay tables are checked before any printer is touched. The first
    // unknown type ends the run with status 9 and a shown message.
    for (const char* table : { "savelbl.dbf", "saveovl.dbf" }) {
        if (const auto unknown = findUnknownFieldType(context.programDir / table)) {
            result.exitStatus = kExitUnknownFieldType;
            result.message = "The template cannot be printed: " + *unknown;
            if (reporter)
                reporter->ShowText(result.message);
            return result;
        }
    }

    bool bitmapBarcodes = true;
    FormData form(context.programDir / "formdata.dbf", reporter, &bitmapBarcodes);
    // A positive label count from the flags replaces the stored count in this run's form data.
    if (context.flags.labelCountOverride > 0)
        form.setLabelCount(context.flags.labelCountOverride);

    TSysPrinter printer(makeQueueBackend(), reporter);
    // A value of 1 draws and writes on one thread, 2 or more adds a writer thread, and 0 leaves
    // the printer's own choice.
    if (services.printThreads > 0)
        printer.setWriterThread(services.printThreads > 1);
    printer.pdf().setQtWriter(services.qtPdfWriter);
    result.outputFile = pdfOutputFor(context, templatePath);
    printer.pdf().setOutputFile(result.outputFile);
    try {
        printer.printerIndex();
    } catch (const PrinterError& e) {
        result.exitStatus = 3;
        result.message = e.what();
        return result;
    }
    // The template's printer and paper must be applied before the device is read and the class
    // detected, so detection sees the printer actually used. adoptDetectedClass must run before
    // form.printerClass reads the class back.
    applyTemplatePrinter(printer, form);
    applyTemplatePaper(printer, form);
    result.printer = printer.device();
    const int detected = DetectPrinterClass(printer.driver(), printer.resolution());
    adoptDetectedClass(context, form, detected);

    DensityTable density;
    LoadDensityTable(density, context);
    DrawState state;
    state.programDir = context.programDir;
    state.reporter = reporter;
    const int printerClass = form.printerClass(detected);
    state.printerClass = printerClass;
    result.printerClass = printerClass;
    if (services.textScalePercent)
        state.printTextScale = services.textScalePercent(printerClass) / 100.0;
    state.bitmapBarcodes = !form.trueType() || !loadBarcodeFonts(context, services, printerClass);
    state.templateVersion = files.CurrentTemplateVersion();
    TemplateBarcodeArtist artist(density);
    Pdf417Maker pdf417;
    LabelRenderer renderer(state, &artist, &pdf417);

    VarDataContext vars;
    vars.reporter = reporter;
    vars.clock = context.clock;
    vars.formats = DateTimeFormats::fromSystem();
    TemplateFieldPreparer preparer(vars);
    // The class lambda captures detected by value. The save lambda asks files for the save problem
    // and path only when it is called.
    WorkingSetTemplate tmpl(
        tables, reporter, [detected] { return detected; }, [&files] { return files.SaveTemplate(); });
    tmpl.setSaveCheck([&files, reporter] {
        const std::string problem = files.SaveProblem();
        if (problem.empty())
            return problem;
        const std::string text = reporter ? reporter->GetMessageText(kMsgArchiveNotWritten) : std::string();
        return (text.empty() ? std::string("The template cannot be saved:") : text) + " "
            + files.CurrentTemplatePath() + " (" + problem + "); nothing was printed";
    });

    PrintEngine engine(tmpl, preparer, renderer, reporter);
    EngineOptions options;
    options.respool = context.flags.respool;
    engine.setOptions(options);
    PrintJob job;
    // Stored counts below 1 still print one label and one copy.
    job.labelsToPrint = std::max(1, form.labelCount());
    job.pageCopies = std::max(1, form.pageCopies());
    const std::string importFile = !context.flags.importFileOverride.empty()
        ? context.flags.importFileOverride
        : files.CurrentTemplateInfo().importFile;
    RunResult run;
    if (importFile.empty()) {
        run = engine.Print(printer, job);
    } else {
        // With import, the status log is written only when the automation client forced it. The
        // scan choice comes from the settings and defaults to on.
        options.statusLog = context.flags.forcePrintLog;
        engine.setOptions(options);
        ImportConnection import = PrintModeImport(context, importFile, templatePath);
        import.tddb = services.tddb;
        import.vars = &vars;
        import.log = services.statusLog;
        job.scanFirst = context.settings ? context.settings->get(setting::importing::scan) : true;
        run = engine.PrintWithImport(printer, job, import);
    }
    // labelsPrinted is copied before the failure checks, so a run stopped at a master serial still
    // reports the labels already printed.
    result.labelsPrinted = run.labelsPrinted;
    if (run.failed) {
        // A failed run gives 6 when serials could not be kept and 4 otherwise. A finished run that
        // failed a serial also gives 6.
        result.exitStatus = run.serialsNotKept ? kExitSerialsNotKept : 4;
        result.message = run.error;
        return result;
    }
    if (run.serialFailed) {
        result.exitStatus = kExitSerialsNotKept;
        result.message = run.error;
        return result;
    }
    if (const std::string problem = ImportProblemText(run, reporter); !problem.empty()) {
        result.exitStatus = 5;
        result.message = problem;
        return result;
    }
    // A printer that does not spool is reported as "PDF", with no queue wait. A queue that does
    // not empty in time sets status 7 but still returns the labels printed.
    if (!printer.spools()) {
        result.printer = QStringLiteral("PDF");
    } else if (!WaitForEmptyQueue(printer.device(), kQueueWaitSeconds)) {
        result.exitStatus = kExitQueueNotEmptied;
        result.message = "The print queue " + printer.device().toStdString()
            + " did not finish the job within " + std::to_string(kQueueWaitSeconds)
            + " seconds (or cannot be asked)";
    }
    return result;
}

} // namespace sk
