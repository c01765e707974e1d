#pragma once
// What the import shares with the print engine during a run: labels per record, page copies,
// page breaks, the use-records limit, stop and error flags.
#include <string>

namespace sk {

struct ImportJob {
    int labelsToPrint = 1; // labels per record (COPIES, "##n##")
    int pageCopies = 1; // copies of each page (DUPES, LDUPES, "@@n@@")
    bool restartDocument = false; // page copies changed: the printer document starts again
    bool pageBreak = false; // FORM, "||": the current sheet ends
    bool skippingToStart = false; // records are being skipped for the start record
    int useRecords = 0; // 0: all records
    int labelsPrinted = 0; // labels drawn in this run
    bool stopRequested = false;
    bool hasError = false; // a scan pass with errors is not followed by printing
};

// Where import problems are logged (the status log window) and how a bad record is signalled.
class ImportLog {
public:
    virtual ~ImportLog() = default;
    // Catalogue message n, the detail and, when line > 0, the data line number.
    virtual void statusAdd(int n, const std::string& detail, int line) = 0;
    virtual void beep() { }
};

} // namespace sk
