/*
 * Implements the tool bar as a plain widget that places its own buttons. model_ holds rows,
 * orientation, floating and active state and computes the geometry, and layoutButtons applies it,
 * hiding every button the layout leaves out. Tool buttons sit in an exclusive group keyed by tool
 * kind and emit toolChosen; shortcut buttons emit shortcutChosen with their key. attach links the
 * bar to a ToolBox both ways: clicks choose tools, and choices made anywhere press the matching
 * button and retitle the tool-options menu entry. When floating, the bar is a frameless tool
 * window dragged by its caption strip.
 */
#include "edit/ui/ToolsBar.h"

#include "edit/Toolbar.h"
#include "edit/ui/ToolCursors.h"
#include "model/Reporter.h"
#include "render/CanvasTool.h"

#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace sk {
namespace {

namespace k = toolkind;

// A glyph for the shape buttons that have no cursor picture of their own.
QPixmap shapeGlyph(int kind)
{
    // 20 by 20 matches the icon size that buildButtons sets.
    QPixmap art(20, 20);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setPen(QPen(Qt::black, 2));
    const QRect r(3, 4, 14, 12);
    switch (kind) {
    case k::kBox:
        p.drawRect(r);
        break;
    case k::kFillBox:
        p.setBrush(Qt::gray);
        p.drawRect(r);
        break;
    case k::kCircle:
        p.drawEllipse(r);
        break;
    case k::kFillCircle:
        p.setBrush(Qt::gray);
        p.drawEllipse(r);
        break;
    case k::kJournal:
        p.drawRect(r);
        p.setPen(QPen(Qt::black, 1));
        // Three ruled lines, 3 pixels apart, inside the box.
        for (int y : { 7, 10, 13 })
            p.drawLine(5, y, 15, y);
        break;
    default:
        break;
    }
    return art;
}

QIcon toolIcon(int kind)
{
    switch (kind) {
    case k::kEdit:
        // Tool buttons reuse the cursor artwork; the zoom button shows the plus magnifier with one
        // mark.
        return QIcon(ToolCursorPixmap(toolcursor::kPtHand));
    case k::kText:
        return QIcon(ToolCursorPixmap(toolcursor::kText1));
    case k::kBarCode:
        return QIcon(ToolCursorPixmap(toolcursor::kBarcode));
    case k::kPicture:
        return QIcon(ToolCursorPixmap(toolcursor::kImage));
    case k::kLine:
        return QIcon(ToolCursorPixmap(toolcursor::kLine));
    case k::kDelete:
        return QIcon(ToolCursorPixmap(toolcursor::kDelete));
    case k::kZoom:
        return QIcon(ToolCursorPixmap(toolcursor::kZoomP100));
    default:
        // Every other kind gets a shape glyph. A kind that shapeGlyph does not draw gets a
        // transparent, empty picture.
        return QIcon(shapeGlyph(kind));
    }
}

QIcon shortcutIcon(std::string_view key)
{
    QStyle* style = QApplication::style();
    // Keys match exactly, so "SaveAs" and "Save" are separate entries. A key missing from the
    // table gets a null icon.
    const std::pair<std::string_view, QStyle::StandardPixmap> icons[] = {
        { "SaveAs", QStyle::SP_DriveFDIcon },
        { "Save", QStyle::SP_DialogSaveButton },
        { "Open", QStyle::SP_DialogOpenButton },
        { "New", QStyle::SP_FileIcon },
        { "FormSetup", QStyle::SP_FileDialogDetailedView },
        { "Print", QStyle::SP_ComputerIcon },
        { "PrintSetup", QStyle::SP_DriveHDIcon },
        { "Preview", QStyle::SP_FileDialogContentsView },
        { "EditPrompt", QStyle::SP_MessageBoxQuestion },
        { "EditImport", QStyle::SP_FileDialogListView },
    };
    for (const auto& [name, pixmap] : icons)
        if (name == key)
            return style->standardIcon(pixmap);
    return {};
}

QString text(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

} // namespace

TToolsBar::TToolsBar(const Settings* settings, const Reporter* reporter, QWidget* parent)
    : QWidget(parent)
    , model_(settings)
    , reporter_(reporter)
{
    setObjectName(QStringLiteral("ToolsBar"));
    setAccessibleName(QStringLiteral("Tools"));
    buildButtons();
    buildMenu();
    // The bar follows whether the application is active; see applicationStateChanged.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TToolsBar::applicationStateChanged);
    // setFloating sets the window flags and lays out the buttons, so construction needs no
    // separate layout call.
    setFloating(model_.floating());
}

TToolsBar::~TToolsBar() = default;

void TToolsBar::buildButtons()
{
    toolGroup_ = new QButtonGroup(this);
    toolGroup_->setExclusive(true);
    const auto& specs = ToolBarButtons();
    for (int i = 0; i < kToolBarButtonCount; ++i) {
        const ToolBarButton& spec = specs[size_t(i)];
        auto* b = new QToolButton(this);
        b->setObjectName(text(spec.key));
        b->setAccessibleName(text(spec.caption));
        b->setToolTip(text(spec.caption));
        b->setAutoRaise(true);
        b->setIconSize(QSize(20, 20));
        // A non-negative toolKind marks a tool button; a negative one marks a shortcut.
        if (spec.toolKind >= 0) {
            b->setIcon(toolIcon(spec.toolKind));
            b->setCheckable(true);
            // The group id is the tool kind, not the button index.
            toolGroup_->addButton(b, spec.toolKind);
            const int kind = spec.toolKind;
            // The click only emits. attach's connection chooses the tool, and pressToolButton then
            // keeps the pressed state in step.
            connect(b, &QToolButton::clicked, this, [this, kind] { emit toolChosen(kind); });
        } else {
            b->setIcon(shortcutIcon(spec.key));
            const QString key = text(spec.key);
            connect(b, &QToolButton::clicked, this, [this, key] { emit shortcutChosen(key); });
        }
        buttons_[size_t(i)] = b;
    }
    // attach later presses the button of whichever tool is actually running.
    buttons_[0]->setChecked(true); // the Edit tool comes with the bar
    orientation_ = new QToolButton(this);
    orientation_->setObjectName(QStringLiteral("Orientation"));
    orientation_->setAccessibleName(QStringLiteral("Orientation"));
    orientation_->setToolTip(QStringLiteral("Orientation"));
    orientation_->setAutoRaise(true);
    connect(orientation_, &QToolButton::clicked, this, [this] { setHorizontal(!model_.horizontal()); });
}

void TToolsBar::buildMenu()
{
    namespace m = toolbarmenu;
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ToolsBarMenu"));
    menu_->setAccessibleName(QStringLiteral("Tools"));
    auto add = [this](const char* caption, bool checkable) {
        QAction* a = menu_->addAction(QString::fromLatin1(caption));
        a->setCheckable(checkable);
        return a;
    };
    oneRow_ = add(m::kOneRow, true);
    twoRows_ = add(m::kTwoRows, true);
    menu_->addSeparator();
    horizontal_ = add(m::kHorizontal, true);
    vertical_ = add(m::kVertical, true);
    floating_ = add(m::kFloating, true);
    menu_->addSeparator();
    toolOptions_ = add(m::kToolOptions, false);
    customize_ = add(m::kCustomize, false);
    connect(oneRow_, &QAction::triggered, this, [this] { setRows(1); });
    connect(twoRows_, &QAction::triggered, this, [this] { setRows(2); });
    connect(horizontal_, &QAction::triggered, this, [this] { setHorizontal(true); });
    connect(vertical_, &QAction::triggered, this, [this] { setHorizontal(false); });
    // The floating entry passes its new checked state; the other entries set fixed values.
    connect(floating_, &QAction::triggered, this, [this](bool on) { setFloating(on); });
    connect(toolOptions_, &QAction::triggered, this, &TToolsBar::toolOptionsRequested);
    connect(customize_, &QAction::triggered, this, &TToolsBar::customizeRequested);
    // The entry starts with the Edit tool's message until attach sets the running tool's message.
    setToolOptionsCaption(ToolOptionsMessage(toolkind::kEdit));
}

QToolButton* TToolsBar::shortcutButton(std::string_view key) const
{
    const auto& specs = ToolBarButtons();
    // Only shortcut specs match; a tool button with the same key is never returned.
    for (int i = 0; i < kToolBarButtonCount; ++i)
        if (specs[size_t(i)].toolKind < 0 && specs[size_t(i)].key == key)
            return buttons_[size_t(i)];
    return nullptr;
}

void TToolsBar::setShortcutEnabled(std::string_view key, bool on)
{
    if (QToolButton* b = shortcutButton(key))
        b->setEnabled(on);
}

QAction* TToolsBar::menuAction(const QString& caption) const
{
    // The tool-options entry's text changes with the tool, so it is found by its fixed name; the
    // other entries match on their current text.
    if (caption == QLatin1String(toolbarmenu::kToolOptions))
        return toolOptions_;
    for (QAction* a : menu_->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void TToolsBar::refreshMenuChecks()
{
    oneRow_->setChecked(model_.rows() == 1);
    twoRows_->setChecked(model_.rows() == 2);
    horizontal_->setChecked(model_.horizontal());
    vertical_->setChecked(!model_.horizontal());
    floating_->setChecked(model_.floating());
}

void TToolsBar::setToolOptionsCaption(int message)
{
    model_.setToolOptionsMessage(message);
    // The entry keeps its "Tool Options" name for screen readers; its text says which tool.
    QString caption = QString::fromLatin1(toolbarmenu::kToolOptions);
    // With no reporter or a message of 0 or less, the fixed name stays and the entry is disabled.
    if (reporter_ && message > 0)
        caption = QString::fromLatin1(reporter_->GetMessageText(message));
    toolOptions_->setText(caption);
    toolOptions_->setEnabled(message > 0);
}

void TToolsBar::layoutButtons()
{
    // The geometry lists which buttons show, in order, with their rects. Every button is hidden
    // first, so those left out stay hidden.
    const ToolBarGeometry g = model_.geometry(kButtonSize);
    for (QToolButton* b : buttons_)
        b->hide();
    for (size_t i = 0; i < g.buttons.size(); ++i) {
        QToolButton* b = buttons_[size_t(g.buttons[i])];
        b->setGeometry(g.rects[i]);
        b->show();
    }
    const int strip = model_.captionHeight();
    orientation_->setVisible(strip > 0);
    // The orientation button is a square at the right end of the caption strip. For example, width
    // 200 and strip 12 put it at x 188.
    orientation_->setGeometry(g.size.width() - strip, 0, strip, strip);
    setFixedSize(g.size);
    // Menu checks are refreshed on every layout, so setRows and setHorizontal keep the pop-up in
    // step.
    refreshMenuChecks();
    update();
}

void TToolsBar::reload()
{
    model_.reload();
    // Going through setFloating applies the reloaded flags and lays out again even when floating
    // has not changed.
    setFloating(model_.floating());
}

void TToolsBar::setRows(int rows)
{
    model_.setRows(rows);
    layoutButtons();
}

void TToolsBar::setHorizontal(bool on)
{
    model_.setHorizontal(on);
    layoutButtons();
}

void TToolsBar::setFloating(bool on)
{
    model_.setFloating(on);
    // setWindowFlags hides a widget, so a bar that was visible is shown again afterwards.
    const bool wasVisible = isVisible();
    if (on) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    } else {
        setWindowFlags(Qt::Widget);
        // A docked bar returns to the fixed inset in its parent.
        move(kToolBarDockInset, kToolBarDockInset);
    }
    layoutButtons();
    if (wasVisible)
        show();
}

void TToolsBar::pressToolButton(int kind)
{
    const int index = ToolBarButtonOfKind(kind);
    if (index < 0) {
        // A tool without a button: no button stays pressed.
        toolGroup_->setExclusive(false);
        for (QAbstractButton* b : toolGroup_->buttons())
            b->setChecked(false);
        toolGroup_->setExclusive(true);
        return;
    }
    buttons_[size_t(index)]->setChecked(true);
}

void TToolsBar::attach(ToolBox& tools)
{
    // tools is captured by reference, so the ToolBox must outlive these connections.
    connect(this, &TToolsBar::toolChosen, this, [&tools](int kind) { tools.choose(kind); });
    connect(this, &TToolsBar::toolOptionsRequested, this, [&tools] { tools.showActiveToolOptions(); });
    QPointer<TToolsBar> self(this);
    // The ToolBox keeps this handler; the QPointer makes it a no-op once the bar is destroyed.
    tools.addChosenHandler([self](tTool& tool) {
        if (self)
            self->pressToolButton(tool.kind());
    });
    // The previous caption hook is chained after the bar's, so earlier listeners still get every
    // message.
    auto previous = tools.env().hooks.toolOptionsCaption;
    tools.env().hooks.toolOptionsCaption = [self, previous](int message) {
        if (self)
            self->setToolOptionsCaption(message);
        if (previous)
            previous(message);
    };
    // Brings the button and the menu entry in line with the tool already running when attach is
    // called.
    pressToolButton(tools.current().kind());
    setToolOptionsCaption(ToolOptionsMessage(tools.current().kind()));
}

void TToolsBar::applicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    model_.setApplicationActive(active);
    // The whole bar is disabled while another application is active. model_ is told too, so the
    // caption paints in inactive colours.
    setEnabled(active);
    update();
}

void TToolsBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int strip = model_.captionHeight();
    if (strip == 0)
        return;
    const QPalette::ColorGroup group = model_.active() ? QPalette::Active : QPalette::Inactive;
    const QRect bar(0, 0, width(), strip);
    p.fillRect(bar, palette().color(group, QPalette::Highlight));
    p.setPen(palette().color(group, QPalette::HighlightedText));
    QFont f = font();
    // The caption font fills the strip less 2 pixels: a 14-pixel strip gives 12-pixel text.
    f.setPixelSize(strip - 2);
    p.setFont(f);
    // The text stops one strip width short of the right edge, leaving room for the orientation
    // button.
    p.drawText(bar.adjusted(2, 0, -strip, 0), Qt::AlignLeft | Qt::AlignVCenter,
        QString::fromLatin1(kToolBarCaption));
}

void TToolsBar::contextMenuEvent(QContextMenuEvent* event)
{
    // Checks are refreshed before the menu shows, in case the settings changed since the last
    // layout.
    refreshMenuChecks();
    menu_->popup(event->globalPos());
}

void TToolsBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Only a left press on the caption strip of a floating bar starts a drag; every other press
    // goes to QWidget.
    if (event->button() == Qt::LeftButton && model_.floating() && pos.y() < model_.captionHeight()) {
        dragging_ = true;
        // The grab point is kept in widget coordinates, so each move keeps it under the pointer.
        dragOffset_ = pos;
        return;
    }
    QWidget::mousePressEvent(event);
}

void TToolsBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TToolsBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release ends a drag, whichever button it was.
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace sk
