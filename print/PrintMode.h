#pragma once
// Print mode: a template named on the command line is opened, printed with its own form setup
// and no dialog, the run waits until its jobs have left the print queue, and the program ends.
#include "model/Reporter.h"
#include "platform/Cp1252.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace sk {

struct ProgramContext;
class PrintStatusLog;
class TddbImportApi;

// Exit statuses of print mode besides 0 (printed): 2 the template cannot be opened, 3 no
// printer, 4 the printer failed, 5 the import data has errors or no records, and these:
inline constexpr int kExitSerialsNotKept = 6; // a serial could not be taken (master file) or kept
inline constexpr int kExitQueueNotEmptied = 7; // the print queue did not finish the job
inline constexpr int kExitWorkingSetBusy = 8; // another run kept the template tables too long
inline constexpr int kExitUnknownFieldType = 9; // a field of the template has an unknown type

struct PrintModeResult {
    // One of the statuses above; with 6 from a master serial file the labels before the
    // failing one are printed.
    int exitStatus = 0;
    std::string message; // what went wrong, for standard error
    int labelsPrinted = 0;
    int printerClass = 0;
    QString printer; // the printer used
    QString outputFile; // the PDF printer's file, when it was used
};

// `context` carries the program directory, the settings, the reporter and the run flags (the
// template is the settings' PROGRAM template, the label count and import file overrides come
// from the flags). The PDF printer writes to `PdfOutput` of section PROGRAM when set, else to
// the template's name with ".pdf" in the current directory.
// What the program binds for print mode (each may be left empty): the data-access library for
// dBASE import files, the status log (written only when the automation client forced the print
// log), and the system-support library's text scale factors and barcode fonts.
struct PrintModeServices {
    TddbImportApi* tddb = nullptr;
    PrintStatusLog* statusLog = nullptr;
    std::function<int(int printerClass)> textScalePercent; // PrintTextScaleFactor
    std::function<bool(int symbology, int density, int printerClass)> loadFont; // LoadFontIfNotAlready
    // 1: pages are drawn and written on one thread; 2: written by a thread beside the drawing;
    // 0: as the machine has cores. The printed document is the same either way.
    int printThreads = 0;
    // The benchmark's comparison: the PDF printer writes with Qt's PDF writer instead of ours.
    bool qtPdfWriter = false;
};

// A template connected to an import file (its own, or the command line's "template/data file")
// prints with import: labels to print is the labels per record.
PrintModeResult RunPrintMode(ProgramContext& context, const PrintModeServices& services = {});

// Messages of an unattended run: nobody is there to answer, so each goes to standard error and
// is answered OK; the run keeps every message for its exit status.
class UnattendedPresenter final : public MessagePresenter {
public:
    BoxResult present(const MessageRequest& request) override
    {
        if (request.kind != BoxKind::Status) {
            std::fprintf(stderr, "kov3_32: %s\n", fromCp1252(request.text).toLocal8Bit().constData());
            shown.push_back(request);
        }
        return BoxResult::Ok;
    }
    // A message box with this very text was written.
    bool wrote(const std::string& text) const
    {
        return std::any_of(
            shown.begin(), shown.end(), [&](const MessageRequest& r) { return r.text == text; });
    }
    std::vector<MessageRequest> shown;
};

// Waits until the print queue `queue` holds no job (at most `seconds`); true when it emptied.
bool WaitForEmptyQueue(const QString& queue, int seconds);

} // namespace sk
