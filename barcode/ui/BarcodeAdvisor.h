#pragma once
// "Bar Code Choice Advisor": symbologies that fit a description of the data. Its rules are
// AdvisorChoices and AdvisorDetailMessages; it changes nothing in the barcode dialog.
#include "barcode/Bcfntctl.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace sk {

class MessageCatalogue;

class TExpert_BCForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Bar Code Choice Advisor";
    explicit TExpert_BCForm(const MessageCatalogue& catalogue, QWidget* parent = nullptr);

    AdvisorQuestion question() const;

private:
    void rebuild();
    void showDetails();

    const MessageCatalogue& catalogue_;
    QRadioButton* numeric_ = nullptr;
    QRadioButton* alphanumeric_ = nullptr;
    QCheckBox* upperCase_ = nullptr;
    QCheckBox* control_ = nullptr;
    QCheckBox* fixedLength_ = nullptr;
    QListWidget* choices_ = nullptr;
    QLabel* details_ = nullptr;
};

} // namespace sk
