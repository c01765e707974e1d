/*
 * Records one page at a time and hands each finished page to a writer. handOn ends the page, then
 * either writes it at once or queues it for the writer thread, which plays each page copies_ times
 * and ends the document once. finish and abort stop the writer by setting stop_ (abort also sets
 * drop_) under the mutex and joining it.
 */
#include "platform/print/PagePipeline.h"

#include "platform/print/PrinterBackend.h"

#include <QThread>

namespace sk {

bool DefaultWriterThread()
{
    // A writer thread pays off only with more than one core.
    return QThread::idealThreadCount() > 1;
}

PagePipeline::PagePipeline(std::function<void(const PageRecording&)> playPage, std::function<bool()> nextPage,
    std::function<bool(bool complete)> endDocument, const PageFormat& format, int copies, bool writerThread)
    : playPage_(std::move(playPage))
    , nextPage_(std::move(nextPage))
    , endDocument_(std::move(endDocument))
    , format_(format)
    , copies_(std::max(1, copies))
{
    if (writerThread)
        writer_ = std::thread([this] { writerLoop(); });
    // A page is recording as soon as the pipeline exists.
    beginPage();
}

PagePipeline::~PagePipeline()
{
    if (!ended_)
        abort();
}

void PagePipeline::beginPage()
{
    page_ = std::make_unique<PageRecording>(format_);
    recorder_.begin(page_.get());
}

void PagePipeline::newPage()
{
    handOn();
    beginPage();
}

void PagePipeline::handOn()
{
    // Does nothing when no page is recording, as after abort or a second finish.
    if (!recorder_.isActive())
        return;
    recorder_.end();
    if (!writer_.joinable()) {
        write(*page_);
        page_.reset();
        return;
    }
    std::unique_lock lock(mutex_);
    // Drawing blocks while kMaxQueued pages wait.
    taken_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    queue_.push_back(std::move(page_));
    queued_.notify_one();
}

void PagePipeline::write(const PageRecording& page)
{
    for (int i = 0; i < copies_; ++i) {
        // Every page after the first, copies included, is started with nextPage_; when that fails,
        // the failure is noted and the page is still played.
        if (written_ > 0 && !nextPage_())
            pageFailed_ = true;
        playPage_(page);
        ++written_;
    }
}

void PagePipeline::endOnce(bool complete)
{
    if (ended_)
        return;
    ended_ = true;
    endFailed_ = !endDocument_(complete);
}

void PagePipeline::writerLoop()
{
    for (;;) {
        std::unique_ptr<PageRecording> page;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return !queue_.empty() || stop_; });
            // drop_ leaves even with pages queued. An empty queue here means stop_ was set, and
            // the document ends complete.
            if (drop_ || queue_.empty()) {
                const bool complete = !drop_;
                // Unlocked so that endDocument_ runs without holding the mutex.
                lock.unlock();
                endOnce(complete);
                return;
            }
            page = std::move(queue_.front());
            queue_.pop_front();
            taken_.notify_one();
        }
        write(*page);
    }
}

void PagePipeline::stopWriter()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    queued_.notify_one();
    writer_.join();
}

bool PagePipeline::finish()
{
    handOn();
    if (writer_.joinable())
        stopWriter();
    else
        endOnce(true);
    return !pageFailed_ && !endFailed_;
}

void PagePipeline::abort()
{
    if (recorder_.isActive())
        recorder_.end();
    {
        std::lock_guard lock(mutex_);
        drop_ = true;
        queue_.clear();
    }
    taken_.notify_all();
    if (writer_.joinable())
        stopWriter();
    else
        endOnce(false);
}

} // namespace sk
