// The main window's menus: the command table's entries with their captions and shortcuts, the
// recent files at the end of File, and the window background's pop-up menu.
#include "shell/ui/KovControl.h"

#include "shell/ui/KovControlParts.h"

#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "render/ui/FieldsForm.h"
#include "render/ui/RulerBar.h"
#include "shell/ui/HelpSystem.h"
#include "shell/ui/KovToolMenu.h"

#include "edit/ui/ToolsBar.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>

namespace sk {

using namespace kovui;

// Builds a menu entry whose object name is the path, a slash and the caption with its ampersands
// kept, for example "File/&Save". The same string is its key in actions_, so a lookup through
// action() must spell the caption exactly as it was passed here. A second entry with the same path
// and caption takes over the map slot, and the first one can then be reached only through its
// menu.
QAction* TKOVcontrol::addCommand(QMenu* menu, const QString& path, const QString& caption,
    std::function<void()> handler, const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(path + QLatin1Char('/') + caption);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // The handler is moved into the lambda, so it lives as long as the connection does. The
    // checked flag that triggered carries is dropped.
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    actions_[a->objectName()] = a;
    return a;
}

QAction* TKOVcontrol::addLater(QMenu* menu, const QString& path, const QString& caption)
{
    // Builds a command that passes its caption, with the ampersands removed, to later(). For
    // example, "&Master Serial" is passed as "Master Serial".
    return addCommand(menu, path, caption, [this, caption] { later(withoutMnemonic(caption)); });
}

// Like addCommand, but the entry is checkable and takes no shortcut. The handler is connected to
// toggled, so it runs whenever the checked state changes, whether from a click or from setChecked
// in code.
QAction* TKOVcontrol::addToggle(
    QMenu* menu, const QString& path, const QString& caption, std::function<void(bool)> handler)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(path + QLatin1Char('/') + caption);
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, [handler = std::move(handler)](bool on) { handler(on); });
    actions_[a->objectName()] = a;
    return a;
}

// Gives nullptr when no action was registered under exactly this path, ampersands included.
QAction* TKOVcontrol::action(const QString& path) const
{
    const auto it = actions_.find(path);
    return it == actions_.end() ? nullptr : it->second;
}

// The order of these calls sets the order of the menu bar: File, Edit, View, Form, Tools, Help.
// Form holds a single command, so it is built inline.
void TKOVcontrol::buildMenus()
{
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    QMenu* form = menuBar()->addMenu(QStringLiteral("F&orm"));
    form->setObjectName(QStringLiteral("Form"));
    addCommand(form, QStringLiteral("Form"), QStringLiteral("&Setup"), [this] { FormSetupClick(); });
    buildToolsMenu();
    buildHelpMenu();
}

void TKOVcontrol::buildFileMenu()
{
    // Every File command is registered under "File/<caption>". The menu itself is also kept in
    // fileMenu_.
    const QString p = QStringLiteral("File");
    QMenu* m = menuBar()->addMenu(QStringLiteral("&File"));
    m->setObjectName(p);
    fileMenu_ = m;
    addCommand(m, p, QStringLiteral("&New"), [this] { NewClick(); });
    addCommand(m, p, QStringLiteral("&Open..."), [this] { OpenClick(); });
    addCommand(m, p, QStringLiteral("&Save"), [this] { SaveClick(); });
    addCommand(m, p, QStringLiteral("Save &As..."), [this] { SaveAsClick(); });
    addCommand(m, p, QStringLiteral("Save As &TIF"), [this] { SaveAsTifClick(); });
    m->addSeparator();
    // Printing switches to label view first; the printing windows come with later work. The
    // designer's interactive print must hold the working-set lock (model/WorkingSetLock.h)
    // from writing the list back to saving the advanced serials, as print mode does.
    addCommand(m, p, QStringLiteral("Print Preview"), [this] { PrintPreviewClick(); });
    // Each caption in this list switches to label view and then passes its caption, without the
    // ampersand, to later().
    for (const char* caption : { "Print w/Prompts" })
        addCommand(m, p, QString::fromLatin1(caption), [this, caption] {
            ViewClick(ViewMode::Label);
            later(withoutMnemonic(QString::fromLatin1(caption)));
        });
    // "&Print..." makes sure label view is showing before PrintClick, just as the palette's
    // "Print" shortcut does.
    addCommand(m, p, QStringLiteral("&Print..."), [this] {
        ViewClick(ViewMode::Label);
        PrintClick();
    });
    addCommand(m, p, QStringLiteral("P&rint Setup..."), [this] { PrintSetupClick(); });
    m->addSeparator();
    addCommand(m, p, QStringLiteral("&Import"), [this] { ImportClick(); });
    m->addSeparator();
    addCommand(m, p, QStringLiteral("E&xit"), [this] { ExitClick(); });
    m->addSeparator();
    // Builds RecentFiles::kSize hidden entries named "File/recent1" onward. They are not placed in
    // actions_. Each one opens whatever path is in its data at the moment it is triggered, so
    // whoever fills them must set the data, the text and the visibility.
    for (int i = 0; i < RecentFiles::kSize; ++i) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QStringLiteral("File/recent%1").arg(i + 1));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, a] { OpenTemplateFile(a->data().toString()); });
        recentActions_.push_back(a);
    }
}

void TKOVcontrol::buildEditMenu()
{
    const QString p = QStringLiteral("Edit");
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Edit"));
    m->setObjectName(p);
    // Undo, Cut, Copy and Paste get the usual Ctrl shortcuts. The clipboard commands go straight
    // to the canvas.
    addCommand(
        m, p, QStringLiteral("&Undo"), [this] { UndoClick(); }, QKeySequence(Qt::CTRL | Qt::Key_Z));
    m->addSeparator();
    addCommand(
        m, p, QStringLiteral("Cu&t"), [this] { canvas_->cut(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
    addCommand(
        m, p, QStringLiteral("&Copy"), [this] { canvas_->copy(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
    addCommand(
        m, p, QStringLiteral("&Paste"), [this] { canvas_->paste(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
    m->addSeparator();
    addLater(m, p, QStringLiteral("&Master Serial"));
    addCommand(m, p, QStringLiteral("&Import Data File"), [this] { ImportDataFileClick(); });

    // A submenu's path keeps its ampersand, so the entry under it is "Edit/&Prompts/&Edit".
    const QString pp = p + QStringLiteral("/&Prompts");
    QMenu* prompts = m->addMenu(QStringLiteral("&Prompts"));
    addCommand(prompts, pp, QStringLiteral("&Edit"), [this] { PromptsEditClick(); });

    const QString pl = p + QStringLiteral("/Led&gra");
    QMenu* ledgra = m->addMenu(QStringLiteral("Led&gra"));
    // Create goes ahead only when CheckRecordTableCreation accepts the current template path. It
    // then passes a fixed key to later(), not the caption.
    addCommand(ledgra, pl, QStringLiteral("C&reate"), [this] {
        if (CheckRecordTableCreation(*ctx_.reporter, session_->templatePath()))
            later(QStringLiteral("Ledgra/Create"));
    });
    addCommand(ledgra, pl, QStringLiteral("&Edit"), [this] { later(QStringLiteral("Ledgra/Edit")); });

    // The Preferences submenus nest two levels deep. The Toolbar entries are registered under
    // "Edit/P&references/Toolbar/<caption>".
    const QString pr = p + QStringLiteral("/P&references");
    QMenu* prefs = m->addMenu(QStringLiteral("P&references"));
    QMenu* toolbar = prefs->addMenu(QStringLiteral("Toolbar"));
    const QString pt = pr + QStringLiteral("/Toolbar");
    addCommand(toolbar, pt, QStringLiteral("Active Tool Options"), [this] { ActiveToolOptionsClick(); });
    addCommand(toolbar, pt, QStringLiteral("1 Row"), [this] { toolsBar_->setRows(1); });
    addCommand(toolbar, pt, QStringLiteral("2 Rows"), [this] { toolsBar_->setRows(2); });
    addCommand(toolbar, pt, QStringLiteral("Vertical"), [this] { toolsBar_->setHorizontal(false); });
    addCommand(toolbar, pt, QStringLiteral("Horizontal"), [this] { toolsBar_->setHorizontal(true); });
    addCommand(toolbar, pt, QStringLiteral("Floating"), [this] { toolsBar_->setFloating(true); });
    QMenu* rulers = prefs->addMenu(QStringLiteral("Rulers"));
    const QString pru = pr + QStringLiteral("/Rulers");
    addCommand(rulers, pru, QStringLiteral("Units (inch/cm)"), [this] { UnitsClick(); });
    addCommand(rulers, pru, QStringLiteral("Color"), [this] { hRuler_->chooseColor(); });
    // When settings exist, the choice is stored under tabsVis, and the tabs are then shown or
    // hidden in either case. View's "Tabs" toggle writes the same key.
    QAction* enableTabs = addToggle(rulers, pru, QStringLiteral("Enable Tabs"), [this](bool on) {
        if (ctx_.settings)
            ctx_.settings->set(setting::program::tabsVis, on);
        setTabsVisible(on);
    });
    // The blocker holds back toggled while the first check mark is set, so building the menu
    // neither writes the setting nor calls setTabsVisible. The blocker is released at the end of
    // the function.
    const QSignalBlocker quiet(enableTabs);
    enableTabs->setChecked(true);
}

void TKOVcontrol::buildViewMenu()
{
    const QString p = QStringLiteral("View");
    QMenu* m = menuBar()->addMenu(QStringLiteral("&View"));
    m->setObjectName(p);
    // The group is exclusive by Qt's default, so checking one view unchecks the other. setChecked
    // does not emit triggered, so marking Label here does not call ViewClick.
    viewGroup_ = new QActionGroup(this);
    QAction* label = addCommand(m, p, QStringLiteral("Label"), [this] { ViewClick(ViewMode::Label); });
    QAction* overlay = addCommand(m, p, QStringLiteral("Overlay"), [this] { ViewClick(ViewMode::Overlay); });
    for (QAction* a : { label, overlay }) {
        a->setCheckable(true);
        viewGroup_->addAction(a);
    }
    label->setChecked(true);

    const QString pz = p + QStringLiteral("/Zoom");
    QMenu* zoom = m->addMenu(QStringLiteral("Zoom"));
    zoom->setObjectName(pz);
    // The Zoom submenu's own entry is registered directly under "View/Zoom", so action() can reach
    // the submenu as a whole.
    actions_[pz] = zoom->menuAction();
    zoomGroup_ = new QActionGroup(this);
    // Each factor becomes an "N%" caption, with the fraction cut off by int(). For example, 0.75
    // gives "75%". Only the entry equal to 1.0 starts checked. An entry equal to 3.0 is still
    // built, grouped and registered, but it stays hidden.
    for (double factor : kZoomFactors) {
        const QString caption = QStringLiteral("%1%").arg(int(factor * 100));
        QAction* a = addCommand(zoom, pz, caption, [this, factor] { ZoomClick(factor); });
        a->setCheckable(true);
        a->setChecked(factor == 1.0);
        a->setVisible(factor != 3.0);
        zoomGroup_->addAction(a);
    }

    m->addSeparator();
    // Both field-number toggles start unchecked. Each one updates the view state and then resyncs
    // and redraws the canvas.
    addToggle(m, p, QStringLiteral("Display All Field Numbers"), [this](bool on) {
        session_->view().setDisplayAllFieldNumbers(on);
        syncCanvas();
        refresh();
    });
    addToggle(m, p, QStringLiteral("Display Fld #s for Import Allowed"), [this](bool on) {
        session_->view().setDisplayImportFieldNumbers(on);
        syncCanvas();
        refresh();
    });
    m->addSeparator();
    addCommand(m, p, QStringLiteral("Field Chart"), [this] { FieldChartClick(); });
    m->addSeparator();
    using namespace setting::program;
    // Writes a key only when a settings object exists. The visibility setters below run either
    // way.
    const auto store = [this](const BoolKey& key, bool on) {
        if (ctx_.settings)
            ctx_.settings->set(key, on);
    };
    addToggle(m, p, QStringLiteral("Tool Bar"), [this, store](bool on) {
        store(toolBarVis, on);
        setToolBarVisible(on);
    });
    addToggle(m, p, QStringLiteral("Rulers"), [this, store](bool on) {
        store(rulersVis, on);
        setRulersVisible(on);
    });
    addToggle(m, p, QStringLiteral("Tabs"), [this, store](bool on) {
        store(tabsVis, on);
        setTabsVisible(on);
    });
    addToggle(m, p, QStringLiteral("Status Bar"), [this, store](bool on) {
        store(statusBarVis, on);
        setStatusBarVisible(on);
    });
    // Checks the four display toggles with their signals blocked, so startup does not write
    // settings or call the setters. The lookups work because these captions contain no ampersand,
    // for example "View/Rulers".
    for (const char* caption : { "Tool Bar", "Rulers", "Tabs", "Status Bar" }) {
        QAction* a = action(p + QLatin1Char('/') + QString::fromLatin1(caption));
        const QSignalBlocker quiet(a);
        a->setChecked(true);
    }
    m->addSeparator();
    addCommand(m, p, QStringLiteral("Print Log"), [this] { PrintLogClick(); });
}

void TKOVcontrol::buildToolsMenu()
{
    const QString p = QStringLiteral("Tools");
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Tools"));
    m->setObjectName(p);
    // The drawing tools, then the editing tools; choosing one is the palette's work.
    toolGroup_ = new QActionGroup(this);
    for (const ToolMenuEntry& entry : kToolMenuEntries) {
        const int kind = entry.kind;
        QAction* a = addCommand(m, p, QString::fromLatin1(entry.caption), [this, kind] { ChooseTool(kind); });
        a->setCheckable(true);
        a->setChecked(kind == toolkind::kEdit);
        toolGroup_->addAction(a);
    }
    m->addSeparator();
    addCommand(m, p, QStringLiteral("Active Tool Options"), [this] { ActiveToolOptionsClick(); });
    addCommand(m, p, QStringLiteral("Customize Toolbar"), [this] { CustomizeToolbarClick(); });
    m->addSeparator();
    // Ledgra Maintenance has no handler of its own and only passes its caption on to later().
    addLater(m, p, QStringLiteral("Ledgra Maintenance"));
    addCommand(m, p, QStringLiteral("Custom Density Installer"), [this] { CustomDensityInstallerClick(); });
    addCommand(m, p, QStringLiteral("Reload Density Table"), [this] { ReloadDensityTableClick(); });
}

void TKOVcontrol::buildHelpMenu()
{
    const QString p = QStringLiteral("Help");
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Help"));
    m->setObjectName(p);
    // Contents and Index open fixed help topic ids. Search opens the keyword search with an empty
    // keyword.
    addCommand(m, p, QStringLiteral("&Contents"), [this] { showHelpTopic(QStringLiteral("IDH_CONTENTS")); });
    addCommand(m, p, QStringLiteral("&Index"), [this] { showHelpTopic(QStringLiteral("ONLINE_INDEX")); });
    addCommand(m, p, QStringLiteral("&Search for Help On..."), [this] { help_->searchKeyword(QString()); });
    addCommand(m, p, QStringLiteral("&How to Use Help"), [this] { help_->showHelpOnHelp(); });
    m->addSeparator();
    addCommand(m, p, QStringLiteral("Print Template Summary"), [this] { PrintTemplateSummaryClick(); });
    m->addSeparator();
    // About does nothing unless an about_ callback has been set.
    addCommand(m, p, QStringLiteral("&About..."), [this] {
        if (about_)
            about_();
    });
}

// This menu is not on the menu bar. contextMenuEvent pops it up, so it has to be built before any
// context menu event arrives. Its Font entry is built but hidden.
void TKOVcontrol::buildBackgroundMenu()
{
    backgroundMenu_ = new QMenu(this);
    backgroundMenu_->setObjectName(QStringLiteral("backgroundMenu"));
    const QString p = QStringLiteral("Background");
    addCommand(backgroundMenu_, p, QStringLiteral("Form"), [this] { FormSetupClick(); });
    addCommand(backgroundMenu_, p, QStringLiteral("Printer"), [this] { PrintSetupClick(); });
    addCommand(backgroundMenu_, p, QStringLiteral("Color"), [this] { ChooseWindowColor(); });
    addLater(backgroundMenu_, p, QStringLiteral("Font"))->setVisible(false);
}

void TKOVcontrol::PromptsEditClick()
{
    // The result of WriteBack is not checked. The field count is taken from the list after the
    // write-back.
    session_->WriteBack();
    if (CheckPromptEditor(*ctx_.reporter, session_->fields().count()))
        later(QStringLiteral("Prompts/Edit"));
}

void TKOVcontrol::contextMenuEvent(QContextMenuEvent* event)
{
    // Any context menu event that reaches the window opens the background menu at the pointer's
    // global position. Accepting the event keeps it from going on to the parent widgets.
    backgroundMenu_->popup(event->globalPos());
    event->accept();
}

} // namespace sk
