#pragma once
// The print engine: walks the label positions of the sheet, draws each label through the field
// renderer onto the printer (or a preview page), advances serials, restarts the spooler every
// third page when asked, and keeps the serials afterwards.
#include "print/FormLayout.h"
#include "print/PrintJob.h"
#include "render/Fldsbox.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sk {

class Datactl;
class Reporter;
class TSysPrinter;
struct ImportConnection;
struct StatusEntry;

struct EngineOptions {
    bool respool = false; // restart the spooler every third page
    bool automationPreview = false; // a preview started through automation draws every position
    bool sendNotice = true; // "KOV_Done_Printing" on the session bus at the end
    // The status log of a run with import; off when printing unattended or in automation mode,
    // unless the automation client forced the print log. A preview never logs.
    bool statusLog = true;
};

struct RunResult {
    int labelsPrinted = 0;
    int pages = 0;
    bool stopped = false;
    bool failed = false;
    std::string error; // printer-layer text when the printer failed; the message text of 22 or 31
    // Runs with import:
    bool dataError = false; // the import logged an error (bad value, bad or incomplete record)
    bool cancelled = false; // Cancel in a message box shown during the run
    bool scanCancelled = false; // the scan gauge was cancelled
    // A serial number could not be taken (master serial file): the run stopped before the label
    // that needed it; `error` holds the message text. The labels drawn before are printed and
    // their serials kept.
    bool serialFailed = false;
    std::vector<std::pair<int, std::string>> problems; // import problems: number, detail with line
    bool noRecords = false; // the data file held nothing to print
    bool serialsNotKept = false; // the serials could not be saved with the template (`error` says why)
};

class PrintEngine {
public:
    PrintEngine(PrintTemplate& tmpl, FieldPreparer& preparer, LabelRenderer& renderer, Reporter* reporter);

    void setMonitor(PrintMonitor* monitor) { monitor_ = monitor; }
    void setOptions(const EngineOptions& options) { options_ = options; }

    // The run without import onto the printer.
    RunResult Print(TSysPrinter& printer, const PrintJob& job);
    // One preview sheet onto `page` (a white image of the paper at its own resolution); the
    // template's serials are never touched.
    RunResult Preview(QImage& page, double pageWidthInches, const PrintJob& job);
    // The alignment test page: every position of the sheet with the current values, no serials.
    RunResult TestPage(TSysPrinter& printer);

    // The run with import: every label position takes its data from the next record of the
    // connected file when the current record's labels are used up; a scan pass first when the
    // job asks for it.
    RunResult PrintWithImport(TSysPrinter& printer, const PrintJob& job, const ImportConnection& import);
    // One preview sheet with imported data; no scan, no log, the serials untouched.
    RunResult PreviewWithImport(
        QImage& page, double pageWidthInches, const PrintJob& job, const ImportConnection& import);

private:
    struct Sheet {
        QPainter* painter = nullptr;
        double scaleX = 0.0;
        double scaleY = 0.0;
        MinimumMargins margins;
        double printableWidth = 0.0; // inches: Center and Just on the overlay place against it
        SheetLayout layout;
        FieldList labels;
        FieldList overlay;
        bool preview = false;
        bool scanning = false;
        bool stop = false;
        std::optional<std::string> serialFailure; // set with stop
    };
    class ImportPass;
    friend class ImportPass;

    void setUpPrinter(Sheet& s, TSysPrinter& printer);
    void setUpPreview(Sheet& s, QPainter& painter, double scale);
    static void usePreviewResolution(QImage& page, double scale);
    RunResult runWithImport(TSysPrinter* printer, QImage* previewPage, double previewScale,
        const PrintJob& job, const ImportConnection& import);
    RunResult run(TSysPrinter* printer, QImage* previewPage, double previewScale, const PrintJob& job);
    void drawSheet(Sheet& s, const PrintJob& job, int& labelsPrinted, bool firstSheet, bool everyPosition);
    bool takeSerials(Sheet& s, FieldList& fields);
    void drawLabel(Sheet& s, double x, double y, bool advance);
    void drawOverlay(Sheet& s, bool advance);
    // Before a printing run: false (and the reason in `result`) when the serials it would
    // advance could not be saved with the template.
    bool serialsCanBeKept(RunResult& result);
    // Keeps the serials of every label drawn so far in the template; false (and the reason in
    // `result`) when they did not reach the template file.
    bool keepSerials(Sheet& s, RunResult& result);
    // Ends the current document once the serials of its labels are kept; when they cannot be
    // kept the document is dropped instead and false is returned.
    bool handOver(Sheet& s, TSysPrinter& printer, RunResult& result);
    // The sheet's label and printable widths, against which Center and Just place fields.
    void useSheetWidths(const Sheet& s);

    PrintTemplate& tmpl_;
    FieldPreparer& preparer_;
    LabelRenderer& renderer_;
    Reporter* reporter_;
    PrintMonitor* monitor_ = nullptr;
    PrintMonitor idle_;
    EngineOptions options_;
};

} // namespace sk
