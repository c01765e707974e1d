#pragma once
// Where printers come from: the print queues of the system, and our built-in PDF printer.
#include "platform/print/PrintSurface.h"
#include "platform/print/PrinterTypes.h"

#include <QList>

#include <memory>
#include <optional>

namespace sk {

class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    virtual QList<PrinterDevice> printers() const = 0;
    // The queue the system names as default, or empty.
    virtual QString defaultPrinter() const = 0;
    // True when this backend serves the printer.
    virtual bool owns(const PrinterDevice& printer) const = 0;
    // The driver's default settings; none when the driver offers no device mode.
    virtual std::optional<DeviceMode> defaultDeviceMode(const PrinterDevice& printer) const = 0;
    virtual PageGeometry geometry(const PrinterDevice& printer, const DeviceMode& mode) const = 0;
    // Starts a spooled document; null with `error` set when the device cannot be opened.
    virtual std::unique_ptr<PrintSurface> begin(
        const PrinterDevice& printer, const DeviceMode& mode, const QString& title, QString* error)
        = 0;
    // Whether a document's pages are written by a thread of their own beside the drawing; the
    // output is the same either way. Backends that cannot do it keep drawing and writing on
    // one thread.
    virtual void setWriterThread(bool) { }
};

// Whether documents get a writer thread when nobody says: only a machine with more than one
// core gains from it.
bool DefaultWriterThread();

// The print queues Qt sees (CUPS).
std::unique_ptr<PrinterBackend> makeQueueBackend();

// The built-in PDF printer: a 600 dpi page writer whose jobs land in a file.
class PdfPrinterBackend;
std::unique_ptr<PdfPrinterBackend> makePdfBackend();

} // namespace sk
