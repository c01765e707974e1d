/*
 * A modal dialog asking for a new tab position, in which the spin box and the dialog share one
 * AddTabEntry that holds the typed text, steps it and turns it into the result. The box copies
 * each user edit into the entry and redisplays the entry after a step; run resets the entry, runs
 * the dialog modally, then rereads the final text before asking the entry for its result.
 */
#include "render/ui/AddTabDlg.h"

#include <QAbstractSpinBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sk {

namespace {

// A text box with spin buttons whose steps and text follow the entry's rules; any text may be
// typed (a text that is not a number counts as 0).
class TabPositionBox : public QAbstractSpinBox {
public:
    TabPositionBox(AddTabEntry& entry, QWidget* parent)
        : QAbstractSpinBox(parent)
        , entry_(entry)
    {
        lineEdit()->setText(QString::fromStdString(entry_.text()));
        connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { entry_.setText(text.toStdString()); });
    }

    void showEntry() { lineEdit()->setText(QString::fromStdString(entry_.text())); }

    // The line edit's text is copied into the entry first, so the step starts from what is shown
    // even if it was set without a user edit.
    void stepBy(int steps) override
    {
        entry_.setText(lineEdit()->text().toStdString());
        entry_.step(steps);
        showEntry();
    }

    // Every text is accepted as typed; turning a non-number into 0 is left to the entry.
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }

protected:
    StepEnabled stepEnabled() const override
    {
        // A temporary entry is used so checking the buttons never changes entry_; up is always
        // enabled, down only when the entry allows it.
        AddTabEntry now;
        now.setText(lineEdit()->text().toStdString());
        return StepUpEnabled | (now.canStepDown() ? StepDownEnabled : StepNone);
    }

private:
    AddTabEntry& entry_;
};

} // namespace

TAddTabDlg::TAddTabDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    setObjectName("AddTabDlg");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(kPrompt, this);
    box_ = new TabPositionBox(entry_, this);
    box_->setAccessibleName(kPrompt);
    box_->setObjectName("TabPosition");
    label->setBuddy(box_);
    layout->addWidget(label);
    layout->addWidget(box_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton("Help", QDialogButtonBox::HelpRole);
    ok->setAccessibleName("OK");
    ok->setDefault(true);
    cancel->setAccessibleName("Cancel");
    help->setAccessibleName("Help");
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The Help button and F1 both emit the same help topic.
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(AddTabEntry::kHelpTopic); });
}

double TAddTabDlg::run()
{
    entry_.reset();
    // The cast holds because the constructor always creates box_ as a TabPositionBox.
    static_cast<TabPositionBox*>(box_)->showEntry();
    box_->setFocus();
    const bool accepted = exec() == QDialog::Accepted;
    // The text is reread on Cancel too; result(accepted) decides what is returned.
    entry_.setText(box_->text().toStdString());
    return entry_.result(accepted);
}

void TAddTabDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(AddTabEntry::kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace sk
