/*
 * Lets the user pick the data file of an ImportSelection and either connect it or disconnect it.
 * run binds the selection for the length of the modal exec and clears it afterwards, and every
 * handler returns early while nothing is bound. Typed or browsed names go into the selection as
 * bytes through pathBytes. showState then enables Connect and Disconnect from the selection's own
 * canConnect and canDisconnect. run returns the selection's outcome once the dialog closes.
 */
#include "vardata/ui/ImportSelectForm.h"

#include "platform/FilePath.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sk {

namespace {

// Strips the '&' mnemonic markers, so "Co&nnect" gets the accessible and object name "Connect".
template <typename W> W* named(W* widget, const QString& caption)
{
    const QString name = QString(caption).remove(QLatin1Char('&'));
    widget->setAccessibleName(name);
    widget->setObjectName(name);
    return widget;
}

QPushButton* button(const QString& caption)
{
    return named(new QPushButton(caption), caption);
}

std::optional<QString> askFile(
    const QString& title, const QString& filter, const QString& current, QWidget* parent)
{
    // A name that does not exist yet is accepted: Connect makes the file.
    QFileDialog dialog(parent, title, current, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Preselects the current name so the dialog opens on it.
    if (!current.isEmpty())
        dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace

// Filters are separated by ";;", as QFileDialog takes them.
QString importOpenFilter()
{
    // "ASCII (*.dat)|*.dat|ASCII (*.txt)|*.txt|xBASE (*.dbf)|*.dbf|All Files (*.*)|*.*"
    return QStringLiteral("ASCII (*.dat);;ASCII (*.txt);;xBASE (*.dbf);;All Files (*.*)");
}

TImportSelectForm::TImportSelectForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Data Import"));
    name_ = named(new QLineEdit, QStringLiteral("Import Data File:"));
    name_->setMinimumWidth(360);
    auto* caption = new QLabel(QStringLiteral("Import Data File:"));
    caption->setBuddy(name_);
    browse_ = button(QStringLiteral("&Browse"));
    connect_ = button(QStringLiteral("Co&nnect"));
    disconnect_ = button(QStringLiteral("Di&sconnect"));
    cancel_ = button(QStringLiteral("&Cancel"));

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(browse_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : { connect_, disconnect_, cancel_ })
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(nameRow);
    layout->addLayout(buttons);

    // textEdited fires only on user edits, not on setText, so the name set in run is not written
    // back into the selection.
    QObject::connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (selection_)
            selection_->setName(pathBytes(text));
        showState();
    });
    QObject::connect(browse_, &QPushButton::clicked, this, [this] { browse(); });
    // The dialog closes only when connect() reports success; on failure it stays open.
    QObject::connect(connect_, &QPushButton::clicked, this, [this] {
        if (selection_ && selection_->connect())
            accept();
    });
    // Once a selection is bound, Disconnect always closes the dialog as accepted.
    QObject::connect(disconnect_, &QPushButton::clicked, this, [this] {
        if (!selection_)
            return;
        selection_->disconnect();
        accept();
    });
    QObject::connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<std::string> TImportSelectForm::run(ImportSelection& selection)
{
    selection_ = &selection;
    name_->setText(pathText(selection.name()));
    showState();
    // exec blocks until a button closes the dialog; after selection_ is cleared, the handlers do
    // nothing.
    exec();
    selection_ = nullptr;
    return selection.outcome();
}

void TImportSelectForm::browse()
{
    if (!selection_)
        return;
    const QString title = QStringLiteral("Select Import Data File");
    // A chooser set through setFileChooser replaces the real file dialog.
    const std::optional<QString> chosen = chooser_ ? chooser_(title, importOpenFilter(), name_->text())
                                                   : askFile(title, importOpenFilter(), name_->text(), this);
    // A cancelled or empty answer leaves both the name and the selection unchanged.
    if (!chosen || chosen->isEmpty())
        return;
    selection_->setName(pathBytes(*chosen));
    name_->setText(*chosen);
    showState();
}

void TImportSelectForm::showState()
{
    connect_->setEnabled(selection_ && selection_->canConnect());
    disconnect_->setEnabled(selection_ && selection_->canDisconnect());
    // Connect is made the default button on every state refresh.
    connect_->setDefault(true);
}

} // namespace sk
