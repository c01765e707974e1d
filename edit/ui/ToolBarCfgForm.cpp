/*
 * Builds the "Configure Tool Bar" dialog over its own copy of the tool bar settings. The
 * constructor lays out two radio pairs and one check box per bar button, then sets them all from
 * config_. Nothing reaches config_ until OK: accept copies the controls back with takeControls and
 * then calls save, while Cancel drops the copy. ShowToolBarConfig runs the form modally and, on
 * OK, has the bar reload so it lays itself out from the saved settings.
 */
#include "edit/ui/ToolBarCfgForm.h"

#include "edit/ui/ToolsBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sk {
namespace {

QString text(std::string_view s)
{
    // A string_view need not end in a null, so the length is passed explicitly. Each byte becomes
    // one Latin-1 character.
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QRadioButton* radio(const QString& caption, QWidget* parent)
{
    auto* r = new QRadioButton(caption, parent);
    // The caption doubles as the accessible name, so screen readers announce each radio by its
    // text.
    r->setAccessibleName(caption);
    return r;
}

// Two radio buttons in a group of their own.
QGroupBox* pair(QWidget* parent, QRadioButton* a, QRadioButton* b)
{
    auto* box = new QGroupBox(parent);
    auto* layout = new QHBoxLayout(box);
    // Each box gets its own exclusive group, so the row choice and the orientation choice never
    // uncheck each other.
    auto* group = new QButtonGroup(box);
    for (QRadioButton* r : { a, b }) {
        // radio() made the buttons children of the dialog; here they move into the box that lays
        // them out.
        r->setParent(box);
        layout->addWidget(r);
        group->addButton(r);
    }
    return box;
}

} // namespace

TToolBarCfgForm::TToolBarCfgForm(const Settings& settings, QWidget* parent)
    : QDialog(parent)
    , config_(settings)
{
    setObjectName(QStringLiteral("ToolBarCfgForm"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setAccessibleName(QString::fromLatin1(kTitle));
    auto* layout = new QVBoxLayout(this);

    oneRow_ = radio(QStringLiteral("1 Row"), this);
    twoRows_ = radio(QStringLiteral("2 Rows"), this);
    vertical_ = radio(QStringLiteral("Vertical"), this);
    horizontal_ = radio(QStringLiteral("Horizontal"), this);
    auto* shape = new QHBoxLayout;
    shape->addWidget(pair(this, oneRow_, twoRows_));
    shape->addWidget(pair(this, vertical_, horizontal_));
    layout->addLayout(shape);

    auto* tools = new QGroupBox(QStringLiteral("Select Tools to Include"), this);
    tools->setAccessibleName(tools->title());
    auto* shortcuts = new QGroupBox(QStringLiteral("Select Shortcuts to Include"), this);
    shortcuts->setAccessibleName(shortcuts->title());
    auto* toolGrid = new QGridLayout(tools);
    auto* shortcutGrid = new QGridLayout(shortcuts);
    const auto& buttons = ToolBarButtons();
    for (int i = 0; i < kToolBarButtonCount; ++i) {
        // Buttons before kToolBarToolCount are tools and the rest are shortcuts, and each kind
        // goes in its own box.
        const bool isTool = i < kToolBarToolCount;
        auto* check = new QCheckBox(text(buttons[size_t(i)].configCaption), isTool ? tools : shortcuts);
        check->setObjectName(text(buttons[size_t(i)].key));
        check->setAccessibleName(check->text());
        // The index restarts at 0 in the shortcut box and fills two columns row by row. For
        // example, at = 5 lands on row 2, column 1.
        const int at = isTool ? i : i - kToolBarToolCount;
        (isTool ? toolGrid : shortcutGrid)->addWidget(check, at / 2, at % 2);
        // include_ uses the same order as ToolBarButtons(), and takeControls and includeBox rely
        // on that.
        include_[size_t(i)] = check;
    }
    layout->addWidget(tools);
    layout->addWidget(shortcuts);

    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    ok->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    connect(ok, &QDialogButtonBox::accepted, this, &TToolBarCfgForm::accept);
    connect(ok, &QDialogButtonBox::rejected, this, &TToolBarCfgForm::reject);
    layout->addWidget(ok);

    (config_.rows == 1 ? oneRow_ : twoRows_)->setChecked(true);
    (config_.horizontal ? horizontal_ : vertical_)->setChecked(true);
    for (int i = 0; i < kToolBarButtonCount; ++i)
        include_[size_t(i)]->setChecked(config_.include[size_t(i)]);
}

void TToolBarCfgForm::takeControls()
{
    // Only 1 or 2 is ever written back, whatever rows held before.
    config_.rows = oneRow_->isChecked() ? 1 : 2;
    config_.horizontal = horizontal_->isChecked();
    for (int i = 0; i < kToolBarButtonCount; ++i)
        config_.include[size_t(i)] = include_[size_t(i)]->isChecked();
}

void TToolBarCfgForm::accept()
{
    // The controls are copied before save, so what is stored matches what the dialog showed at OK.
    takeControls();
    config_.save();
    QDialog::accept();
}

bool ShowToolBarConfig(const Settings& settings, TToolsBar* bar, QWidget* parent)
{
    TToolBarCfgForm form(settings, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    // bar may be null; then the settings are saved but nothing is laid out again.
    if (bar)
        bar->reload();
    return true;
}

} // namespace sk
