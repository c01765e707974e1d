/*
 * A modal dialog edits one entry of an open DensityFileEditor at a time. Three choosers pick the
 * key, and shownKey_ holds the key whose widths the fields show. Moving away through a chooser
 * first commits the fields to the editor in memory, or snaps the choosers back when the fields are
 * refused. The X-dimension and ratio boxes fill the width fields from density::deriveEntry, and
 * loading_ stops loadEntry's own setValue calls from doing so. OK commits and saves, Cancel drops
 * the in-memory edits, and RunCustomDensityDialog opens the file and runs the dialog.
 */
#include "densinst32/ui/CustomDensityDlg.h"

#include "densinst32/Exports.h"
#include "model/FieldTypes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace sk::densinst {

namespace {

// Title of the dialog and of every error box it shows.
const QString kCaption = QStringLiteral("Custom Density Installer");

// Printer classes 0..5 as the printer setup offers them.
constexpr std::array<const char*, 6> kPrinterClassTexts = { "Laser 600 dpi (HPLJ 4)",
    "Laser 300 dpi (HPLJ II, III)", "Ink Jet (300 dpi)", "120dpi Dot Matrix (9pin)", "Dot Matrix (180 dpi)",
    "Laser 1200 dpi (Dots Per Inch) (HPLJ 5, 4000)" };

// Densities in the order offered; "User" first, the slot meant for custom widths.
constexpr std::array<int, 7> kDensityOrder = { 6, 1, 2, 3, 4, 5, 0 };

// Density labels by slot number. Only Code 39 names slots 3 and 4 differently, and a slot outside
// 1..6, such as 0, is labelled NoDensity.
QString densityText(int type, int density)
{
    const bool code39 = type == int(FieldType::Code39);
    switch (density) {
    case 1:
        return "High";
    case 2:
        return "Medium";
    case 3:
        return code39 ? "B-3/B-10" : "Alt 1";
    case 4:
        return code39 ? "B-4" : "Alt 2";
    case 5:
        return "Low";
    case 6:
        return "User";
    default:
        return "NoDensity";
    }
}

// Position i in both arrays belongs to n[i]: loadEntry, deriveWidths and fieldsEntry copy n[i] to
// and from the i-th box of wideNarrow_.
constexpr std::array<const char*, 5> kWideNarrowNames
    = { "NarrowBarEdit", "NarrowSpaceEdit", "WideBarEdit", "WideSpaceEdit", "GapEdit" };
constexpr std::array<const char*, 5> kWideNarrowTexts
    = { "Narrow bar", "Narrow space", "Wide bar", "Wide space", "Inter-character gap" };

// The range includes 0, so a zero width read from the file is shown as it is instead of being
// raised to the box's minimum; validation on commit then reports it.
QSpinBox* widthBox(QWidget* parent, const QString& name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 255);
    box->setSuffix(" dots");
    return box;
}

// Decides which group of width fields is shown and which array the fields write to.
bool wideNarrowType(int type)
{
    return density::widthKindOf(type) == density::WidthKind::WideNarrow;
}

// One-line summary of the stored entry, for example "W 12; bars 2 4 6 8; spaces 2 4 6 8 dots" for
// a module type.
QString describe(int type, const DensityEntry& e)
{
    QString text = QString("W %1").arg(e.w);
    if (wideNarrowType(type)) {
        for (size_t i = 0; i < e.n.size(); ++i)
            text += QString("; %1 %2").arg(QString(kWideNarrowTexts[i]).toLower()).arg(e.n[i]);
    } else {
        text += "; bars";
        for (size_t i = 0; i < 4; ++i)
            text += QString(" %1").arg(e.m[i]);
        text += "; spaces";
        for (size_t i = 4; i < 8; ++i)
            text += QString(" %1").arg(e.m[i]);
    }
    return text + " dots";
}

} // namespace

// The editor is held by reference and must outlive the dialog, which RunCustomDensityDialog
// ensures. OK and Cancel run OKClick and CancelClick, so a refused entry or a failed save keeps
// the dialog open.
TCustomDensityDlg::TCustomDensityDlg(DensityFileEditor& editor, QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
{
    setObjectName("CustomDensityDlg");
    setWindowTitle(kCaption);
    setModal(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    ok->setObjectName("OKBtn");
    cancel->setObjectName("CancelBtn");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TCustomDensityDlg::OKClick);
    connect(cancel, &QPushButton::clicked, this, &TCustomDensityDlg::CancelClick);

    // The button box is created first for the connections but laid out last, under the width
    // fields.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeChoosers());
    current_ = new QLabel(this);
    current_->setObjectName("CurrentLabel");
    current_->setWordWrap(true);
    layout->addWidget(current_);
    layout->addWidget(makeXDimension());
    layout->addWidget(makeWidths());
    layout->addWidget(buttons);

    // shownKey_ must be set before loadEntry, which reads it. The choosers start on their first
    // items: the first editable symbology, class 0 and the User density.
    shownKey_ = chosenKey();
    loadEntry();
}

// Each item carries its numeric value as data, which chosenKey reads back. Density items get Code
// 39 labels here, and loadEntry relabels them for the chosen type. The change signals are
// connected only after the boxes are filled, so adding items triggers no commit.
QWidget* TCustomDensityDlg::makeChoosers()
{
    auto* box = new QGroupBox("Entry", this);
    auto* form = new QFormLayout(box);
    symbology_ = new QComboBox(box);
    symbology_->setObjectName("SymbologyBox");
    for (int type = 0; type < kFieldTypeCount; ++type)
        if (isEditableType(type))
            symbology_->addItem(QString::fromLatin1(fieldTypeName(type).data()), type);
    printerClass_ = new QComboBox(box);
    printerClass_->setObjectName("PrinterClassBox");
    for (size_t c = 0; c < kPrinterClassTexts.size(); ++c)
        printerClass_->addItem(kPrinterClassTexts[c], int(c));
    density_ = new QComboBox(box);
    density_->setObjectName("DensityBox");
    for (int d : kDensityOrder)
        density_->addItem(densityText(int(FieldType::Code39), d), d);
    form->addRow("&Symbology:", symbology_);
    form->addRow("&Printer class:", printerClass_);
    form->addRow("&Density:", density_);
    for (QComboBox* c : { symbology_, printerClass_, density_ })
        connect(c, &QComboBox::currentIndexChanged, this, &TCustomDensityDlg::chooserChanged);
    return box;
}

// Both boxes call deriveWidths on every change, including while loadEntry sets them; during
// loading, loading_ limits that call to updating the text.
QWidget* TCustomDensityDlg::makeXDimension()
{
    auto* box = new QGroupBox("New widths from an X-dimension", this);
    auto* form = new QFormLayout(box);
    xDimension_ = new QSpinBox(box);
    xDimension_->setObjectName("XDimensionEdit");
    xDimension_->setRange(1, 255);
    xDimension_->setSuffix(" dots");
    xDimensionText_ = new QLabel(box);
    xDimensionText_->setObjectName("XDimensionText");
    auto* xRow = new QHBoxLayout;
    xRow->addWidget(xDimension_);
    xRow->addWidget(xDimensionText_, 1);
    ratio_ = new QDoubleSpinBox(box);
    ratio_->setObjectName("RatioEdit");
    ratio_->setRange(1.0, 10.0);
    ratio_->setDecimals(2);
    ratio_->setSingleStep(0.05);
    auto* xLabel = new QLabel("&X-dimension:", box);
    xLabel->setBuddy(xDimension_);
    form->addRow(xLabel, xRow);
    form->addRow("&Wide-to-narrow ratio:", ratio_);
    connect(xDimension_, &QSpinBox::valueChanged, this, &TCustomDensityDlg::deriveWidths);
    connect(ratio_, &QDoubleSpinBox::valueChanged, this, &TCustomDensityDlg::deriveWidths);
    return box;
}

// modules_ holds the bars of 1..4 modules at 0..3 and the spaces at 4..7, the layout
// validateModules expects of M.
QWidget* TCustomDensityDlg::makeWidths()
{
    auto* box = new QGroupBox("Widths to install", this);
    auto* layout = new QVBoxLayout(box);
    auto* wRow = new QFormLayout;
    widthValue_ = widthBox(box, "WidthValueEdit");
    // W is a plain value, not a width in dots, so it gets no suffix.
    widthValue_->setSuffix("");
    wRow->addRow("Character width &value (TrueType):", widthValue_);
    layout->addLayout(wRow);

    wideNarrowGroup_ = new QWidget(box);
    auto* wn = new QFormLayout(wideNarrowGroup_);
    wn->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < wideNarrow_.size(); ++i) {
        wideNarrow_[i] = widthBox(wideNarrowGroup_, kWideNarrowNames[i]);
        wn->addRow(QString(kWideNarrowTexts[i]) + ":", wideNarrow_[i]);
    }
    layout->addWidget(wideNarrowGroup_);

    moduleGroup_ = new QWidget(box);
    auto* grid = new QGridLayout(moduleGroup_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("Bars:", moduleGroup_), 1, 0);
    grid->addWidget(new QLabel("Spaces:", moduleGroup_), 2, 0);
    for (int k = 1; k <= 4; ++k) {
        grid->addWidget(new QLabel(QString("%1 module%2").arg(k).arg(k > 1 ? "s" : ""), moduleGroup_), 0, k);
        modules_[size_t(k - 1)] = widthBox(moduleGroup_, QString("Bar%1Edit").arg(k));
        modules_[size_t(k + 3)] = widthBox(moduleGroup_, QString("Space%1Edit").arg(k));
        grid->addWidget(modules_[size_t(k - 1)], 1, k);
        grid->addWidget(modules_[size_t(k + 3)], 2, k);
    }
    layout->addWidget(moduleGroup_);
    return box;
}

EntryKey TCustomDensityDlg::chosenKey() const
{
    return { symbology_->currentData().toInt(), printerClass_->currentData().toInt(),
        density_->currentData().toInt() };
}

void TCustomDensityDlg::relabelDensities()
{
    const QSignalBlocker block(density_);
    for (int i = 0; i < density_->count(); ++i)
        density_->setItemText(i, densityText(chosenKey().type, density_->itemData(i).toInt()));
}

void TCustomDensityDlg::chooserChanged()
{
    // Ignored while loadEntry fills the fields, because those half-set values would otherwise be
    // committed.
    if (loading_)
        return;
    // Before the new key becomes shownKey_ and is loaded, the fields of the entry still shown must
    // be committed.
    if (!keepFields()) {
        // Back to the entry whose widths are not yet right.
        const QSignalBlocker b1(symbology_), b2(printerClass_), b3(density_);
        symbology_->setCurrentIndex(symbology_->findData(shownKey_.type));
        printerClass_->setCurrentIndex(printerClass_->findData(shownKey_.printerClass));
        density_->setCurrentIndex(density_->findData(shownKey_.density));
        return;
    }
    shownKey_ = chosenKey();
    loadEntry();
}

// loading_ stays set for the whole load, so the setValue calls on the X-dimension and ratio boxes
// do not overwrite the stored widths with derived ones. For module types the ratio box is disabled
// and set to 1.
void TCustomDensityDlg::loadEntry()
{
    loading_ = true;
    relabelDensities();
    const DensityEntry entry = editor_.entry(shownKey_);
    const XDimension x = xDimensionOf(shownKey_, entry);
    const bool wideNarrow = wideNarrowType(shownKey_.type);
    const RatioRange range = ratioRangeOf(shownKey_.type);
    xDimension_->setValue(x.xDots);
    ratio_->setEnabled(wideNarrow);
    ratio_->setValue(wideNarrow ? x.ratio : 1.0);
    if (wideNarrow)
        ratio_->setToolTip(QString("%1 allows %2 to %3 (at least %4 below an X-dimension of 0.5 mm)")
                               .arg(QString::fromLatin1(fieldTypeName(shownKey_.type).data()))
                               .arg(range.min, 0, 'f', 1)
                               .arg(range.max, 0, 'f', 1)
                               .arg(range.minBelowHalfMillimetre, 0, 'f', 1));
    // The widths are set after the X-dimension and ratio, so they end up as the file holds them.
    // Both width groups are filled, but only the one the type draws with is shown.
    widthValue_->setValue(entry.w);
    for (size_t i = 0; i < wideNarrow_.size(); ++i)
        wideNarrow_[i]->setValue(entry.n[i]);
    for (size_t i = 0; i < modules_.size(); ++i)
        modules_[i]->setValue(entry.m[i]);
    wideNarrowGroup_->setVisible(wideNarrow);
    moduleGroup_->setVisible(!wideNarrow);
    current_->setText("Now installed: " + describe(shownKey_.type, entry));
    // Needed even when the X-dimension box keeps its value and emits no signal, because the
    // printer class, and with it the dpi in the text, may have changed.
    updateTexts();
    loading_ = false;
}

// Fills the width fields from the current X-dimension and ratio. Out-of-range results are clamped
// for display only, and validation on commit refuses them with its reason. Only the array the type
// draws with is filled.
void TCustomDensityDlg::deriveWidths()
{
    updateTexts();
    if (loading_)
        return;
    // Shown even when not usable (clamped to what the fields hold); OK refuses them with the reason.
    const density::EntryWidths raw
        = density::deriveEntry(shownKey_.type, shownKey_.printerClass, xDimension_->value(), ratio_->value());
    widthValue_->setValue(int(std::clamp(raw.w, 0L, 255L)));
    if (wideNarrowType(shownKey_.type))
        for (size_t i = 0; i < wideNarrow_.size(); ++i)
            wideNarrow_[i]->setValue(int(std::clamp(raw.n[i], 0L, 255L)));
    else
        for (size_t i = 0; i < modules_.size(); ++i)
            modules_[i]->setValue(int(std::clamp(raw.m[i], 0L, 255L)));
}

// Shows the X-dimension in mils and millimetres at the shown class's reference resolution; mils *
// 0.0254 gives mm, so 10 mil shows as 0.254 mm. The class index is clamped before it is used as an
// index.
void TCustomDensityDlg::updateTexts()
{
    const int dpi = density::kClassReferenceDpi[size_t(std::clamp(shownKey_.printerClass, 0, 5))];
    const double mils = density::milsFromDots(xDimension_->value(), dpi);
    xDimensionText_->setText(
        QString("= %1 mil (%2 mm) at %3 dpi").arg(mils, 0, 'f', 1).arg(mils * 0.0254, 0, 'f', 3).arg(dpi));
}

// Starts from the stored entry, so the array the type does not draw with keeps its stored bytes
// and does not make the fields look changed.
DensityEntry TCustomDensityDlg::fieldsEntry() const
{
    DensityEntry e = editor_.entry(shownKey_);
    e.w = uint8_t(widthValue_->value());
    if (wideNarrowType(shownKey_.type))
        for (size_t i = 0; i < wideNarrow_.size(); ++i)
            e.n[i] = uint8_t(wideNarrow_[i]->value());
    else
        for (size_t i = 0; i < modules_.size(); ++i)
            e.m[i] = uint8_t(modules_[i]->value());
    return e;
}

// Returns true without validating when the fields equal the stored entry, so an unchanged entry is
// never refused. Otherwise setEntry's validation decides, and only the editor's buffer changes,
// not the file.
bool TCustomDensityDlg::keepFields()
{
    const DensityEntry fields = fieldsEntry();
    if (fields == editor_.entry(shownKey_))
        return true;
    if (const std::string error = editor_.setEntry(shownKey_, fields); !error.empty()) {
        showError(error);
        return false;
    }
    return true;
}

// Commits the fields and then saves. On either failure the error is shown and the dialog stays
// open, with the edits kept in the editor.
void TCustomDensityDlg::OKClick()
{
    if (!keepFields())
        return;
    if (const std::string error = editor_.save(); !error.empty()) {
        showError(error);
        return;
    }
    accept();
}

// Only save writes the file, so rejecting leaves it untouched and drops the in-memory edits held
// by the editor that RunCustomDensityDialog owns.
void TCustomDensityDlg::CancelClick()
{
    reject();
}

void TCustomDensityDlg::showError(const std::string& text)
{
    // Modal error box parented to the dialog.
    QMessageBox box(QMessageBox::Critical, kCaption, QString::fromStdString(text), QMessageBox::Ok, this);
    box.setObjectName("CustomDensityError");
    box.exec();
}

// The editor lives on this stack frame for the dialog's whole run. If the file cannot be opened,
// the error is shown parented to the caller's window, since no dialog exists yet, and the dialog
// is never created. The dialog's result maps to kInstallSaved or kInstallCancelled.
int RunCustomDensityDialog(const std::filesystem::path& densityFile, QWidget* parent)
{
    DensityFileEditor editor;
    if (const std::string error = editor.open(densityFile); !error.empty()) {
        QMessageBox box(
            QMessageBox::Critical, kCaption, QString::fromStdString(error), QMessageBox::Ok, parent);
        box.setObjectName("CustomDensityError");
        box.exec();
        return kInstallFileUnreadable;
    }
    TCustomDensityDlg dialog(editor, parent);
    return dialog.exec() == QDialog::Accepted ? kInstallSaved : kInstallCancelled;
}

} // namespace sk::densinst
