#pragma once
// The designer's message box: one window for the whole run, white word-wrapped text on a teal
// panel and three buttons (OK, Cancel, and a third one shown only in three-way boxes) whose
// labels come from the catalogue with each request. It also serves as the modeless status box.
#include "model/Reporter.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace sk {

class TMessageDlg final : public QDialog, public MessagePresenter {
    Q_OBJECT
public:
    explicit TMessageDlg(QWidget* parent = nullptr);

    BoxResult present(const MessageRequest& request) override;
    void hideStatus() override;

    // What is on screen (for the program's own checks and tests).
    QString shownText() const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* thirdButton() const { return third_; }

    static constexpr const char* kDefaultCaption = "KOV3 Message";

    // Escape or the window's close button: Cancel when offered, else as OK.
    void reject() override;

private:
    void fill(const MessageRequest& request);
    void finish(BoxResult result);

    QLabel* text_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* third_ = nullptr;
    BoxResult result_ = BoxResult::Ok;
};

} // namespace sk
