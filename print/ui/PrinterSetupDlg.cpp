/*
 * Edits a PrinterSetupForm in a modal dialog and lets the system print dialog change the driver's
 * device mode. Each user change is written into form_, then show() or showDeviceMode() reads the
 * whole state back, so the widgets show what the form holds after its own rules. Those two
 * functions set updating_ while they fill the widgets. Handlers of signals that programmatic
 * changes also emit (toggled, currentIndexChanged) check updating_, so a refresh does not write
 * back into the form. form_ is set only during run().
 */
#include "print/ui/PrinterSetupDlg.h"

#include "platform/Cp1252.h"
#include "platform/print/PaperSizes.h"
#include "platform/print/PaperSource.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sk {

namespace {

// Names drop the '&' mnemonic markers, so "&Setup Printer" becomes "Setup Printer".
template <typename W> W* named(W* widget, const QString& caption)
{
    const QString name = QString(caption).remove(QLatin1Char('&'));
    widget->setAccessibleName(name);
    widget->setObjectName(name);
    return widget;
}

} // namespace

std::optional<DeviceMode> ShowDriverProperties(
    const PrinterDevice& device, const DeviceMode& mode, QWidget* parent)
{
    // A device name Qt does not know gives a null info; the dialog then opens on a default printer
    // with PDF output instead of failing.
    const QPrinterInfo info = QPrinterInfo::printerInfo(device.device);
    QPrinter printer
        = info.isNull() ? QPrinter(QPrinter::HighResolution) : QPrinter(info, QPrinter::HighResolution);
    if (info.isNull())
        printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(pageSizeForCode(mode.paperSize, mode.paperWidth, mode.paperLength));
    printer.setPageOrientation(mode.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A copy count below 1, such as 0, is shown as 1.
    printer.setCopyCount(std::max(1, mode.copies));
    if (const auto source = paperSourceForBin(mode.defaultSource))
        printer.setPaperSource(*source);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Starts from the given mode, so fields not read back, such as defaultSource, keep the values
    // passed in.
    DeviceMode changed = mode;
    const QPageSize size = printer.pageLayout().pageSize();
    changed.paperSize = paperCodeFor(size);
    tenthsOfMm(size, &changed.paperWidth, &changed.paperLength);
    changed.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    changed.copies = printer.copyCount();
    return changed;
}

TPrinterSetupDlg::TPrinterSetupDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Printer and Set Options"));
    driverProperties = [this](const PrinterDevice& device, const DeviceMode& mode) {
        return ShowDriverProperties(device, mode, this);
    };

    printers_ = named(new QComboBox, QStringLiteral("Printer"));
    setup_ = named(new QPushButton(QStringLiteral("&Setup Printer")), QStringLiteral("&Setup Printer"));
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(printers_, 1);
    printerRow->addWidget(setup_);

    portrait_ = named(new QRadioButton(QStringLiteral("Portrait")), QStringLiteral("Portrait"));
    landscape_ = named(new QRadioButton(QStringLiteral("Landscape")), QStringLiteral("Landscape"));
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"));
    auto* orientationLayout = new QHBoxLayout(orientation);
    orientationLayout->addWidget(portrait_);
    orientationLayout->addWidget(landscape_);
    paper_ = named(new QComboBox, QStringLiteral("Paper Size"));
    // Each item carries its paper code as data; setPaperSize and findData in showDeviceMode use
    // that code, not the item's position.
    for (const auto& [code, name] : PaperSizeChoices())
        paper_->addItem(QString::fromStdString(name), code);
    source_ = named(new QComboBox, QStringLiteral("Paper Source"));
    for (const auto& [bin, name] : PaperSourceChoices())
        source_->addItem(QString::fromStdString(name), bin);
    auto* paperForm = new QFormLayout;
    paperForm->addRow(QStringLiteral("Paper Size"), paper_);
    paperForm->addRow(QStringLiteral("Paper Source"), source_);

    auto* classBox = new QGroupBox(QStringLiteral("Printer Class"));
    auto* classLayout = new QVBoxLayout(classBox);
    auto* classGroup = new QButtonGroup(this);
    // Every choice, hidden or not, gets a radio in classes_ and in the group, so classes_[i]
    // matches PrinterClassChoices()[i] in show(). The group id is the printer class, which
    // idClicked passes on directly.
    for (const PrinterClassChoice& choice : PrinterClassChoices()) {
        auto* radio = named(
            new QRadioButton(QString::fromLatin1(choice.caption)), QString::fromLatin1(choice.caption));
        if (!choice.visible)
            radio->hide();
        classGroup->addButton(radio, choice.printerClass);
        classLayout->addWidget(radio);
        classes_.push_back(radio);
    }
    classOverride_
        = named(new QCheckBox(QStringLiteral("Override C&lass When Loading Template/Selecting Printer")),
            QStringLiteral("Override C&lass When Loading Template/Selecting Printer"));
    driverOverride_
        = named(new QCheckBox(QStringLiteral("Override default P&rinter Driver when loading template")),
            QStringLiteral("Override default P&rinter Driver when loading template"));
    auto* barcodes = new QGroupBox(QStringLiteral("Bar Codes"));
    barcodes->setObjectName(QStringLiteral("Bar Codes"));
    barcodes->setAccessibleName(QStringLiteral("Bar Codes"));
    trueType_ = named(new QRadioButton(QStringLiteral("TrueType")), QStringLiteral("TrueType"));
    bitmap_ = named(new QRadioButton(QStringLiteral("Bitmap")), QStringLiteral("Bitmap"));
    auto* barcodeLayout = new QHBoxLayout(barcodes);
    barcodeLayout->addWidget(trueType_);
    barcodeLayout->addWidget(bitmap_);

    auto* box
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    for (QAbstractButton* b : box->buttons())
        named(b, b->text());
    help_ = box->button(QDialogButtonBox::Help);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(orientation);
    layout->addLayout(paperForm);
    layout->addWidget(classBox);
    layout->addWidget(classOverride_);
    layout->addWidget(driverOverride_);
    layout->addWidget(barcodes);
    layout->addWidget(box);

    connect(printers_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Skipped while show() refills the list, since clear() and setCurrentIndex emit this
        // signal, and when the list has no selection (index -1). After choosePrinter the whole
        // dialog is read back.
        if (updating_ || !form_ || index < 0)
            return;
        form_->choosePrinter(index);
        show();
    });
    connect(setup_, &QPushButton::clicked, this, [this] {
        // Does nothing without a device mode. Only orientation, paper size and source are filled
        // in; the other DeviceMode fields keep their defaults. A cancelled system dialog leaves
        // the form unchanged.
        if (!form_ || !driverProperties || !form_->hasDeviceMode())
            return;
        const PrinterDevice device = form_->currentDevice();
        DeviceMode mode;
        mode.landscape = form_->landscape();
        mode.paperSize = form_->paperSize();
        mode.defaultSource = form_->paperSource();
        if (const auto changed = driverProperties(device, mode)) {
            form_->applyDriverProperties(*changed);
            show();
        }
    });
    connect(portrait_, &QRadioButton::toggled, this, [this](bool on) {
        // Each switch toggles both radios, and only the one turning on writes, so the form is set
        // once. showDeviceMode then shows the form's value.
        if (!updating_ && form_ && on)
            form_->setLandscape(false);
        showDeviceMode();
    });
    connect(landscape_, &QRadioButton::toggled, this, [this](bool on) {
        if (!updating_ && form_ && on)
            form_->setLandscape(true);
        showDeviceMode();
    });
    connect(paper_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1, meaning no item matches, is never written; the code comes from the
        // item's data.
        if (!updating_ && form_ && index >= 0)
            form_->setPaperSize(paper_->itemData(index).toInt());
        showDeviceMode();
    });
    connect(source_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!updating_ && form_ && index >= 0)
            form_->setPaperSource(source_->itemData(index).toInt());
        showDeviceMode();
    });
    // idClicked comes only from user clicks, not from setChecked in show(), so no updating_ check
    // is needed. The full read-back then shows what checkClass left.
    connect(classGroup, &QButtonGroup::idClicked, this, [this](int printerClass) {
        if (!form_)
            return;
        form_->checkClass(printerClass);
        show();
    });
    connect(classOverride_, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires from setChecked in show(), hence the updating_ check.
        if (updating_ || !form_)
            return;
        form_->setClassOverride(on);
        show();
    });
    connect(driverOverride_, &QCheckBox::toggled, this, [this](bool on) {
        if (!updating_ && form_)
            form_->setDriverOverride(on);
    });
    // clicked, unlike toggled, is not emitted by setChecked, so show() cannot trigger these
    // handlers.
    for (QRadioButton* mode : { trueType_, bitmap_ })
        connect(mode, &QRadioButton::clicked, this, [this, mode] {
            if (!form_)
                return;
            form_->chooseBarcodeMode(mode == trueType_);
            show();
        });
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        // ok() runs before accept(), so run() returns true only after it. Cancel goes straight to
        // reject() and ok() is not called.
        if (form_)
            form_->ok();
        accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (help)
            help(QStringLiteral("Printer_Setup_Dialog"));
    });
}

void TPrinterSetupDlg::showDeviceMode()
{
    // Returns at once when called from within show(); show() calls it again after clearing
    // updating_.
    if (updating_ || !form_)
        return;
    updating_ = true;
    const bool mode = form_->hasDeviceMode();
    // Without a device mode these controls are disabled but still show the form's values.
    for (QWidget* w : std::initializer_list<QWidget*> { portrait_, landscape_, paper_, source_, setup_ })
        w->setEnabled(mode);
    (form_->landscape() ? landscape_ : portrait_)->setChecked(true);
    // findData gives -1 for a code that is not in the list, which leaves the box blank.
    paper_->setCurrentIndex(paper_->findData(form_->paperSize()));
    source_->setCurrentIndex(source_->findData(form_->paperSource()));
    updating_ = false;
}

void TPrinterSetupDlg::show()
{
    if (!form_)
        return;
    // updating_ is set before clear(), which emits currentIndexChanged, so the rebuild does not
    // call choosePrinter.
    updating_ = true;
    printers_->clear();
    printers_->addItems(form_->printers());
    printers_->setCurrentIndex(form_->printerIndex());
    for (size_t i = 0; i < classes_.size(); ++i) {
        classes_[i]->setEnabled(form_->classButtonsEnabled());
        // The check is decided by class id over the parallel classes_ and PrinterClassChoices().
        classes_[i]->setChecked(PrinterClassChoices()[i].printerClass == form_->checkedClass());
    }
    classOverride_->setChecked(form_->classOverride());
    driverOverride_->setChecked(form_->driverOverride());
    bitmap_->setChecked(true);
    trueType_->setEnabled(form_->barcodeModeEnabled());
    bitmap_->setEnabled(form_->barcodeModeEnabled());
    help_->setEnabled(bool(help));
    updating_ = false;
    // Called after updating_ is cleared, because showDeviceMode does nothing while it is set.
    showDeviceMode();
}

bool TPrinterSetupDlg::run(PrinterSetupForm& form)
{
    form_ = &form;
    show();
    const bool ok = exec() == QDialog::Accepted;
    // form_ is cleared after exec(), so signals that fire after the dialog closes leave the form
    // alone.
    form_ = nullptr;
    return ok;
}

} // namespace sk
