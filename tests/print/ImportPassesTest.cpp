// The passes of a run with import driven directly: which pass follows which outcome, what goes
// into the run's result and the status log's last line.
#include "print/ImportPasses.h"
#include "model/MessageNumbers.h"
#include "print/Prtctl.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

// Builds an outcome with the one flag named by the member pointer set; a null pointer leaves every
// flag false, which the tables below use as the clean case.
PassOutcome outcomeWith(bool PassOutcome::*flag)
{
    PassOutcome o;
    if (flag)
        o.*flag = true;
    return o;
}

TEST(ImportPasses, AScanIsFollowedByPrintingOnlyWhenItEndedClean)
{
    // The first argument asks for a scan and the second marks a preview; the preview wins, so only
    // (true, false) starts with Scan.
    EXPECT_EQ(FirstImportPass(true, false), ImportPassKind::Scan);
    EXPECT_EQ(FirstImportPass(false, false), ImportPassKind::Print);
    EXPECT_EQ(FirstImportPass(true, true), ImportPassKind::Print) << "a preview never scans";
    EXPECT_EQ(FirstImportPass(false, true), ImportPassKind::Print);

    struct Case {
        const char* name;
        bool PassOutcome::*flag;
        ImportPassKind afterScan;
    } cases[] = {
        { "clean", nullptr, ImportPassKind::Print },
        { "a record had an error", &PassOutcome::errorSeen, ImportPassKind::Done },
        { "the stop button", &PassOutcome::stopped, ImportPassKind::Done },
        { "Cancel in a message box", &PassOutcome::cancelled, ImportPassKind::Done },
        { "the gauge was cancelled", &PassOutcome::scanCancelled, ImportPassKind::Done },
        { "serials could not be kept", &PassOutcome::failed, ImportPassKind::Done },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PassOutcome o = outcomeWith(c.flag);
        // Any single flag after a scan ends the run, so printing follows a scan only when the
        // scan's outcome is clean.
        EXPECT_EQ(NextImportPass(ImportPassKind::Scan, o), c.afterScan);
        // A print pass is the last pass, whatever its outcome.
        EXPECT_EQ(NextImportPass(ImportPassKind::Print, o), ImportPassKind::Done);
    }
}

TEST(ImportPasses, EachPassAddsWhatItFoundToTheResult)
{
    RunResult result;
    PassOutcome scan;
    scan.errorSeen = true;
    MergePassOutcome(result, scan);
    PassOutcome print;
    print.stopped = true;
    print.serialFailure = "no number in the master serial file";
    // Merging accumulates: the print pass must not clear the scan's errorSeen, and its
    // serialFailure text sets both serialFailed and the error string.
    MergePassOutcome(result, print);
    EXPECT_TRUE(result.dataError) << "an earlier pass's finding stays";
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.cancelled);
    EXPECT_FALSE(result.scanCancelled);
    EXPECT_TRUE(result.serialFailed);
    EXPECT_EQ(result.error, "no number in the master serial file");

    RunResult cancelled;
    // Neither cancel flag sets serialFailed or any error text.
    MergePassOutcome(cancelled, outcomeWith(&PassOutcome::cancelled));
    MergePassOutcome(cancelled, outcomeWith(&PassOutcome::scanCancelled));
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.scanCancelled);
    EXPECT_FALSE(cancelled.serialFailed);
    EXPECT_EQ(cancelled.error, "");
}

TEST(ImportPasses, TheLogEndsWithDoneOrStoppedUnlessTheRunWentWrong)
{
    struct Case {
        const char* name;
        bool RunResult::*flag;
        int note;
    } cases[] = {
        { "a clean run", nullptr, kMsgImportDone },
        { "Cancel in a message box", &RunResult::cancelled, kMsgImportStopped },
        { "the stop button", &RunResult::stopped, kMsgImportDone },
        { "data errors", &RunResult::dataError, 0 },
        { "a failed run", &RunResult::failed, 0 },
        { "a serial not taken", &RunResult::serialFailed, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r;
        // Only the one named flag is set; the rest of the result keeps its defaults.
        if (c.flag)
            r.*c.flag = true;
        // A note of 0 means no closing note. The stop button still closes with the done note,
        // while Cancel in a message box closes with the stopped note.
        EXPECT_EQ(ImportClosingNote(r), c.note);
    }
}

} // namespace
} // namespace sk
