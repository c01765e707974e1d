#pragma once
// "Select Data Import" over ImportSelection: the data file name, "&Browse" for it, "Co&nnect"
// it to the template or "Di&sconnect" the template from its data.
#include "vardata/Impsel.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace sk {

// The file dialog "&Browse" opens; tests put a scripted answer in its place.
using ImportFileChooser = std::function<std::optional<QString>(
    const QString& title, const QString& filter, const QString& current)>;

// The data file filters of the file dialogs, as the dialog takes them.
QString importOpenFilter();

class TImportSelectForm final : public QDialog {
    Q_OBJECT
public:
    explicit TImportSelectForm(QWidget* parent = nullptr);

    // Shows the dialog modally over `selection`; the template's new data file ("" after
    // Disconnect), none when the dialog was closed without either.
    std::optional<std::string> run(ImportSelection& selection);

    void setFileChooser(ImportFileChooser chooser) { chooser_ = std::move(chooser); }

private:
    void browse();
    void showState();

    ImportSelection* selection_ = nullptr;
    ImportFileChooser chooser_;
    QLineEdit* name_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* connect_ = nullptr;
    QPushButton* disconnect_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace sk
