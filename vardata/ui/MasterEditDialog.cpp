/*
 * Edits a master serial file's number. The edit is seeded from masterSerialEditText, converted
 * from Cp1252, and restricted to digits. Every close writes the text back and records the result
 * for lastWrite.
 */
#include "vardata/ui/MasterEditDialog.h"

#include "platform/Cp1252.h"
#include "vardata/Mastedit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace sk {

MasterEditDialog::MasterEditDialog(std::string fileName, QWidget* parent)
    : QDialog(parent)
    , fileName_(std::move(fileName))
{
    setWindowTitle(QStringLiteral("Edit Master Serial File"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter Number for Master Value")));
    edit_ = new QLineEdit(fromCp1252(masterSerialEditText(fileName_)));
    // Accepts only 1 to 9 digits: "0123" is accepted, while "12a" and a 10-digit number are not.
    edit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,9}")), edit_));
    layout->addWidget(edit_);
    layout->addWidget(new QLabel(QStringLiteral("Use numeric characters only. No letters or punctuations.")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString MasterEditDialog::enteredText() const
{
    return edit_->text();
}

void MasterEditDialog::done(int result)
{
    // Runs on every close, including reject, so the entered text is saved whatever the result.
    lastWrite_ = saveMasterSerialEdit(fileName_, toCp1252(edit_->text()));
    QDialog::done(result);
}

} // namespace sk
