/*
 * Collects a print run's progress for the "Printing" window. The engine's monitor calls set the
 * printer name, page and label counts and the interval between labels. Each change goes through
 * `changed`, and stopRequested pumps window events so a stop click is seen between labels.
 */
#include "print/PrintProgress.h"

#include "platform/Cp1252.h"

#include <chrono>

namespace sk {

PrintProgress::PrintProgress(bool showTiming, std::function<std::int64_t()> clockMs)
    : showTiming_(showTiming)
    , clockMs_(std::move(clockMs))
{
    if (!clockMs_)
        clockMs_ = [] {
            // A default millisecond clock from the steady clock, which never goes backwards.
            return std::int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
        };
}

void PrintProgress::tell()
{
    if (changed)
        changed();
}

void PrintProgress::started(const std::string& printerName)
{
    printer_ = fromCp1252(printerName);
    page_ = 1;
    labels_ = 0;
    msPerLabel_ = 0;
    // The first label's interval is measured from the start of the run.
    lastLabelAt_ = clockMs_();
    stop_ = false;
    running_ = true;
    tell();
}

void PrintProgress::labelPrinted(int labelsPrinted)
{
    const std::int64_t now = clockMs_();
    // Before any started(), lastLabelAt_ is -1 and no interval is computed.
    if (lastLabelAt_ >= 0)
        msPerLabel_ = now - lastLabelAt_;
    lastLabelAt_ = now;
    labels_ = labelsPrinted;
    tell();
}

void PrintProgress::pageStarted(int pageCount)
{
    page_ = pageCount;
    tell();
}

bool PrintProgress::stopRequested()
{
    // Pumping events first lets a click on the stop button set stop_ before it is read.
    if (pumpEvents)
        pumpEvents();
    return stop_;
}

void PrintProgress::finished()
{
    running_ = false;
    tell();
}

} // namespace sk
