#pragma once
// "Select Printer and Set Options" over PrinterSetupForm: the printer, its orientation, paper
// and paper source, the printer class for bar codes and its override, the template's own
// printer, the bar-code mode, and the driver's own properties through the system print dialog.
#include "print/PrinterSetup.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace sk {

// The driver's own properties dialog (the system print dialog) on `mode` of `device`; the
// changed device mode, or none when it was cancelled.
std::optional<DeviceMode> ShowDriverProperties(
    const PrinterDevice& device, const DeviceMode& mode, QWidget* parent);

class TPrinterSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrinterSetupDlg(QWidget* parent = nullptr);

    // Shows the dialog modally over `form`; true when OK stored the choices.
    bool run(PrinterSetupForm& form);

    // "&Setup Printer": the driver's properties; ShowDriverProperties unless a test replaces it.
    std::function<std::optional<DeviceMode>(const PrinterDevice&, const DeviceMode&)> driverProperties;
    std::function<void(const QString& topic)> help; // "Help"

private:
    void show();
    void showDeviceMode();

    PrinterSetupForm* form_ = nullptr;
    bool updating_ = false;
    QComboBox* printers_ = nullptr;
    QPushButton* setup_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QComboBox* paper_ = nullptr;
    QComboBox* source_ = nullptr;
    std::vector<QRadioButton*> classes_;
    QCheckBox* classOverride_ = nullptr;
    QCheckBox* driverOverride_ = nullptr;
    QRadioButton* trueType_ = nullptr;
    QRadioButton* bitmap_ = nullptr;
    QPushButton* help_ = nullptr;
};

} // namespace sk
