#pragma once
// " Stikora 3 Startup Configuration Options": the start-up options, the command line used when
// the program is started without parameters, and the doors to the font installer, the scale
// factors and the error log.
#include "kovsys32/Process.h"

#include <QDialog>

#include <filesystem>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace sk::kovsys {

class TProcessForm final : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openFontInstaller;
        std::function<void()> openScaleFactors;
        std::function<void()> viewErrorLog;
        std::function<void(bool)> setStatusEnabled;
    };

    TProcessForm(std::filesystem::path configFile, Actions actions, QWidget* parent = nullptr);

    StartupOptions options() const; // as the controls show them

    QCheckBox* CheckBox1() const { return checks_[0]; } // AutoLoad
    QCheckBox* CheckBox2() const { return checks_[1]; } // FileValidation
    QCheckBox* CheckBox3() const { return checks_[2]; } // Splash
    QCheckBox* CheckBox4() const { return checks_[3]; } // CRDelimited
    QCheckBox* CheckBox5() const { return checks_[4]; } // FontLoadDialogs
    QCheckBox* CheckBox6() const { return checks_[5]; } // SmartFontLoading
    QCheckBox* CheckBox7() const { return checks_[6]; } // ReSpool
    QLineEdit* CommandLineEdit() const { return commandLine_; }
    QPushButton* FontInstallerButton() const { return fontInstallerButton_; }
    QPushButton* WysScaleButton() const { return wysScaleButton_; }
    QPushButton* ErrorLogButton() const { return errorLogButton_; }
    QPushButton* DoneButton() const { return doneButton_; }

    void DoneButtonClick(); // writes all eight options, closes with result 2

private:
    void show(const StartupOptions& o);

    std::filesystem::path configFile_;
    Actions actions_;
    QCheckBox* checks_[7];
    QLineEdit* commandLine_;
    QPushButton* fontInstallerButton_;
    QPushButton* wysScaleButton_;
    QPushButton* errorLogButton_;
    QPushButton* doneButton_;
};

} // namespace sk::kovsys
