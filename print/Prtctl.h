#pragma once
// The print engine: walks the label positions of the sheet, draws each label through the field
// renderer onto the printer (or a preview page), advances serials, restarts the spooler every
// third page when asked, and keeps the serials afterwards.
#include "print/PrintJob.h"
#include "render/Fldsbox.h"

#include <QImage>

#include <functional>

namespace sk {

class Reporter;
class TSysPrinter;

struct EngineOptions {
    bool respool = false;        // restart the spooler every third page
    bool automationPreview = false; // a preview started through automation draws every position
    bool sendNotice = true;      // "KOV_Done_Printing" on the session bus at the end
};

struct RunResult {
    int labelsPrinted = 0;
    int pages = 0;
    bool stopped = false;
    bool failed = false;
    std::string error; // printer-layer text when the printer failed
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

private:
    struct Sheet;
    RunResult run(TSysPrinter* printer, QImage* previewPage, double previewScale, const PrintJob& job);
    void drawSheet(Sheet& s, const PrintJob& job, int& labelsPrinted, bool firstSheet, bool everyPosition);
    void drawLabel(Sheet& s, double x, double y, bool advance);
    void drawOverlay(Sheet& s, bool advance);

    PrintTemplate& tmpl_;
    FieldPreparer& preparer_;
    LabelRenderer& renderer_;
    Reporter* reporter_;
    PrintMonitor* monitor_ = nullptr;
    PrintMonitor idle_;
    EngineOptions options_;
};

} // namespace sk
