// Print queues through Qt PrintSupport (CUPS underneath).
#include "platform/print/PagePipeline.h"
#include "platform/print/PaperSizes.h"
#include "platform/print/PaperSource.h"
#include "platform/print/PrinterBackend.h"

#include <QFile>
#include <QLibrary>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>

namespace sk {
namespace {

// The driver's "*DefaultResolution" from its PPD, fetched through the CUPS client library that
// Qt's print support already loads. `lpoptions` cannot fetch a driver from a server on a unix
// socket (CUPS_SERVER=/path/cups.sock); this can. 0 when unknown.
int ppdDefaultResolution(const QString& queue)
{
    using GetPpd = const char* (*)(const char*);
    QLibrary cups(QStringLiteral("cups"), 2);
    const auto getPpd = reinterpret_cast<GetPpd>(cups.resolve("cupsGetPPD"));
    if (!getPpd)
        return 0;
    const char* fetched = getPpd(queue.toUtf8().constData());
    if (!fetched)
        return 0;
    const QString path = QString::fromLocal8Bit(fetched);
    QFile ppd(path);
    int dpi = 0;
    if (ppd.open(QIODevice::ReadOnly)) {
        static const QRegularExpression def(QStringLiteral("^\\*DefaultResolution:\\s*(\\d+)(x\\d+)?dpi"),
            QRegularExpression::MultilineOption);
        const auto m = def.match(QString::fromLatin1(ppd.readAll()));
        if (m.hasMatch())
            dpi = m.captured(1).toInt();
    }
    QFile::remove(path); // a temporary copy made for us
    return dpi;
}

// Qt reports 1200 dpi for every queue; the driver's own default resolution is what the device
// really prints at. `lpoptions -l` marks the default of each option with "*".
int driverResolution(const QPrinterInfo& info)
{
    QProcess lp;
    lp.start(QStringLiteral("lpoptions"), { QStringLiteral("-p"), info.printerName(), QStringLiteral("-l") });
    if (lp.waitForFinished(5000) && lp.exitStatus() == QProcess::NormalExit) {
        static const QRegularExpression def(
            QStringLiteral("^Resolution/[^:]*:.*\\*(\\d+)(x\\d+)?dpi"), QRegularExpression::MultilineOption);
        const auto m = def.match(QString::fromLocal8Bit(lp.readAllStandardOutput()));
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    if (const int fromDriver = ppdDefaultResolution(info.printerName()); fromDriver > 0)
        return fromDriver;
    const QList<int> supported = info.supportedResolutions();
    return supported.isEmpty() ? 300 : supported.first();
}

void applyMode(QPrinter& printer, const DeviceMode& mode)
{
    printer.setPageSize(pageSizeForCode(mode.paperSize, mode.paperWidth, mode.paperLength));
    printer.setPageOrientation(mode.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, mode.copies));
    if (mode.defaultSource != kAutoPaperBin)
        if (const auto source = paperSourceForBin(mode.defaultSource))
            printer.setPaperSource(*source);
    printer.setResolution(mode.yResolution > 0 ? mode.yResolution : 300);
    printer.setFullPage(false);
}

PageGeometry geometryOf(const QPrinter& printer, int dpi)
{
    const QPageLayout layout = printer.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Inch);
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    PageGeometry g;
    g.dpiX = g.dpiY = dpi;
    g.physicalWidth = int(std::lround(full.width() * dpi));
    g.physicalHeight = int(std::lround(full.height() * dpi));
    g.offsetX = int(std::lround(paint.left() * dpi));
    g.offsetY = int(std::lround(paint.top() * dpi));
    return g;
}

// The document goes to the queue as Qt's print support writes it; pages are drawn into
// recordings and played onto the printer in order (by a thread of their own when asked).
class QueueSurface final : public PrintSurface {
public:
    QueueSurface(const QPrinterInfo& info, const DeviceMode& mode, const QString& title, bool writerThread)
        : printer_(info, QPrinter::HighResolution)
        , writerThread_(writerThread)
    {
        applyMode(printer_, mode);
        printer_.setDocName(title);
        dpi_ = printer_.resolution();
    }
    bool start()
    {
        if (!painter_.begin(&printer_))
            return false;
        // The painter's origin is the printable area's corner, as on the printer itself.
        const PageGeometry g = geometry();
        pages_ = std::make_unique<PagePipeline>([this](const PageRecording& page) { page.play(painter_); },
            [this] { return printer_.newPage(); }, [this](bool complete) { return end(complete); },
            PageFormat { dpi_, g.physicalWidth - 2 * g.offsetX, g.physicalHeight - 2 * g.offsetY }, 1,
            writerThread_);
        return true;
    }
    QPainter* painter() override { return pages_->painter(); }
    void newPage() override
    {
        pages_->newPage();
        ++pagesStarted_;
    }
    // A page the queue refused fails the document.
    bool finish() override { return pages_->finish(); }
    void abort() override
    {
        if (pages_)
            pages_->abort();
        else
            end(false);
    }
    PageGeometry geometry() const override { return geometryOf(printer_, dpi_); }
    int pagesStarted() const override { return pagesStarted_; }

private:
    // The document goes to the queue, or is dropped there.
    bool end(bool complete)
    {
        if (!complete)
            printer_.abort();
        return (!painter_.isActive() || painter_.end()) && complete;
    }

    QPrinter printer_;
    QPainter painter_;
    std::unique_ptr<PagePipeline> pages_; // after the painter: stopped before it goes
    bool writerThread_ = false;
    int dpi_ = 300;
    int pagesStarted_ = 1;
};

class QueueBackend final : public PrinterBackend {
public:
    QList<PrinterDevice> printers() const override
    {
        QList<PrinterDevice> out;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            out.push_back(
                { info.printerName(), info.makeAndModel(), QStringLiteral("CUPS"), info.printerName() });
        return out;
    }
    QString defaultPrinter() const override { return QPrinterInfo::defaultPrinterName(); }
    bool owns(const PrinterDevice& printer) const override
    {
        return !QPrinterInfo::printerInfo(printer.device).isNull();
    }

    std::optional<DeviceMode> defaultDeviceMode(const PrinterDevice& printer) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer.device);
        if (info.isNull())
            return std::nullopt;
        DeviceMode mode;
        const QPageSize size
            = info.defaultPageSize().isValid() ? info.defaultPageSize() : QPageSize(QPageSize::Letter);
        mode.paperSize = paperCodeFor(size);
        tenthsOfMm(size, &mode.paperWidth, &mode.paperLength);
        mode.yResolution = driverResolution(info);
        mode.hasResolution = true;
        return mode;
    }

    PageGeometry geometry(const PrinterDevice& printer, const DeviceMode& mode) const override
    {
        QPrinter p(QPrinterInfo::printerInfo(printer.device), QPrinter::HighResolution);
        applyMode(p, mode);
        return geometryOf(p, p.resolution());
    }

    std::unique_ptr<PrintSurface> begin(
        const PrinterDevice& printer, const DeviceMode& mode, const QString& title, QString* error) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer.device);
        auto surface = std::make_unique<QueueSurface>(info, mode, title, writerThread_);
        if (info.isNull() || !surface->start()) {
            if (error)
                *error = QStringLiteral("Printer selected is not valid");
            return nullptr;
        }
        return surface;
    }
    void setWriterThread(bool on) override { writerThread_ = on; }

private:
    bool writerThread_ = DefaultWriterThread();
};

} // namespace

std::unique_ptr<PrinterBackend> makeQueueBackend()
{
    return std::make_unique<QueueBackend>();
}

} // namespace sk
