#pragma once
// "Bar Code Font Installer": choose the barcode fonts to install permanently for one printer
// class. The choices and every font flag live in FontInstaller; this window shows them.
#include <QDialog>

#include <map>

class QButtonGroup;
class QCheckBox;

namespace sk::kovsys {

class FontInstaller;

class TFontInstaller final : public QDialog {
    Q_OBJECT
public:
    explicit TFontInstaller(FontInstaller& fonts, QWidget* parent = nullptr);

    // The box of a cell (symbology 2..9, density 1..5); null where there is none.
    QCheckBox* box(int symbology, int density) const;
    QButtonGroup* ClassRadioGroup() const { return classGroup_; }

    void ClassRadioGroupClick(int printerClass); // stores the old class's boxes, shows the new
    void InstallClick();
    void CancelClick();

private:
    void storeBoxes(int printerClass);
    void showBoxes(int printerClass);

    FontInstaller& fonts_;
    QButtonGroup* classGroup_;
    std::map<std::pair<int, int>, QCheckBox*> boxes_;
    int shownClass_ = 0;
};

} // namespace sk::kovsys
