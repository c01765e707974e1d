/*
 * Builds the Group Control dialog: four tab-alignment buttons and a 3×3 grid of actions, each
 * forwarding to a GroupControlState that begin() creates from the caller's context. After each
 * action, refreshButtons reads back from the state whether Font, Attribs and Undo are allowed.
 * Done and Delete go through finish(), which takes the outcome the state returns, while Cancel,
 * Escape and closing go through reject(). The dialog's exec() result is the outcome's integer
 * value.
 */
#include "edit/ui/GrpCtlForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace sk {

namespace {

// A button whose accessible name is its caption without "&".
QPushButton* button(const QString& caption)
{
    // Unlike the Field Control dialog's helper, this one also turns autoDefault off, so Return
    // presses none of these buttons.
    auto* b = new QPushButton(caption);
    const QString name = QString(caption).remove(QLatin1Char('&'));
    b->setAccessibleName(name);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TGrpCtlForm::TGrpCtlForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Group Control"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QGroupBox(QStringLiteral("Align To Tab"));
    tabs->setAccessibleName(QStringLiteral("Align To Tab"));
    auto* tabRow = new QHBoxLayout(tabs);
    const std::array<std::pair<const char*, TabDirection>, 4> directions
        = { { { "&Left", TabDirection::Left }, { "&Right", TabDirection::Right }, { "&Up", TabDirection::Up },
            { "&Down", TabDirection::Down } } };
    for (const auto& [caption, direction] : directions) {
        auto* b = button(QString::fromLatin1(caption));
        // Each direction lambda keeps its own TabDirection and refreshes the buttons afterwards,
        // because an alignment can change what Undo allows.
        connect(b, &QPushButton::clicked, this, [this, d = direction] {
            if (state_)
                state_->alignToTab(d);
            refreshButtons();
        });
        tabRow->addWidget(b);
    }
    layout->addWidget(tabs);

    auto* grid = new QGridLayout;
    auto* center = button(QStringLiteral("&Center"));
    auto* left = button(QStringLiteral("Left &Justify"));
    auto* right = button(QStringLiteral("Righ&t Justify"));
    font_ = button(QStringLiteral("&Font"));
    attribs_ = button(QStringLiteral("&Attribs"));
    undo_ = button(QStringLiteral("&Undo"));
    auto* cancel = button(QStringLiteral("Cancel"));
    auto* done = button(QStringLiteral("Done"));
    auto* erase = button(QStringLiteral("&Delete"));
    // Every action calls refreshButtons even without a state; in that case Font, Attribs and Undo
    // are disabled.
    connect(center, &QPushButton::clicked, this, [this] {
        if (state_)
            state_->center();
        refreshButtons();
    });
    connect(left, &QPushButton::clicked, this, [this] {
        if (state_)
            state_->leftJustify();
        refreshButtons();
    });
    connect(right, &QPushButton::clicked, this, [this] {
        if (state_)
            state_->rightJustify();
        refreshButtons();
    });
    connect(font_, &QPushButton::clicked, this, &TGrpCtlForm::fontClicked);
    connect(attribs_, &QPushButton::clicked, this, &TGrpCtlForm::attribsClicked);
    connect(undo_, &QPushButton::clicked, this, [this] {
        if (state_)
            state_->undo();
        refreshButtons();
    });
    connect(cancel, &QPushButton::clicked, this, &TGrpCtlForm::reject);
    connect(done, &QPushButton::clicked, this, [this] { finish(GroupControlResult::Done); });
    connect(erase, &QPushButton::clicked, this, [this] { finish(GroupControlResult::Delete); });
    const std::array<QPushButton*, 9> all
        = { center, left, right, font_, attribs_, undo_, cancel, done, erase };
    // The buttons are laid out row by row: i / 3 gives the row and i % 3 the column, so Done (i =
    // 7) lands in row 2, column 1.
    for (size_t i = 0; i < all.size(); ++i)
        grid->addWidget(all[i], int(i / 3), int(i % 3));
    layout->addLayout(grid);
}

// The tab lambdas capture this and read context_ when they are called, so they see the context of
// the latest begin().
bool TGrpCtlForm::begin(const FieldDialogContext& context)
{
    context_ = context;
    GroupControlEnv env;
    env.list = context.list;
    env.undo = context.undo;
    env.reporter = context.reporter;
    env.updateCanvas = context.updateCanvas;
    env.horizontalTabs = [this] { return contextTabs(context_, true); };
    env.verticalTabs = [this] { return contextTabs(context_, false); };
    env.loadBarcodeFont = context.loadBarcodeFont;
    env.switchToBitmap = context.switchToBitmap;
    state_ = std::make_unique<GroupControlState>(std::move(env));
    // The outcome is reset before begin, and a refused selection clears state_, leaving every
    // handler inert.
    outcome_ = GroupControlResult::Cancel;
    if (!state_->begin()) {
        state_.reset();
        return false;
    }
    refreshButtons();
    return true;
}

void TGrpCtlForm::refreshButtons()
{
    font_->setEnabled(state_ && state_->fontEnabled());
    attribs_->setEnabled(state_ && state_->attribsEnabled());
    undo_->setEnabled(state_ && state_->undoEnabled());
}

// Text groups use chooseTextFont, starting from the first selected field's main font; other groups
// use the context's bar-code chooser on that field.
void TGrpCtlForm::fontClicked()
{
    if (!state_ || !state_->fontEnabled())
        return;
    const pFastRec* first = state_->firstSelected();
    if (state_->textGroup()) {
        if (chooseTextFont)
            if (const std::optional<FieldFont> font = chooseTextFont(first->mainFont))
                state_->applyFont(*font);
    } else if (context_.chooseBarcode) {
        if (const std::optional<pFastRec> chosen = context_.chooseBarcode(*first))
            state_->applyBarcode(*chosen);
    }
    refreshButtons();
}

void TGrpCtlForm::attribsClicked()
{
    if (!state_ || !state_->attribsEnabled() || !editAttributes)
        return;
    if (const std::optional<tAttrCtl> block = editAttributes(*state_->firstSelected()))
        state_->applyAttributes(*block);
    refreshButtons();
}

// The outcome is what the state returns, not simply the button pressed. done() receives its
// integer value, so exec() returns Done 1, Cancel 2 or Delete 3; without a state, Cancel (2) is
// kept.
void TGrpCtlForm::finish(GroupControlResult result)
{
    if (state_)
        outcome_ = result == GroupControlResult::Delete ? state_->deleteFields() : state_->done();
    done(int(outcome_));
}

void TGrpCtlForm::reject()
{
    if (state_)
        state_->cancel();
    outcome_ = GroupControlResult::Cancel;
    done(int(GroupControlResult::Cancel));
}

} // namespace sk
