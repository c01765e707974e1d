#pragma once
// The printing windows of the designer, created once and reused, and the commands that open
// them: the main window's "&Print..." and printer setup, the tool bar, tests and the automation
// service call these.
#include "print/InteractivePrint.h"
#include "print/ui/PrintCtl.h"
#include "print/ui/PrintDlg.h"
#include "print/ui/PrinterSetupDlg.h"

#include <functional>
#include <optional>
#include <string>

namespace sk {

class PrintStatusLog;

// Keep PrintWindows a member of `parent`'s window (members go before the window deletes its
// children).
class PrintWindows {
public:
    // `showTiming`: the command line asked for the milliseconds per label.
    explicit PrintWindows(bool showTiming, QWidget* parent = nullptr);

    TPrintDlg& printDialog() { return printDialog_; }
    TPrintCtl& progress() { return progress_; }
    TPrinterSetupDlg& printerSetup() { return printerSetup_; }

private:
    TPrintDlg printDialog_;
    TPrintCtl progress_;
    TPrinterSetupDlg printerSetup_;
};

// What the main window does around the print command.
struct PrintCommandHooks {
    // Before the dialog: switch to the label view, store the canvas's field list into the label
    // table and save the template when it has unsaved changes. False stops the command.
    std::function<bool()> prepareTemplate;
    // The status log of runs with import (the system-support library's window); none: no log.
    PrintStatusLog* statusLog = nullptr;
    // After a run with import: the status log window for review.
    std::function<void(const RunResult& result)> reviewImportStatus;
    // "Print Preview" with the dialog's job and data file (the preview window).
    std::function<void(const PrintJob& job, const std::string& importFile)> preview;
    // "Browse" (select the import file: the new name, none when cancelled) and "Edit".
    std::function<std::optional<std::string>(const std::string& current)> browseImport;
    std::function<void(const std::string& file)> editImport;
    std::function<void(const QString& topic)> help;
};

// "&Print...": the "Print Labels" dialog on the open template (start label 1), then the run with
// the "Printing" window, or the alignment page. The run's result; none when the dialog was
// cancelled or the template could not be prepared.
std::optional<RunResult> PrintCommand(
    PrintWindows& windows, const InteractivePrint& print, const PrintCommandHooks& hooks = {});

// What the main window does around the printer setup.
struct PrinterSetupHooks {
    // The label layer's bar-code fields re-derived for a new class (the canvas's list). Empty:
    // the template's label table is re-derived.
    std::function<void(int printerClass)> rederiveBarcodes;
    // After OK: the label canvas is redrawn.
    std::function<void()> redrawCanvas;
    std::function<void(const QString& topic)> help;
};

// "Select Printer and Set Options" on the process's printer and the open template's form-data
// record; true when OK stored the choices.
bool ShowPrinterSetup(PrintWindows& windows, ProgramContext& context, TSysPrinter& printer,
    const PrinterSetupHooks& hooks = {});

} // namespace sk
