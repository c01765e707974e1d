#pragma once
// The rules of "Select Printer and Set Options": choosing the printer (stored in the template at
// once), its orientation, paper and paper source, the printer class for bar codes with its
// override, the bar-code mode, and what OK stores in the form-data record.
#include "platform/print/PrinterTypes.h"

#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sk {

class FormData;
class Reporter;
class TSysPrinter;

// The class radio buttons, in the order the dialog shows them: caption and class code. The
// 9-pin button exists but is hidden.
struct PrinterClassChoice {
    const char* caption;
    int printerClass;
    bool visible;
};
const std::vector<PrinterClassChoice>& PrinterClassChoices();

// Paper sizes and paper sources the dialog offers: Windows code and name.
const std::vector<std::pair<int, std::string>>& PaperSizeChoices();
const std::vector<std::pair<int, std::string>>& PaperSourceChoices();

class PrinterSetupForm {
public:
    // `rederive` passes the label layer's bar-code fields through the bar-code choices again for
    // a new class (the designer's canvas list; see ReDeriveSavedLabelFields for the table).
    PrinterSetupForm(
        TSysPrinter& printer, FormData& form, Reporter* reporter, std::function<void(int)> rederive);

    // On show.
    QStringList printers() const { return printers_; }
    int printerIndex() const { return printerIndex_; }
    bool classOverride() const { return classOverride_; }
    int checkedClass() const { return checkedClass_; }
    bool classButtonsEnabled() const { return classOverride_; }
    bool driverOverride() const { return driverOverride_; }
    // The "Bar Codes" group: always "Bitmap"; disabled for the dot-matrix classes.
    bool trueTypeShown() const { return false; }
    bool barcodeModeEnabled() const { return checkedClass_ != 3 && checkedClass_ != 4; }

    // The current printer's device mode; none when its driver offers none (the controls are
    // then disabled).
    bool hasDeviceMode() const;
    bool landscape() const;
    int paperSize() const;
    int paperSource() const;

    // Choosing another printer selects it at once and stores its driver, device and port in the
    // template; without the class override the detected class is stored and the bar-code fields
    // are derived again. False when it could not be selected (the message was shown).
    bool choosePrinter(int index);
    void setClassOverride(bool on) { classOverride_ = on; }
    void checkClass(int printerClass);
    void setDriverOverride(bool on) { driverOverride_ = on; }
    // Either item of the "Bar Codes" group: the selection returns to "Bitmap" and the template's
    // TrueType flag is stored false.
    void chooseBarcodeMode(bool trueType);
    // Device-mode changes of the current printer; false (message shown) when the driver has no
    // device mode.
    bool setLandscape(bool landscape);
    bool setPaperSize(int code);
    bool setPaperSource(int bin);
    // The driver's own properties dialog gave this device mode: the printer is selected again
    // with it.
    void applyDriverProperties(const DeviceMode& mode);
    PrinterDevice currentDevice() const;

    // OK.
    void ok();

    // The class the current printer is detected as.
    int detectedClass() const;

private:
    bool deviceModeChange(const std::function<void()>& change);
    void refresh();

    TSysPrinter& printer_;
    FormData& form_;
    Reporter* reporter_;
    std::function<void(int)> rederive_;
    QStringList printers_;
    int printerIndex_ = -1;
    bool classOverride_ = false;
    bool classOverrideAtOpen_ = false;
    int checkedClass_ = 0;
    bool driverOverride_ = false;
};

// Passes the bar-code fields of the template's label table (savelbl.dbf in `programDir`) through
// the bar-code choices for `printerClass` and stores them when any changed.
void ReDeriveSavedLabelFields(const std::filesystem::path& programDir, int printerClass, Reporter* reporter);

} // namespace sk
