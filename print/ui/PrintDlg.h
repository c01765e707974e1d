#pragma once
// The "Print Labels" dialog over PrintLabelsForm: the printer it prints on, the counts of the
// job, the import block, and the buttons that print, preview, print the alignment page, set up
// the printer or choose and edit the data file.
#include "print/PrintLabels.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace sk {

class TPrintDlg : public QDialog {
    Q_OBJECT
public:
    enum class Action { Print, Cancel, TestPrint };

    explicit TPrintDlg(QWidget* parent = nullptr);

    // Shows the dialog modally over `form` (kept up to date as the user edits) and says which
    // button closed it; Print and Cancel have stored what they store.
    Action run(PrintLabelsForm& form);

    // Hooks the windows around it fill in; a button whose hook is empty is disabled.
    std::function<void(const PrintJob& job, const std::string& importFile)> preview; // "Print Preview"
    std::function<std::optional<PrintLabelsSetting>()> setupPrinter; // "&Setup Printer": the new printer
    std::function<std::optional<std::string>(const std::string& current)> browseImport; // "Browse"
    std::function<void(const std::string& file)> editImport; // "Edit"
    std::function<void(const QString& topic)> help; // "Help"

private:
    void show(const PrintLabelsForm& form);
    void showSetting(const PrintLabelsSetting& setting);
    void take(); // the spin boxes into the form
    void finish(Action action);

    PrintLabelsForm* form_ = nullptr;
    Action action_ = Action::Cancel;
    QLabel* printer_ = nullptr;
    QLabel* class_ = nullptr;
    QLabel* mode_ = nullptr;
    QLabel* importFile_ = nullptr;
    QSpinBox* labels_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QSpinBox* startLabel_ = nullptr;
    QSpinBox* startRecord_ = nullptr;
    QSpinBox* useRecords_ = nullptr;
    QCheckBox* scan_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* testPrint_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* setup_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* edit_ = nullptr;
};

} // namespace sk
