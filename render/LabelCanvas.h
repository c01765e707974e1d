#pragma once
// The label canvas without its widget: the field list of the shown view, the current field and
// the selection, hit testing and handles, the mouse gesture (select, move, group move, resize),
// deleting, the zoom steps and the layout of the canvas between its rulers. Positions are in
// design units (inches); the widget converts mouse pixels through the rulers' axes.
#include "model/FieldList.h"
#include "render/RulerAxis.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace sk {

class Reporter;

inline constexpr int kMsgConfirmCentredSelection = 10; // select a centred or justified field?
inline constexpr int kMsgNotWhilePrinting = 18; // the canvas pop-up menu while printing
inline constexpr const char* kItemNumberMismatch = "Item # does not match record#!";

// Undo steps the canvas records; the main window wires them to its history.
struct CanvasUndoHooks {
    std::function<void(const pFastRec& before)> fieldChange; // kind 4, one field
    std::function<void(const std::vector<pFastRec>& selectedBefore)> groupMove; // kind 4, class 7
    std::function<void(FieldType type, const FieldList& before)> addField; // kind 1
    std::function<void(const pFastRec& entry, const FieldList& before)> deleteField; // kind 2
};

// Resize handles, numbered as the canvas state stores them.
enum class Handle { None = 0, Left = 1, Top = 2, Bottom = 3, Right = 4 };

struct HitResult {
    int field = 0; // 0: nothing hit
    Handle handle = Handle::None;
    bool operator==(const HitResult&) const = default;
};

enum class Gesture { Idle, BandSelecting, Moving, GroupMoving, Resizing };

inline constexpr double kHandleHalf = 0.05; // inches: half a handle, and the border hit margin
inline constexpr double kHandleDepth = 0.1; // inches: depth of a handle zone inside the field
inline constexpr int kDragLineThickness = 5;

// Which handles a field shows and answers to: the four sides for unrotated pictures, journals,
// boxes and ellipses; the bottom only for unrotated text and linear barcodes; none otherwise.
struct HandleSet {
    bool left = false, top = false, right = false, bottom = false;
    bool any() const { return left || top || right || bottom; }
};
HandleSet HandlesOf(const pFastRec& field);

// The field's box (left, top, right, bottom) as hit testing and selection see it.
QRectF FieldBox(const pFastRec& field);
// The four corners of the field's box turned by its rotation about (left, top): top-left,
// top-right, bottom-right, bottom-left.
std::array<QPointF, 4> RotatedCorners(const pFastRec& field);
// Whether (x, y) hits the field (before handles).
bool HitsField(const pFastRec& field, QPointF p);
// The handle of `field` under p, when it has one there.
Handle HandleAt(const pFastRec& field, QPointF p);
// Centre of each handle the field shows (for drawing), in inches.
std::vector<std::pair<Handle, QPointF>> HandleCentres(const pFastRec& field);

// The anchor bounds of a dropped field: its left may go from -d to label width - d and its top
// from -e to label height - e.
struct DropMargins {
    double d = 0, e = 0;
};
DropMargins DropMarginsFor(const pFastRec& field);

// The zoom the Zoom tool goes to from `zoom` (previous zoom `previous`): 100 -> 150 -> 200 ->
// 150 -> 100; 300 steps down to 200.
double NextToolZoom(double zoom, double previous);

// Layout of the canvas between its rulers for an available area.
struct CanvasLayout {
    RulerAxis horizontal;
    RulerAxis vertical;
    int widthPx = 0; // the canvas: exactly the rulers' lengths
    int heightPx = 0;
    bool scrollBars = false; // label view only
};
CanvasLayout LayoutCanvas(int availableWidth, int availableHeight, int viewMode, double labelWidth,
    double labelHeight, double pageWidth, double pageHeight, double zoom);

// The font, and for barcodes the type and density, of the field last pressed with the Edit tool
// (the Attributes dialog starts from them).
struct PressedFieldStyle {
    FieldFont font;
    std::optional<FieldType> barcodeType;
    Density density = Density::NoDensity;
};

// What a mouse press started, for the widget to draw.
struct PressOutcome {
    Gesture gesture = Gesture::Idle;
    int field = 0;
    bool currentChanged = false;
};

class LabelCanvas {
public:
    explicit LabelCanvas(Reporter* reporter = nullptr);

    FieldList& fields() { return fields_; }
    const FieldList& fields() const { return fields_; }
    CanvasUndoHooks& undoHooks() { return undo_; }
    void setReporter(Reporter* reporter) { reporter_ = reporter; }

    // Stores a field's measured extent (right, bottom) the way drawing does; without it the
    // stored extent is used.
    void setMeasure(std::function<void(pFastRec&)> measure) { measure_ = std::move(measure); }

    // ---- view --------------------------------------------------------------------------------
    int viewMode() const { return viewMode_; }
    void setViewMode(int mode) { viewMode_ = mode; }
    void setLabelSize(double width, double height);
    void setPrintablePage(double width, double height);
    double labelWidth() const { return labelWidth_; }
    double labelHeight() const { return labelHeight_; }
    double pageWidth() const { return pageWidth_; }
    double pageHeight() const { return pageHeight_; }
    CanvasLayout layout(int availableWidth, int availableHeight) const;

    double zoom() const { return zoom_; }
    double previousZoom() const { return previousZoom_; }
    void setZoom(double zoom);
    double cycleZoom(); // the Zoom tool's click; returns the new zoom

    // ---- current field and selection --------------------------------------------------------
    int currentField() const { return fields_.currentField(); }
    void setCurrentField(int number);
    int previousCurrent() const { return previousCurrent_; }
    void rememberCurrent() { previousCurrent_ = currentField(); }
    void forgetPreviousCurrent() { previousCurrent_ = -1; }

    bool multiSelection() const { return multiSelection_; }
    std::vector<int> selectedFields() const;
    QRectF selectionBox() const { return selectionBox_; }
    void toggleSelection(int number);
    void clearSelection();
    // Takes the selection from the entries' marks again (after the list was replaced or undone).
    void syncSelection() { recomputeSelectionBox(); }
    // Selects every field with a corner strictly inside `band`; a centred or justified field
    // only when the user confirms. Returns how many are selected.
    int selectByEnclosure(QRectF band);

    // Hit test: the first field in list order wins; its handles count when `handlesLive`.
    HitResult hitTest(QPointF p, bool handlesLive) const;

    // ---- the mouse gesture (Edit tool, left button) ----------------------------------------
    PressOutcome press(QPointF p, bool shift);
    // Returns whether the label changed (a resize step) or the drag position moved.
    bool moveTo(QPointF p, bool shift);
    // Ends the gesture; returns whether the label changed.
    bool release(QPointF p, bool shift);
    Gesture gesture() const { return gesture_; }
    Handle grabbedHandle() const { return handle_; }
    // While moving: the dragged field's (or the selection box's) top-left as dragged, inches.
    QPointF dragTopLeft() const { return dragTopLeft_; }
    // Where the drag started: the field's or the selection box's top-left then.
    QPointF dragStartTopLeft() const { return dragStart_; }
    // The rubber band while band-selecting (normalised).
    QRectF band() const { return QRectF(bandStart_, bandEnd_).normalized(); }
    bool dragged() const { return dragged_; }

    const PressedFieldStyle& pressedStyle() const { return pressedStyle_; }

    // ---- entries by number --------------------------------------------------------------------
    // A copy of entry `number` (0: the current field), for the working field; none when absent.
    // An entry whose stored number is not its position is reported and still given.
    std::optional<pFastRec> loadField(int number) const;
    // Stores the working field into entry `number` (0: the current field), keeping its selection
    // mark; reported and still stored when the entry's number is not its position.
    bool storeField(const pFastRec& working, int number = 0);

    // ---- changes ----------------------------------------------------------------------------
    // Appends a field of `type` (undo first) and makes it current; returns its number.
    int addField(FieldType type);
    // Appends a copy of `entry` as a new field (undo first), current; returns its number.
    int addCopy(const pFastRec& entry);
    // Deletes the selected fields, or the current one; returns whether any went.
    bool deleteCurrentOrSelected();

private:
    void measure(pFastRec& field) const;
    void extendSelectionBox(const pFastRec& field);
    void recomputeSelectionBox();
    std::vector<pFastRec> selectedEntries() const;
    void resizeTo(pFastRec& field, QPointF p) const;
    bool dropMovedField(QPointF p);
    void dropGroup(QPointF p);
    void checkNumber(const pFastRec& entry, int number) const;

    FieldList fields_;
    Reporter* reporter_ = nullptr;
    CanvasUndoHooks undo_;
    std::function<void(pFastRec&)> measure_;

    int viewMode_ = 0;
    double labelWidth_ = 4.0, labelHeight_ = 2.0;
    double pageWidth_ = 8.0, pageHeight_ = 10.5;
    double zoom_ = 1.0, previousZoom_ = 1.0;

    int previousCurrent_ = -1;
    bool multiSelection_ = false;
    QRectF selectionBox_;

    Gesture gesture_ = Gesture::Idle;
    Handle handle_ = Handle::None;
    bool dragged_ = false;
    QPointF offset_; // mouse minus the dragged top-left at the press, inches
    QPointF dragStart_; // top-left at the press
    QPointF dragTopLeft_; // top-left as dragged
    QPointF bandStart_, bandEnd_;
    std::optional<int> savedLineWidth_; // a dragged LINE's own thickness
    PressedFieldStyle pressedStyle_;
};

} // namespace sk
