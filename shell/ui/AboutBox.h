#pragma once
// The about box: product, description and version with an OK button. At start the same window
// serves as the splash: centred, always on top, without its OK button, closing when its timer
// runs out or at the first key or mouse button press anywhere in the program.
#include "shell/AboutInfo.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace sk {

class Registry;

class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    // Creating the box records the program version in `registry`.
    explicit TAboutBox(Registry& registry, bool automationMode = false, QWidget* parent = nullptr);
    ~TAboutBox() override;

    // Shows the splash; 0 milliseconds: no timer, only a key or mouse press closes it.
    void showAsSplash(int milliseconds = kSplashMilliseconds);
    bool isSplash() const { return splash_; }

    // Help "&About...": the box with its OK button, modal.
    int showAbout();

    QPushButton* okButton() const { return ok_; }
    QString versionLine() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void endSplash();
    void centreOnScreen();

    QLabel* version_ = nullptr;
    QPushButton* ok_ = nullptr;
    QTimer splashTimer_;
    bool splash_ = false;
};

} // namespace sk
