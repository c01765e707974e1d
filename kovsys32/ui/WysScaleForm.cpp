/*
 * Builds a dialog with one percent spin box per printer class, fills the boxes from the
 * scale-factor file when it is constructed, and writes them back only through OK. Defaults changes
 * the boxes only, so nothing reaches the file until OK. Cancel reloads the file into the boxes
 * before closing, so if the same dialog is shown again it shows the stored values rather than the
 * abandoned edits.
 */
#include "kovsys32/ui/WysScaleForm.h"

#include "kovsys32/Wysscale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sk::kovsys {

TWysScaleForm::TWysScaleForm(std::filesystem::path configFile, QWidget* parent)
    : QDialog(parent)
    , configFile_(std::move(configFile))
{
    setObjectName("WysScaleForm");
    setWindowTitle("Text Font Printing Scale Factor");
    static constexpr const char* kCaptions[]
        = { "600dpi (LaserJet 4)", "300dpi (LaserJet 3)", "300dpi (DeskJet)", "Dot Matrix" };
    static constexpr const char* kNames[] = { "LJ4SpinEdit", "LJ3SpinEdit", "DJSpinEdit", "DMSpinEdit" };
    auto* grid = new QGridLayout;
    // Index i ties together the caption, the object name, the LJ4/LJ3/DJ/DM accessor in the header
    // and the slot of ScaleFactors::percent, so all of them must stay in the same order.
    for (int i = 0; i < 4; ++i) {
        spins_[i] = new QSpinBox(this);
        spins_[i]->setObjectName(kNames[i]);
        spins_[i]->setRange(kMinScale, kMaxScale); // at most 3 digits
        grid->addWidget(new QLabel(kCaptions[i], this), i, 0);
        grid->addWidget(spins_[i], i, 1);
        grid->addWidget(new QLabel("%", this), i, 2);
    }
    auto* defaults = new QPushButton("Defaults", this);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    connect(defaults, &QPushButton::clicked, this, &TWysScaleForm::DefaultsClick);
    connect(ok, &QPushButton::clicked, this, &TWysScaleForm::OKClick);
    connect(cancel, &QPushButton::clicked, this, &TWysScaleForm::CancelClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Runs last because it writes into spins_, which the loop above creates.
    readFile();
}

void TWysScaleForm::readFile()
{
    const ScaleFactors f = ScaleFactors::read(configFile_);
    for (int i = 0; i < 4; ++i)
        spins_[i]->setValue(f.percent[size_t(i)]);
}

void TWysScaleForm::DefaultsClick()
{
    for (QSpinBox* s : spins_)
        s->setValue(kDefaultsButtonScale);
}

void TWysScaleForm::OKClick()
{
    ScaleFactors f;
    for (int i = 0; i < 4; ++i)
        f.percent[size_t(i)] = spins_[i]->value();
    f.write(configFile_);
    accept();
}

void TWysScaleForm::CancelClick()
{
    // Re-reading discards the user's edits, so the boxes match the file if the dialog is shown
    // again.
    readFile();
    reject();
}

} // namespace sk::kovsys
