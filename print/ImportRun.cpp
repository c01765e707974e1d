// The print engine's run with import: the label positions take their data from the records of
// the connected import file, a scan pass may read and check the whole file first, and the
// status log tells what happened.
#include "print/ImportRun.h"

#include "model/MessageNumbers.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "platform/Broadcast.h"
#include "platform/Cp1252.h"
#include "platform/FilePath.h"
#include "print/ImportPasses.h"
#include "print/Prtctl.h"
#include "print/SysPrint.h"
#include "vardata/Datactl.h"
#include "vardata/VarDataContext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace sk {
namespace {

// Caps the number of problems stored in RunResult::problems. Later problems still reach the log
// but are not kept.
constexpr size_t kMaxKeptProblems = 100;

// Appends the data line as the log shows it, one less than the number passed: 5 becomes
// "::Line#4". A zero or negative line adds nothing.
std::string withLine(const std::string& detail, int line)
{
    return line > 0 ? detail + "::Line#" + std::to_string(line - 1) : detail;
}

// The status log of one run: silenced when the run must not log, while every import problem is
// still kept in the result (the first ones) so an unattended run can say what went wrong.
class RunLog final : public ImportLog {
public:
    // When the run must not log, log_ stays null. Every method below then leaves the screen alone,
    // and statusAdd still keeps problems.
    RunLog(PrintStatusLog* log, bool enabled, RunResult& result)
        : log_(enabled ? log : nullptr)
        , result_(result)
    {
    }

    void statusAdd(int n, const std::string& detail, int line) override
    {
        if (result_.problems.size() < kMaxKeptProblems)
            result_.problems.emplace_back(n, withLine(detail, line));
        if (log_)
            log_->statusAdd(n, detail, line);
    }
    void beep() override
    {
        if (log_)
            log_->beep();
    }
    // A line of the engine's own.
    void note(int n)
    {
        if (log_)
            log_->statusAdd(n, {}, 0);
    }
    void open()
    {
        if (log_)
            log_->open();
    }
    void close()
    {
        closeGauge();
        if (log_)
            log_->close();
    }
    void startGauge()
    {
        gauge_ = true;
        if (log_)
            log_->gaugeInit();
    }
    // Returns true only when a log exists and its gauge reports a cancel. Without a log, a scan is
    // never cancelled this way.
    bool gaugeCancelled(int percent) { return log_ && log_->gaugeStep(percent); }
    // Closes only a gauge that was started and then clears the flag, so a later close() does not
    // close it a second time.
    void closeGauge()
    {
        if (gauge_ && log_)
            log_->gaugeClose();
        gauge_ = false;
    }

private:
    PrintStatusLog* log_;
    RunResult& result_;
    bool gauge_ = false;
};

} // namespace

// One pass over the data: a scan (read and check only) or a printing pass.
class PrintEngine::ImportPass {
public:
    // Copies the job's counts into the ImportJob that readRecord receives with every record. The
    // data read may change labelsToPrint and pageCopies during the pass.
    ImportPass(PrintEngine& engine, Datactl& data, RunLog& log, const VarDataContext& vars,
        const PrintJob& job, bool scanning, RunResult& result)
        : e_(engine)
        , data_(data)
        , log_(log)
        , vars_(vars)
        , job_(job)
        , result_(result)
    {
        s_.scanning = scanning;
        ij_.labelsToPrint = job.labelsToPrint;
        ij_.pageCopies = job.pageCopies;
        ij_.useRecords = job.useRecords;
    }

    void scan();
    // Onto the printer, or onto `previewPainter` (one sheet) when the printer is null.
    void print(TSysPrinter* printer, QPainter* previewPainter, double previewScale);

    // The number of labels handled by the pass. A scan adds them up without drawing.
    int printed = 0;
    int pages = 0;
    // How the pass ended (a failed pass: the reason is in the run's result).
    PassOutcome outcome;

private:
    enum class Fetch { Record, EndSheet, EndOfJob };
    enum class NextPage { None, Begin, Page };

    void loadLists();
    void skipToStart();
    Fetch fetch();
    void drawSheet(bool firstSheet);
    void startPage();
    bool handOverDocument()
    {
        outcome.failed = !e_.handOver(s_, *printer_, result_);
        return !outcome.failed;
    }
    // The data counts as used up when it reports end of data or no further record.
    bool exhausted() const { return data_.endOfData() || !data_.moreRecords(); }
    bool useLimitReached() const
    {
        // The limit is the record count times the labels per record. For example, useRecords 3
        // with 2 labels each stops after 6 labels, and 0 means no limit. The int64_t product
        // cannot overflow.
        return job_.useRecords > 0 && int64_t(printed) >= int64_t(job_.useRecords) * ij_.labelsToPrint;
    }
    void pollCancel()
    {
        // Cancel is only polled here. It is acted on by the loops that check outcome.cancelled.
        if (e_.reporter_ && e_.reporter_->cancelRequested())
            outcome.cancelled = true;
    }

    PrintEngine& e_;
    Datactl& data_;
    RunLog& log_;
    const VarDataContext& vars_;
    const PrintJob& job_;
    RunResult& result_;
    ImportJob ij_;
    Sheet s_;
    TSysPrinter* printer_ = nullptr;
    int remaining_ = 0; // labels still to print for the current record
    // The page step that startPage takes before the next drawn label. Begin opens the first
    // document, and Page moves on after a sheet that had labels.
    NextPage next_ = NextPage::None;
    bool done_ = false;
};

void PrintEngine::ImportPass::loadLists()
{
    // Both field lists are loaded fresh for each pass and started in the preparer before any
    // record is read.
    e_.tmpl_.prepareWorkTables();
    s_.layout = e_.tmpl_.sheet();
    s_.labels = e_.tmpl_.loadLabelFields();
    s_.overlay = e_.tmpl_.loadOverlayFields();
    e_.preparer_.startRun(s_.labels);
    e_.preparer_.startRun(s_.overlay);
}

void PrintEngine::ImportPass::skipToStart()
{
    // Records before startRecord are read with skippingToStart set. A startRecord of 1 or less
    // skips none, and running out of data stops the skipping.
    ij_.skippingToStart = true;
    for (int i = 1; i < job_.startRecord && !exhausted(); ++i)
        data_.readRecord(s_.labels, &s_.overlay, s_.scanning, ij_, vars_);
    ij_.skippingToStart = false;
    // An error in a skipped record still marks the pass as having seen an error.
    outcome.errorSeen = ij_.hasError;
}

PrintEngine::ImportPass::Fetch PrintEngine::ImportPass::fetch()
{
    for (;;) {
        if (useLimitReached())
            return Fetch::EndOfJob;
        // The flag is cleared around the read so that recordError reflects this record alone. It
        // is then restored with the new result merged in.
        const bool errorBefore = ij_.hasError;
        ij_.hasError = false;
        // Lets readRecord see how many labels have been done so far.
        ij_.labelsPrinted = printed;
        const bool read = data_.readRecord(s_.labels, &s_.overlay, s_.scanning, ij_, vars_);
        const bool recordError = ij_.hasError;
        ij_.hasError = errorBefore || recordError;
        if (ij_.stopRequested)
            return Fetch::EndOfJob;
        if (recordError) {
            outcome.errorSeen = true;
            // In a printing pass a bad record ends the current sheet. A scan counts the error and
            // reads on.
            if (!s_.scanning) {
                // The record cannot be printed: say so, end the sheet; Cancel ends the run.
                if (e_.reporter_
                    && e_.reporter_->ShowMessageBox(kMsgImportStopped, withLine({}, data_.lineNumber()), true)
                        == BoxResult::Cancel) {
                    outcome.cancelled = true;
                    return Fetch::EndOfJob;
                }
                return exhausted() ? Fetch::EndOfJob : Fetch::EndSheet;
            }
            if (exhausted())
                return Fetch::EndOfJob;
            continue;
        }
        // A read that fails without a record error ends the job.
        if (!read)
            return Fetch::EndOfJob;
        // A page-break record ends the current sheet but carries no labels itself.
        if (ij_.pageBreak)
            return exhausted() ? Fetch::EndOfJob : Fetch::EndSheet;
        // A record asking for zero labels is passed over and the loop reads the next one.
        remaining_ = ij_.labelsToPrint;
        if (remaining_ > 0)
            return Fetch::Record;
        if (exhausted())
            return Fetch::EndOfJob;
    }
}

// Runs the same fetch loop as printing, but counts labels instead of drawing them. After each
// record it steps the gauge by the percent of data read and checks stop and cancel. At the end it
// stores the work fields back as printing does.
void PrintEngine::ImportPass::scan()
{
    loadLists();
    skipToStart();
    while (!done_) {
        const Fetch f = fetch();
        if (f == Fetch::EndOfJob)
            break;
        if (f == Fetch::EndSheet)
            continue;
        // Nothing is drawn: the record's labels are counted at once.
        printed += remaining_;
        remaining_ = 0;
        // The scan gauge's cancel is logged and ends the scan, and NextImportPass then skips
        // printing.
        if (log_.gaugeCancelled(data_.percentRead())) {
            log_.note(kMsgScanCancelled);
            outcome.scanCancelled = true;
            break;
        }
        outcome.stopped = e_.monitor_->stopRequested();
        pollCancel();
        done_ = outcome.stopped || outcome.cancelled || exhausted() || useLimitReached();
    }
    e_.tmpl_.storeWorkFields(s_.labels, s_.overlay);
}

// Sets up the printer or the preview, skips to the start record, and draws sheets until the pass
// is done. A preview draws only one sheet. A finished print hands the last document over, while a
// stopped one aborts the printer and keeps the serials already used.
void PrintEngine::ImportPass::print(TSysPrinter* printer, QPainter* previewPainter, double previewScale)
{
    printer_ = printer;
    s_.preview = printer == nullptr;
    // With a printer, the first document is begun lazily by startPage when the first label is
    // drawn.
    if (printer_) {
        e_.setUpPrinter(s_, *printer_);
        next_ = NextPage::Begin;
    } else {
        e_.setUpPreview(s_, *previewPainter, previewScale);
        // A preview always counts as one page.
        pages = 1;
    }
    loadLists();
    skipToStart();
    try {
        bool first = true;
        while (!done_ && !outcome.failed) {
            drawSheet(first);
            first = false;
            if (s_.preview)
                break;
        }
    } catch (const PrinterError&) {
        // Labels of documents already handed over (or partly printed) keep their numbers: a
        // gap is safe, a reissued serial is not.
        if (printed > 0) {
            // The result of keepSerials here is discarded, so the rethrown PrinterError stays the
            // reported reason.
            RunResult ignored;
            e_.keepSerials(s_, ignored);
        }
        throw;
    }
    // A serial-number failure from drawing is passed on through the outcome, which
    // MergePassOutcome copies into the result.
    outcome.serialFailure = s_.serialFailure;
    e_.tmpl_.storeWorkFields(s_.labels, s_.overlay);
    if (s_.preview || outcome.failed)
        return;
    // The final document is handed over only when printing actually started and the user did not
    // stop it.
    if (printer_ && printer_->printing() && !outcome.stopped) {
        outcome.failed = !e_.handOver(s_, *printer_, result_);
        return;
    }
    // Otherwise an open document is aborted, and keepSerials still saves the serials of labels
    // already drawn.
    if (printer_ && printer_->printing() && !printer_->aborted())
        printer_->abort();
    outcome.failed = !e_.keepSerials(s_, result_);
}

// Documents and sheets begin only once they have a label to carry: data that ends at a sheet's
// end, or a page break on a fresh sheet, never leaves a blank sheet or an empty document, and
// page copies set by a record apply to the sheet that record starts.
void PrintEngine::ImportPass::startPage()
{
    // next_ is taken and cleared at once, so each step runs once even when a hand-over fails.
    const NextPage next = next_;
    next_ = NextPage::None;
    if (next == NextPage::None || !printer_)
        return;
    // restartDocument is read and cleared here, so a copy change starts only one new document.
    const bool copiesChanged = ij_.restartDocument;
    ij_.restartDocument = false;
    if (next == NextPage::Begin) {
        // Copies are at least 1 even when the data gives zero or a negative count.
        printer_->setCopies(std::max(1, ij_.pageCopies));
        printer_->beginDocument(QStringLiteral("KOV3"));
        s_.painter = printer_->surface()->painter();
        pages = 1;
        e_.monitor_->started(printer_->device().toStdString());
        return;
    }
    ++pages;
    e_.monitor_->pageStarted(pages);
    if (copiesChanged) {
        // The data changed the page copies: they apply from a new document on.
        if (!handOverDocument())
            return;
        printer_->setCopies(std::max(1, ij_.pageCopies));
        printer_->beginDocument(QStringLiteral("KOV3"));
        s_.painter = printer_->surface()->painter();
    } else if (pages % 3 == 0 && e_.options_.respool && printer_->spools()) {
        if (!handOverDocument())
            return;
        printer_->beginDocument(QStringLiteral("KOV3"));
        s_.painter = printer_->surface()->painter();
    } else {
        printer_->newPage();
    }
}

void PrintEngine::ImportPass::drawSheet(bool firstSheet)
{
    // Only the first sheet starts at the job's startLabel cell. Later sheets start at the first
    // row and column.
    const GridCell start = firstSheet ? StartCell(s_.layout, job_.startLabel) : GridCell {};
    bool drew = false;
    bool sheetEnds = false;
    // max(1, …) visits at least one row and column even for a layout that reports zero.
    for (int row = start.row; row < std::max(1, s_.layout.rows) && !sheetEnds && !done_; ++row) {
        const int firstColumn = row == start.row ? start.column : 0;
        for (int column = firstColumn; column < std::max(1, s_.layout.columns) && !sheetEnds && !done_;
             ++column) {
            // A new record is fetched only after the current one's labels are used up. A record
            // asking for 3 labels therefore fills three cells in a row, possibly across rows.
            if (remaining_ <= 0) {
                const Fetch f = fetch();
                if (f == Fetch::EndOfJob) {
                    done_ = true;
                    break;
                }
                if (f == Fetch::EndSheet) {
                    sheetEnds = true;
                    break;
                }
            }
            // Serials are taken before each label, and a failure ends the pass.
            if (!e_.takeSerials(s_, s_.labels)) {
                done_ = true;
                break;
            }
            // The page is started only at the sheet's first drawn label, so a sheet with no label
            // never opens a page.
            if (!drew)
                startPage();
            // A hand-over that failed inside startPage ends the pass before anything is drawn.
            if (outcome.failed) {
                done_ = true;
                return;
            }
            drew = true;
            const QPointF at = LabelPosition(s_.layout, s_.margins, row, column);
            e_.drawLabel(s_, at.x(), at.y(), true);
            ++printed;
            --remaining_;
            e_.monitor_->labelDrawn(row, column);
            e_.monitor_->labelPrinted(printed);
            if (!s_.preview)
                outcome.stopped = e_.monitor_->stopRequested();
            pollCancel();
            if (outcome.stopped || outcome.cancelled || (remaining_ <= 0 && exhausted()) || useLimitReached())
                done_ = true;
        }
    }
    // With no label drawn there is no overlay, and next_ stays None, so no page step follows.
    if (!drew)
        return;
    // The overlay is drawn on each sheet that has labels, unless the run was cancelled or the
    // overlay's serials cannot be taken.
    if (!outcome.cancelled && e_.takeSerials(s_, s_.overlay))
        e_.drawOverlay(s_, true);
    // A serial failure from either list ends the pass after this sheet.
    done_ = done_ || s_.serialFailure.has_value();
    // The next drawn label turns to a new page or a new document.
    next_ = NextPage::Page;
}

RunResult PrintEngine::PrintWithImport(
    TSysPrinter& printer, const PrintJob& job, const ImportConnection& import)
{
    return runWithImport(&printer, nullptr, 0.0, job, import);
}

RunResult PrintEngine::PreviewWithImport(
    QImage& page, double pageWidthInches, const PrintJob& job, const ImportConnection& import)
{
    // Without a field that takes imported data the preview shows the labels as they stand.
    tmpl_.prepareWorkTables();
    if (!isDbaseImportName(import.fileName) && importableFieldCount(tmpl_.loadLabelFields(), false) == 0)
        return Preview(page, pageWidthInches, job);
    // Pixels per inch come from the page width. An 800-pixel page 8.5 inches wide gives about
    // 94.1, and a non-positive width falls back to 96.
    const double scale = pageWidthInches > 0 ? page.width() / pageWidthInches : 96.0;
    usePreviewResolution(page, scale);
    return runWithImport(nullptr, &page, scale, job, import);
}

namespace {

// Opens the data file for a pass; message 31 with the name when it cannot be read (the name's
// resolution reports a missing file itself, the data-access library a bad table), message 242
// (shown by the opening) when it holds no record.
bool openImportFile(Datactl& data, const FieldList& labels, const Datactl::OpenOptions& options,
    Reporter* reporter, RunResult& result)
{
    // The run's error says what the message box said.
    const auto failWith = [&](int message, const std::string& name) {
        // The catalogue text comes first and the table name is appended. Without a reporter, only
        // the name is used.
        result.error
            = (reporter ? reporter->GetMessageText(message) : std::string()) + tableTextFromPath(name);
        return false;
    };
    if (!data.resolveFileName())
        return failWith(kMsgImportFileMissing, data.fileName());
    // A dBASE table cannot be opened without the data-access library, so data.open is not tried.
    const bool tableWithoutLibrary = data.isDbase() && !options.tddb;
    if (tableWithoutLibrary || !data.open(labels, options)) {
        // The open failed because the file holds no records. This counts as a data error rather
        // than a failure.
        if (!tableWithoutLibrary && data.noRecords()) {
            // Nothing to print is worth saying: an unattended run ends with an import error.
            result.dataError = result.noRecords = true;
            return failWith(kMsgNoRecords, data.foundName());
        }
        // The box is shown here only where nothing else reported the problem: a missing library,
        // or a file that is not dBASE and failed to open.
        if (reporter && (tableWithoutLibrary || !data.isDbase()))
            reporter->ShowMessageBox(kMsgImportFileMissing, tableTextFromPath(data.fileName()));
        return failWith(kMsgImportFileMissing, data.fileName());
    }
    return true;
}

} // namespace

RunResult PrintEngine::runWithImport(TSysPrinter* printer, QImage* previewPage, double previewScale,
    const PrintJob& job, const ImportConnection& import)
{
    // Without a monitor, the idle one receives the progress calls.
    if (!monitor_)
        monitor_ = &idle_;
    RunResult result;
    const bool preview = previewPage != nullptr;
    if (reporter_)
        reporter_->setCancelRequested(false);
    // The log stays silent in preview or when the status-log option is off, while problems are
    // still kept in the result.
    RunLog log(import.log, options_.statusLog && !preview, result);
    ProgramContext program;
    program.programDir = import.programDir;
    program.reporter = reporter_;
    Datactl data(program, log);
    data.connect(import.fileName);
    const VarDataContext noContext;
    const VarDataContext& vars = import.vars ? *import.vars : noContext;
    Datactl::OpenOptions openOptions;
    openOptions.mode = import.mode;
    openOptions.unattended = import.unattended;
    openOptions.tddb = import.tddb;

    // Auto-fitting is off for the run. The earlier setting is restored after the run, even after a
    // PrinterError.
    const bool autoFit = tmpl_.setAutoFitting(false);
    // Only the low seven bits of the template's printer class are used for drawing.
    renderer_.state().printerClass = tmpl_.printerClass() & 0x7F;
    const auto noImportableField = [&] {
        result.failed = true;
        result.error = reporter_ ? reporter_->GetMessageText(kMsgNoImportableField) : std::string();
        if (reporter_)
            reporter_->ShowMessageBox(kMsgNoImportableField);
    };
    QPainter previewPainter;
    try {
        tmpl_.prepareWorkTables();
        const FieldList labels = tmpl_.loadLabelFields();
        if (!preview && !data.isDbase() && importableFieldCount(labels, false) == 0) {
            noImportableField();
        } else if (!openImportFile(data, labels, openOptions, reporter_, result)) {
            // A file with no records was flagged as a data error by openImportFile, so it is not
            // also marked as failed.
            result.failed = !result.noRecords;
        } else if (!preview && data.fieldCount(labels) == 0) {
            noImportableField();
        } else if (!preview && !serialsCanBeKept(result)) {
            // Nothing is printed whose serials could not be saved.
        } else {
            log.open();
            ImportPassKind pass = FirstImportPass(job.scanFirst, preview);
            // Each pass after the first closes and reopens the data file, so that printing reads
            // again from the first record.
            for (bool firstPass = true; pass != ImportPassKind::Done; firstPass = false) {
                if (!firstPass) {
                    data.close();
                    if (!openImportFile(data, labels, openOptions, reporter_, result)) {
                        result.failed = !result.noRecords;
                        break;
                    }
                }
                const bool scanning = pass == ImportPassKind::Scan;
                if (scanning) {
                    log.note(kMsgScanning);
                    log.startGauge();
                } else {
                    log.closeGauge();
                    log.note(kMsgPrinting);
                }
                ImportPass p(*this, data, log, vars, job, scanning, result);
                if (scanning) {
                    p.scan();
                } else {
                    // The preview painter is active only around the print pass. Its begin and end
                    // pair up here, or in the catch block after a PrinterError.
                    if (preview)
                        previewPainter.begin(previewPage);
                    p.print(printer, &previewPainter, previewScale);
                    if (preview)
                        previewPainter.end();
                    // The label and page counts come from the print pass alone. A scan's count is
                    // not stored.
                    result.labelsPrinted = p.printed;
                    result.pages = p.pages;
                }
                MergePassOutcome(result, p.outcome);
                pass = NextImportPass(pass, p.outcome);
            }
            data.close();
            if (const int note = ImportClosingNote(result))
                log.note(note);
            log.close();
        }
    } catch (const PrinterError& e) {
        result.failed = true;
        result.error = e.what();
        if (printer && printer->printing())
            printer->abort();
        if (previewPainter.isActive())
            previewPainter.end();
        if (reporter_)
            reporter_->ShowText(result.error);
        data.close();
        log.close();
    }
    // Runs on every path: the auto-fit setting comes back, the monitor hears that the run
    // finished, and the optional broadcast goes out.
    tmpl_.setAutoFitting(autoFit);
    monitor_->finished();
    if (options_.sendNotice)
        SendBroadcast(QString::fromLatin1(broadcast::kDonePrinting));
    return result;
}

ImportConnection PrintModeImport(
    const ProgramContext& context, const std::string& fileName, const std::string& templatePath)
{
    ImportConnection c;
    c.fileName = fileName;
    c.programDir = context.programDir;
    // The crOnlyDataFiles flag selects line mode; otherwise values are read as comma-separated.
    c.mode = context.flags.crOnlyDataFiles ? ImportValueMode::Line : ImportValueMode::Comma;
    c.unattended = true;
    const QString name = pathText(fileName);
    // A relative name that is not a file as given is tried in the template's folder. For example,
    // "data.csv" with the template "labels/a.tpl" becomes "labels/data.csv" when that file exists.
    if (!name.isEmpty() && QFileInfo(name).isRelative() && !QFileInfo(name).isFile()) {
        const QString beside = QFileInfo(pathText(templatePath)).dir().filePath(name);
        if (QFileInfo(beside).isFile())
            c.fileName = pathBytes(beside);
    }
    return c;
}

std::string ImportProblemText(const RunResult& run, const Reporter* reporter)
{
    if (!run.dataError)
        return {};
    // For an empty file, the error already holds the text that openImportFile built.
    if (run.noRecords)
        return run.error;
    // The first kept problem other than an unknown command gives the text. This is catalogue text
    // when a reporter exists, and otherwise a numbered prefix.
    for (const auto& [number, detail] : run.problems) {
        if (number == kMsgUnknownCommand)
            continue; // logged, but not an error
        return (reporter ? reporter->GetMessageText(number)
                         : "Import data error " + std::to_string(number) + ": ")
            + detail;
    }
    // Every kept problem was an unknown command, or none was kept, so a general text is returned.
    return "The import data file has errors";
}

} // namespace sk
