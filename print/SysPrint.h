#pragma once
// The process-wide printer object: the printer list, the selected printer and its device mode,
// page geometry, and the document state machine (begin, new page, end, abort).
#include "platform/print/PdfPrinter.h"
#include "platform/print/PrintSurface.h"
#include "platform/print/PrinterBackend.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace sk {

class Reporter;

// What the printer object raises; the texts are the printer layer's own.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace printer_errors {
inline constexpr const char* kNotSupported = "Operation not supported on selected printer";
inline constexpr const char* kNotValid = "Printer selected is not valid";
inline constexpr const char* kInProgress = "Printing in progress";
inline constexpr const char* kNotPrinting = "Printer is not currently printing";
inline constexpr const char* kIndexRange = "Printer index out of range";
inline constexpr const char* kNoDefault = "There is no default printer currently selected";
} // namespace printer_errors

class TSysPrinter {
public:
    // The queue backend may be null (no print system); the PDF printer is always there.
    TSysPrinter(std::unique_ptr<PrinterBackend> queues, Reporter* reporter = nullptr);
    ~TSysPrinter();

    // Printer list, built once: the queues, then the PDF printer.
    const std::vector<PrinterDevice>& printers();
    QStringList printerNames();
    int printerIndex(); // selecting the default printer on first use
    void setPrinterIndex(int index); // -1: the default printer

    // Finds the printer by device name. Not found: the last printer of the list is selected,
    // catalogue message 79 is shown with the device name, and false is returned.
    bool setPrinter(const QString& device, const QString& driver, const QString& port,
        const std::optional<DeviceMode>& mode = std::nullopt);

    QString device();
    QString driver();
    QString port();

    // Device mode: each fails with "Operation not supported on selected printer" without one;
    // setters fail with "Printing in progress" while a document is open.
    bool landscape();
    QString orientationCode(); // "L" or "P"
    void setLandscape(bool landscape);
    int paperSize();
    void setPaperSize(int code);
    int paperWidth();
    void setPaperWidth(int tenthsMm);
    int paperLength();
    void setPaperLength(int tenthsMm);
    void setCopies(int copies);
    int copies();
    int paperSource();
    void setPaperSource(int bin);
    int resolution(); // 0 when the device mode holds none
    const std::optional<DeviceMode>& deviceMode();
    // For a driver that offers no device mode (tests, odd queues).
    void dropDeviceMode();

    PageGeometry pageGeometry();

    // Documents.
    void beginDocument(const QString& title = QStringLiteral("KOV3"));
    void newPage();
    void endDocument();
    void abort();
    bool printing() const { return printing_; }
    bool aborted() const { return aborted_; }
    int pageNumber() const { return pageNumber_; }
    PrintSurface* surface() { return surface_.get(); }
    // How many documents this object has handed to the spooler (begin ... end).
    int documentsEnded() const { return documentsEnded_; }

    PdfPrinterBackend& pdf() { return *pdf_; }
    // Whether pages are written by a thread of their own beside the drawing, on every printer
    // (by default when the machine has more than one core); documents come out the same.
    void setWriterThread(bool on);
    // Whether the selected printer hands its documents to a spooler. The PDF printer does not:
    // restarting its document would start the file again, so respooling passes it by.
    bool spools();

private:
    PrinterBackend* backendFor(const PrinterDevice& p) const;
    const PrinterDevice& selected();
    DeviceMode& modeForChange();
    DeviceMode& modeForRead();
    void selectIndex(int index);

    std::unique_ptr<PrinterBackend> queues_;
    std::unique_ptr<PdfPrinterBackend> pdf_;
    Reporter* reporter_ = nullptr;
    std::vector<PrinterDevice> list_;
    bool listBuilt_ = false;
    int index_ = -1;
    std::optional<DeviceMode> mode_;
    std::unique_ptr<PrintSurface> surface_;
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;
    int documentsEnded_ = 0;
};

// Printer class from the driver name (600 dpi laser 0, 300 dpi laser 1, ink jet 2, 24-pin 4).
int DetectPrinterClass(const QString& driverName, int resolution);

// Resolution a printer class is made for, as the imagesetting output compares it: 300 for
// classes 1 and 2, 1200 for class 5, 600 otherwise.
int ClassResolution(int printerClass);

} // namespace sk
