#pragma once
// The rules of the import status window: log mode (an OK button that hides the window) and gauge
// mode (an Abort button that asks the running job to stop; the job polls the request). The
// window (ui/ImportDataStatusDlg) shows this state.
namespace sk::kovsys {

enum class ImportStatusMode { Log = 0, Gauge = 1 };

class ImportStatusState {
public:
    ImportStatusMode mode() const { return mode_; }
    bool abortWanted() const { return abortWanted_; }
    int gaugePosition() const { return position_; }

    void enterGaugeMode();
    void leaveGaugeMode();
    void setGaugePosition(int position); // kept within 0..100

    // The button was clicked: true when the window is to be hidden.
    bool buttonClicked();
    // A key was pressed on the button: true when the window is to be hidden.
    bool buttonKeyPressed(bool isEnterKey);

private:
    ImportStatusMode mode_ = ImportStatusMode::Log;
    bool abortWanted_ = false;
    int position_ = 0;
};

} // namespace sk::kovsys
