#pragma once
// "Text Font Printing Scale Factor": the printed text scale per printer-class group.
#include <QDialog>

#include <filesystem>

class QSpinBox;

namespace sk::kovsys {

class TWysScaleForm final : public QDialog {
    Q_OBJECT
public:
    explicit TWysScaleForm(std::filesystem::path configFile, QWidget* parent = nullptr);

    QSpinBox* LJ4SpinEdit() const { return spins_[0]; }
    QSpinBox* LJ3SpinEdit() const { return spins_[1]; }
    QSpinBox* DJSpinEdit() const { return spins_[2]; }
    QSpinBox* DMSpinEdit() const { return spins_[3]; }

    void DefaultsClick(); // every field 100
    void OKClick(); // write the four values, close
    void CancelClick(); // re-read the file into the fields, close

private:
    void readFile();

    std::filesystem::path configFile_;
    QSpinBox* spins_[4];
};

} // namespace sk::kovsys
