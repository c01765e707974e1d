/*
 * Holds the printer object's state: a printer list built once from the queue backend and then the
 * PDF backend, the selected index with its device mode, and at most one open print surface.
 * Selection, the device-mode getters and page geometry all go through printerIndex(), which picks
 * the default printer on first use. A document runs beginDocument, newPage as often as needed,
 * then endDocument or abort. While one is open, the printer cannot be reselected and the device
 * mode cannot be changed. The two free functions map a driver name to a printer class and a class
 * to a resolution.
 */
#include "print/SysPrint.h"

#include "model/MessageNumbers.h"
#include "model/Reporter.h"
#include "platform/Cp1252.h"

namespace sk {

using namespace printer_errors;

TSysPrinter::TSysPrinter(std::unique_ptr<PrinterBackend> queues, Reporter* reporter)
    : queues_(std::move(queues))
    , pdf_(makePdfBackend())
    , reporter_(reporter)
{
}

TSysPrinter::~TSysPrinter()
{
    // A surface left open when the object dies is aborted, not finished, so a half-drawn document
    // never reaches the printer.
    if (surface_)
        surface_->abort();
}

const std::vector<PrinterDevice>& TSysPrinter::printers()
{
    // The list is filled only on the first call; printers added later are not picked up by this
    // object.
    if (!listBuilt_) {
        if (queues_)
            for (const PrinterDevice& p : queues_->printers())
                list_.push_back(p);
        for (const PrinterDevice& p : pdf_->printers())
            list_.push_back(p);
        listBuilt_ = true;
    }
    return list_;
}

QStringList TSysPrinter::printerNames()
{
    QStringList names;
    for (const auto& p : printers())
        names << p.displayName;
    return names;
}

PrinterBackend* TSysPrinter::backendFor(const PrinterDevice& p) const
{
    // The PDF backend claims its own entries; every other entry goes to the queue backend, which
    // may be null.
    if (pdf_->owns(p))
        return pdf_.get();
    return queues_.get();
}

int TSysPrinter::printerIndex()
{
    if (index_ < 0)
        setPrinterIndex(-1);
    return index_;
}

void TSysPrinter::selectIndex(int index)
{
    index_ = index;
    // The old mode is dropped first, so a printer whose backend is missing is left with no device
    // mode, and every mode getter then throws kNotSupported.
    mode_.reset();
    const PrinterDevice& p = list_[size_t(index)];
    if (PrinterBackend* b = backendFor(p))
        mode_ = b->defaultDeviceMode(p);
}

void TSysPrinter::setPrinterIndex(int index)
{
    if (printing_)
        throw PrinterError(kInProgress);
    const auto& list = printers();
    if (index == -1) {
        // The system's default queue; with none, the PDF printer.
        const QString def = queues_ ? queues_->defaultPrinter() : QString();
        int found = -1;
        // When several entries match, the last one in the list wins, here and in the PDF search
        // below.
        for (size_t i = 0; i < list.size(); ++i)
            if (!def.isEmpty() && list[i].device == def)
                found = int(i);
        if (found < 0)
            for (size_t i = 0; i < list.size(); ++i)
                if (pdf_->owns(list[i]))
                    found = int(i);
        if (found < 0)
            throw PrinterError(kNoDefault);
        selectIndex(found);
        return;
    }
    if (index < 0 || index >= int(list.size()))
        throw PrinterError(kIndexRange);
    selectIndex(index);
}

bool TSysPrinter::setPrinter(
    const QString& device, const QString& driver, const QString& port, const std::optional<DeviceMode>& mode)
{
    const auto& list = printers();
    int found = -1;
    // The match is on device name alone; driver and port do not take part in the search.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].device == device)
            found = int(i);
    bool ok = true;
    if (found < 0) {
        // The fallback is the last entry of the list, which is normally the PDF printer because it
        // is appended after the queues.
        found = int(list.size()) - 1;
        if (reporter_)
            reporter_->ShowMessageBox(kMsgPrinterNotInstalled, toCp1252(device));
        ok = false;
    }
    setPrinterIndex(found);
    // A given mode replaces the default device mode that selectIndex just loaded.
    if (mode)
        mode_ = mode;
    return ok;
}

const PrinterDevice& TSysPrinter::selected()
{
    printerIndex();
    return list_[size_t(index_)];
}

QString TSysPrinter::device()
{
    return selected().device;
}
QString TSysPrinter::driver()
{
    return selected().driver;
}
QString TSysPrinter::port()
{
    return selected().port;
}

DeviceMode& TSysPrinter::modeForRead()
{
    printerIndex();
    if (!mode_)
        throw PrinterError(kNotSupported);
    return *mode_;
}

DeviceMode& TSysPrinter::modeForChange()
{
    // The mode is checked first, so a printer without a mode reports kNotSupported even while
    // printing.
    DeviceMode& m = modeForRead();
    if (printing_)
        throw PrinterError(kInProgress);
    return m;
}

bool TSysPrinter::landscape()
{
    return modeForRead().landscape;
}
QString TSysPrinter::orientationCode()
{
    return landscape() ? QStringLiteral("L") : QStringLiteral("P");
}
void TSysPrinter::setLandscape(bool on)
{
    modeForChange().landscape = on;
}
int TSysPrinter::paperSize()
{
    return modeForRead().paperSize;
}
void TSysPrinter::setPaperSize(int code)
{
    modeForChange().paperSize = code;
}
int TSysPrinter::paperWidth()
{
    return modeForRead().paperWidth;
}
void TSysPrinter::setPaperWidth(int v)
{
    modeForChange().paperWidth = v;
}
int TSysPrinter::paperLength()
{
    return modeForRead().paperLength;
}
void TSysPrinter::setPaperLength(int v)
{
    modeForChange().paperLength = v;
}
int TSysPrinter::copies()
{
    return modeForRead().copies;
}
void TSysPrinter::setCopies(int c)
{
    // The count never drops below 1: for example, 0 or -3 is stored as 1.
    modeForChange().copies = std::max(1, c);
}
int TSysPrinter::paperSource()
{
    return modeForRead().defaultSource;
}
void TSysPrinter::setPaperSource(int bin)
{
    modeForChange().defaultSource = bin;
}

int TSysPrinter::resolution()
{
    printerIndex();
    // Only the vertical resolution is reported.
    return mode_ && mode_->hasResolution ? mode_->yResolution : 0;
}

const std::optional<DeviceMode>& TSysPrinter::deviceMode()
{
    printerIndex();
    return mode_;
}

void TSysPrinter::dropDeviceMode()
{
    printerIndex();
    mode_.reset();
}

PageGeometry TSysPrinter::pageGeometry()
{
    // While a document is open, the live surface's geometry is used; otherwise the backend
    // computes it, with a default DeviceMode when the printer has none.
    if (surface_)
        return surface_->geometry();
    const PrinterDevice& p = selected();
    PrinterBackend* b = backendFor(p);
    if (!b)
        throw PrinterError(kNotValid);
    return b->geometry(p, mode_ ? *mode_ : DeviceMode {});
}

void TSysPrinter::beginDocument(const QString& title)
{
    if (printing_)
        throw PrinterError(kInProgress);
    const PrinterDevice& p = selected();
    PrinterBackend* b = backendFor(p);
    QString error;
    // The title passed to the backend is cut to its first 31 characters.
    surface_ = b ? b->begin(p, mode_ ? *mode_ : DeviceMode {}, title.left(31), &error) : nullptr;
    // The backend's own error text is raised when it gives one; otherwise kNotValid is raised.
    if (!surface_)
        throw PrinterError(error.isEmpty() ? kNotValid : error.toStdString());
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
}

void TSysPrinter::newPage()
{
    if (!printing_)
        throw PrinterError(kNotPrinting);
    surface_->newPage();
    ++pageNumber_;
}

void TSysPrinter::endDocument()
{
    if (!printing_)
        throw PrinterError(kNotPrinting);
    bool ok = true;
    QString error;
    // An aborted document is not finished and is not counted in documentsEnded_.
    if (!aborted_) {
        ok = surface_->finish();
        if (!ok)
            error = surface_->errorText();
        ++documentsEnded_;
    }
    // The state is reset before any throw, so a failed finish still leaves the object ready for a
    // new document.
    surface_.reset();
    printing_ = false;
    aborted_ = false;
    pageNumber_ = 0;
    if (!ok)
        throw PrinterError(error.isEmpty() ? std::string(kNotValid) : error.toStdString());
}

void TSysPrinter::abort()
{
    if (!printing_)
        throw PrinterError(kNotPrinting);
    surface_->abort();
    // The flag makes the endDocument call below skip finish() and the document count.
    aborted_ = true;
    endDocument();
}

void TSysPrinter::setWriterThread(bool on)
{
    if (queues_)
        queues_->setWriterThread(on);
    pdf_->setWriterThread(on);
}

bool TSysPrinter::spools()
{
    return !pdf_->owns(selected());
}

int DetectPrinterClass(const QString& driverName, int resolution)
{
    const QString name = driverName.toUpper();
    // The matches are plain substrings of the upper-cased driver name, so "HL" or "JET" can match
    // anywhere inside the name.
    auto any = [&](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (name.contains(QLatin1String(w)))
                return true;
        return false;
    };
    // Laser words are tested before ink-jet words, so a name containing both, such as "LASERJET",
    // is taken as a laser.
    if (any({ "LASER", "LBP", "HL", "PAGEMARQ", "SILENTWRITER" }))
        return resolution <= 300 ? 1 : 0;
    if (any({ "JET", "HJ", "STYLUS", "BUBBLE" }))
        return 2;
    return 4;
}

int ClassResolution(int printerClass)
{
    // Bits from 0x80 up are ignored: for example, 0x85 is read as class 5 and gives 1200.
    switch (printerClass & 0x7F) {
    case 1:
    case 2:
        return 300;
    case 5:
        return 1200;
    default:
        return 600;
    }
}

} // namespace sk
