/*
 * Decides the order of a run's passes and folds each pass's outcome into the run's result. A scan
 * pass, when one is asked for outside preview, is followed by printing only if it ended without an
 * error, stop, cancel or failure. The closing status note is then chosen from the merged flags.
 */
#include "print/ImportPasses.h"

#include "model/MessageNumbers.h"
#include "print/Prtctl.h"

namespace sk {

ImportPassKind FirstImportPass(bool scanFirst, bool preview)
{
    return scanFirst && !preview ? ImportPassKind::Scan : ImportPassKind::Print;
}

ImportPassKind NextImportPass(ImportPassKind pass, const PassOutcome& outcome)
{
    if (pass != ImportPassKind::Scan)
        return ImportPassKind::Done;
    // Any error, stop, cancel or failure in the scan ends the run before anything is printed.
    const bool clean = !outcome.errorSeen && !outcome.stopped && !outcome.cancelled && !outcome.scanCancelled
        && !outcome.failed;
    return clean ? ImportPassKind::Print : ImportPassKind::Done;
}

void MergePassOutcome(RunResult& result, const PassOutcome& outcome)
{
    result.dataError = result.dataError || outcome.errorSeen;
    result.stopped = result.stopped || outcome.stopped;
    result.cancelled = result.cancelled || outcome.cancelled;
    result.scanCancelled = result.scanCancelled || outcome.scanCancelled;
    if (outcome.serialFailure) {
        result.serialFailed = true;
        result.error = *outcome.serialFailure;
    }
}

int ImportClosingNote(const RunResult& result)
{
    if (result.dataError || result.failed || result.serialFailed)
        return 0;
    return result.cancelled ? kMsgImportStopped : kMsgImportDone;
}

} // namespace sk
