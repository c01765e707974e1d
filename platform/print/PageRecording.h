#pragma once
// A page kept as the list of calls a painter made on it, played later onto another painter
// (the document's), possibly on another thread. Unlike a QPicture nothing is serialised: the
// calls are kept as values, and fonts are copied so that no font state is shared between the
// thread that draws and the one that plays.
#include "platform/print/PageCalls.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>

#include <memory>
#include <vector>

namespace sk {

struct PageFormat {
    int dpi = 600;
    int widthDots = 0;
    int heightDots = 0;
};

class PageRecordingEngine;

class PageRecording final : public QPaintDevice {
public:
    explicit PageRecording(const PageFormat& format);
    ~PageRecording() override;
    PageRecording(const PageRecording&) = delete;
    PageRecording& operator=(const PageRecording&) = delete;

    QPaintEngine* paintEngine() const override;
    // Plays every call onto `target`, whose state is saved and restored around the page.
    void play(QPainter& target) const;

    // Every call of the painter in the order it was made, for a writer that plays them itself.
    const std::vector<page::Call>& calls() const { return calls_; }
    const PageFormat& format() const { return format_; }

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    friend class PageRecordingEngine;
    friend void DrawTextOnPage(QPainter&, const QPointF&, const QString&);
    PageFormat format_;
    std::vector<page::Call> calls_;
    std::unique_ptr<PageRecordingEngine> engine_;
};

// Draws `text` from `baseline` as QPainter::drawText does. Onto a page recording the text is
// kept unshaped: whoever plays the page lays it out once, for its own device, instead of the
// drawing thread laying it out for nothing.
void DrawTextOnPage(QPainter& p, const QPointF& baseline, const QString& text);

} // namespace sk
