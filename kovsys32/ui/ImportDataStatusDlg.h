#pragma once
// "Import Data Status Log": the lines a print or import job logs, and in gauge mode a progress
// gauge with an Abort button that the job polls.
#include "kovsys32/Impstat.h"

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace sk::kovsys {

class TImportDataStatusDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TImportDataStatusDlg(QWidget* parent = nullptr);

    void OpenImportStatus();
    void AddImportStatusMessage(const std::string& text); // Windows-1252
    void CloseImportStatus();
    void ReviewImportStatus();
    void ReviewImportStatusModal();
    void InitGauge(int show);
    bool UpdateGauge(int position);
    void CloseGauge();

    const ImportStatusState& state() const { return state_; }
    std::vector<std::string> lines() const; // Windows-1252
    QPlainTextEdit* memo() const { return memo_; }
    QProgressBar* gauge() const { return gauge_; }
    QPushButton* button() const { return button_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void onButton();
    void showButton();
    void applyMode();

    QPlainTextEdit* memo_;
    QProgressBar* gauge_;
    QPushButton* button_;
    ImportStatusState state_;
};

} // namespace sk::kovsys
