#pragma once
// The passes of a run with import: a scan pass may read and check the whole data file before the
// printing pass; how each pass ended decides the next one and goes into the run's result.
#include <optional>
#include <string>

namespace sk {

struct RunResult;

// How one pass over the data ended.
struct PassOutcome {
    bool errorSeen = false; // a record had an error
    bool stopped = false; // the stop button
    bool cancelled = false; // Cancel in a message box
    bool scanCancelled = false; // the scan's gauge was cancelled
    bool failed = false; // a document's serials could not be kept: it was dropped, the pass ended
    std::optional<std::string> serialFailure; // a serial number could not be taken: why
};

enum class ImportPassKind { Scan, Print, Done };

// The first pass: a scan when the job asks for one before printing (never in preview).
ImportPassKind FirstImportPass(bool scanFirst, bool preview);
// The pass after `pass` ended as `outcome` says: printing follows a scan that found nothing
// wrong and was not stopped; after printing the run is done.
ImportPassKind NextImportPass(ImportPassKind pass, const PassOutcome& outcome);
// Adds what a pass found to the run's result.
void MergePassOutcome(RunResult& result, const PassOutcome& outcome);
// The status log's last line for the run's result: "stopped" after Cancel, "done" otherwise;
// none (0) after data errors, a failure or a serial that could not be taken.
int ImportClosingNote(const RunResult& result);

} // namespace sk
