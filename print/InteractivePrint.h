#pragma once
// A print run of the template open in the designer: the working set is held for the whole run,
// the renderer, serial preparation and engine are set up as for an unattended run, and the job
// comes from the "Print Labels" dialog. Widget-free: the windows pass a monitor (the progress
// window) and a status log.
#include "print/PrintLabels.h"
#include "print/PrintMode.h"
#include "print/Prtctl.h"

#include <string>

namespace sk {

class TFileCtlForm;
class TSysPrinter;
struct ProgramContext;

struct InteractivePrint {
    ProgramContext* context = nullptr;
    TSysPrinter* printer = nullptr;
    TFileCtlForm* files = nullptr; // the open template: its path, data file and save
    PrintModeServices services; // data-access library, text scale factors, barcode fonts
};

// What "Print Labels" shows for the open template on the current printer; `importFile` is the
// connected data file (empty: none).
PrintLabelsSetting DescribePrint(const InteractivePrint& print, const std::string& importFile);

// Runs `job` onto the current printer; with `importFile` (Windows-1252, as the template names
// it) the run with import, logging to `log` (may be null). A run that cannot have the working
// set says why through the reporter and prints nothing.
RunResult RunInteractivePrint(const InteractivePrint& print, const PrintJob& job,
    const std::string& importFile, PrintMonitor* monitor, PrintStatusLog* log);

// "&Test Print (align)": one sheet with every position drawn, no serials, no data.
RunResult RunAlignmentPage(const InteractivePrint& print, PrintMonitor* monitor);

// The first sheet of a print run drawn onto `page` (white, the whole paper at `pageWidthInches`
// across) with the minimum margins of the printer; serials and master serial files are read but
// never advanced, nothing is logged and no notice is sent. With `importFile` (and not
// `automation`) the sheet takes the data's records; `automation` draws every position.
struct PreviewSheet {
    PrintJob job;
    std::string importFile;
    double pageWidthInches = 8.5;
    MinimumMargins minimum;
    bool automation = false;
};
RunResult RunPreviewSheet(const InteractivePrint& print, const PreviewSheet& sheet, QImage& page);

} // namespace sk
