#pragma once
// "Custom Density Installer": choose a symbology, printer class and density, see the entry the
// density file holds, and give it new widths: from an X-dimension in dots and a wide-to-narrow
// ratio (the widths derived from them are shown and can still be changed one by one). Changes
// of several entries are kept while the choice moves on; "&OK" writes them all to the file,
// "&Cancel" leaves the file as it was.
#include "densinst32/DensityFileEditor.h"

#include <QDialog>

#include <array>
#include <filesystem>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace sk::densinst {

class TCustomDensityDlg final : public QDialog {
    Q_OBJECT
public:
    // `editor` holds an open density file and outlives the dialog.
    explicit TCustomDensityDlg(DensityFileEditor& editor, QWidget* parent = nullptr);

    EntryKey shownKey() const { return shownKey_; }
    // The widths in the fields now.
    DensityEntry fieldsEntry() const;

    void OKClick(); // keep the shown entry, write the file, close; errors keep it open
    void CancelClick(); // close without writing

private:
    QWidget* makeChoosers();
    QWidget* makeXDimension();
    QWidget* makeWidths();
    void chooserChanged();
    void relabelDensities();
    void loadEntry(); // the fields from the editor's entry of the chosen key
    void deriveWidths(); // X-dimension or ratio changed: widths from them
    bool keepFields(); // the fields into the editor for shownKey_; message box on error
    void updateTexts();
    void showError(const std::string& text);
    EntryKey chosenKey() const;

    DensityFileEditor& editor_;
    EntryKey shownKey_;
    bool loading_ = false;

    QComboBox* symbology_ = nullptr;
    QComboBox* printerClass_ = nullptr;
    QComboBox* density_ = nullptr;
    QLabel* current_ = nullptr;
    QSpinBox* xDimension_ = nullptr;
    QLabel* xDimensionText_ = nullptr;
    QDoubleSpinBox* ratio_ = nullptr;
    QSpinBox* widthValue_ = nullptr;
    QWidget* wideNarrowGroup_ = nullptr;
    QWidget* moduleGroup_ = nullptr;
    std::array<QSpinBox*, 5> wideNarrow_ {};
    std::array<QSpinBox*, 8> modules_ {};
};

// Runs the installer for `densityFile`: a file that cannot be edited is reported in a message
// box; otherwise the dialog is shown modally. Returns an InstallResult.
int RunCustomDensityDialog(const std::filesystem::path& densityFile, QWidget* parent = nullptr);

} // namespace sk::densinst
