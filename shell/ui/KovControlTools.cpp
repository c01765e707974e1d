// The main window's tools and field dialogs: the tool palette and the Tools menu, the field
// dialogs the canvas, the field line and the tools open, "Select Bar Code" and the field chart,
// and what the window does around each modal dialog.
#include "shell/ui/KovControl.h"

#include "shell/ui/KovControlParts.h"

#include "barcode/BarcodeFontLoading.h"
#include "barcode/ui/BarcodeFontDialog.h"
#include "edit/BarcodeDataCheck.h"
#include "edit/FieldDialogContext.h"
#include "edit/Toolbar.h"
#include "edit/ui/DetailForm.h"
#include "edit/ui/FieldDialogs.h"
#include "edit/ui/ToolBarCfgForm.h"
#include "edit/ui/ToolCommands.h"
#include "edit/ui/ToolsBar.h"
#include "model/FormData.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "render/ui/FieldsForm.h"
#include "render/ui/RulerBar.h"
#include "shell/ui/KovToolMenu.h"

#include <QAction>
#include <QVBoxLayout>

namespace sk {

using namespace kovui;

namespace {

// Bar-code status comes only from the field's type, through isBarcodeType.
bool isBarcodeField(const pFastRec& field)
{
    return isBarcodeType(field.type);
}

bool isTextField(const pFastRec& field)
{
    // Journal fields count as text, so FontClick gives them the text font dialog as well.
    return field.type == FieldType::Text || field.type == FieldType::Journal;
}

} // namespace

// ---- building -------------------------------------------------------------------------------

void TKOVcontrol::buildTools()
{
    // The tool hooks below read dialogs_ when they are called, so it has to exist before any tool
    // runs. Connecting aroundModal means the dialogs that FieldDialogs opens get the same
    // treatment as runModal.
    dialogs_ = std::make_unique<FieldDialogs>(*ctx_.reporter, ctx_.settings, this);
    dialogs_->aroundModal = [this](bool opening) { aroundModal(opening); };

    ToolEnv env;
    env.settings = ctx_.settings;
    env.reporter = ctx_.reporter;
    ToolHooks& h = env.hooks;
    // Opens field control for this field, passing true as the last argument. Any result other than
    // Ok leaves the field untouched and returns false. On Ok, the field copies the edited record
    // from the list, then takes its position from the dialog's x and y. A picture field also takes
    // its data from a chosen picture file, if one was chosen.
    h.fieldControl = [this](pFastRec& field) {
        const FieldDialogContext c = fieldDialogContext();
        if (ShowFieldControl(*dialogs_, c, field.fieldNum, true) != FieldControlResult::Ok)
            return false;
        if (const pFastRec* edited = c.list->find(field.fieldNum))
            field = *edited;
        field.left = dialogs_->fieldControl().x();
        field.top = dialogs_->fieldControl().y();
        if (field.type == FieldType::Picture && !dialogs_->fieldControl().pictureFile().empty())
            field.data = dialogs_->fieldControl().pictureFile();
        return true;
    };
    // The data counts as valid when BarcodeDataMustBeCorrected finds nothing to correct.
    h.barcodeDataValid = [this](const pFastRec& field) {
        return !BarcodeDataMustBeCorrected(field, field.data, *ctx_.reporter);
    };
    // The attributes page is picked from the kind of the tool running at the time. The options and
    // the string are ignored.
    h.attributesDialog = [this](tAttrCtl& attributes, tOptsCtl&, const std::string&) {
        return ShowActiveToolOptions(*dialogs_, attributes, ToolAttributesPage(tools_->current().kind()));
    };
    h.refreshFieldsData = [this] { contents_->refresh(session_->fields()); };
    // The canvas's redraw mode is ignored here, and the whole window is refreshed instead.
    h.updateCanvas = [this](int) { refresh(); };
    h.barcodeStateChanged = [this] { chooseBarcodeDrawing(); };
    h.toolOptionsCaption = [this](int message) {
        if (toolsBar_)
            toolsBar_->setToolOptionsCaption(message);
    };
    // The environment is moved into the ToolBox. The palette and the canvas are connected to
    // tools_ after this, so it must be built first.
    tools_ = std::make_unique<ToolBox>(std::move(env));

    // The palette is a child of the central widget but sits outside its layout. placeToolBar
    // reserves room for it through the layout's margins. The event filter sends the palette's
    // events through this window.
    toolsBar_ = new TToolsBar(ctx_.settings, ctx_.reporter, centralWidget());
    toolsBar_->setObjectName(QStringLiteral("toolsBar"));
    toolsBar_->setAccessibleName(QStringLiteral("Tool Bar"));
    // Docked, the palette sits at the central area's top left outside the layout (so a long bar
    // never forces the window's size) and the area keeps a margin of its width or height.
    toolsBar_->move(0, 0);
    toolsBar_->installEventFilter(this);
    // With settings, the palette is connected through ConnectToolBar. Without settings, it is only
    // attached to the tools.
    if (ctx_.settings)
        ConnectToolBar(*toolsBar_, *tools_, *ctx_.settings);
    else
        toolsBar_->attach(*tools_);
    ConnectToolsToCanvas(*tools_, *canvas_);
    connect(toolsBar_, &TToolsBar::shortcutChosen, this, [this](const QString& key) { shortcutChosen(key); });

    // The Tools menu follows the running tool, whoever chose it.
    tools_->addChosenHandler([this](tTool& tool) {
        // Tool kinds with no Tools-menu caption are skipped. setChecked does not emit triggered,
        // so checking the entry does not call ChooseTool a second time. The exclusive group
        // unchecks the previous entry.
        const char* caption = ToolMenuCaption(tool.kind());
        if (!caption)
            return;
        if (QAction* a = action(QStringLiteral("Tools/") + QString::fromLatin1(caption)))
            a->setChecked(true);
    });

    // The Zoom tool's steps reach the window's zoom state (and the navigator with EnableNav).
    connect(canvas_, &tFieldsForm::toolZoomed, this, [this](double zoom) {
        // A zoom step from the Zoom tool updates the view state first, so that syncCanvas, the
        // navigator and refresh all see the new factor.
        session_->view().setZoom(zoom);
        syncCanvas();
        showZoomNavigator();
        refresh();
    });
    connect(canvas_, &tFieldsForm::fieldControlRequested, this,
        [this](int number) { FieldControlClick(number); });
    connect(canvas_, &tFieldsForm::groupControlRequested, this, [this] { GroupControlClick(); });
}

void TKOVcontrol::setToolBarVisible(bool on)
{
    toolsBar_->setVisible(on);
    // The margins depend on whether the bar is visible, so they are worked out again after every
    // change.
    placeToolBar();
}

void TKOVcontrol::placeToolBar()
{
    QLayout* column = centralWidget()->layout();
    // The bar counts as docked only when it exists, is not hidden and is not floating. In any
    // other case the layout has no margins.
    const bool docked = toolsBar_ && !toolsBar_->isHidden() && !toolsBar_->model().floating();
    if (!docked) {
        column->setContentsMargins(0, 0, 0, 0);
        return;
    }
    toolsBar_->move(0, 0);
    toolsBar_->raise();
    // A horizontal bar reserves its height at the top, and a vertical bar reserves its width at
    // the left. For example, a vertical bar 40 pixels wide gives margins of 40, 0, 0, 0.
    if (toolsBar_->model().horizontal())
        column->setContentsMargins(0, toolsBar_->height(), 0, 0);
    else
        column->setContentsMargins(toolsBar_->width(), 0, 0, 0);
}

void TKOVcontrol::shortcutChosen(const QString& key)
{
    // Maps the palette's shortcut keys to the menu handlers. A key that is not listed does
    // nothing.
    if (key == QLatin1String("SaveAs"))
        SaveAsClick();
    else if (key == QLatin1String("Save"))
        SaveClick();
    else if (key == QLatin1String("Open"))
        OpenClick();
    else if (key == QLatin1String("New"))
        NewClick();
    else if (key == QLatin1String("FormSetup"))
        FormSetupClick();
    else if (key == QLatin1String("Print")) {
        ViewClick(ViewMode::Label);
        PrintClick();
    } else if (key == QLatin1String("PrintSetup"))
        PrintSetupClick();
    else if (key == QLatin1String("Preview"))
        PrintPreviewClick();
    else if (key == QLatin1String("EditPrompt"))
        PromptsEditClick();
    else if (key == QLatin1String("EditImport"))
        ImportDataFileClick();
}

// Around every modal dialog: the cross hairs go off and come back, the palette hides while the
// dialog is up. The canvas keeps its dragged layer off screen, so nothing of it is left over.
void TKOVcontrol::aroundModal(bool opening)
{
    if (opening) {
        // modalDepth_ counts nested dialogs, and only the outermost opening saves the state and
        // hides things. The postfix test lets 0 go on (and become 1), while 1 becomes 2 and
        // returns.
        if (modalDepth_++ > 0)
            return;
        // The check on the action registered as "Canvas/Cross Hairs" is saved as the state to
        // bring back at the end.
        hairsBeforeModal_ = action(QStringLiteral("Canvas/Cross Hairs"))->isChecked();
        canvas_->setDisplayMarkerLines(false);
        barBeforeModal_ = toolsBar_ && toolsBar_->isVisible();
        if (barBeforeModal_)
            toolsBar_->hide();
        return;
    }
    // A closing call at depth 0 is ignored, and only the closing call that brings the depth back
    // to 0 restores anything. For example, open, open, close, close restores on the fourth call.
    if (modalDepth_ == 0 || --modalDepth_ > 0)
        return;
    canvas_->setDisplayMarkerLines(hairsBeforeModal_);
    if (barBeforeModal_)
        toolsBar_->show();
}

// Wraps any dialog call in one opening and one closing of aroundModal. Nested runModal calls
// therefore restore the state only once.
void TKOVcontrol::runModal(const std::function<void()>& dialog)
{
    aroundModal(true);
    dialog();
    aroundModal(false);
}

// ---- the tools ------------------------------------------------------------------------------

void TKOVcontrol::ChooseTool(int kind)
{
    tools_->choose(kind);
}

void TKOVcontrol::ActiveToolOptionsClick()
{
    tools_->showActiveToolOptions();
}

void TKOVcontrol::CustomizeToolbarClick()
{
    // The toolbar configuration is offered only when a settings object exists.
    if (ctx_.settings)
        runModal([this] { ShowToolBarConfig(*ctx_.settings, toolsBar_, this); });
}

// ---- the field dialogs ----------------------------------------------------------------------

FieldDialogContext TKOVcontrol::fieldDialogContext()
{
    // A fresh context is built for each call. Its lambdas capture this, so they reach whichever
    // rulers, canvas and font loader exist when they are called.
    FieldDialogContext c;
    FieldList& fields = session_->fields();
    c.list = &fields;
    c.undo = &undo_;
    c.reporter = ctx_.reporter;
    c.settings = ctx_.settings;
    c.unitFactor = session_->view().unitFactor();
    const DesignerSession::FormGeometry g = session_->formGeometry();
    const bool overlay = session_->view().mode() == ViewMode::Overlay;
    // Overlay view edits against the page size, and every other mode edits against the label size.
    c.areaWidth = overlay ? g.pageWidth : g.labelWidth;
    c.areaHeight = overlay ? g.pageHeight : g.labelHeight;
    // currentFieldType is set only when the current field number is found in the list.
    if (const pFastRec* current = fields.find(fields.currentField()))
        c.currentFieldType = current->type;
    c.bitmapBars = canvas_->drawState().bitmapBarcodes;
    c.horizontalTabs = [this] { return hRuler_->tabPositions(); };
    c.verticalTabs = [this] { return vRuler_->tabPositions(); };
    c.updateCanvas = [this](int mode) {
        canvas_->UpdateCanvas(mode);
        refresh();
    };
    // Works on a copy of the field and gives nullopt on cancel, so the caller's record changes
    // only when a choice is made.
    c.chooseBarcode = [this](const pFastRec& field) -> std::optional<pFastRec> {
        pFastRec chosen = field;
        if (!chooseBarcodeFor(chosen))
            return std::nullopt;
        return chosen;
    };
    // The font loader gets the field's type and density as ints, along with the canvas's printer
    // class at the time of the call.
    if (fontLoader_)
        c.loadBarcodeFont = [this](const pFastRec& field) {
            return fontLoader_(int(field.type), int(field.density), canvas_->drawState().printerClass);
        };
    // Switches the canvas to bitmap bar codes and redraws it with mode 6.
    c.switchToBitmap = [this] {
        canvas_->drawState().bitmapBarcodes = true;
        canvas_->UpdateCanvas(6);
    };
    c.clock = ctx_.clock;
    return c;
}

void TKOVcontrol::setBarcodeFontHooks(const BarcodeFontHooks& hooks)
{
    // The hooks are copied. barcodeDialog reads them only when it first builds the dialog, so
    // hooks set after that call do not reach the dialog already built.
    barcodeHooks_ = std::make_unique<BarcodeFontHooks>(hooks);
}

TBARCODEFONT2& TKOVcontrol::barcodeDialog()
{
    // The dialog is built once. busyCursor and printMode are always replaced, whatever hooks were
    // given. The TrueType flag and the first printer class are read from formdata.dbf only at this
    // moment. barcodeLabel_ is owned here and is passed to the dialog constructor by reference.
    if (!barcodeDialog_) {
        BarcodeFontHooks hooks = barcodeHooks_ ? *barcodeHooks_ : BarcodeFontHooks {};
        hooks.busyCursor = [this](bool busy) { setBusy(busy); };
        hooks.printMode = [this] { return ctx_.flags.printMode; };
        const FormData form(ctx_.file("formdata.dbf"), nullptr);
        barcodeLabel_ = std::make_unique<BarcodeFontTemplate>();
        barcodeLabel_->trueTypeMode = form.trueType();
        barcodeLabel_->printerClass = form.printerClass(0);
        barcodeDialog_ = std::make_unique<TBARCODEFONT2>(
            ctx_.reporter->catalogue(), density_.get(), std::move(hooks), *barcodeLabel_, this);
        connect(barcodeDialog_.get(), &TBARCODEFONT2::helpRequested, this,
            [this](const QString& topic) { showHelpTopic(topic); });
    }
    return *barcodeDialog_;
}

// "Select Bar Code" on a field; OK also makes its choice the Bar Code tool's next one.
bool TKOVcontrol::chooseBarcodeFor(pFastRec& field)
{
    TBARCODEFONT2& dialog = barcodeDialog();
    bool chosen = false;
    // The dialog runs on the canvas's current printer class. The field is changed only by
    // ShowSelectBarCode.
    runModal([&] { chosen = ShowSelectBarCode(dialog, field, canvas_->drawState().printerClass); });
    if (!chosen)
        return false;
    ToolMemory& memory = tools_->env().memory;
    memory.barcodeType = field.type;
    memory.barcodeDensity = field.density;
    memory.barcodeFont = field.mainFont;
    // A template that is not TrueType switches the canvas to bitmap bar codes once, with a full
    // mode-6 redraw.
    if (!barcodeLabel_->trueTypeMode && !canvas_->drawState().bitmapBarcodes) {
        canvas_->drawState().bitmapBarcodes = true;
        canvas_->UpdateCanvas(6);
    }
    return true;
}

void TKOVcontrol::FieldControlClick(int number)
{
    // The context is built once and shared by every pass of the loop below.
    const FieldDialogContext c = fieldDialogContext();
    // A barcode whose data must be corrected gets the dialog again until it passes or the
    // user cancels.
    while (ShowFieldControl(*dialogs_, c, number) == FieldControlResult::Ok) {
        // The loop stops on cancel, on a field that is gone or is not a bar code, and on data that
        // passes the check. The canvas is redrawn in every case.
        const pFastRec* field = c.list->find(number);
        if (!field || !isBarcodeField(*field)
            || !BarcodeDataMustBeCorrected(*field, field->data, *ctx_.reporter))
            break;
    }
    canvas_->UpdateCanvas(2);
    refresh();
}

void TKOVcontrol::GroupControlClick()
{
    const FieldDialogContext c = fieldDialogContext();
    // Only a Delete result removes fields, either the current one or the selection, and it clears
    // groupSelected_.
    if (ShowGroupControl(*dialogs_, c) == GroupControlResult::Delete) {
        canvas_->canvas().deleteCurrentOrSelected();
        groupSelected_ = false;
    }
    canvas_->UpdateCanvas(6);
    refresh();
}

void TKOVcontrol::FontClick()
{
    FieldList& fields = session_->fields();
    const int number = fields.currentField();
    const pFastRec* current = fields.find(number);
    if (!current)
        return;
    // Works on a copy of the field. Field types other than text and bar code open no dialog, so
    // the function returns without any change.
    pFastRec edited = *current;
    bool changed = false;
    if (isTextField(edited)) {
        if (const auto font = ShowTextFont(*dialogs_, edited.mainFont)) {
            edited.mainFont = *font;
            // The chosen font also becomes the last text font in the tools' memory.
            tools_->env().memory.lastTextFont = *font;
            changed = true;
        }
    } else if (isBarcodeField(edited)) {
        changed = chooseBarcodeFor(edited);
    }
    if (!changed)
        return;
    // The undo step is recorded before storeField, while current still points to the unedited
    // record.
    undo_.Record(undo::kChange, 0, edited.type, nullptr, current, edited.type);
    canvas_->canvas().storeField(edited, number);
    contents_->refresh(fields);
    fields.setModified();
    canvas_->UpdateCanvas(2);
    refresh();
}

void TKOVcontrol::AttribsClick()
{
    // The result of the attributes dialog is not used, and the window is refreshed either way.
    ShowFieldAttributes(*dialogs_, fieldDialogContext(), session_->fields().currentField());
    refresh();
}

void TKOVcontrol::FieldChartClick()
{
    // The chart works on the list written back into its table. Its hooks capture fields by
    // reference, which holds only while the modal chart is running.
    session_->WriteBack();
    FieldList& fields = session_->fields();
    DetailChartHooks hooks;
    hooks.fieldControl = [this](int number) { FieldControlClick(number); };
    hooks.attributes = [this, &fields](pFastRec& field) {
        if (!ShowFieldAttributes(*dialogs_, fieldDialogContext(), field.fieldNum))
            return false;
        if (const pFastRec* edited = fields.find(field.fieldNum))
            field = *edited;
        return true;
    };
    hooks.textFont = [this](pFastRec& field) {
        const auto font = ShowTextFont(*dialogs_, field.mainFont);
        if (font)
            field.mainFont = *font;
        return font.has_value();
    };
    hooks.barcodeFont = [this](pFastRec& field) { return chooseBarcodeFor(field); };
    hooks.plainFont = [this](pFastRec& field) { return choosePlainFont(field); };
    hooks.createField = [this](FieldType type) { return createChartField(type); };
    // The list argument is ignored, and the session writes its current list back instead.
    hooks.saveTable = [this](const FieldList&) { session_->WriteBack(); };
    hooks.updateCanvas = [this](int mode) { canvas_->UpdateCanvas(mode); };
    hooks.markChanged = [this, &fields] {
        fields.setModified();
        refresh();
    };
    hooks.rememberBarcode = [this](const pFastRec& field) {
        ToolMemory& memory = tools_->env().memory;
        memory.barcodeType = field.type;
        memory.barcodeDensity = field.density;
        memory.barcodeFont = field.mainFont;
    };
    // Without a settings object, the chart always updates live.
    hooks.liveUpdate = ctx_.settings ? ctx_.settings->get(setting::program::updateWhileEdit) : true;
    runModal([&] {
        ShowFieldChart(
            fields, ctx_.reporter->catalogue(), *ctx_.reporter, hooks, session_->view().centimetres(), this);
    });
    // After the chart closes, the fields are reloaded from their tables so the canvas shows what
    // the chart saved.
    session_->ReloadFields();
    syncCanvas();
    refresh();
}

} // namespace sk
