/*
 * Implements the Attributes dialog as a thin view over AttributesState. buildPage makes one
 * notebook tab per attributes page from the control lists that pageControls gives. Every user edit
 * goes into state_, and sync() then repaints the current page from state_. load copies the block
 * and fills the page; accept has state_ store into a copy of the block and keeps it only if the
 * store succeeds. The constructor installs default file, master-file and colour callbacks that
 * callers may replace. ShowAttributes wraps one use and resets the dialog afterwards.
 */
#include "edit/ui/ToolDlg.h"

#include "model/Reporter.h"
#include "platform/FilePath.h"
#include "vardata/ui/MasterEditDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace sk {

namespace {

QString text(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QColor toQColor(Rgb c)
{
    // Rgb keeps red in the low byte, green in the next and blue in the third. For example,
    // 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Rgb fromQColor(const QColor& c)
{
    // The inverse of toQColor. Alpha is dropped, so the top byte is always zero.
    return Rgb(c.red()) | (Rgb(c.green()) << 8) | (Rgb(c.blue()) << 16);
}

void paintSample(QFrame* sample, Rgb colour)
{
    // Only pages with a colour button have samples, so the pointer may be null.
    if (sample)
        sample->setStyleSheet(QStringLiteral("background-color: %1;").arg(toQColor(colour).name()));
}

template <typename W> W* named(W* widget, const QString& name)
{
    // The same text serves as accessible name and object name, so a widget can be found by its
    // caption.
    widget->setAccessibleName(name);
    widget->setObjectName(name);
    return widget;
}

} // namespace

TToolDlg::TToolDlg(Reporter& reporter, QWidget* parent)
    : QDialog(parent)
    , reporter_(reporter)
{
    setWindowTitle(QStringLiteral("Attributes"));
    files.exists = [](const std::string& file) {
        std::error_code ec;
        // The error_code overload returns false on a bad path instead of throwing.
        return std::filesystem::is_regular_file(pathFromTableText(file), ec);
    };
    chooseMasterFile = [this]() -> std::optional<std::string> {
        const QString file
            = QFileDialog::getSaveFileName(this, QStringLiteral("Specify Master Serial File"), QString(),
                QStringLiteral("Master Serial Files (*.ser)"), nullptr, QFileDialog::DontConfirmOverwrite);
        if (file.isEmpty())
            return std::nullopt;
        bool lossless = true;
        // The path is turned into the text form a template stores. If that loses characters, the
        // choice is refused with a message, because the stored text would not name the same file.
        std::string stored = tableTextFromPath(pathBytes(file), &lossless);
        if (!lossless) {
            reporter_.ShowText("The name of this file cannot be kept in a template: " + stored);
            return std::nullopt;
        }
        return stored;
    };
    editMasterFile = [this](const std::string& file) {
        MasterEditDialog editor(pathFromTableText(file), this);
        editor.exec();
    };
    chooseColor = [this](Rgb current) -> std::optional<Rgb> {
        const QColor c = QColorDialog::getColor(toQColor(current), this);
        // A cancelled colour dialog returns an invalid colour, which becomes no choice.
        if (!c.isValid())
            return std::nullopt;
        return fromQColor(c);
    };

    auto* layout = new QVBoxLayout(this);
    notebook_ = new QTabWidget;
    // Tabs are built in AttributesPage order, so a tab's index equals int(page); load relies on
    // this when it calls setCurrentIndex.
    for (int p = 0; p < kAttributesPageCount; ++p)
        buildPage(AttributesPage(p));
    layout->addWidget(notebook_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = named(new QPushButton(QStringLiteral("OK")), QStringLiteral("OK"));
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TToolDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &TToolDlg::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

void TToolDlg::buildPage(AttributesPage page)
{
    auto* widget = new QWidget;
    widget->setObjectName(text(attributesPageCaption(page)));
    auto* grid = new QGridLayout(widget);
    PageWidgets& w = pages_[page];
    const PageControls& controls = pageControls(page);
    int r = 0;
    for (AttrCheck c : controls.checks) {
        auto* box = named(new QCheckBox(text(captionOf(page, c))), text(captionOf(page, c)));
        // c is captured by value, so each box reports its own check to checkToggled.
        connect(box, &QCheckBox::toggled, this, [this, c](bool on) { checkToggled(c, on); });
        grid->addWidget(box, r / 2, r % 2);
        w.checks[c] = box;
        ++r;
    }
    // Rounds r up to even, so number rows start on a fresh grid row after an odd count of checks.
    // For example, 5 checks give r 6, which is grid row 3.
    r = (r + 1) / 2 * 2;
    for (AttrNumber n : controls.numbers) {
        const QString caption = text(captionOf(page, n));
        grid->addWidget(new QLabel(caption), r / 2, 0);
        auto* edit = named(new QLineEdit, caption);
        edit->setMaxLength(12);
        connect(edit, &QLineEdit::textEdited, this,
            [this, n](const QString& t) { state_.setNumberText(n, t.toStdString()); });
        grid->addWidget(edit, r / 2, 1);
        w.numbers[n] = edit;
        r += 2;
    }
    for (AttrButton b : controls.buttons) {
        const QString caption = text(captionOf(page, b));
        auto* button = named(new QPushButton(caption), caption);
        connect(button, &QPushButton::clicked, this, [this, b]() { buttonClicked(b); });
        grid->addWidget(button, r / 2, 0);
        if (b == AttrButton::MasterFile) {
            w.masterFileLabel = named(new QLabel, QStringLiteral("Master Serial File"));
            grid->addWidget(w.masterFileLabel, r / 2, 1);
        } else if (b == AttrButton::LineColor || b == AttrButton::FillColor || b == AttrButton::Background) {
            auto* sample = new QFrame;
            sample->setFrameShape(QFrame::Box);
            sample->setMinimumSize(24, 16);
            sample->setAccessibleName(caption + QStringLiteral(" sample"));
            grid->addWidget(sample, r / 2, 1);
            (b == AttrButton::LineColor ? w.lineSample : w.fillSample) = sample;
        }
        r += 2;
    }
    for (AttrChoice c : controls.choices) {
        auto* group = named(new QGroupBox(text(captionOf(c))), text(captionOf(c)));
        auto* box = new QVBoxLayout(group);
        auto* buttons = new QButtonGroup(group);
        int index = 0;
        for (std::string_view caption : choiceCaptions(c)) {
            auto* radio = named(new QRadioButton(text(caption)), text(caption));
            // Radio ids are positions in choiceCaptions; state_.setChoice receives them, and sync
            // looks them up again through state_.choice.
            buttons->addButton(radio, index++);
            box->addWidget(radio);
        }
        connect(buttons, &QButtonGroup::idClicked, this, [this, c](int id) {
            state_.setChoice(c, id);
            sync();
        });
        // The choice group spans both grid columns.
        grid->addWidget(group, r / 2, 0, 1, 2);
        w.choices[c] = buttons;
        r += 2;
    }
    // The controls stay at the page's top; the room left over goes below them.
    grid->setRowStretch(r / 2, 1);
    notebook_->addTab(widget, text(attributesPageCaption(page)));
}

void TToolDlg::setTabStripHeight(int height)
{
    notebook_->tabBar()->setFixedHeight(height);
    // A height of 0 also hides the strip, so only the page chosen by load is reachable.
    notebook_->tabBar()->setVisible(height > 0);
}

QWidget* TToolDlg::currentPage() const
{
    return notebook_->currentWidget();
}

void TToolDlg::load(
    const tAttrCtl& block, AttributesPage page, FieldType fieldType, std::string_view fieldData)
{
    block_ = block;
    // state_ takes fieldMode_ here, so setFieldMode must come before load, as ShowAttributes does.
    state_.load(block, page, fieldMode_, fieldType, fieldData);
    notebook_->setCurrentIndex(int(page));
    const PageWidgets& w = pages_[page];
    // Number boxes are filled only here and not in sync, so later syncs never overwrite text the
    // user is typing.
    for (const auto& [n, edit] : w.numbers)
        edit->setText(QString::fromStdString(state_.numberText(n)));
    sync();
    // A missing master file is reported only when a file is named.
    if (!state_.masterFile().empty())
        state_.reportMissingMasterFile(reporter_, files);
}

void TToolDlg::sync()
{
    const PageWidgets& w = pages_[state_.page()];
    for (const auto& [c, box] : w.checks) {
        // With signals blocked, setting the box does not call checkToggled and re-enter sync.
        const QSignalBlocker block(box);
        box->setChecked(state_.checked(c));
        box->setEnabled(state_.enabled(c));
    }
    for (const auto& [b, button] : w.buttons)
        button->setEnabled(state_.enabled(b));
    for (const auto& [c, group] : w.choices) {
        // If the stored choice has no radio, button() returns null and the group is left as it is.
        if (QAbstractButton* button = group->button(state_.choice(c))) {
            const QSignalBlocker block(button);
            button->setChecked(true);
        }
    }
    paintSample(w.lineSample, state_.lineColor());
    paintSample(w.fillSample, state_.fillColor());
    if (w.masterFileLabel)
        w.masterFileLabel->setText(fromCp1252(state_.masterFile()));
}

void TToolDlg::checkToggled(AttrCheck c, bool on)
{
    state_.setChecked(c, on);
    sync();
}

void TToolDlg::buttonClicked(AttrButton b)
{
    if (b == AttrButton::MasterFile) {
        chooseFile();
        return;
    }
    const bool line = b == AttrButton::LineColor;
    // Without a chooser, or after a cancel, the colour is unchanged; sync still runs.
    if (chooseColor) {
        if (const std::optional<Rgb> c = chooseColor(line ? state_.lineColor() : state_.fillColor()))
            line ? state_.setLineColor(*c) : state_.setFillColor(*c);
    }
    sync();
}

void TToolDlg::chooseFile()
{
    if (!chooseMasterFile)
        return;
    // state_ receives the chooser's result, including nullopt when the dialog was cancelled or the
    // name refused.
    state_.masterFileChosen(chooseMasterFile());
    // The editor opens only when state_ ends up holding a file name.
    if (!state_.masterFile().empty() && editMasterFile)
        editMasterFile(state_.masterFile());
    sync();
}

void TToolDlg::accept()
{
    // store works on a copy, so a failed store leaves block_ as it was.
    tAttrCtl stored = block_;
    // On failure the dialog stays open for correction.
    if (!state_.store(stored, reporter_, files, settings_))
        return;
    block_ = stored;
    QDialog::accept();
}

bool ShowAttributes(TToolDlg& dialog, tAttrCtl& block, AttributesPage page, const QString& caption,
    bool fieldMode, FieldType fieldType, std::string_view fieldData)
{
    dialog.setWindowTitle(caption);
    dialog.setFieldMode(fieldMode);
    dialog.setTabStripHeight(0);
    dialog.load(block, page, fieldType, fieldData);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The strip and tool-default mode are restored whether OK or Cancel was chosen, ready for the
    // next use.
    dialog.setTabStripHeight(kTabStripHeight);
    dialog.setFieldMode(false);
    if (ok)
        block = dialog.block();
    return ok;
}

} // namespace sk
