/*
 * Shows the progress of a print run in a small always-on-top window and lets the user stop it. The
 * constructor wires the PrintProgress monitor's callbacks: pumpEvents hands control to the event
 * loop between labels, so a Stop click is seen during the run, and changed refreshes the four
 * values and shows or hides the window from running(). Stop, the close box and Esc all end in
 * progress_.stop() while a run is on.
 */
#include "print/ui/PrintCtl.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sk {

namespace {

// The accessible and object names are the caption, so the value can be found by the caption it
// sits beside.
QLabel* valueLabel(const QString& caption)
{
    auto* label = new QLabel;
    label->setAccessibleName(caption);
    label->setObjectName(caption);
    return label;
}

} // namespace

TPrintCtl::TPrintCtl(bool showTiming, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , progress_(showTiming)
{
    setWindowTitle(QStringLiteral("Printing"));
    // The only window that takes input while a run goes on.
    setWindowModality(Qt::ApplicationModal);
    auto* form = new QFormLayout;
    printer_ = valueLabel(QStringLiteral("Printing To:"));
    page_ = valueLabel(QStringLiteral("Printing Page #"));
    label_ = valueLabel(QStringLiteral("Label#"));
    ms_ = valueLabel(QStringLiteral("mSec Per Label:"));
    // This caption is a label of its own, unlike the string captions of the other rows, so it can
    // be hidden together with ms_ when timing was not asked for.
    msCaption_ = new QLabel(QStringLiteral("mSec Per Label:"));
    form->addRow(QStringLiteral("Printing To:"), printer_);
    form->addRow(QStringLiteral("Printing Page #"), page_);
    form->addRow(QStringLiteral("Label#"), label_);
    form->addRow(msCaption_, ms_);
    stop_ = new QPushButton(QStringLiteral("Stop"));
    stop_->setAccessibleName(QStringLiteral("Stop"));
    stop_->setObjectName(QStringLiteral("Stop"));
    stop_->setToolTip(QStringLiteral("Stop after current page"));
    // With auto-default off, Enter in this window does not press Stop.
    stop_->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(stop_, 0, Qt::AlignHCenter);
    msCaption_->setVisible(showTiming);
    ms_->setVisible(showTiming);

    connect(stop_, &QPushButton::clicked, this, [this] { progress_.stop(); });
    progress_.pumpEvents = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    progress_.changed = [this] { showProgress(); };
}

void TPrintCtl::showProgress()
{
    printer_->setText(progress_.printerText());
    page_->setText(progress_.pageText());
    label_->setText(progress_.labelText());
    ms_->setText(progress_.msPerLabelText());
    if (progress_.running() && !isVisible())
        show();
    else if (!progress_.running() && isVisible())
        hide();
}

// Closing the window while it prints is the stop button.
void TPrintCtl::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open until the run ends and changed hides it.
    if (progress_.running()) {
        progress_.stop();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Esc goes through reject(), so while printing it stops the run instead of closing the window.
void TPrintCtl::reject()
{
    if (progress_.running())
        progress_.stop();
    else
        QDialog::reject();
}

} // namespace sk
