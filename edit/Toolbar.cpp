/*
 * Runs the editor's tools. tTool carries the environment, kind, three cursors and an
 * attribute/option block loaded from the tool's settings section when built and written back by
 * destroy(). Each subclass's act turns a finished gesture into a field or an action through the
 * creation functions, then finishCreation checks numbering, refreshes, redraws and may return to
 * the edit tool. MakeTool maps kinds to classes. ToolBox owns the running tool, swaps it on
 * choose, keeps the replaced one alive until the next swap, and tells registered handlers about
 * each new tool.
 */
#include "edit/Toolbar.h"

#include "model/Reporter.h"
#include "model/Settings.h"

namespace sk {
namespace {

namespace c = toolcursor;
// Three cursors, one per CursorState, shared by the box family, the picture and the journal tools.
constexpr std::array<int, 3> kBoxCursors { c::kSelect1, c::kCross, c::kSelect1 };

constexpr int kModeToolEnd = 1;
constexpr int kModeToolOptions = 3;
constexpr int kModeRedraw = 6;

} // namespace

// ---- root -----------------------------------------------------------------------------------------

tTool::tTool(ToolEnv& env, int kind, std::array<int, 3> cursors, bool createsFields)
    : env_(env)
    , kind_(kind)
    , cursors_(cursors)
    , createsFields_(createsFields)
{
    // Without Settings the tool keeps its default attributes and options.
    if (env_.settings)
        ReadToolSettings(*env_.settings, kind_, attr_, opts_);
}

void tTool::destroy()
{
    if (env_.settings)
        WriteToolSettings(*env_.settings, kind_, attr_, opts_);
}

// Every activation updates the Tool Options caption, clears the selection and current field, and
// asks for a full redraw mode. The help tool is never activated by ToolBox.
void tTool::activate()
{
    if (env_.hooks.toolOptionsCaption)
        env_.hooks.toolOptionsCaption(ToolOptionsMessage(kind_));
    if (env_.hooks.toolStateChanged)
        env_.hooks.toolStateChanged();
    if (env_.canvas) {
        env_.canvas->clearSelection();
        env_.canvas->setCurrentField(0);
    }
    update(kModeRedraw);
}

int tTool::cursor(CursorState state) const
{
    // The state indexes the three-entry array directly, so it must be 0, 1 or 2.
    return cursors_[size_t(state)];
}

void tTool::act(const ToolGesture&)
{
    // The edit tool's ReturnAfterNew decides, read fresh each time. Missing settings count as
    // true.
    const bool returnAfterNew
        = !env_.settings || env_.settings->boolean(setting::tool::edit, "ReturnAfterNew");
    if (returnAfterNew && env_.returnToEdit)
        env_.returnToEdit();
}

BandStyle tTool::bandStyle() const
{
    BandStyle s;
    s.pen = attr_.lineColor;
    s.penWidth = attr_.width;
    s.fill = attr_.fillColor;
    s.brush = attr_.fillBrush;
    switch (kind_) {
    case toolkind::kLine:
        s.shape = BandShape::Line;
        break;
    case toolkind::kBox:
    // The journal's band draws like the box's. Tools without a listed shape, such as select or
    // text, get a dashed band.
    case toolkind::kJournal:
        s.shape = BandShape::Rect;
        break;
    case toolkind::kFillBox:
        s.shape = BandShape::FilledRect;
        break;
    case toolkind::kCircle:
        s.shape = BandShape::Ellipse;
        break;
    case toolkind::kFillCircle:
        s.shape = BandShape::FilledEllipse;
        break;
    case toolkind::kPicture:
        s.shape = BandShape::ThinRect;
        break;
    default:
        s.shape = BandShape::DashedRect;
        break;
    }
    return s;
}

void tTool::update(int mode) const
{
    if (env_.hooks.updateCanvas)
        env_.hooks.updateCanvas(mode);
}

// Returning to the edit tool comes last because it replaces this tool. ToolBox keeps the replaced
// tool alive, so this call can finish.
void tTool::finishCreation(const ToolGesture& gesture, int mode)
{
    if (env_.canvas)
        CheckFieldNumbering(env_.canvas->fields(), env_.reporter);
    if (env_.hooks.refreshFieldsData)
        env_.hooks.refreshFieldsData();
    update(mode);
    // The call is qualified so the subclass's own act is not re-entered.
    tTool::act(gesture);
}

tCreateTool::tCreateTool(ToolEnv& env, int kind, std::array<int, 3> cursors)
    : tTool(env, kind, cursors, true)
{
}

tActionTool::tActionTool(ToolEnv& env, int kind, std::array<int, 3> cursors)
    : tTool(env, kind, cursors, false)
{
}

tBandTool::tBandTool(ToolEnv& env, int kind, std::array<int, 3> cursors)
    : tCreateTool(env, kind, cursors)
{
}

// ---- the tools ------------------------------------------------------------------------------------

tArrowTool::tArrowTool(ToolEnv& env)
    : tCreateTool(env, toolkind::kEdit, { c::kDefault, c::kPtHand, c::kHand })
{
}

tSelectTool::tSelectTool(ToolEnv& env)
    : tCreateTool(env, toolkind::kSelect, { c::kSelect1, c::kSelect1, c::kSelect1 })
{
}

bool tSelectTool::beginBand(const ToolGesture& g)
{
    // With drag selection this lets the band start. With click selection the hit field's selection
    // is toggled and false stops the band.
    if (!selectsByClick())
        return true;
    if (const int hit = env_.canvas->hitTest(g.inches(g.at), false).field; hit != 0) {
        env_.canvas->toggleSelection(hit);
        update(kModeToolEnd);
    }
    return false;
}

void tSelectTool::act(const ToolGesture& g)
{
    // Click selection was already done in beginBand. Drag selection drops the current field and
    // selects by enclosure of the band in inches.
    if (selectsByClick())
        return;
    env_.canvas->setCurrentField(0);
    env_.canvas->selectByEnclosure(QRectF(g.inches(g.start), g.inches(g.at)));
    update(kModeToolEnd);
}

tDeleteTool::tDeleteTool(ToolEnv& env)
    : tCreateTool(env, toolkind::kDelete, { c::kDefault, c::kDelete, c::kDelete })
{
}

void tDeleteTool::act(const ToolGesture& g)
{
    // The ConfirmDel attribute decides whether to ask. The canvas is redrawn only when a field was
    // deleted.
    if (DeleteFieldAt(env_, g.inches(g.at), attr_.has(ConfirmDel)))
        update(kModeRedraw);
}

tZoomTool::tZoomTool(ToolEnv& env)
    : tCreateTool(env, toolkind::kZoom, { c::kZoomP100, c::kZoomP100, c::kZoomP100 })
{
}

int tZoomTool::cursor(CursorState) const
{
    // The cursor follows the canvas zoom rather than the gesture state. Without a canvas it stays
    // P100.
    return env_.canvas ? ZoomCursor(env_.canvas->zoom(), env_.canvas->previousZoom()) : c::kZoomP100;
}

tBarCodeTool::tBarCodeTool(ToolEnv& env)
    : tCreateTool(env, toolkind::kBarCode, { c::kBarcode, c::kBarcode, c::kBarcode })
{
    // This is set after the base constructor has read settings, and the bar code section has no
    // Width key, so every bar code tool starts at this ratio.
    attr_.width = kBarcodeToolRatio;
}

void tBarCodeTool::act(const ToolGesture& g)
{
    CreateBarcodeField(env_, *this, g.inches(g.at));
    finishCreation(g, kModeToolOptions);
}

tTextTool::tTextTool(ToolEnv& env)
    : tCreateTool(env, toolkind::kText, { c::kText1, c::kText1, c::kText1 })
{
}

void tTextTool::act(const ToolGesture& g)
{
    CreateTextField(env_, *this, g.inches(g.at));
    finishCreation(g, kModeToolOptions);
}

tLineTool::tLineTool(ToolEnv& env)
    : tBandTool(env, toolkind::kLine, { c::kLine, c::kLine, c::kLine })
{
}

void tLineTool::act(const ToolGesture& g)
{
    CreateLineField(env_, *this, g.inches(g.start), g.inches(g.at));
    finishCreation(g, kModeToolEnd);
}

tBoxTool::tBoxTool(ToolEnv& env, int kind)
    : tBandTool(env, kind, kBoxCursors)
{
}

void tBoxTool::act(const ToolGesture& g)
{
    static constexpr std::array<FieldType, 4> kTypes { FieldType::Box, FieldType::FillBox, FieldType::Circle,
        FieldType::FillCircle };
    // The table is indexed by kind - kBox, which requires Box, FillBox, Circle and FillCircle
    // kinds to be consecutive from kBox in that order.
    CreateShapeField(
        env_, *this, kTypes[size_t(kind_ - toolkind::kBox)], QRectF(g.inches(g.start), g.inches(g.at)));
    finishCreation(g, kModeToolEnd);
}

tFillBoxTool::tFillBoxTool(ToolEnv& env)
    : tBoxTool(env, toolkind::kFillBox)
{
}

tCircleTool::tCircleTool(ToolEnv& env)
    : tBoxTool(env, toolkind::kCircle)
{
}

tFillCircleTool::tFillCircleTool(ToolEnv& env)
    : tBoxTool(env, toolkind::kFillCircle)
{
}

namespace {
// The band of a picture or journal in inches, at least 50 pixels each way.
QRectF minimumBandInches(const ToolGesture& g)
{
    const QRect r = MinimumBand(g.start, g.at);
    // Both corners are converted separately, so the pixel minimum becomes whatever inches it spans
    // at the current scale.
    return QRectF(g.inches(r.topLeft()), g.inches(r.topLeft() + QPoint(r.width(), r.height())));
}
} // namespace

tImageTool::tImageTool(ToolEnv& env)
    : tBandTool(env, toolkind::kPicture, kBoxCursors)
{
}

void tImageTool::act(const ToolGesture& g)
{
    CreatePictureField(env_, *this, minimumBandInches(g));
    finishCreation(g, kModeToolOptions);
}

tJournalTool::tJournalTool(ToolEnv& env)
    : tBandTool(env, toolkind::kJournal, kBoxCursors)
{
}

void tJournalTool::act(const ToolGesture& g)
{
    CreateJournalField(env_, *this, minimumBandInches(g));
    finishCreation(g, kModeToolOptions);
}

tHelpTool::tHelpTool(ToolEnv& env)
    : tActionTool(env, toolkind::kHelp, { c::kDefault, c::kDefault, c::kCross })
{
}

std::unique_ptr<tTool> MakeTool(ToolEnv& env, int kind)
{
    namespace k = toolkind;
    switch (kind) {
    case k::kEdit:
        return std::make_unique<tArrowTool>(env);
    case k::kSelect:
        return std::make_unique<tSelectTool>(env);
    case k::kDelete:
        return std::make_unique<tDeleteTool>(env);
    case k::kHelp:
        return std::make_unique<tHelpTool>(env);
    case k::kZoom:
        return std::make_unique<tZoomTool>(env);
    case k::kBarCode:
        return std::make_unique<tBarCodeTool>(env);
    case k::kText:
        return std::make_unique<tTextTool>(env);
    case k::kLine:
        return std::make_unique<tLineTool>(env);
    case k::kBox:
        return std::make_unique<tBoxTool>(env);
    case k::kFillBox:
        return std::make_unique<tFillBoxTool>(env);
    case k::kCircle:
        return std::make_unique<tCircleTool>(env);
    case k::kFillCircle:
        return std::make_unique<tFillCircleTool>(env);
    case k::kPicture:
        return std::make_unique<tImageTool>(env);
    case k::kJournal:
        return std::make_unique<tJournalTool>(env);
    default:
        // An unknown kind gives no tool, which choose treats as leaving the current tool in place.
        return nullptr;
    }
}

// ---- the running tool -------------------------------------------------------------------------------

ToolBox::ToolBox(ToolEnv env)
    : env_(std::move(env))
{
    // The lambda captures this, so the hook stays tied to this ToolBox object. Tools reach it
    // through env.returnToEdit after a creation.
    env_.returnToEdit = [this] { choose(toolkind::kEdit); };
    // The first tool is made but not activated, and no handlers are told.
    current_ = MakeTool(env_, toolkind::kEdit);
}

ToolBox::~ToolBox()
{
    if (current_)
        current_->destroy();
}

void ToolBox::choose(int kind)
{
    // The new tool is built, and reads its settings, before the old tool's destroy writes its own.
    std::unique_ptr<tTool> next = MakeTool(env_, kind);
    if (!next)
        return;
    current_->destroy();
    // The tool being replaced may be running its own act: it is freed at the next choice.
    retired_ = std::move(current_);
    current_ = std::move(next);
    // The help tool is swapped in without activation, so the caption, selection and current field
    // stay as they were.
    if (kind != toolkind::kHelp)
        current_->activate();
    for (const auto& handler : chosen_)
        handler(*current_);
}

bool ToolBox::showActiveToolOptions()
{
    if (!env_.hooks.attributesDialog)
        return false;
    const std::string title = env_.reporter ? env_.reporter->GetMessageText(kMsgActiveToolOptions)
                                            : std::string("Active Tool Options");
    // The dialog edits copies. The tool's blocks change only after OK, and cancel or a missing
    // hook returns false with nothing touched.
    tAttrCtl attributes = current_->attributes();
    tOptsCtl options = current_->options();
    if (!env_.hooks.attributesDialog(attributes, options, title))
        return false;
    current_->attributes() = attributes;
    current_->options() = options;
    if (env_.hooks.updateCanvas)
        env_.hooks.updateCanvas(kModeToolOptions);
    return true;
}

} // namespace sk
