#pragma once
// What the "Printing" window shows while a run goes on, and its stop button: the printer, the
// page count, the labels printed and the milliseconds between labels. Widget-free; the window
// shows it and the message pump is a hook.
#include "print/PrintJob.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace sk {

class PrintProgress : public PrintMonitor {
public:
    // `showTiming`: the command line asked for the milliseconds per label. `clockMs` gives the
    // current time in milliseconds (a steady clock when empty).
    explicit PrintProgress(bool showTiming, std::function<std::int64_t()> clockMs = {});

    // Processes pending window events between labels (the window's message pump).
    std::function<void()> pumpEvents;
    // Told whenever something shown changed, and when the run starts and ends.
    std::function<void()> changed;

    QString printerText() const { return printer_; }
    QString pageText() const { return QString::number(page_); }
    QString labelText() const { return QString::number(labels_); }
    QString msPerLabelText() const { return QString::number(msPerLabel_); }
    bool timingShown() const { return showTiming_; }
    bool running() const { return running_; }
    int labelsPrinted() const { return labels_; }

    // The stop button: the run ends after the label being drawn.
    void stop() { stop_ = true; }
    bool stopPressed() const { return stop_; }

    void started(const std::string& printerName) override;
    void labelPrinted(int labelsPrinted) override;
    void pageStarted(int pageCount) override;
    bool stopRequested() override;
    void finished() override;

private:
    void tell();

    bool showTiming_;
    std::function<std::int64_t()> clockMs_;
    QString printer_;
    int page_ = 1;
    int labels_ = 0;
    std::int64_t msPerLabel_ = 0;
    std::int64_t lastLabelAt_ = -1;
    bool stop_ = false;
    bool running_ = false;
};

} // namespace sk
