/*
 * Runs the advisor dialog. Two radio buttons and three check boxes describe the data, a list shows
 * the symbologies that fit, and a label shows catalogue text for the selected row. Each toggle of
 * a description button calls rebuild. rebuild reads the answers through question(), enables or
 * disables the upper-case and fixed-length boxes, refills the list from AdvisorChoices, and then
 * refreshes the details. Choosing a row calls showDetails, which looks up the row's message
 * numbers and joins their catalogue texts after converting them from CP1252.
 */
#include "barcode/ui/BarcodeAdvisor.h"

#include "model/MessageCatalogue.h"
#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sk {

TExpert_BCForm::TExpert_BCForm(const MessageCatalogue& catalogue, QWidget* parent)
    : QDialog(parent)
    , catalogue_(catalogue)
{
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    setObjectName("Expert_BCForm");
    auto* data = new QGroupBox("Data Requirements", this);
    data->setAccessibleName("Data Requirements");
    auto* dataLayout = new QVBoxLayout(data);
    numeric_ = new QRadioButton("Numeric Only (0..9)", data);
    alphanumeric_ = new QRadioButton("Alpha-Numeric Mix (0..9,A..Z)", data);
    upperCase_ = new QCheckBox("Upper Case Alpha Only", data);
    control_ = new QCheckBox("Control Characters", data);
    control_->setToolTip("Tab; Carriage Return; etc.");
    fixedLength_ = new QCheckBox("Fixed Length", data);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*> {
             numeric_, alphanumeric_, upperCase_, control_, fixedLength_ }) {
        // Each description button's accessible name copies its caption, mnemonic included.
        b->setAccessibleName(b->text());
        dataLayout->addWidget(b);
    }
    // Numeric is checked before the toggled signals are connected, so this triggers no rebuild.
    // The constructor's final rebuild fills the list once for this starting answer.
    numeric_->setChecked(true);
    auto* choicesBox = new QGroupBox("Choices", this);
    choicesBox->setAccessibleName("Choices");
    auto* choicesLayout = new QVBoxLayout(choicesBox);
    choices_ = new QListWidget(choicesBox);
    choices_->setAccessibleName("Choices");
    choicesLayout->addWidget(choices_);
    auto* detailsBox = new QGroupBox("Details", this);
    detailsBox->setAccessibleName("Details");
    auto* detailsLayout = new QVBoxLayout(detailsBox);
    details_ = new QLabel(detailsBox);
    details_->setAccessibleName("Details");
    details_->setWordWrap(true);
    detailsLayout->addWidget(details_);
    auto* close = new QPushButton("&OK", this);
    close->setAccessibleName("OK");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(choices_, &QListWidget::currentRowChanged, this, &TExpert_BCForm::showDetails);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*> {
             numeric_, alphanumeric_, upperCase_, control_, fixedLength_ })
        connect(b, &QAbstractButton::toggled, this, &TExpert_BCForm::rebuild);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(data);
    layout->addWidget(choicesBox);
    layout->addWidget(detailsBox);
    layout->addWidget(close);
    rebuild();
}

// numeric_ is never read. The two radio buttons share a parent and are auto-exclusive, so an
// unchecked alphanumeric button means numeric.
AdvisorQuestion TExpert_BCForm::question() const
{
    return { alphanumeric_->isChecked(), upperCase_->isChecked(), control_->isChecked(),
        fixedLength_->isChecked() };
}

void TExpert_BCForm::rebuild()
{
    const AdvisorQuestion q = question();
    upperCase_->setEnabled(AdvisorUpperCaseEnabled(q));
    fixedLength_->setEnabled(AdvisorFixedLengthEnabled(q));
    choices_->clear();
    for (const std::string& choice : AdvisorChoices(q))
        choices_->addItem(QString::fromStdString(choice));
    // Details are refreshed after the refill, so the label matches whichever row is current once
    // the list is rebuilt.
    showDetails();
}

void TExpert_BCForm::showDetails()
{
    QString text;
    // With no current row the text stays empty, so any earlier details are cleared.
    if (const QListWidgetItem* item = choices_->currentItem())
        for (int n : AdvisorDetailMessages(item->text().toStdString()))
            text += fromCp1252(catalogue_.text(n));
    details_->setText(text);
}

} // namespace sk
