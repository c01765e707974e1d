#include "platform/print/PdfPrinter.h"

#include "platform/print/PagePipeline.h"
#include "platform/print/PaperSizes.h"
#include "platform/print/PdfDocument.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace sk {
namespace {

QPageLayout layoutFor(const DeviceMode& mode)
{
    return QPageLayout(pageSizeForCode(mode.paperSize, mode.paperWidth, mode.paperLength),
        mode.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
        QPageLayout::Inch);
}

PageGeometry geometryFor(const DeviceMode& mode)
{
    const QRectF full = layoutFor(mode).fullRect(QPageLayout::Inch);
    PageGeometry g;
    g.dpiX = g.dpiY = PdfPrinterBackend::kResolution;
    g.physicalWidth = int(std::lround(full.width() * g.dpiX));
    g.physicalHeight = int(std::lround(full.height() * g.dpiY));
    return g;
}

// Hands the writer's bytes on to the file and remembers any write the file did not take whole:
// a disk that fills takes part of a write, and the file's own error state does not keep it.
class WriteCheck final : public QIODevice {
public:
    explicit WriteCheck(QIODevice& target)
        : target_(target)
    {
        open(QIODevice::WriteOnly);
    }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (target_.write(data, size) != size)
            failed_ = true;
        return size;
    }

private:
    QIODevice& target_;
    bool failed_ = false;
};

// Writes into a temporary file beside the target and renames it only when the document is
// complete, so an aborted or failed job never leaves a half-written PDF over an older one.
// Pages are drawn into recordings and written in order (by a thread of their own when the
// printer has one) by our PDF writer, which plays each page's calls itself, or onto Qt's writer
// through a painter; device copies are made by writing each page again.
class PdfSurface final : public PrintSurface {
public:
    PdfSurface(
        const QString& file, const DeviceMode& mode, const QString& title, bool writerThread, bool qtWriter)
        : target_(file)
        , title_(title)
        , layout_(layoutFor(mode))
        , geometry_(geometryFor(mode))
        , copies_(std::max(1, mode.copies))
        , writerThread_(writerThread)
    {
        out_.setFileName(file);
        writerOk_ = out_.open(QIODevice::WriteOnly);
        if (!qtWriter)
            return;
        writer_ = std::make_unique<QPdfWriter>(&check_);
        writer_->setResolution(PdfPrinterBackend::kResolution);
        writer_->setPageLayout(layout_);
        writer_->setTitle(title);
        writer_->setCreator(QStringLiteral("Stikora"));
    }

    bool start()
    {
        const PageFormat format { PdfPrinterBackend::kResolution, geometry_.physicalWidth,
            geometry_.physicalHeight };
        if (!writer_) {
            if (!writerOk_) {
                error_ = cannotWrite(out_.errorString());
                return false;
            }
            // Whole points, as the page size has always been written.
            document_ = std::make_unique<PdfDocumentWriter>(
                check_, QSizeF(layout_.fullRectPoints().size()), PdfPrinterBackend::kResolution, title_);
            pages_ = std::make_unique<PagePipeline>(
                [this](const PageRecording& page) { document_->writePage(page.calls()); },
                [] { return true; }, [this](bool complete) { return endDocument(complete); }, format, copies_,
                writerThread_);
            return true;
        }
        if (!writerOk_ || !pdfPainter_.begin(writer_.get())) {
            error_ = cannotWrite(out_.errorString());
            return false;
        }
        pages_ = std::make_unique<PagePipeline>([this](const PageRecording& page) { page.play(pdfPainter_); },
            [this] { return writer_->newPage(); }, [this](bool) { return endWriter(); }, format, copies_,
            writerThread_);
        return true;
    }

    QPainter* painter() override { return pages_->painter(); }

    void newPage() override
    {
        pages_->newPage();
        ++pagesStarted_;
    }

    // The file goes into place only when every page was written.
    bool finish() override
    {
        const bool painted = pages_->finish();
        const bool flushed = out_.flush();
        if (!painted || !flushed || check_.failed() || out_.error() != QFileDevice::NoError) {
            QString reason = QStringLiteral("a page could not be written");
            if (out_.error() != QFileDevice::NoError)
                reason = out_.errorString();
            else if (check_.failed() || !flushed)
                reason = QStringLiteral("the file could not take all its bytes (is the disk full?)");
            error_ = cannotWrite(reason);
            out_.cancelWriting();
            out_.commit();
            return false;
        }
        if (!out_.commit()) {
            error_ = cannotWrite(out_.errorString());
            return false;
        }
        return true;
    }

    void abort() override
    {
        if (pages_)
            pages_->abort();
        endWriter();
        document_.reset();
        out_.cancelWriting();
    }

    PageGeometry geometry() const override { return geometry_; }
    int pagesStarted() const override { return pagesStarted_; }
    QString errorText() const override { return error_; }

private:
    // The document's tail (with its fonts) is written and the writer let go.
    bool endWriter()
    {
        const bool ended = !pdfPainter_.isActive() || pdfPainter_.end();
        writer_.reset();
        return ended;
    }

    // Our writer's tail (fonts, page tree, cross-references) when every page came.
    bool endDocument(bool complete)
    {
        const bool ended = !document_ || !complete || document_->finish();
        document_.reset();
        return ended;
    }

    QString cannotWrite(const QString& reason) const
    {
        return QStringLiteral("The PDF file %1 cannot be written: %2").arg(target_, reason);
    }

    QString target_;
    QString title_;
    QPageLayout layout_;
    QSaveFile out_;
    WriteCheck check_ { out_ };
    std::unique_ptr<PdfDocumentWriter> document_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter pdfPainter_;
    std::unique_ptr<PagePipeline> pages_; // after the painter: stopped before it goes
    PageGeometry geometry_;
    int copies_ = 1;
    bool writerThread_ = false;
    int pagesStarted_ = 1;
    bool writerOk_ = false;
    QString error_;
};

} // namespace

QList<PrinterDevice> PdfPrinterBackend::printers() const
{
    return { { deviceName(), driverName(), output_, QStringLiteral("PDF (file)") } };
}

std::optional<DeviceMode> PdfPrinterBackend::defaultDeviceMode(const PrinterDevice&) const
{
    DeviceMode mode;
    mode.yResolution = kResolution;
    mode.hasResolution = true;
    return mode;
}

PageGeometry PdfPrinterBackend::geometry(const PrinterDevice&, const DeviceMode& mode) const
{
    return geometryFor(mode);
}

std::unique_ptr<PrintSurface> PdfPrinterBackend::begin(
    const PrinterDevice&, const DeviceMode& mode, const QString& title, QString* error)
{
    auto surface = std::make_unique<PdfSurface>(output_, mode, title, writerThread_, qtWriter_);
    if (!surface->start()) {
        if (error)
            *error = surface->errorText();
        surface->abort();
        return nullptr;
    }
    return surface;
}

std::unique_ptr<PdfPrinterBackend> makePdfBackend()
{
    return std::make_unique<PdfPrinterBackend>();
}

} // namespace sk
