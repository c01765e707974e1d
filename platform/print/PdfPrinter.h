#pragma once
// The built-in PDF printer: always present, the default when the system has no print queue.
// It prints at 600 dpi with no unprintable strip, and its jobs land in a PDF file.
#include "platform/print/PrinterBackend.h"

namespace sk {

class PdfPrinterBackend final : public PrinterBackend {
public:
    static constexpr int kResolution = 600;
    static QString deviceName() { return QStringLiteral("PDF"); }
    // Its driver name reads as a 600 dpi laser to printer class detection.
    static QString driverName() { return QStringLiteral("Stikora PDF Laser 600"); }

    // Where the next document is written.
    void setOutputFile(const QString& path) { output_ = path; }
    const QString& outputFile() const { return output_; }
    // Whether pages are written by a thread of their own beside the drawing (the default on a
    // machine with more than one core); the file is the same either way.
    void setWriterThread(bool on) override { writerThread_ = on; }
    bool writerThread() const { return writerThread_; }
    // Pages are written by our own PDF writer; Qt's writer is kept for the benchmark, which
    // measures both on the same pages.
    void setQtWriter(bool on) { qtWriter_ = on; }
    bool qtWriter() const { return qtWriter_; }

    QList<PrinterDevice> printers() const override;
    QString defaultPrinter() const override { return {}; }
    bool owns(const PrinterDevice& printer) const override { return printer.device == deviceName(); }
    std::optional<DeviceMode> defaultDeviceMode(const PrinterDevice& printer) const override;
    PageGeometry geometry(const PrinterDevice& printer, const DeviceMode& mode) const override;
    std::unique_ptr<PrintSurface> begin(
        const PrinterDevice& printer, const DeviceMode& mode, const QString& title, QString* error) override;

private:
    QString output_ = QStringLiteral("stikora.pdf");
    bool writerThread_ = DefaultWriterThread();
    bool qtWriter_ = false;
};

} // namespace sk
