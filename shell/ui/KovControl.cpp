/*
 * Builds the designer's main window and wires its widgets to a DesignerSession, which holds the
 * template, its fields and the view. The session calls back through hooks for the caption, the
 * busy cursor, the save path and help topics. Commands change the session first, then call
 * syncCanvas when the canvas must follow, and refresh to show the new state. The undo history is
 * replaced whenever another template comes in, and its change handler must be set again each time,
 * because assigning a new tUndo drops the old handler. busyDepth_ counts the nested wait cursors.
 */
#include "shell/ui/KovControl.h"

#include "shell/ui/KovControlParts.h"

#include "barcode/BarcodeFontLoading.h"
#include "barcode/DensCtl.h"
#include "barcode/PDF32.h"
#include "barcode/ui/BarcodeFontDialog.h"
#include "edit/Toolbar.h"
#include "edit/ui/FieldDialogs.h"
#include "edit/ui/ToolsBar.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "platform/Cp1252.h"
#include "print/PrintMode.h"
#include "print/SysPrint.h"
#include "print/ui/PrintCommands.h"
#include "render/TemplateBarcodeArtist.h"
#include "render/ui/FieldsForm.h"
#include "render/ui/RulerBar.h"
#include "render/ui/ZoomNavForm.h"
#include "shell/ui/HelpSystem.h"
#include "vardata/ui/ImportEditorForm.h"
#include "vardata/ui/ImportSelectForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace sk {

using namespace kovui;

QString TKOVcontrol::templateDialogFilter()
{
    // "Label Templates (*.LBZ)|*.LBZ|All Files (*.*)|*.*" in the form the dialog takes; the
    // dialog matches the patterns without regard to case, so "*.lbz" files show too.
    return QStringLiteral("Label Templates (*.LBZ);;All Files (*.*)");
}

TKOVcontrol::TKOVcontrol(ProgramContext& context, QWidget* parent)
    : QMainWindow(parent)
    , ctx_(context)
{
    // The hooks let the session reach the window without knowing it. askSavePath answers nullopt
    // when the user cancels the dialog.
    DesignerSession::Hooks hooks;
    hooks.caption = [this](const std::string& caption) { setWindowTitle(fromPath(caption)); };
    hooks.busy = [this](bool busy) { setBusy(busy); };
    hooks.askSavePath = [this]() -> std::optional<std::string> {
        if (const auto chosen = askFile(FileDialogKind::SaveAs))
            return toPath(*chosen);
        return std::nullopt;
    };
    hooks.helpTopic = [this](const std::string& topic) { showHelpTopic(QString::fromStdString(topic)); };
    // The session and help objects must exist before the build steps and the final refresh, which
    // read them.
    session_ = std::make_unique<DesignerSession>(context, std::move(hooks));
    help_ = std::make_unique<HelpSystem>(context.programDir);
    // Every change to the undo history redraws the state, so the Undo caption and its enabling
    // follow it.
    undo_.setChangedHandler([this] { refresh(); });

    setObjectName(QStringLiteral("TKOVcontrol"));
    setAccessibleName(QStringLiteral("KOV"));
    setWindowTitle(fromPath(CaptionFor(kNoName)));
    // Without a settings store both colours fall back to built-in defaults.
    windowColor_ = ctx_.settings ? ctx_.settings->get(setting::program::color) : kButtonFaceColour;
    rulerColor_ = ctx_.settings ? ctx_.settings->get(setting::ruler::color) : 0x808080;

    printServices_ = std::make_unique<PrintModeServices>();
    printWindows_ = std::make_unique<PrintWindows>(context.flags.showTiming, this);
    buildCentralArea();
    buildTools();
    buildStatusLine();
    buildMenus();
    buildBackgroundMenu();

    // The build steps above create the widgets that connectRulers and connectCanvas wire together.
    help_->setWindowTopic(this, QStringLiteral("IDH_CONTENTS"));
    connectRulers();
    connectCanvas();
    refresh();
}

TKOVcontrol::~TKOVcontrol()
{
    // Pops every wait cursor still pushed by setBusy, so none stays after the window is gone.
    while (busyDepth_ > 0)
        setBusy(false);
}

// ---- showing the state ----------------------------------------------------------------------

void TKOVcontrol::refresh()
{
    const DesignerView& view = session_->view();
    FieldList& fields = session_->fields();
    // Null when there is no current field; the field line then shows blank text.
    const pFastRec* current = fields.find(fields.currentField());

    unitButton_->setText(QString::fromStdString(view.unitLabel()));
    fieldButton_->setText(QString::fromStdString(FieldButtonCaption(fields.currentField(), groupSelected_)));
    viewLabel_->setText(QString::fromStdString(view.modeLabel()));

    fontDescription_->setText(current ? fromCp1252(FieldFontDescription(*current)) : QString());
    fieldData_->setText(current ? fromCp1252(current->data) : QString());
    modifiedLabel_->setVisible(session_->modified());
    importLabel_->setVisible(!importFile().empty());

    QAction* undo = action(QStringLiteral("Edit/&Undo"));
    undo->setText(fromCp1252(undo_.MenuCaption(ctx_.reporter->catalogue())));
    // The enabling is worked out once from the session's inputs and the undo state, then applied
    // to every control below.
    const MenuEnabling e = MenuEnablingFor(session_->menuInputs(undo_.canUndo()));
    undo->setEnabled(e.undo);
    for (tRulerBar* ruler : { hRuler_, vRuler_ })
        ruler->setCentimetres(view.centimetres());
    fontButton_->setEnabled(e.font);
    attribsButton_->setEnabled(e.attribs);
    action(QStringLiteral("View/Zoom"))->setEnabled(e.zoom);
    action(QStringLiteral("Edit/Led&gra/&Edit"))->setEnabled(e.ledgraEdit);
    action(QStringLiteral("Edit/&Master Serial"))->setEnabled(e.masterSerial);
    action(QStringLiteral("Edit/&Import Data File"))->setEnabled(e.importDataFile);
    // The tools bar may not exist, hence the check.
    if (toolsBar_)
        toolsBar_->setShortcutEnabled("EditImport", e.importDataFile);
    action(QStringLiteral("View/Display Fld #s for Import Allowed"))->setEnabled(e.displayImportNumbers);

    {
        // Blocking the group's signals keeps these programmatic check marks from running the view
        // commands again.
        const QSignalBlocker quiet(viewGroup_);
        action(QStringLiteral("View/Label"))->setChecked(view.mode() != ViewMode::Overlay);
        action(QStringLiteral("View/Overlay"))->setChecked(view.mode() == ViewMode::Overlay);
    }
    // Zoom entries are named by percent: a factor of 1.5 is found as "View/Zoom/150%". Only the
    // entry equal to the current zoom is checked.
    for (double factor : kZoomFactors)
        action(QStringLiteral("View/Zoom/%1%").arg(int(factor * 100)))->setChecked(factor == view.zoom());
    refreshRecentActions();
}

// There is one slot for each of the RecentFiles::kSize entries; slots beyond the list are blanked
// and hidden. In the text, '&' is doubled so a path such as "A&B.LBZ" shows as written instead of
// making a mnemonic. The data keeps the plain path.
void TKOVcontrol::refreshRecentActions()
{
    const auto& paths = session_->recent().paths();
    for (int i = 0; i < RecentFiles::kSize; ++i) {
        QAction* a = recentActions_[size_t(i)];
        if (i < int(paths.size())) {
            const QString path = fromPath(paths[size_t(i)]);
            a->setText(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
            a->setData(path);
            a->setVisible(true);
        } else {
            a->setText(QString());
            a->setData(QString());
            a->setVisible(false);
        }
    }
}

// Each true call pushes a wait cursor and each false call pops one. A false call at depth zero is
// ignored, so pushes and pops stay balanced.
void TKOVcontrol::setBusy(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void TKOVcontrol::later(const QString& command)
{
    // Without a hook the command is dropped.
    if (laterWindow_)
        laterWindow_(command);
}

void TKOVcontrol::showHelpTopic(const QString& topic)
{
    help_->showTopic(topic);
}

// ---- start-up and closing -------------------------------------------------------------------

void TKOVcontrol::StartupLoad()
{
    // Loading replaces the template, so the history is reset and its handler set again. The
    // visibility switches are skipped in print and automation mode.
    session_->StartupLoad();
    undo_ = tUndo();
    undo_.setChangedHandler([this] { refresh(); });
    restoreGeometryFromSettings();
    applyWindowColor();
    if (!ctx_.flags.printMode && !ctx_.flags.automationMode)
        restoreVisibility();
    syncCanvas();
    refresh();
}

void TKOVcontrol::restoreGeometryFromSettings()
{
    // Geometry is not restored without settings or while minimized. The window's own screen is
    // used, or the primary screen when it has none.
    if (!ctx_.settings || isMinimized())
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->availableGeometry();
    const Rect r = RestoredGeometry(StoredGeometry(*ctx_.settings), { s.x(), s.y(), s.width(), s.height() });
    resize(r.width, r.height);
    move(r.left, r.top);
}

void TKOVcontrol::applyWindowColor()
{
    QPalette pal = palette();
    // The stored "system colour" value stands for the application's button colour, not for an RGB
    // value.
    pal.setColor(QPalette::Window,
        isSystemColour(windowColor_) ? QApplication::palette().color(QPalette::Button)
                                     : colourFrom(windowColor_));
    setPalette(pal);
}

void TKOVcontrol::restoreVisibility()
{
    using namespace setting::program;
    const std::pair<const char*, BoolKey> switches[] = { { "View/Tool Bar", toolBarVis },
        { "View/Rulers", rulersVis }, { "View/Tabs", tabsVis }, { "View/Status Bar", statusBarVis } };
    for (const auto& [path, key] : switches) {
        QAction* a = action(QString::fromLatin1(path));
        const bool on = ctx_.settings->get(key);
        // With its signals blocked the action only gets its check mark; the setters below apply
        // each switch once.
        const QSignalBlocker quiet(a);
        a->setChecked(on);
    }
    setRulersVisible(ctx_.settings->get(rulersVis));
    setStatusBarVisible(ctx_.settings->get(statusBarVis));
    setToolBarVisible(ctx_.settings->get(toolBarVis));
    setTabsVisible(ctx_.settings->get(tabsVis));
    setRulerNumbers(ctx_.settings->get(setting::ruler::numbers));
}

void TKOVcontrol::setRulersVisible(bool on)
{
    // The corner goes with the rulers, and the canvas is laid out again to take or give back their
    // space.
    for (QWidget* w : std::initializer_list<QWidget*> { hRuler_, vRuler_, rulerCorner_ })
        w->setVisible(on);
    layOutCanvas();
}

void TKOVcontrol::setStatusBarVisible(bool on)
{
    statusBar()->setVisible(on);
}

void TKOVcontrol::closeEvent(QCloseEvent* event)
{
    // KeepOpen cancels the close; SaveAndClose closes only after a successful save; Close drops
    // the edits.
    switch (AskBeforeClosing(*ctx_.reporter, session_->modified())) {
    case CloseOutcome::KeepOpen:
        event->ignore();
        return;
    case CloseOutcome::SaveAndClose:
        // A template that could not be saved keeps the window open: closing would lose it.
        if (!session_->Save()) {
            refresh();
            event->ignore();
            return;
        }
        break;
    case CloseOutcome::Close:
        break;
    }
    storeAtExit();
    event->accept();
}

void TKOVcontrol::storeAtExit()
{
    if (!ctx_.settings)
        return;
    // Geometry is stored only in the normal window state, so a maximized or minimized frame never
    // replaces the size that is restored later.
    if (!isMinimized() && !isMaximized())
        StoreGeometry(*ctx_.settings, { x(), y(), width(), height() });
    ctx_.settings->set(setting::program::color, windowColor_);
    ctx_.settings->set(setting::ruler::color, rulerColor_);
    session_->recent().save(*ctx_.settings);
}

// ---- commands -------------------------------------------------------------------------------

std::optional<QString> TKOVcontrol::askFile(FileDialogKind kind)
{
    // Starts in the settings' template folder, or the program folder without settings. A hook set
    // by tests answers in place of the dialog.
    const QString directory
        = fromPath(ctx_.settings ? ctx_.settings->templateDir() : ctx_.programDir.string());
    if (fileDialog_)
        return fileDialog_(kind, directory, templateDialogFilter());
    QFileDialog dialog(this);
    dialog.setDirectory(directory);
    dialog.setNameFilter(templateDialogFilter());
    dialog.setDefaultSuffix(QString::fromLatin1(kTemplateExtension));
    if (kind == FileDialogKind::SaveAs) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile); // a missing file gets its message
    }
    int result = QDialog::Rejected;
    runModal([&dialog, &result] { result = dialog.exec(); });
    // Cancelling, or accepting with nothing selected, both give nullopt.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

void TKOVcontrol::NewClick()
{
    // The user is asked about unsaved edits, with a save attempt offered. When the user declines
    // or the save fails, the current template stays and only the display is refreshed.
    if (!ReadyToReplaceTemplate(*ctx_.reporter, session_->modified(), [this] { return session_->Save(); })) {
        refresh();
        return;
    }
    session_->NewTemplate();
    undo_ = tUndo();
    undo_.setChangedHandler([this] { refresh(); });
    syncCanvas();
    refresh();
}

void TKOVcontrol::OpenClick()
{
    if (const auto chosen = askFile(FileDialogKind::Open))
        OpenTemplateFile(*chosen);
}

bool TKOVcontrol::OpenTemplateFile(const QString& path)
{
    // Opening replaces the working set: a modified template is offered for saving first, as
    // New does, so its edits are never dropped without a word.
    if (!ReadyToReplaceTemplate(*ctx_.reporter, session_->modified(), [this] { return session_->Save(); })) {
        refresh();
        return false;
    }
    const bool opened = session_->OpenChosen(toPath(path));
    // On failure the old template stays open together with its history; only a template that
    // opened gets a new history.
    if (opened) {
        // The history belongs to the template it was recorded on.
        undo_ = tUndo();
        undo_.setChangedHandler([this] { refresh(); });
        syncCanvas();
    }
    refresh();
    return opened;
}

bool TKOVcontrol::SaveClick()
{
    const bool saved = session_->Save();
    refresh();
    return saved;
}

bool TKOVcontrol::SaveAsClick()
{
    const auto chosen = askFile(FileDialogKind::SaveAs);
    // Cancelling the dialog counts as not saved, and nothing is refreshed.
    if (!chosen)
        return false;
    const bool saved = session_->SaveAs(toPath(*chosen));
    refresh();
    return saved;
}

void TKOVcontrol::SaveAsTifClick()
{
    // The imageset options appear only when the label size passes the TIF check.
    if (CheckTifLabelSize(*ctx_.reporter, session_->labelWidth(), session_->labelHeight()))
        ShowImagesetOptions();
}

void TKOVcontrol::UndoClick()
{
    // When nothing could be undone, the canvas and the display are left as they are.
    if (!undo_.UndoLast(session_->fields()))
        return;
    canvas_->UpdateCanvas(6);
    refresh();
}

void TKOVcontrol::ViewClick(ViewMode mode)
{
    // After a view switch the canvas, the zoom navigator and the status line are all brought up to
    // date.
    session_->SwitchView(mode);
    syncCanvas();
    showZoomNavigator();
    refresh();
}

void TKOVcontrol::ZoomClick(double zoom)
{
    // Zoom has no effect in the Overlay view; the stored zoom stays as it was.
    if (session_->view().mode() == ViewMode::Overlay)
        return;
    session_->view().setZoom(zoom);
    syncCanvas();
    showZoomNavigator();
    refresh();
}

void TKOVcontrol::UnitsClick()
{
    session_->setFormUnitsCentimetres(!session_->view().centimetres());
    refresh();
}

void TKOVcontrol::ChooseWindowColor()
{
    // The dialog opens on the colour shown now, which for the system colour is the button colour.
    const QColor initial = isSystemColour(windowColor_) ? QApplication::palette().color(QPalette::Button)
                                                        : colourFrom(windowColor_);
    QColor chosen;
    runModal([&] { chosen = QColorDialog::getColor(initial, this, QStringLiteral("Color")); });
    // An invalid colour means the dialog was cancelled, so the stored colour stays as it was.
    if (!chosen.isValid())
        return;
    windowColor_ = storedColour(chosen);
    applyWindowColor();
}

} // namespace sk
