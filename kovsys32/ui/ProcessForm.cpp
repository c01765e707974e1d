/*
 * A configuration dialog with seven option checkboxes, three tool buttons, a command-line edit and
 * Done. The constructor builds the checkboxes from kChecks and hands tool-button clicks to the
 * Actions callbacks, each ignored when empty. It then loads the StartupOptions from configFile_
 * and centres the window on the primary screen. Done reads every control back into a
 * StartupOptions, writes it to the file and ends the dialog with kSetupDoneResult. Closing any
 * other way writes nothing.
 */
#include "kovsys32/ui/ProcessForm.h"

#include "kovsys32/Exports.h"
#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace sk::kovsys {
namespace {

// name becomes the object name and caption the visible text; an empty hint means no tooltip.
struct CheckSpec {
    const char* name;
    const char* caption;
    const char* hint;
};
// In the order of the CheckBox1..CheckBox7 controls.
constexpr CheckSpec kChecks[] = {
    { "CheckBox1", "Automatically Load Bar Code Fonts", "" },
    { "CheckBox2", "File Validation", "Usually OFF" },
    { "CheckBox3", "Show Startup Logo", "Usually ON" },
    { "CheckBox4", "CR-only delimited ASCII import data file", "Useful if using commas as data" },
    { "CheckBox5", "Display Font Loading Status Dialogs",
        "Use this for troubleshooting; DOES NOT work with Tessera!" },
    { "CheckBox6", "\"Smart\" (faster) Screen Font Loading", "Usually ON" },
    { "CheckBox7", "Re-Spool print job every 3 pages", "" },
};

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // An empty hint string starts with its terminating zero, so no tooltip is set.
    if (*hint)
        b->setToolTip(hint);
    return b;
}

} // namespace

TProcessForm::TProcessForm(std::filesystem::path configFile, Actions actions, QWidget* parent)
    : QDialog(parent)
    , configFile_(std::move(configFile))
    , actions_(std::move(actions))
{
    setObjectName("ProcessForm");
    setWindowTitle(" Stikora 3 Startup Configuration Options");
    auto* layout = new QVBoxLayout(this);
    // Seven entries: kChecks, checks_ and this bound must agree, and the index order is the one
    // show() and options() use.
    for (int i = 0; i < 7; ++i) {
        checks_[i] = new QCheckBox(kChecks[i].caption, this);
        checks_[i]->setObjectName(kChecks[i].name);
        if (*kChecks[i].hint)
            checks_[i]->setToolTip(kChecks[i].hint);
        layout->addWidget(checks_[i]);
    }

    fontInstallerButton_
        = button(this, "FontInstallerButton", "Manual Font Installer", "Pre-install bar code fonts");
    wysScaleButton_ = button(
        this, "WysScaleButton", "Printed Text Scaling", "Adjust Printed Text To Match Screen Display");
    errorLogButton_ = button(this, "ErrorLogButton", "View Error Log", "");
    auto* tools = new QHBoxLayout;
    tools->addWidget(fontInstallerButton_);
    tools->addWidget(wysScaleButton_);
    tools->addWidget(errorLogButton_);
    layout->addLayout(tools);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QVBoxLayout(panel);
    auto* note = new QLabel(
        "If there are no parameters specified in the KOV icon properties, then these (if any) will be used.",
        panel);
    note->setWordWrap(true);
    commandLine_ = new QLineEdit(panel);
    commandLine_->setObjectName("CommandLineEdit");
    commandLine_->setMaxLength(255);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(new QLabel("Command Line:", panel));
    commandRow->addWidget(commandLine_);
    panelLayout->addWidget(note);
    panelLayout->addLayout(commandRow);
    layout->addWidget(panel);

    doneButton_ = button(this, "DoneButton", "Done", "");
    layout->addWidget(doneButton_, 0, Qt::AlignRight);

    // Auto-loading makes the manual installer unnecessary, so its button is disabled while box 1
    // is checked.
    connect(
        checks_[0], &QCheckBox::toggled, this, [this](bool on) { fontInstallerButton_->setEnabled(!on); });
    // Uses clicked, not toggled, so only a user click changes status reporting, never the load in
    // show().
    connect(checks_[4], &QCheckBox::clicked, this, [this](bool on) {
        if (actions_.setStatusEnabled)
            actions_.setStatusEnabled(on);
    });
    connect(fontInstallerButton_, &QPushButton::clicked, this, [this] {
        if (actions_.openFontInstaller)
            actions_.openFontInstaller();
    });
    connect(wysScaleButton_, &QPushButton::clicked, this, [this] {
        if (actions_.openScaleFactors)
            actions_.openScaleFactors();
    });
    connect(errorLogButton_, &QPushButton::clicked, this, [this] {
        if (actions_.viewErrorLog)
            actions_.viewErrorLog();
    });
    connect(doneButton_, &QPushButton::clicked, this, &TProcessForm::DoneButtonClick);

    // This is the private show(StartupOptions) overload, which fills the controls but does not
    // make the dialog visible; exec in Setup does that.
    show(StartupOptions::read(configFile_));
    adjustSize();
    // adjustSize runs first so rect() has the final size when the window is centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TProcessForm::show(const StartupOptions& o)
{
    checks_[0]->setChecked(o.autoLoad);
    checks_[1]->setChecked(o.fileValidation);
    checks_[2]->setChecked(o.splash);
    checks_[3]->setChecked(o.crDelimited);
    checks_[4]->setChecked(o.fontLoadDialogs);
    checks_[5]->setChecked(o.smartFontLoading);
    checks_[6]->setChecked(o.reSpool);
    commandLine_->setText(fromCp1252(o.commandLine));
    // Set directly because toggled fires only when the state changes, and the default is
    // unchecked.
    fontInstallerButton_->setEnabled(!o.autoLoad);
}

StartupOptions TProcessForm::options() const
{
    StartupOptions o;
    o.autoLoad = checks_[0]->isChecked();
    o.fileValidation = checks_[1]->isChecked();
    o.splash = checks_[2]->isChecked();
    o.crDelimited = checks_[3]->isChecked();
    o.fontLoadDialogs = checks_[4]->isChecked();
    o.smartFontLoading = checks_[5]->isChecked();
    o.reSpool = checks_[6]->isChecked();
    // The command line is kept in Windows-1252 in the options and in the file.
    o.commandLine = toCp1252(commandLine_->text());
    return o;
}

void TProcessForm::DoneButtonClick()
{
    // Every option is written, changed or not, before the dialog closes.
    options().write(configFile_);
    done(kSetupDoneResult);
}

} // namespace sk::kovsys
