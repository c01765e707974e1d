/*
 * Implements the Form Setup dialog, which edits a sheet layout through a FormSetup object (rules_)
 * that owns the actual values and rules. The dialog holds two ruler bars whose axes rules_ works
 * on, a sheet diagram, legends, eight numeric edit boxes, the minimum-margin readout, and File and
 * Units menus. Typed values, menu commands and marker drags go to rules_, and refresh() copies its
 * state back into every widget. rules_ is created in buildRulers, so the menu lambdas that use it
 * may only run once construction has finished. Showing the dialog calls rules_->show, lays out the
 * rulers and refreshes; OK applies any pending edits and closes only when rules_->ok() accepts
 * them.
 */
#include "print/ui/FormSetupDlg.h"

#include "model/Filectl.h"
#include "model/Reporter.h"
#include "platform/Cp1252.h"
#include "print/ui/FormSheetDiagram.h"
#include "render/ui/FormRulerBar.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace sk {

namespace {

constexpr int kRulerDepth = 24;
constexpr int kLegendDepth = 16;
constexpr int kFrameWidth = 330;
constexpr int kFrameHeight = 400;
// Pixels kept free inside the frame beyond the legend and ruler strips.
constexpr int kFrameSlack = 5;

struct BoxCaption {
    FormBox box;
    const char* caption;
};
// Captions of the edit boxes, in the order of the grid (across on the left, down on the right).
constexpr BoxCaption kBoxCaptions[] = {
    { FormBox::Columns, "Columns" },
    { FormBox::Rows, "Rows" },
    { FormBox::LabelWidth, "Label Width" },
    { FormBox::LabelHeight, "Label Height" },
    { FormBox::ColumnOffset, "Column Offset" },
    { FormBox::RowOffset, "Row Offset" },
    { FormBox::LeftMargin, "Left Margin" },
    { FormBox::TopMargin, "Top Margin" },
};

// Qt's file dialogs take "Name (*.x);;..." filters; the program's are "Name|*.x|...".
QString qtFilter(const char* filter)
{
    // Only the names are kept and the patterns are dropped: for example, "A|*.x|B|*.y" becomes
    // "A;;B". A trailing name without a pattern is dropped too.
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList names;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        names << parts[i];
    return names.join(QStringLiteral(";;"));
}

} // namespace

TFormSetupDlg::TFormSetupDlg(FormSetupEnv& env, QWidget* parent)
    : QDialog(parent)
    , env_(env)
{
    setWindowTitle(QStringLiteral("Form Setup"));
    setAccessibleName(QStringLiteral("Form Setup"));
    auto* layout = new QVBoxLayout(this);
    buildMenus();
    // This picks up the menu bar that buildMenus just parented to the dialog.
    layout->setMenuBar(findChild<QMenuBar*>());
    layout->addWidget(buildRulers());
    layout->addWidget(buildBoxes());

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    auto* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    ok->setAccessibleName(QStringLiteral("OK"));
    // OK is never the default button, so Enter pressed in the dialog does not accept it.
    // eventFilter handles Enter in the boxes instead.
    ok->setDefault(false);
    ok->setAutoDefault(false);
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    help->setAccessibleName(QStringLiteral("Help"));
    help->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormSetupDlg::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (env_.openHelp)
            env_.openHelp(kFormSetupHelpTopic);
    });
    layout->addWidget(buttons);
}

tFormRulerBar* TFormSetupDlg::ruler(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? across_ : down_;
}

void TFormSetupDlg::buildMenus()
{
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    const auto add = [](QMenu* menu, const char* caption) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        // The object name is the caption without its shortcut marker: for example, "Save &As..."
        // becomes "Save As...".
        action->setObjectName(QString::fromLatin1(caption).remove(QLatin1Char('&')));
        return action;
    };
    connect(add(file, "&New"), &QAction::triggered, this, [this] {
        rules_->newLayout();
        refresh();
    });
    connect(add(file, "&Open..."), &QAction::triggered, this, &TFormSetupDlg::openLayout);
    connect(add(file, "&Save"), &QAction::triggered, this, &TFormSetupDlg::saveLayout);
    connect(add(file, "Save &As..."), &QAction::triggered, this, &TFormSetupDlg::saveLayoutAs);

    QMenu* units = bar->addMenu(QStringLiteral("&Units"));
    // The group makes Inches and Centimeters mutually exclusive.
    auto* group = new QActionGroup(this);
    inches_ = add(units, "&Inches");
    centimetres_ = add(units, "&Centimeters");
    for (QAction* a : { inches_, centimetres_ }) {
        a->setCheckable(true);
        group->addAction(a);
    }
    connect(inches_, &QAction::triggered, this, [this] {
        rules_->setCentimetres(false);
        refresh();
    });
    connect(centimetres_, &QAction::triggered, this, [this] {
        rules_->setCentimetres(true);
        refresh();
    });
}

QWidget* TFormSetupDlg::buildRulers()
{
    rulerFrame_ = new QWidget(this);
    rulerFrame_->setFixedSize(kFrameWidth, kFrameHeight);
    across_ = new tFormRulerBar(Qt::Horizontal, rulerFrame_);
    down_ = new tFormRulerBar(Qt::Vertical, rulerFrame_);
    // rules_ works on the axes owned by the two ruler bars, so the bars must exist before it is
    // created.
    rules_ = std::make_unique<FormSetup>(env_, across_->axis(), down_->axis());
    diagram_ = new FormSheetDiagram(rulerFrame_);

    const auto legend = [this](bool vertical, int offsetMessage, const tFormRulerBar* r) {
        auto* l = new FormRulerLegend(vertical, rulerFrame_);
        const auto text = [this](int n) {
            // Without a reporter, the legend shows the bare message number instead of its
            // catalogue text.
            return env_.reporter != nullptr ? fromCp1252(env_.reporter->GetMessageText(n))
                                            : QString::number(n);
        };
        l->setEntries({ text(kMsgMarginLegend), text(kMsgLabelLegend), text(offsetMessage) },
            { r->marginColor(), r->labelColor(), r->pitchColor() });
        return l;
    };
    auto* acrossLegend = legend(false, kMsgHorizontalOffsetLegend, across_);
    auto* downLegend = legend(true, kMsgVerticalOffsetLegend, down_);
    acrossLegend->setObjectName(QStringLiteral("HorizontalLegend"));
    downLegend->setObjectName(QStringLiteral("VerticalLegend"));

    const auto dragged = [this](Qt::Orientation o) {
        // Each ruler's drag signal is bound to a lambda that passes its own orientation on to
        // markerDragged.
        return [this, o](FormRulerAxis::Marker m, double inches) { markerDragged(o, m, inches); };
    };
    connect(across_, &tFormRulerBar::markerDragged, this, dragged(Qt::Horizontal));
    connect(down_, &tFormRulerBar::markerDragged, this, dragged(Qt::Vertical));
    connect(across_, &tFormRulerBar::layoutChanged, this, &TFormSetupDlg::refresh);
    connect(down_, &tFormRulerBar::layoutChanged, this, &TFormSetupDlg::refresh);
    return rulerFrame_;
}

QWidget* TFormSetupDlg::buildBoxes()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    int index = 0;
    for (const BoxCaption& b : kBoxCaptions) {
        const QString caption = QString::fromLatin1(b.caption);
        auto* label = new QLabel(caption, panel);
        auto* edit = new QLineEdit(panel);
        edit->setAccessibleName(caption);
        edit->setObjectName(caption);
        edit->installEventFilter(this);
        label->setBuddy(edit);
        // Two boxes share each grid row, each as a label and edit pair: for example, index 3
        // (Label Height) goes to row 1, with the label in column 2 and the edit in column 3. The
        // eight boxes fill rows 0 to 3, which leaves row 4 for the minimum-margin group and row 5
        // for the check box.
        const int row = index / 2;
        const int column = (index % 2) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        boxes_[b.box] = edit;
        const FormBox which = b.box;
        // editingFinished also fires on focus loss; boxEdited ignores it when the text was not
        // changed.
        connect(edit, &QLineEdit::editingFinished, this, [this, which] { boxEdited(which); });
        ++index;
    }
    auto* minimum = new QGroupBox(QStringLiteral("Unprintable-Area (Minimum-Margin)"), panel);
    minimum->setAccessibleName(minimum->title());
    auto* minLayout = new QGridLayout(minimum);
    minLeft_ = new QLabel(minimum);
    minTop_ = new QLabel(minimum);
    minLeft_->setAccessibleName(QStringLiteral("Left"));
    minTop_->setAccessibleName(QStringLiteral("Top"));
    minLayout->addWidget(new QLabel(QStringLiteral("Left"), minimum), 0, 0);
    minLayout->addWidget(minLeft_, 0, 1);
    minLayout->addWidget(new QLabel(QStringLiteral("Top"), minimum), 0, 2);
    minLayout->addWidget(minTop_, 0, 3);
    grid->addWidget(minimum, 4, 0, 1, 4);

    autoFit_ = new QCheckBox(QStringLiteral("Auto Fitting"), panel);
    autoFit_->setAccessibleName(autoFit_->text());
    connect(autoFit_, &QCheckBox::toggled, this, [this](bool on) { rules_->setAutoFitting(on); });
    grid->addWidget(autoFit_, 5, 0, 1, 4);
    return panel;
}

bool TFormSetupDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) != nullptr) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter takes the typed value; it does not close the dialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (const auto& [box, edit] : boxes_)
                if (edit == watched)
                    boxEdited(box);
            // The key is consumed, so the line edit and the dialog never see this Enter.
            return true;
        }
        const QString text = key->text();
        // Keys that type a character: only digits, "." and backspace get through.
        if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7F
            && !FormBoxAcceptsKey(char(text[0].toLatin1()))) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormSetupDlg::boxEdited(FormBox box)
{
    QLineEdit* edit = boxes_.at(box);
    // Setting text from code clears the modified flag, so a box filled by refresh() is not sent
    // back to rules_. A second editingFinished after Enter is also ignored this way.
    if (!edit->isModified())
        return;
    rules_->setText(box, edit->text().toStdString());
    refresh();
}

void TFormSetupDlg::markerDragged(Qt::Orientation orientation, FormRulerAxis::Marker marker, double inches)
{
    const bool across = orientation == Qt::Horizontal;
    const FormRulerAxis& axis = across ? across_->axis() : down_->axis();
    // Drag values only appear in the edit boxes as rules_->dragText formats them; rules_ itself is
    // not changed here.
    const auto show = [&](FormBox box, double value) {
        boxes_.at(box)->setText(QString::fromStdString(rules_->dragText(value)));
    };
    switch (marker) {
    case FormRulerAxis::Marker::Margin:
        show(across ? FormBox::LeftMargin : FormBox::TopMargin, inches);
        break;
    case FormRulerAxis::Marker::Label:
        // The label cannot reach past the page less the margin: for example, on an 8.5 inch page
        // with a 0.25 inch margin, a drag to 9 shows 8.25.
        show(across ? FormBox::LabelWidth : FormBox::LabelHeight,
            std::min(inches, axis.pageLength() - axis.margin()));
        break;
    case FormRulerAxis::Marker::Pitch:
        show(across ? FormBox::ColumnOffset : FormBox::RowOffset, inches);
        // A pitch smaller than the current label size also shows the label size shrunk to that
        // pitch, so labels do not overlap.
        if (inches < axis.labelSize())
            show(across ? FormBox::LabelWidth : FormBox::LabelHeight, inches);
        break;
    case FormRulerAxis::Marker::None:
        break;
    }
}

void TFormSetupDlg::refresh()
{
    for (const auto& [box, edit] : boxes_) {
        edit->setText(QString::fromStdString(rules_->text(box)));
        edit->setEnabled(rules_->enabled(box));
    }
    minLeft_->setText(QString::fromStdString(rules_->minimumMarginText(FormRulerOrientation::Horizontal)));
    minTop_->setText(QString::fromStdString(rules_->minimumMarginText(FormRulerOrientation::Vertical)));
    // The blocker keeps setChecked from firing toggled, which would feed the value back into
    // rules_->setAutoFitting.
    const QSignalBlocker block(autoFit_);
    autoFit_->setChecked(rules_->autoFitting());
    (rules_->centimetres() ? centimetres_ : inches_)->setChecked(true);
    diagram_->setSheet(rules_->sheet(), rules_->page().width, rules_->page().height);
    across_->update();
    down_->update();
}

void TFormSetupDlg::layoutRulers()
{
    // The longer page dimension fills the frame less a few pixels; the other follows the ratio.
    const int roomX = kFrameWidth - kLegendDepth - kRulerDepth - kFrameSlack;
    // With the 330 by 400 frame, the room is 285 pixels across and 355 pixels down.
    const int roomY = kFrameHeight - kLegendDepth - kRulerDepth - kFrameSlack;
    const double w = rules_->page().width;
    const double h = rules_->page().height;
    int lengthX = roomX;
    int lengthY = roomY;
    // For example, an 8.5 by 11 inch page gives lengthX = lround(355 × 8.5 / 11) = 274 and lengthY
    // = 355. An 11 by 8.5 inch page gives lengthX = 285 and lengthY = lround(285 × 8.5 / 11) =
    // 220.
    if (h >= w)
        lengthX = std::min(roomX, int(std::lround(roomY * w / h)));
    else
        lengthY = std::min(roomY, int(std::lround(roomX * h / w)));
    // The rulers and the diagram start just after the legend and ruler strips.
    const int x0 = kLegendDepth + kRulerDepth;
    const int y0 = kLegendDepth + kRulerDepth;
    rulerFrame_->findChild<FormRulerLegend*>(QStringLiteral("HorizontalLegend"))
        ->setGeometry(x0, 0, lengthX, kLegendDepth);
    rulerFrame_->findChild<FormRulerLegend*>(QStringLiteral("VerticalLegend"))
        ->setGeometry(0, y0, kLegendDepth, lengthY);
    across_->setGeometry(x0, kLegendDepth, lengthX, kRulerDepth);
    down_->setGeometry(kLegendDepth, y0, kRulerDepth, lengthY);
    diagram_->setGeometry(x0, y0, lengthX, lengthY);
}

void TFormSetupDlg::showEvent(QShowEvent* event)
{
    // rules_ is told first, so the page size read by layoutRulers and the values read by refresh
    // are current.
    rules_->show();
    layoutRulers();
    refresh();
    QDialog::showEvent(event);
}

void TFormSetupDlg::hideEvent(QHideEvent* event)
{
    rules_->hidden();
    QDialog::hideEvent(event);
}

void TFormSetupDlg::accept()
{
    // Edits not yet taken in, such as a box still holding focus, are applied before the layout is
    // checked.
    for (const auto& [box, edit] : boxes_)
        if (edit->isModified())
            boxEdited(box);
    if (!rules_->ok()) {
        // The dialog stays open, and the boxes show what rules_ now holds.
        refresh();
        return;
    }
    QDialog::accept();
}

void TFormSetupDlg::reject()
{
    rules_->cancel();
    QDialog::reject();
}

std::optional<std::string> TFormSetupDlg::askPath(bool save)
{
    // A path hook in the environment replaces the file dialog completely.
    if (env_.askLayoutPath)
        return env_.askLayoutPath(save);
    const QString dir = QString::fromStdString((env_.programDir / "samples" / "form layouts").string());
    QFileDialog dialog(this, save ? QStringLiteral("Save As") : QStringLiteral("Open"), dir);
    dialog.setNameFilter(qtFilter(save ? kFormLayoutFilter : kFormLayoutOpenFilter));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QString::fromLatin1(kFormLayoutExtension));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancelling the dialog, or accepting it without a file, yields no path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

void TFormSetupDlg::openLayout()
{
    if (const auto path = askPath(false); path && rules_->openLayout(*path)) {
        // An opened layout can bring a different page size, so the rulers are laid out again
        // before refreshing.
        layoutRulers();
        refresh();
    }
}

void TFormSetupDlg::saveLayout()
{
    // Without a current layout file Save acts as Save As.
    if (env_.files == nullptr || env_.files->CurrentFormLayoutPath().empty())
        return saveLayoutAs();
    rules_->saveLayout();
}

void TFormSetupDlg::saveLayoutAs()
{
    if (const auto path = askPath(true))
        rules_->saveLayoutAs(*path);
}

bool ShowFormSetup(FormSetupEnv& env, QWidget* parent)
{
    TFormSetupDlg dialog(env, parent);
    // The dialog runs modally; the result is true only when OK passed rules_->ok().
    return dialog.exec() == QDialog::Accepted;
}

} // namespace sk
