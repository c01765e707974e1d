/*
 * Shows a grid of checkboxes, one for each (symbology, density) cell that isInstallCell accepts,
 * for the printer class picked in the radio group. The boxes always show fonts_.choices().wanted
 * for the class in shownClass_. Switching class writes the boxes into the old class's flags and
 * then loads the new class's flags. Install writes the boxes, records the class and calls
 * fonts_.Install(). Cancel only rejects, so any class switches and stored boxes stay in the
 * choices.
 */
#include "kovsys32/ui/FontInstallerForm.h"

#include "kovsys32/Fontinst.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sk::kovsys {
namespace {

struct Column {
    const char* caption;
    int symbology;
};
// The array order sets grid columns 1..8; the constructor's column loop assumes exactly these
// eight entries.
constexpr Column kColumns[]
    = { { "Code 39", kCode39 }, { "Code 128", kCode128 }, { "I25", kI2of5 }, { "Codabar", kCodabar },
          { "MSI", kMsi }, { "UPC/EAN", kUpcEan }, { "Code 93", kCode93 }, { "PostNet", kZip } };
struct Row {
    const char* caption;
    int density;
};
// Row order sets grid rows 1..5; the constructor's row loop assumes exactly these five entries.
constexpr Row kRows[] = { { "High", kHigh }, { "Medium", kMedium }, { "Low", kLow }, { "B3 / Alt-1", kAlt1 },
    { "B4 / Alt-2", kAlt2 } };

} // namespace

TFontInstaller::TFontInstaller(FontInstaller& fonts, QWidget* parent)
    : QDialog(parent)
    , fonts_(fonts)
{
    setObjectName("FontInstaller");
    setWindowTitle("Bar Code Font Installer");

    auto* classBox = new QGroupBox("Class", this);
    classBox->setObjectName("ClassRadioGroup");
    classGroup_ = new QButtonGroup(this);
    auto* classLayout = new QVBoxLayout(classBox);
    static constexpr const char* kClasses[]
        = { "600dpi (LaserJet 4)", "300dpi (LaserJet 3)", "300dpi (DeskJet)" };
    // The radio ids 0..2 are also the printerClass values passed to the click handler and used as
    // the third index into the wanted flags.
    for (int c = 0; c < 3; ++c) {
        auto* radio = new QRadioButton(kClasses[c], classBox);
        classGroup_->addButton(radio, c);
        classLayout->addWidget(radio);
    }
    // idClicked passes the clicked button's id, so the handler gets the class index directly.
    connect(classGroup_, &QButtonGroup::idClicked, this, &TFontInstaller::ClassRadioGroupClick);

    auto* grid = new QGridLayout;
    for (int col = 0; col < 8; ++col)
        grid->addWidget(new QLabel(kColumns[col].caption, this), 0, col + 1, Qt::AlignHCenter);
    for (int row = 0; row < 5; ++row) {
        grid->addWidget(new QLabel(kRows[row].caption, this), row + 1, 0);
        for (int col = 0; col < 8; ++col) {
            // Rejected cells get no box and no map entry, so box() returns null for them and
            // storeBoxes/showBoxes never touch their flags.
            if (!isInstallCell(kColumns[col].symbology, kRows[row].density))
                continue;
            auto* check = new QCheckBox(this);
            boxes_[{ kColumns[col].symbology, kRows[row].density }] = check;
            grid->addWidget(check, row + 1, col + 1, Qt::AlignHCenter);
        }
    }

    auto* note1 = new QLabel("Font installation is allowed for only ONE CLASS at a time!", this);
    auto* note2 = new QLabel(
        "Previously installed Un-selected fonts will be removed when \"Install\" is pressed", this);
    note1->setStyleSheet("color: red;");
    note2->setStyleSheet("color: red;");

    auto* install = new QPushButton("Install", this);
    auto* cancel = new QPushButton("Cancel", this);
    connect(install, &QPushButton::clicked, this, &TFontInstaller::InstallClick);
    connect(cancel, &QPushButton::clicked, this, &TFontInstaller::CancelClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(install);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(classBox);
    layout->addLayout(grid);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addLayout(buttons);

    // For a class outside 0..2, button() finds nothing and no radio is checked, but the boxes
    // still show that class's flags.
    shownClass_ = fonts_.choices().printerClass;
    showBoxes(shownClass_);
    if (QAbstractButton* radio = classGroup_->button(shownClass_))
        radio->setChecked(true);
}

QCheckBox* TFontInstaller::box(int symbology, int density) const
{
    const auto it = boxes_.find({ symbology, density });
    return it == boxes_.end() ? nullptr : it->second;
}

void TFontInstaller::storeBoxes(int printerClass)
{
    // Only cells that have a box are written, for the given class; flags of other classes are left
    // as they are.
    for (const auto& [cell, check] : boxes_)
        fonts_.choices().wanted.set({ cell.first, cell.second, printerClass }, check->isChecked());
}

void TFontInstaller::showBoxes(int printerClass)
{
    for (const auto& [cell, check] : boxes_)
        check->setChecked(fonts_.choices().wanted[{ cell.first, cell.second, printerClass }]);
}

void TFontInstaller::ClassRadioGroupClick(int printerClass)
{
    // Checking the radio here keeps the group in step when this public handler is called directly
    // rather than by a click.
    if (QAbstractButton* radio = classGroup_->button(printerClass))
        radio->setChecked(true);
    // This must run before shownClass_ changes. Example: class 0 is shown and class 2 is clicked,
    // so the boxes are saved as class 0 flags and then class 2's flags are loaded; swapping the
    // steps would copy class 0's boxes into class 2.
    storeBoxes(shownClass_);
    shownClass_ = printerClass;
    fonts_.choices().printerClass = printerClass;
    showBoxes(printerClass);
}

void TFontInstaller::InstallClick()
{
    // Stores the last edits of the visible class before installing, since they only reach the
    // flags on a class switch or here.
    storeBoxes(shownClass_);
    fonts_.choices().printerClass = shownClass_;
    fonts_.Install();
    accept();
}

void TFontInstaller::CancelClick()
{
    reject();
}

} // namespace sk::kovsys
