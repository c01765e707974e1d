#pragma once
// The pages of a document are recorded as they are drawn and played onto the document's own
// painter in page order. With a writer thread the next page is drawn while the last one is
// written; the document comes out the same either way, since every page takes the same path.
#include "platform/print/PageRecording.h"

#include <QPainter>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace sk {

class PagePipeline {
public:
    // `playPage` puts a recorded page onto the document (e.g. PageRecording::play on the
    // document's painter); `nextPage` starts the document's next page and says
    // whether it could; `endDocument` ends the document (complete, or dropped) and says whether it
    // was written. Both run where the pages are written: the fonts a document embeds belong to
    // that thread. Each page goes out `copies` times.
    PagePipeline(std::function<void(const PageRecording&)> playPage, std::function<bool()> nextPage,
        std::function<bool(bool complete)> endDocument, const PageFormat& format, int copies,
        bool writerThread);
    ~PagePipeline();
    PagePipeline(const PagePipeline&) = delete;
    PagePipeline& operator=(const PagePipeline&) = delete;

    // The painter of the page being drawn.
    QPainter* painter() { return &recorder_; }
    // The page being drawn is finished: it is handed on for writing and the next one begins.
    void newPage();
    // Hands on the last page, waits until every page is written and the document ended; false
    // when a page could not be started or the document not ended.
    bool finish();
    // Drops every page not yet written and ends the document as dropped.
    void abort();

    // Pages at most waiting for the writer: drawing waits beyond that, so memory stays flat
    // however long the document is.
    static constexpr size_t kMaxQueued = 4;

private:
    void beginPage();
    void handOn();
    void write(const PageRecording& page);
    void writerLoop();
    void stopWriter();
    void endOnce(bool complete);

    std::function<void(const PageRecording&)> playPage_;
    std::function<bool()> nextPage_;
    std::function<bool(bool)> endDocument_;
    PageFormat format_;
    int copies_ = 1;
    QPainter recorder_;
    std::unique_ptr<PageRecording> page_;
    int written_ = 0; // pages played onto the document (writer side)
    bool pageFailed_ = false; // writer side; read after the writer stopped
    bool ended_ = false; // writer side: the document was ended
    bool endFailed_ = false;

    std::mutex mutex_;
    std::condition_variable queued_; // a page was queued or the writer is told to stop
    std::condition_variable taken_; // the writer took a page or finished one
    std::deque<std::unique_ptr<PageRecording>> queue_;
    bool stop_ = false; // no more pages come
    bool drop_ = false; // pages not yet written are dropped and the document too
    std::thread writer_;
};

} // namespace sk
