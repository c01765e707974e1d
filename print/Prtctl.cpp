/*
 * Drives one print, preview or test-page run over the template's label sheet. run() sets up a
 * Sheet for a printer or a preview image and loads the label and overlay field lists. Sheet after
 * sheet, drawSheet draws the overlay once, then each label cell from the start cell, refreshing
 * fields through the FieldPreparer before drawing and advancing them after. Printer runs take
 * serials just before drawing and save them with the template before each document goes to the
 * spooler. Auto-fitting is off for the run and restored on every exit. The monitor hears progress,
 * and a notice can be broadcast when the run ends.
 */
#include "print/Prtctl.h"

#include "model/Reporter.h"
#include "platform/Broadcast.h"
#include "print/SysPrint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sk {

PrintEngine::PrintEngine(
    PrintTemplate& tmpl, FieldPreparer& preparer, LabelRenderer& renderer, Reporter* reporter)
    : tmpl_(tmpl)
    , preparer_(preparer)
    , renderer_(renderer)
    , reporter_(reporter)
{
}

void PrintEngine::setUpPrinter(Sheet& s, TSysPrinter& printer)
{
    // Margins come from the paper code's page size and the device geometry.
    const PageGeometry g = printer.pageGeometry();
    const QSizeF page = PageSizeFromPaperCode(printer.paperSize(), printer.landscape(), g);
    s.margins = MinimumMarginsFor(page, g);
    s.printableWidth = g.printableWidthInches();
    // Device dots per inch, less 0.2 % so a label never quite reaches the next one.
    s.scaleX = g.dpiX - g.dpiX * 0.002;
    s.scaleY = g.dpiY - g.dpiY * 0.002;
    DrawState& state = renderer_.state();
    // printerScale compares the device with 96 dots per inch; 600 dpi gives 6.25.
    state.printerDpi = g.dpiX;
    state.printerScale = g.dpiX / 96.0;
    state.viewMode = 0;
}

void PrintEngine::setUpPreview(Sheet& s, QPainter& painter, double scale)
{
    s.painter = &painter;
    // One scale for both axes, in surface pixels per inch.
    s.scaleX = s.scaleY = scale;
    DrawState& state = renderer_.state();
    state.viewMode = 2;
    // Label positions are taken from the printable area as on the printer; the drawing adds the
    // minimum margins back, so the page is measured from the paper's edge.
    s.margins = { state.previewMinLeft, state.previewMinTop };
    // Text and bars are sized for the surface's resolution, as on the screen at 100 %.
    state.screenPpi = std::max(1, int(std::lround(scale)));
    state.zoom = 1.0;
    // The preview page is the whole paper; its printable part lies inside the minimum margins.
    const double pageWidth = scale > 0 && painter.device() ? painter.device()->width() / scale : 0.0;
    s.printableWidth = std::max(0.0, pageWidth - 2.0 * state.previewMinLeft);
}

void PrintEngine::useSheetWidths(const Sheet& s)
{
    // Runs before every draw, so the renderer sees this sheet's label and printable widths.
    DrawState& state = renderer_.state();
    state.labelWidth = s.layout.labelWidth;
    state.printableWidth = s.printableWidth;
}

// Numbers that no other run may print are taken just before the fields are drawn; one that
// cannot be taken stops the run there.
bool PrintEngine::takeSerials(Sheet& s, FieldList& fields)
{
    // Once a serial has failed, every later take fails, so the run draws nothing more.
    if (s.serialFailure)
        return false;
    // Previews and scanning runs draw without taking any number.
    if (s.preview || s.scanning)
        return true;
    // The preparer returns an error for a failed take; the error also stops the run.
    s.serialFailure = preparer_.takeSerials(fields);
    if (s.serialFailure)
        s.stop = true;
    return !s.serialFailure;
}

void PrintEngine::drawOverlay(Sheet& s, bool advance)
{
    // The overlay is drawn with no offset, once for the whole sheet.
    RenderContext ctx;
    ctx.canvas = s.painter;
    ctx.printing = true;
    ctx.preview = s.preview;
    ctx.overlay = true;
    ctx.scaleX = s.scaleX;
    ctx.scaleY = s.scaleY;
    preparer_.refresh(s.overlay);
    useSheetWidths(s);
    // Without a painter, fields are still refreshed and advanced but nothing is drawn.
    if (s.painter)
        renderer_.DrawLabelFields(ctx, s.overlay);
    if (advance)
        preparer_.advance(s.overlay);
}

void PrintEngine::drawLabel(Sheet& s, double x, double y, bool advance)
{
    RenderContext ctx;
    ctx.canvas = s.painter;
    ctx.printing = true;
    ctx.preview = s.preview;
    ctx.scaleX = s.scaleX;
    ctx.scaleY = s.scaleY;
    ctx.offsetX = x;
    ctx.offsetY = y;
    preparer_.refresh(s.labels);
    useSheetWidths(s);
    if (s.painter)
        renderer_.DrawLabelFields(ctx, s.labels);
    if (advance)
        preparer_.advance(s.labels);
}

bool PrintEngine::serialsCanBeKept(RunResult& result)
{
    // An empty problem string means the serials can be saved; it is checked before anything
    // prints.
    const std::string problem = tmpl_.serialsCannotBeKept();
    if (problem.empty())
        return true;
    result.failed = true;
    result.serialsNotKept = true;
    result.error = problem;
    if (reporter_)
        reporter_->ShowText(problem);
    return false;
}

bool PrintEngine::keepSerials(Sheet& s, RunResult& result)
{
    // Both field lists are saved; success is judged only from keepSerialsError.
    tmpl_.keepSerials(s.labels, s.overlay);
    const std::string error = tmpl_.keepSerialsError();
    if (error.empty())
        return true;
    result.failed = true;
    result.serialsNotKept = true;
    result.error = error;
    if (reporter_)
        reporter_->ShowText(error);
    return false;
}

// The serials of a document's labels are saved with the template before the document leaves
// (for the spooler, or into place as a file): a run that dies at any moment may skip numbers
// but never hands over a number the next run prints again.
bool PrintEngine::handOver(Sheet& s, TSysPrinter& printer, RunResult& result)
{
    if (!keepSerials(s, result)) {
        // A document whose serials could not be saved is aborted, never handed to the spooler.
        printer.abort();
        return false;
    }
    printer.endDocument();
    return true;
}

void PrintEngine::drawSheet(Sheet& s, const PrintJob& job, int& printed, bool firstSheet, bool everyPosition)
{
    // The overlay's serials are taken first; a failure leaves the sheet blank.
    if (!takeSerials(s, s.overlay))
        return;
    drawOverlay(s, true);
    // Only the first sheet starts at the job's start label; later sheets start at the first cell.
    const GridCell start = firstSheet ? StartCell(s.layout, job.startLabel) : GridCell {};
    // A layout with zero rows or columns still has one cell.
    for (int row = start.row; row < std::max(1, s.layout.rows) && !s.stop; ++row) {
        const int firstColumn = row == start.row ? start.column : 0;
        for (int column = firstColumn; column < std::max(1, s.layout.columns) && !s.stop; ++column) {
            // everyPosition fills the whole sheet whatever labelsToPrint says.
            if (!everyPosition && printed >= job.labelsToPrint)
                return;
            if (!takeSerials(s, s.labels))
                return;
            const QPointF at = LabelPosition(s.layout, s.margins, row, column);
            drawLabel(s, at.x(), at.y(), true);
            ++printed;
            monitor_->labelDrawn(row, column);
            monitor_->labelPrinted(printed);
            // Printer runs stop on the monitor's stop button or the reporter's cancel; previews
            // never stop here.
            if (!s.preview && (monitor_->stopRequested() || (reporter_ && reporter_->cancelRequested())))
                s.stop = true;
        }
    }
}

RunResult PrintEngine::run(
    TSysPrinter* printer, QImage* previewPage, double previewScale, const PrintJob& job)
{
    // With no monitor set, the idle monitor takes the calls.
    if (!monitor_)
        monitor_ = &idle_;
    RunResult result;
    Sheet s;
    s.preview = previewPage != nullptr;
    // A cancel left from an earlier run is cleared.
    if (reporter_)
        reporter_->setCancelRequested(false);
    // The previous auto-fit setting is kept and put back on every return.
    const bool autoFit = tmpl_.setAutoFitting(false);
    s.layout = tmpl_.sheet();
    // Only the low seven bits of the stored class are used.
    const int printerClass = tmpl_.printerClass() & 0x7F;
    DrawState& state = renderer_.state();
    state.printerClass = printerClass;
    QPainter previewPainter;
    try {
        // Printer runs end before anything prints when the serials could not be saved.
        if (printer && !serialsCanBeKept(result)) {
            tmpl_.setAutoFitting(autoFit);
            monitor_->finished();
            if (options_.sendNotice)
                SendBroadcast(QString::fromLatin1(broadcast::kDonePrinting));
            return result;
        }
        if (printer) {
            printer->setCopies(job.pageCopies);
            setUpPrinter(s, *printer);
            printer->beginDocument(QStringLiteral("KOV3"));
            s.painter = printer->surface()->painter();
            monitor_->started(printer->device().toStdString());
        } else {
            previewPainter.begin(previewPage);
            setUpPreview(s, previewPainter, previewScale);
        }
        tmpl_.prepareWorkTables();
        s.labels = tmpl_.loadLabelFields();
        s.overlay = tmpl_.loadOverlayFields();
        preparer_.startRun(s.labels);
        preparer_.startRun(s.overlay);

        int page = 1;
        bool first = true;
        for (;;) {
            // Only automation previews fill every position.
            drawSheet(s, job, result.labelsPrinted, first, s.preview && options_.automationPreview);
            first = false;
            // A preview draws one sheet. A printer run stops when stopped or when enough labels
            // are printed.
            if (s.preview || s.stop || result.labelsPrinted >= job.labelsToPrint)
                break;
            ++page;
            monitor_->pageStarted(page);
            // Every third page (3, 6, 9 and so on), a spooling printer whose class is not 3 or 4
            // gets the current document with its serials saved, then a new one. Otherwise a new
            // page is added to the same document.
            if (page % 3 == 0 && options_.respool && printer->spools() && printerClass != 3
                && printerClass != 4) {
                // A failed hand-over ends the run with result.failed set.
                if (!handOver(s, *printer, result))
                    break;
                printer->beginDocument(QStringLiteral("KOV3"));
                s.painter = printer->surface()->painter();
            } else {
                printer->newPage();
            }
        }
        result.pages = page;
        // A stop caused by a serial failure counts as a serial failure, not as a user stop.
        result.stopped = s.stop && !s.serialFailure;
        result.serialFailed = s.serialFailure.has_value();
        if (s.serialFailure)
            result.error = *s.serialFailure;
        // The work fields are stored whether the document is printed, aborted or previewed.
        tmpl_.storeWorkFields(s.labels, s.overlay);
        if (!printer) {
            previewPainter.end();
        } else if (result.failed) {
            // The serials could not be kept at a spooler restart: that document was dropped.
        } else if (s.serialFailure && result.labelsPrinted == 0) {
            // A run stopped by a serial before its first label prints nothing.
            if (!printer->aborted())
                printer->abort();
        } else if (s.stop && !s.serialFailure) {
            // A user stop drops the unfinished document but still saves the serials taken, so no
            // number is printed twice.
            if (!printer->aborted())
                printer->abort();
            keepSerials(s, result);
        } else {
            // A normal end saves the serials and hands the last document over.
            handOver(s, *printer, result);
        }
    } catch (const PrinterError& e) {
        result.failed = true;
        result.error = e.what();
        // Only a document still open is aborted.
        if (printer && printer->printing())
            printer->abort();
        if (reporter_)
            reporter_->ShowText(result.error);
        // Labels of documents already handed over (or partly printed) keep their numbers: a
        // gap is safe, a reissued serial is not.
        if (printer && result.labelsPrinted > 0) {
            // keepSerials may overwrite result.error, so the printer's message is put back after
            // it.
            const std::string printerError = result.error;
            keepSerials(s, result);
            result.error = printerError;
        }
    }
    tmpl_.setAutoFitting(autoFit);
    monitor_->finished();
    if (options_.sendNotice)
        SendBroadcast(QString::fromLatin1(broadcast::kDonePrinting));
    return result;
}

RunResult PrintEngine::Print(TSysPrinter& printer, const PrintJob& job)
{
    return run(&printer, nullptr, 0.0, job);
}

void PrintEngine::usePreviewResolution(QImage& page, double scale)
{
    // Whatever measures the page's resolution (bars, font widths) finds the preview's scale.
    const int dotsPerMeter = int(std::lround(scale / 0.0254));
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
}

RunResult PrintEngine::Preview(QImage& page, double pageWidthInches, const PrintJob& job)
{
    // Example: an 850-pixel page 8.5 inches wide gives 100. A non-positive width falls back to 96.
    const double scale = pageWidthInches > 0 ? page.width() / pageWidthInches : 96.0;
    usePreviewResolution(page, scale);
    return run(nullptr, &page, scale, job);
}

RunResult PrintEngine::TestPage(TSysPrinter& printer)
{
    // One document and one page, a label at every cell. Fields are not advanced, no serials are
    // taken and the monitor is not told.
    RunResult result;
    Sheet s;
    s.layout = tmpl_.sheet();
    DrawState& state = renderer_.state();
    try {
        const PageGeometry g = printer.pageGeometry();
        s.margins = MinimumMarginsFor(PageSizeFromPaperCode(printer.paperSize(), printer.landscape(), g), g);
        s.printableWidth = g.printableWidthInches();
        s.scaleX = g.dpiX - g.dpiX * 0.002;
        s.scaleY = g.dpiY - g.dpiY * 0.002;
        state.printerDpi = g.dpiX;
        state.printerScale = g.dpiX / 96.0;
        printer.beginDocument(QStringLiteral("KOV3"));
        s.painter = printer.surface()->painter();
        tmpl_.prepareWorkTables();
        s.labels = tmpl_.loadLabelFields();
        s.overlay = tmpl_.loadOverlayFields();
        preparer_.startRun(s.labels);
        // Only the label fields are drawn; each cell shows the same data because nothing advances.
        for (int row = 0; row < std::max(1, s.layout.rows); ++row)
            for (int column = 0; column < std::max(1, s.layout.columns); ++column) {
                const QPointF at = LabelPosition(s.layout, s.margins, row, column);
                drawLabel(s, at.x(), at.y(), false);
                ++result.labelsPrinted;
            }
        printer.endDocument();
        result.pages = 1;
    } catch (const PrinterError& e) {
        result.failed = true;
        result.error = e.what();
        if (printer.printing())
            printer.abort();
        if (reporter_)
            reporter_->ShowText(result.error);
    }
    // The notice goes out whether the test page printed or failed.
    if (options_.sendNotice)
        SendBroadcast(QString::fromLatin1(broadcast::kDonePrinting));
    return result;
}

} // namespace sk
