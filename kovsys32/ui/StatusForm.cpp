/*
 * A stay-on-top status window for font loading. When statusEnabled_ is false, messages and
 * progress are ignored. ShowStatusMessage shows text either non-modally or in a blocking exec
 * until OK or Non-Stop is pressed. Once Non-Stop is pressed, later messages show without waiting.
 * setBusy nests the wait cursor.
 */
#include "kovsys32/ui/StatusForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace sk::kovsys {

TStatusForm::TStatusForm(bool statusEnabled, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , statusEnabled_(statusEnabled)
{
    setObjectName("StatusForm");
    setWindowTitle("Status");
    setStyleSheet("QDialog#StatusForm { background: #000080; }");
    messageLabel_ = new QLabel(this);
    messageLabel_->setObjectName("MessageLabel");
    messageLabel_->setStyleSheet("color: yellow; font-weight: bold;");
    progressLabel_ = new QLabel(this);
    progressLabel_->setObjectName("ProgressLabel");
    progressLabel_->setStyleSheet("color: lime; font-weight: bold;");
    okButton_ = new QPushButton("OK", this);
    nonStopButton_ = new QPushButton("Non-Stop", this);
    connect(okButton_, &QPushButton::clicked, this, [this] {
        done(QDialog::Accepted);
        hide();
    });
    connect(nonStopButton_, &QPushButton::clicked, this, [this] {
        // After this, ShowStatusMessage never blocks on later messages.
        nonStop_ = true;
        done(QDialog::Accepted);
        hide();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(nonStopButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageLabel_);
    layout->addWidget(progressLabel_);
    layout->addLayout(buttons);
    resize(420, 120);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TStatusForm::ShowStatusMessage(int n, bool noWait)
{
    if (!statusEnabled_)
        return;
    // statusMessageText(n) is treated as Latin-1, while progress text below is UTF-8.
    messageLabel_->setText(QString::fromLatin1(statusMessageText(n)));
    // In no-wait mode the buttons are disabled, so the window cannot be dismissed and left
    // waiting.
    okButton_->setEnabled(!noWait);
    nonStopButton_->setEnabled(!noWait);
    if (noWait || nonStop_) {
        show();
        // Repaints at once, since the caller may keep working without returning to the event loop.
        repaint();
    } else {
        // Blocks until OK or Non-Stop ends the dialog.
        exec();
    }
}

void TStatusForm::ShowStatusProgress(std::string_view text)
{
    if (!statusEnabled_)
        return;
    progressLabel_->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    // Repaints immediately for the same reason as the message.
    progressLabel_->repaint();
}

void TStatusForm::HideStatus()
{
    hide();
}

void TStatusForm::setBusy(bool busy)
{
    if (busy) {
        // Each true pushes one wait cursor and each false pops one; busyDepth_ stops extra calls
        // from popping more. Example: true, true, false, false, false gives two pushes, two pops,
        // and the third false is ignored.
        ++busyDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        --busyDepth_;
        QApplication::restoreOverrideCursor();
    }
}

} // namespace sk::kovsys
