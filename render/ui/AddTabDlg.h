#pragma once
// "Add Tab": asks for the position of a new tab stop in display units.
#include "render/AddTabEntry.h"

#include <QDialog>

class QAbstractSpinBox;
class QPushButton;

namespace sk {

class TAddTabDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Add Tab";
    static constexpr const char* kPrompt = "Enter Position For New Tab:";

    explicit TAddTabDlg(QWidget* parent = nullptr);

    // Shows the dialog from "0.0"; the typed value on OK (0 when it is not a number), 0 on
    // Cancel.
    double run();

    const AddTabEntry& entry() const { return entry_; }
    QAbstractSpinBox* positionBox() const { return box_; }

signals:
    void helpRequested(QString topic);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AddTabEntry entry_;
    QAbstractSpinBox* box_ = nullptr;
};

} // namespace sk
