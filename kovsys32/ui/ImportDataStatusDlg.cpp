/*
 * A status log window: a read-only memo of job messages converted from Windows-1252, a 0..100
 * progress gauge and one button. The button's text and whether it closes the window depend on the
 * mode held in state_. OpenImportStatus clears the log and hides the button. The Review calls show
 * the button. InitGauge turns the button into Abort, and the job learns of an abort from
 * UpdateGauge's return value. Clicks, Escape and key presses on the button all go through state_.
 */
#include "kovsys32/ui/ImportDataStatusDlg.h"

#include "platform/Cp1252.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace sk::kovsys {

TImportDataStatusDlg::TImportDataStatusDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("ImportDataStatusDlg");
    setWindowTitle("Import Data Status Log");
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("Gauge1");
    gauge_->setRange(0, 100);
    gauge_->setOrientation(Qt::Horizontal);
    // Stays hidden until InitGauge is called with a nonzero flag.
    gauge_->hide();
    button_ = new QPushButton(this);
    button_->setObjectName("OKBtn");
    // Key presses on the button are routed to eventFilter so state_ decides what Enter and other
    // keys do.
    button_->installEventFilter(this);
    connect(button_, &QPushButton::clicked, this, &TImportDataStatusDlg::onButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_);
    layout->addWidget(gauge_);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    resize(520, 320);
    applyMode();
}

void TImportDataStatusDlg::applyMode()
{
    const bool gaugeMode = state_.mode() == ImportStatusMode::Gauge;
    button_->setText(gaugeMode ? "Abort" : "OK");
    button_->setIcon(
        style()->standardIcon(gaugeMode ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogOkButton));
    // Leaving gauge mode hides the gauge; entering it leaves visibility to InitGauge's argument.
    if (!gaugeMode)
        gauge_->hide();
    gauge_->setValue(state_.gaugePosition());
}

void TImportDataStatusDlg::showButton()
{
    button_->show();
    button_->setEnabled(true);
}

void TImportDataStatusDlg::OpenImportStatus()
{
    memo_->clear();
    button_->hide();
    show();
}

void TImportDataStatusDlg::AddImportStatusMessage(const std::string& text)
{
    if (isVisible())
        activateWindow();
    memo_->appendPlainText(fromCp1252(text));
}

void TImportDataStatusDlg::CloseImportStatus()
{
    hide();
}

void TImportDataStatusDlg::ReviewImportStatus()
{
    showButton();
    show();
}

void TImportDataStatusDlg::ReviewImportStatusModal()
{
    showButton();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Blocks until the button or Escape closes the window; the stay-on-top flag applies only for
    // this modal review.
    exec();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

void TImportDataStatusDlg::InitGauge(int showGauge)
{
    state_.enterGaugeMode();
    applyMode();
    showButton();
    gauge_->setVisible(showGauge != 0);
}

bool TImportDataStatusDlg::UpdateGauge(int position)
{
    state_.setGaugePosition(position);
    gauge_->setValue(state_.gaugePosition());
    // The job calls this per step and stops when it returns true.
    return state_.abortWanted();
}

void TImportDataStatusDlg::CloseGauge()
{
    state_.leaveGaugeMode();
    applyMode();
    button_->hide();
}

void TImportDataStatusDlg::onButton()
{
    if (state_.buttonClicked()) {
        done(QDialog::Accepted);
        hide();
    }
}

void TImportDataStatusDlg::reject()
{
    // Escape and close requests take the same path as the button, so they close the window only
    // when state_ allows it.
    onButton();
}

bool TImportDataStatusDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == button_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (state_.buttonKeyPressed(enter)) {
            done(QDialog::Accepted);
            hide();
        }
        // Every key press on the button is consumed, so the button's own keyboard activation never
        // runs.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::vector<std::string> TImportDataStatusDlg::lines() const
{
    std::vector<std::string> out;
    const QString text = memo_->toPlainText();
    // Returns no lines for an empty memo rather than one empty line, which split would give.
    if (text.isEmpty())
        return out;
    for (const QString& line : text.split('\n'))
        out.push_back(toCp1252(line));
    return out;
}

} // namespace sk::kovsys
