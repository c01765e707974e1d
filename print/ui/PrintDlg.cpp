/*
 * Edits a PrintLabelsForm in a modal dialog. run() points form_ at the form, fills the widgets
 * from it with show(), and after exec() copies the spin boxes and check box back with take().
 * form_ is null outside run(), and every handler checks it. The buttons that leave the dialog go
 * through finish(), which records the Action; the other buttons call the hooks the owner filled
 * in, and the dialog stays open.
 */
#include "print/ui/PrintDlg.h"

#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sk {

namespace {

// Names drop the '&' mnemonic markers, so "Labels To &Print:" becomes "Labels To Print:".
template <typename W> W* named(W* widget, const QString& caption)
{
    const QString name = QString(caption).remove(QLatin1Char('&'));
    widget->setAccessibleName(name);
    widget->setObjectName(name);
    return widget;
}

QPushButton* button(const QString& caption)
{
    return named(new QPushButton(caption), caption);
}

// Every count has kMaxPrintCount as its upper bound; only the minimum differs, and Records is the
// one count that allows 0.
QSpinBox* countBox(const QString& caption, int minimum)
{
    auto* box = named(new QSpinBox, caption);
    box->setRange(minimum, kMaxPrintCount);
    return box;
}

// A caption whose mnemonic moves the focus to `buddy`.
QLabel* caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TPrintDlg::TPrintDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Print Labels"));

    printer_ = named(new QLabel, QStringLiteral("Printer:"));
    class_ = named(new QLabel, QStringLiteral("Printer Class:"));
    mode_ = named(new QLabel, QStringLiteral("Bar Codes:"));
    auto* printerBox = new QGroupBox(QStringLiteral("Printer"));
    auto* printerForm = new QFormLayout(printerBox);
    printerForm->addRow(QStringLiteral("Printer:"), printer_);
    printerForm->addRow(QStringLiteral("Printer Class:"), class_);
    printerForm->addRow(QStringLiteral("Bar Codes:"), mode_);

    labels_ = countBox(QStringLiteral("Labels To &Print:"), 1);
    copies_ = countBox(QStringLiteral("Page &Copies:"), 1);
    startLabel_ = countBox(QStringLiteral("Start On Form Label#"), 1);
    auto* counts = new QFormLayout;
    counts->addRow(caption(QStringLiteral("Labels To &Print:"), labels_), labels_);
    counts->addRow(caption(QStringLiteral("Page &Copies:"), copies_), copies_);
    counts->addRow(caption(QStringLiteral("Start On Form Label#"), startLabel_), startLabel_);

    importFile_ = named(new QLabel, QStringLiteral("Import File:"));
    startRecord_ = countBox(QStringLiteral("&Starting at Label Record"), 1);
    useRecords_ = countBox(QStringLiteral("&Records"), 0);
    useRecords_->setToolTip(QStringLiteral("\"0\" continues to the end of the file"));
    scan_ = named(new QCheckBox(QStringLiteral("Scan Data File For Errors Before Printing")),
        QStringLiteral("Scan Data File For Errors Before Printing"));
    browse_ = button(QStringLiteral("Browse"));
    edit_ = button(QStringLiteral("Edit"));
    auto* importBox = new QGroupBox(QStringLiteral("Import"));
    auto* importGrid = new QGridLayout(importBox);
    importGrid->addWidget(new QLabel(QStringLiteral("Import File:")), 0, 0);
    importGrid->addWidget(importFile_, 0, 1, 1, 2);
    importGrid->addWidget(browse_, 0, 3);
    importGrid->addWidget(edit_, 0, 4);
    importGrid->addWidget(caption(QStringLiteral("&Starting at Label Record"), startRecord_), 1, 0);
    importGrid->addWidget(startRecord_, 1, 1);
    importGrid->addWidget(new QLabel(QStringLiteral("use")), 1, 2);
    importGrid->addWidget(useRecords_, 1, 3);
    importGrid->addWidget(caption(QStringLiteral("&Records"), useRecords_), 1, 4);
    importGrid->addWidget(scan_, 2, 0, 1, 5);

    print_ = button(QStringLiteral("&Print"));
    preview_ = button(QStringLiteral("Print Preview"));
    testPrint_ = button(QStringLiteral("&Test Print (align)"));
    help_ = button(QStringLiteral("Help"));
    cancel_ = button(QStringLiteral("&Cancel"));
    setup_ = button(QStringLiteral("&Setup Printer"));
    // Enter anywhere in the dialog presses Print.
    print_->setDefault(true);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : { print_, preview_, testPrint_, setup_, help_, cancel_ })
        buttons->addWidget(b);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(printerBox);
    left->addLayout(counts);
    left->addWidget(importBox);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);

    connect(print_, &QPushButton::clicked, this, [this] { finish(Action::Print); });
    connect(cancel_, &QPushButton::clicked, this, [this] { finish(Action::Cancel); });
    connect(testPrint_, &QPushButton::clicked, this, [this] { finish(Action::TestPrint); });
    // take() runs first, so the preview sees the counts as typed rather than as they were when the
    // dialog opened.
    connect(preview_, &QPushButton::clicked, this, [this] {
        take();
        if (preview && form_)
            preview(form_->job(), form_->importFile());
    });
    connect(setup_, &QPushButton::clicked, this, [this] {
        if (!setupPrinter)
            return;
        // Only the printer, class and bar-code labels change; the counts typed so far stay as they
        // are.
        if (const auto setting = setupPrinter())
            showSetting(*setting);
    });
    connect(browse_, &QPushButton::clicked, this, [this] {
        if (!browseImport || !form_)
            return;
        // take() must come before show(*form_): show() writes the form's counts back into the spin
        // boxes, so without it edits typed before Browse would be lost. Nothing changes when the
        // hook returns none.
        if (const auto file = browseImport(form_->importFile())) {
            take();
            form_->setImportFile(*file);
            show(*form_);
        }
    });
    connect(edit_, &QPushButton::clicked, this, [this] {
        // Edit opens the file only when the form has import on; show() also disables the button in
        // that case.
        if (editImport && form_ && form_->importEnabled())
            editImport(form_->importFile());
    });
    connect(help_, &QPushButton::clicked, this, [this] {
        if (help)
            help(QStringLiteral("Print_Dialog"));
    });
}

void TPrintDlg::showSetting(const PrintLabelsSetting& setting)
{
    printer_->setText(fromCp1252(setting.printerName));
    class_->setText(fromCp1252(PrinterClassName(setting.printerClass)));
    mode_->setText(fromCp1252(BarcodeModeName(setting.trueType)));
}

void TPrintDlg::show(const PrintLabelsForm& form)
{
    printer_->setText(fromCp1252(form.printerText()));
    class_->setText(fromCp1252(form.classText()));
    mode_->setText(fromCp1252(form.barcodeModeText()));
    importFile_->setText(fromCp1252(form.importFileText()));
    const PrintJob& job = form.job();
    labels_->setValue(job.labelsToPrint);
    copies_->setValue(job.pageCopies);
    startLabel_->setValue(job.startLabel);
    startRecord_->setValue(job.startRecord);
    useRecords_->setValue(job.useRecords);
    scan_->setChecked(job.scanFirst);
    // The import widgets are enabled or disabled together from importEnabled(). Browse is not in
    // this list, so it follows only whether its hook is set.
    const bool import = form.importEnabled();
    for (QWidget* w :
        std::initializer_list<QWidget*> { importFile_, startRecord_, useRecords_, scan_, edit_ })
        w->setEnabled(import);
    // Buttons whose hook is empty are disabled on every show(), so the hooks must be set before
    // run().
    preview_->setEnabled(bool(preview));
    setup_->setEnabled(bool(setupPrinter));
    browse_->setEnabled(bool(browseImport));
    help_->setEnabled(bool(help));
}

void TPrintDlg::take()
{
    // Outside run() there is no form to write to.
    if (!form_)
        return;
    form_->setLabelsToPrint(labels_->value());
    form_->setPageCopies(copies_->value());
    form_->setStartLabel(startLabel_->value());
    form_->setStartRecord(startRecord_->value());
    form_->setUseRecords(useRecords_->value());
    form_->setScanFirst(scan_->isChecked());
}

void TPrintDlg::finish(Action action)
{
    // Stores the typed values and the button that was pressed, then ends exec() in run(): Cancel
    // rejects and the others accept.
    take();
    action_ = action;
    if (action == Action::Cancel)
        reject();
    else
        accept();
}

TPrintDlg::Action TPrintDlg::run(PrintLabelsForm& form)
{
    form_ = &form;
    // action_ is reset on each run, so closing by Esc or the title bar, which never reaches
    // finish(), counts as Cancel.
    action_ = Action::Cancel;
    show(form);
    // The first count is focused with its text selected, so typing replaces it.
    labels_->setFocus();
    labels_->selectAll();
    exec();
    // Copies the widgets once more, including after Esc or the close box, before form.cancel() on
    // a cancelled run.
    take();
    // form_ is cleared before returning, so handlers that fire after run() find no form.
    form_ = nullptr;
    if (action_ == Action::Cancel)
        form.cancel();
    return action_;
}

} // namespace sk
