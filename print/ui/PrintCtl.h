#pragma once
// The "Printing" window: where the run prints, the page and label it is at, the milliseconds
// per label when timing was asked for, and the stop button. It watches the run through the
// engine's monitor and processes window events between labels, so it stays responsive.
#include "print/PrintProgress.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace sk {

class TPrintCtl : public QDialog {
    Q_OBJECT
public:
    explicit TPrintCtl(bool showTiming, QWidget* parent = nullptr);

    // The monitor to give the print engine: it shows this window when the run starts and hides
    // it when the run ends.
    PrintProgress& progress() { return progress_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void showProgress();

    PrintProgress progress_;
    QLabel* printer_ = nullptr;
    QLabel* page_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* msCaption_ = nullptr;
    QLabel* ms_ = nullptr;
    QPushButton* stop_ = nullptr;
};

} // namespace sk
