#pragma once
// The font status window "Status": what the font operations are doing, for troubleshooting.
// Shown only while enabled (option "FontLoadDialogs"); a waiting message blocks until "OK" or
// "Non-Stop", and after "Non-Stop" messages no longer wait.
#include "kovsys32/Status.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace sk::kovsys {

class TStatusForm final : public QDialog, public FontStatus {
    Q_OBJECT
public:
    explicit TStatusForm(bool statusEnabled, QWidget* parent = nullptr);

    void ShowStatusMessage(int n, bool noWait) override;
    void ShowStatusProgress(std::string_view text) override;
    void HideStatus() override;
    void setBusy(bool busy) override;

    bool statusEnabled() const { return statusEnabled_; }
    void setStatusEnabled(bool on) { statusEnabled_ = on; }
    bool nonStop() const { return nonStop_; }

    QLabel* messageLabel() const { return messageLabel_; }
    QLabel* progressLabel() const { return progressLabel_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* nonStopButton() const { return nonStopButton_; }

private:
    QLabel* messageLabel_;
    QLabel* progressLabel_;
    QPushButton* okButton_;
    QPushButton* nonStopButton_;
    bool statusEnabled_;
    bool nonStop_ = false;
    int busyDepth_ = 0;
};

} // namespace sk::kovsys
