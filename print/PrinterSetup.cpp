/*
 * Supplies the dialog's fixed choice lists and the PrinterSetupForm logic that edits a TSysPrinter
 * and the template's FormData. The constructor reads the printer list, the current index and the
 * override flags. Choosing a printer writes its driver, device and port to the form right away.
 * Device-mode edits run through one PrinterError handler. ok() writes the class override and, with
 * the driver override, the paper settings. ReDeriveSavedLabelFields applies a class change to the
 * stored label table.
 */
#include "print/PrinterSetup.h"

#include "barcode/Bcfntctl.h"
#include "model/FieldRow.h"
#include "model/FormData.h"
#include "model/Reporter.h"
#include "platform/Cp1252.h"
#include "platform/print/PaperSizes.h"
#include "print/SysPrint.h"

namespace sk {

const std::vector<PrinterClassChoice>& PrinterClassChoices()
{
    // Built once, on the first call, and shared by every later caller.
    static const std::vector<PrinterClassChoice> choices = {
        { "Laser &300 dpi (HPLJ II, III)", 1, true },
        { "Laser &600 dpi (HPLJ 4)", 0, true },
        { "Laser &1200 dpi (Dots Per Inch) (HPLJ 5, 4000)", 5, true },
        { "Ink &Jet (300 dpi)", 2, true },
        { "1&20dpi Dot Matrix (9pin)", 3, false },
        { "Dot &Matrix (180 dpi)", 4, true },
    };
    return choices;
}

const std::vector<std::pair<int, std::string>>& PaperSizeChoices()
{
    // kCustomPaperCode marks the entry whose width and length come from the printer.
    static const std::vector<std::pair<int, std::string>> sizes = {
        { 1, "Letter" },
        { 5, "Legal" },
        { 7, "Executive" },
        { 9, "A4" },
        { 11, "A5" },
        { kCustomPaperCode, "Custom" },
    };
    return sizes;
}

const std::vector<std::pair<int, std::string>>& PaperSourceChoices()
{
    static const std::vector<std::pair<int, std::string>> sources = {
        { 7, "Automatically Select" },
        { 1, "Upper Tray" },
        { 2, "Lower Tray" },
        { 3, "Middle Tray" },
        { 4, "Manual Feed" },
        { 5, "Envelope" },
        { 6, "Envelope Manual" },
        { 8, "Tractor Feed" },
        { 9, "Small Format" },
        { 10, "Large Format" },
        { 11, "Large Capacity" },
        { 14, "Cassette" },
        { 15, "Form Source" },
    };
    return sources;
}

PrinterSetupForm::PrinterSetupForm(
    TSysPrinter& printer, FormData& form, Reporter* reporter, std::function<void(int)> rederive)
    : printer_(printer)
    , form_(form)
    , reporter_(reporter)
    , rederive_(std::move(rederive))
{
    printers_ = printer_.printerNames();
    // A printer that cannot be read leaves the index at -1 and shows the error. The form still
    // opens.
    try {
        printerIndex_ = printer_.printerIndex();
    } catch (const PrinterError& e) {
        printerIndex_ = -1;
        if (reporter_)
            reporter_->ShowText(e.what());
    }
    // The override state at open is kept, so ok() can tell whether the override was turned off
    // during this dialog.
    classOverride_ = classOverrideAtOpen_ = form_.classOverride();
    checkedClass_ = form_.printerClass(detectedClass());
    driverOverride_ = form_.printerOverride();
}

int PrinterSetupForm::detectedClass() const
{
    // With no printer selected, the class falls back to 4, the 180 dpi dot-matrix button.
    if (printerIndex_ < 0)
        return 4;
    return DetectPrinterClass(printer_.driver(), printer_.resolution());
}

bool PrinterSetupForm::hasDeviceMode() const
{
    // A printer with no device mode disables orientation, paper and source; those getters then
    // return false or 0.
    return printerIndex_ >= 0 && printer_.deviceMode().has_value();
}

bool PrinterSetupForm::landscape() const
{
    return hasDeviceMode() && printer_.deviceMode()->landscape;
}
int PrinterSetupForm::paperSize() const
{
    return hasDeviceMode() ? printer_.deviceMode()->paperSize : 0;
}
int PrinterSetupForm::paperSource() const
{
    return hasDeviceMode() ? printer_.deviceMode()->defaultSource : 0;
}

PrinterDevice PrinterSetupForm::currentDevice() const
{
    // Out-of-range indexes, including -1, give a default PrinterDevice.
    if (printerIndex_ < 0 || printerIndex_ >= int(printer_.printers().size()))
        return {};
    return printer_.printers()[size_t(printerIndex_)];
}

bool PrinterSetupForm::choosePrinter(int index)
{
    try {
        printer_.setPrinterIndex(index);
        // The index is read back from the printer instead of taken from `index`.
        printerIndex_ = printer_.printerIndex();
    } catch (const PrinterError& e) {
        if (reporter_)
            reporter_->ShowText(e.what());
        return false;
    }
    // Runs only after a successful selection, so a failed choice leaves the form unchanged.
    refresh();
    return true;
}

void PrinterSetupForm::refresh()
{
    form_.setPrinterDriver(toCp1252(printer_.driver()));
    form_.setPrinterDevice(toCp1252(printer_.device()));
    form_.setPrinterPort(toCp1252(printer_.port()));
    // With the class override on, the user's class stays and nothing is derived again.
    if (!classOverride_) {
        const int detected = detectedClass();
        form_.setPrinterClass(detected);
        checkedClass_ = detected;
        // Classes 3 and 4 are the dot-matrix buttons and always turn the TrueType flag off.
        if (detected == 3 || detected == 4)
            form_.setTrueType(false);
        if (rederive_)
            rederive_(detected);
    }
}

void PrinterSetupForm::checkClass(int printerClass)
{
    checkedClass_ = printerClass;
    if (printerClass == 3 || printerClass == 4)
        form_.setTrueType(false);
}

void PrinterSetupForm::chooseBarcodeMode(bool /*trueType*/)
{
    // Both items store TrueType as false; the argument is not used.
    form_.setTrueType(false);
}

bool PrinterSetupForm::deviceModeChange(const std::function<void()>& change)
{
    try {
        // Any PrinterError thrown by the change is shown and becomes false; other exceptions pass
        // through.
        change();
        return true;
    } catch (const PrinterError& e) {
        if (reporter_)
            reporter_->ShowText(e.what());
        return false;
    }
}

bool PrinterSetupForm::setLandscape(bool landscape)
{
    return deviceModeChange([&] { printer_.setLandscape(landscape); });
}

bool PrinterSetupForm::setPaperSize(int code)
{
    return deviceModeChange([&] {
        // The size is worked out from the printer's current width and length before any paper
        // field changes.
        const QPageSize size = pageSizeForCode(code, printer_.paperWidth(), printer_.paperLength());
        int width = 0, length = 0;
        // Width and length are written in tenths of a millimetre, after the code.
        tenthsOfMm(size, &width, &length);
        printer_.setPaperSize(code);
        printer_.setPaperWidth(width);
        printer_.setPaperLength(length);
    });
}

bool PrinterSetupForm::setPaperSource(int bin)
{
    return deviceModeChange([&] { printer_.setPaperSource(bin); });
}

void PrinterSetupForm::applyDriverProperties(const DeviceMode& mode)
{
    const PrinterDevice device = currentDevice();
    printer_.setPrinter(device.device, device.driver, device.port, mode);
    // The list and index are read again so the form matches the printer after reselection.
    printers_ = printer_.printerNames();
    printerIndex_ = printer_.printerIndex();
}

void PrinterSetupForm::ok()
{
    // With the override on, the checked class is stored and fields are derived again even if it
    // did not change.
    if (classOverride_) {
        form_.setPrinterClass(checkedClass_);
        form_.setClassOverride(true);
        if (rederive_)
            rederive_(checkedClass_);
    } else {
        form_.setClassOverride(false);
        // Example: override on at open, turned off now. The detected class replaces the stored one
        // and fields are derived again. If the override was off at open, refresh() has already
        // stored the class.
        if (classOverrideAtOpen_) {
            const int detected = detectedClass();
            form_.setPrinterClass(detected);
            if (rederive_)
                rederive_(detected);
        }
    }
    if (driverOverride_) {
        form_.setPrinterOverride(true);
        form_.setPrinterDriver(toCp1252(printer_.driver()));
        form_.setPrinterDevice(toCp1252(printer_.device()));
        form_.setPrinterPort(toCp1252(printer_.port()));
        // Paper settings are stored only when the driver offers a device mode; otherwise the form
        // keeps its previous paper values.
        if (hasDeviceMode()) {
            const DeviceMode& mode = *printer_.deviceMode();
            form_.setPaperSize(mode.paperSize);
            form_.setPaperWidth(mode.paperWidth);
            form_.setPaperLength(mode.paperLength);
            // Orientation is stored as "L" for landscape and "P" for portrait.
            form_.setOrientation(mode.landscape ? "L" : "P");
            form_.setPaperSource(mode.defaultSource);
        }
    } else {
        form_.setPrinterOverride(false);
    }
}

void ReDeriveSavedLabelFields(const std::filesystem::path& programDir, int printerClass, Reporter* reporter)
{
    dbf::DbfTable table;
    // A template without a label table is left untouched.
    if (!table.open(programDir / "savelbl.dbf"))
        return;
    FieldList fields;
    LoadTableIntoFieldList(table, fields, reporter);
    // The table is written only when at least one field changed, so an unchanged class leaves the
    // file as it is.
    if (ReDeriveBarcodeFields(fields, printerClass) > 0)
        SaveFieldListIntoTable(fields, table, reporter);
}

} // namespace sk
