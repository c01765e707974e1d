#include "platform/print/PdfPrinter.h"

#include "platform/print/PaperSizes.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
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

// A recorded page that reports the writer's resolution and page size, so whatever draws on it
// sizes itself exactly as on the writer.
class PagePicture final : public QPicture {
public:
    PagePicture(int dpi, int widthDots, int heightDots)
        : dpi_(dpi)
        , width_(widthDots)
        , height_(heightDots)
    {
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmWidth:
            return width_;
        case PdmHeight:
            return height_;
        case PdmWidthMM:
            return int(width_ * 25.4 / dpi_);
        case PdmHeightMM:
            return int(height_ * 25.4 / dpi_);
        default:
            return QPicture::metric(m);
        }
    }

private:
    int dpi_;
    int width_;
    int height_;
};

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
// Device copies are made by replaying each recorded page.
class PdfSurface final : public PrintSurface {
public:
    PdfSurface(const QString& file, const DeviceMode& mode, const QString& title)
        : target_(file)
        , geometry_(geometryFor(mode))
        , copies_(std::max(1, mode.copies))
    {
        out_.setFileName(file);
        writerOk_ = out_.open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(&check_);
        writer_->setResolution(PdfPrinterBackend::kResolution);
        writer_->setPageLayout(layoutFor(mode));
        writer_->setTitle(title);
        writer_->setCreator(QStringLiteral("Stikora"));
    }

    bool start()
    {
        if (!writerOk_ || !pdfPainter_.begin(writer_.get())) {
            error_ = cannotWrite(out_.errorString());
            return false;
        }
        beginPageRecording();
        return true;
    }

    QPainter* painter() override { return copies_ > 1 ? &recorder_ : &pdfPainter_; }

    void newPage() override
    {
        flushPage();
        if (!writer_->newPage())
            pageFailed_ = true;
        beginPageRecording();
        ++pages_;
    }

    // The file goes into place only when every page was written.
    bool finish() override
    {
        flushPage();
        const bool painted = pdfPainter_.end();
        writer_.reset();
        const bool flushed = out_.flush();
        if (!painted || pageFailed_ || !flushed || check_.failed() || out_.error() != QFileDevice::NoError) {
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
        if (recorder_.isActive())
            recorder_.end();
        if (pdfPainter_.isActive())
            pdfPainter_.end();
        writer_.reset();
        out_.cancelWriting();
    }

    PageGeometry geometry() const override { return geometry_; }
    int pagesStarted() const override { return pages_; }
    QString errorText() const override { return error_; }

private:
    QString cannotWrite(const QString& reason) const
    {
        return QStringLiteral("The PDF file %1 cannot be written: %2").arg(target_, reason);
    }

    void beginPageRecording()
    {
        if (copies_ <= 1)
            return;
        page_ = std::make_unique<PagePicture>(
            PdfPrinterBackend::kResolution, geometry_.physicalWidth, geometry_.physicalHeight);
        recorder_.begin(page_.get());
    }

    // The page as drawn goes out `copies_` times.
    void flushPage()
    {
        if (copies_ <= 1 || !recorder_.isActive())
            return;
        recorder_.end();
        for (int i = 0; i < copies_; ++i) {
            if (i > 0)
                writer_->newPage();
            pdfPainter_.drawPicture(0, 0, *page_);
        }
    }

    QString target_;
    QSaveFile out_;
    WriteCheck check_ { out_ };
    std::unique_ptr<QPdfWriter> writer_;
    QPainter pdfPainter_;
    QPainter recorder_;
    std::unique_ptr<PagePicture> page_;
    PageGeometry geometry_;
    int copies_ = 1;
    int pages_ = 1;
    bool writerOk_ = false;
    bool pageFailed_ = false;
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
    auto surface = std::make_unique<PdfSurface>(output_, mode, title);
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
