/*
 * Hit-tests, resize handles, selection and mouse gestures of the design canvas over its field
 * list, working in design units. press picks the field and the gesture, moveTo tracks the drag (a
 * resize is applied to the field at once), and release drops a moved field or group, or selects by
 * band. Undo hooks are called before a change is made. The selection box is the union of the
 * rotated corners of the selected fields; it is extended as fields are selected and rebuilt after
 * toggles and deletions.
 */
#include "render/LabelCanvas.h"

#include "model/Reporter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sk {
namespace {

// These types carry their own width and height and get four resize handles.
bool isShapeType(FieldType t)
{
    switch (t) {
    case FieldType::Picture:
    case FieldType::Journal:
    case FieldType::Box:
    case FieldType::FillBox:
    case FieldType::Circle:
    case FieldType::FillCircle:
        return true;
    default:
        return false;
    }
}

bool isRotated(const pFastRec& f)
{
    return f.rotation % 360 != 0;
}

bool strictlyInside(const QRectF& r, QPointF p)
{
    // Points on the edges do not count.
    return p.x() > r.left() && p.x() < r.right() && p.y() > r.top() && p.y() < r.bottom();
}

bool insideEllipse(const QRectF& r, QPointF p)
{
    const double rx = r.width() / 2.0, ry = r.height() / 2.0;
    // An ellipse with no width or height contains nothing.
    if (rx <= 0.0 || ry <= 0.0)
        return false;
    const double dx = (p.x() - r.center().x()) / rx;
    const double dy = (p.y() - r.center().y()) / ry;
    return dx * dx + dy * dy < 1.0;
}

double radians(int degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// p turned back by the field's rotation about (left, top): the y axis grows downward and a
// rotation turns the field anticlockwise on the label.
QPointF toFieldFrame(const pFastRec& f, QPointF p)
{
    const double a = radians(f.rotation);
    const double dx = p.x() - f.left, dy = p.y() - f.top;
    return { f.left + dx * std::cos(a) - dy * std::sin(a), f.top + dx * std::sin(a) + dy * std::cos(a) };
}

QPointF fromFieldFrame(const pFastRec& f, QPointF p)
{
    // This maps the field frame onto the label and is the inverse of toFieldFrame. At rotation 90,
    // a point 1 unit right of (left, top) lands 1 unit above it.
    const double a = radians(f.rotation);
    const double dx = p.x() - f.left, dy = p.y() - f.top;
    return { f.left + dx * std::cos(a) + dy * std::sin(a), f.top - dx * std::sin(a) + dy * std::cos(a) };
}

bool within(double v, double centre, double half)
{
    return v > centre - half && v < centre + half;
}

} // namespace

HandleSet HandlesOf(const pFastRec& field)
{
    HandleSet h;
    // A rotated field gets no handles at all.
    if (isRotated(field))
        return h;
    if (isShapeType(field.type)) {
        h.left = h.top = h.right = h.bottom = true;
    } else if (field.type == FieldType::Text || isLinearBarcodeType(field.type)) {
        h.bottom = true;
    }
    return h;
}

QRectF FieldBox(const pFastRec& f)
{
    // A line's box is its length long and 0.1 tall.
    if (f.type == FieldType::Line)
        return QRectF(QPointF(f.left, f.top), QPointF(f.left + f.length, f.top + 0.1));
    if (isRectangleType(f.type))
        return QRectF(f.left, f.top, f.width, f.height);
    // Other types use their measured right and bottom; std::max keeps the box from turning inside
    // out when these lie before left or top.
    return QRectF(QPointF(f.left, f.top), QPointF(std::max(f.left, f.right), std::max(f.top, f.bottom)));
}

std::array<QPointF, 4> RotatedCorners(const pFastRec& f)
{
    const QRectF b = FieldBox(f);
    std::array<QPointF, 4> c { b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft() };
    // The corners turn about (left, top), the same point the field rotates about.
    if (isRotated(f))
        for (QPointF& p : c)
            p = fromFieldFrame(f, p);
    return c;
}

bool HitsField(const pFastRec& f, QPointF p)
{
    const QRectF b = FieldBox(f);
    // Boxes and circles hit only within kHandleHalf either side of their outline, so a press well
    // inside them misses. When the shape is too small for the shrunk copy to be valid, the whole
    // grown shape hits.
    const QRectF grown = b.adjusted(-kHandleHalf, -kHandleHalf, kHandleHalf, kHandleHalf);
    const QRectF shrunk = b.adjusted(kHandleHalf, kHandleHalf, -kHandleHalf, -kHandleHalf);
    switch (f.type) {
    case FieldType::Box:
    case FieldType::FillBox:
        return strictlyInside(grown, p) && !(shrunk.isValid() && strictlyInside(shrunk, p));
    case FieldType::Circle:
    case FieldType::FillCircle:
        return insideEllipse(grown, p) && !(shrunk.isValid() && insideEllipse(shrunk, p));
    default:
        // A rotated field is tested by turning the point back into the field's unrotated frame.
        return strictlyInside(b, isRotated(f) ? toFieldFrame(f, p) : p);
    }
}

Handle HandleAt(const pFastRec& f, QPointF p)
{
    const HandleSet set = HandlesOf(f);
    const QRectF b = FieldBox(f);
    const double midX = b.center().x(), midY = b.center().y();
    // Each test can overwrite the one before, so where the zones overlap on a small field, Bottom
    // wins, then Right, Top, Left. Each zone lies inside the box, kHandleDepth deep and
    // kHandleHalf either side of the edge's middle.
    Handle h = Handle::None;
    if (set.left && p.x() > b.left() && p.x() < b.left() + kHandleDepth && within(p.y(), midY, kHandleHalf))
        h = Handle::Left;
    if (set.top && within(p.x(), midX, kHandleHalf) && p.y() > b.top() && p.y() < b.top() + kHandleDepth)
        h = Handle::Top;
    if (set.right && p.x() > b.right() - kHandleDepth && p.x() < b.right()
        && within(p.y(), midY, kHandleHalf))
        h = Handle::Right;
    if (set.bottom && within(p.x(), midX, kHandleHalf) && p.y() > b.bottom() - kHandleDepth
        && p.y() < b.bottom())
        h = Handle::Bottom;
    return h;
}

std::vector<std::pair<Handle, QPointF>> HandleCentres(const pFastRec& f)
{
    const HandleSet set = HandlesOf(f);
    const QRectF b = FieldBox(f);
    std::vector<std::pair<Handle, QPointF>> out;
    if (set.left)
        out.emplace_back(Handle::Left, QPointF(b.left() + kHandleHalf, b.center().y()));
    if (set.top)
        out.emplace_back(Handle::Top, QPointF(b.center().x(), b.top() + kHandleHalf));
    if (set.right)
        out.emplace_back(Handle::Right, QPointF(b.right() - kHandleHalf, b.center().y()));
    if (set.bottom)
        out.emplace_back(Handle::Bottom, QPointF(b.center().x(), b.bottom() - kHandleHalf));
    return out;
}

DropMargins DropMarginsFor(const pFastRec& f)
{
    // The margins let a third of the field hang off the label when dropped. The axes swap and the
    // signs flip with rotation because the anchor point turns with the field. Angles 0–88 and
    // above 358 count as unrotated, and the next three bands as 90, 180 and 270. For a 3 × 1.5
    // unrotated field, d = 1 and e = 0.5.
    if (f.type == FieldType::Line)
        return { 0.01, 0.01 };
    const QRectF b = FieldBox(f);
    const double w = b.width() / 3.0, h = b.height() / 3.0;
    const int r = f.rotation;
    if (r <= 88 || r > 358)
        return { w, h };
    if (r <= 178)
        return { h, -h };
    if (r <= 268)
        return { -w, -h };
    return { -h, w };
}

double NextToolZoom(double zoom, double previous)
{
    // Repeated cycling runs 1 → 1.5 → 2 → 1.5 → 1, because at 1.5 the previous zoom decides the
    // direction. Zooms of 2.5 and above go to 2.
    if (zoom < 1.25)
        return 1.5;
    if (zoom < 1.75)
        return previous > 1.5 ? 1.0 : 2.0;
    if (zoom < 2.5)
        return 1.5;
    return 2.0;
}

CanvasLayout LayoutCanvas(int availableWidth, int availableHeight, int viewMode, double labelWidth,
    double labelHeight, double pageWidth, double pageHeight, double zoom)
{
    CanvasLayout out;
    // Label view shows the label scaled by the zoom, with scrollbars. Other views show the whole
    // page and ignore the zoom. A zoom of 0 or less counts as 1.
    const bool labelView = viewMode == 0;
    const double z = zoom > 0.0 ? zoom : 1.0;
    out.horizontal.total = labelView ? labelWidth : pageWidth;
    out.vertical.total = labelView ? labelHeight : pageHeight;
    out.horizontal.visible = labelView ? labelWidth / z : pageWidth;
    out.vertical.visible = labelView ? labelHeight / z : pageHeight;
    const double vw = out.horizontal.visibleLength(), vh = out.vertical.visibleLength();
    // The visible area is fitted into the available pixels with its aspect kept. For example, 800
    // × 600 available with a 4 × 2 visible area gives 800 × 400.
    const int aw = std::max(1, availableWidth), ah = std::max(1, availableHeight);
    int w = 0, h = 0;
    if (vh >= vw) {
        h = ah;
        w = int(std::lround(ah * vw / vh));
        if (w > aw) {
            w = aw;
            h = int(std::lround(aw * vh / vw));
        }
    } else {
        w = aw;
        h = int(std::lround(aw * vh / vw));
        if (h > ah) {
            h = ah;
            w = int(std::lround(ah * vw / vh));
        }
    }
    out.horizontal.lengthPx = out.widthPx = std::max(1, w);
    out.vertical.lengthPx = out.heightPx = std::max(1, h);
    out.scrollBars = labelView;
    return out;
}

LabelCanvas::LabelCanvas(Reporter* reporter)
    : reporter_(reporter)
{
}

void LabelCanvas::setLabelSize(double width, double height)
{
    labelWidth_ = width;
    labelHeight_ = height;
}

void LabelCanvas::setPrintablePage(double width, double height)
{
    pageWidth_ = width;
    pageHeight_ = height;
}

CanvasLayout LabelCanvas::layout(int availableWidth, int availableHeight) const
{
    return LayoutCanvas(availableWidth, availableHeight, viewMode_, labelWidth_, labelHeight_, pageWidth_,
        pageHeight_, zoom_);
}

void LabelCanvas::setZoom(double zoom)
{
    // Each change records the old zoom, which cycleZoom needs to choose its direction.
    previousZoom_ = zoom_;
    zoom_ = zoom;
}

double LabelCanvas::cycleZoom()
{
    setZoom(NextToolZoom(zoom_, previousZoom_));
    return zoom_;
}

void LabelCanvas::setCurrentField(int number)
{
    fields_.setCurrentField(number);
}

void LabelCanvas::measure(pFastRec& field) const
{
    // Without a measure hook, fields keep their stored extents.
    if (measure_)
        measure_(field);
}

std::vector<int> LabelCanvas::selectedFields() const
{
    std::vector<int> out;
    for (const pFastRec& f : fields_.entries())
        if (f.selected)
            out.push_back(f.fieldNum);
    return out;
}

std::vector<pFastRec> LabelCanvas::selectedEntries() const
{
    std::vector<pFastRec> out;
    for (const pFastRec& f : fields_.entries())
        if (f.selected)
            out.push_back(f);
    return out;
}

void LabelCanvas::extendSelectionBox(const pFastRec& field)
{
    // Corners are points: QRectF::united would drop a zero-sized rectangle.
    double l = multiSelection_ ? selectionBox_.left() : 1e300,
           t = multiSelection_ ? selectionBox_.top() : 1e300;
    double r = multiSelection_ ? selectionBox_.right() : -1e300,
           b = multiSelection_ ? selectionBox_.bottom() : -1e300;
    // Rotated corners are used so that a turned field's whole footprint is covered.
    for (const QPointF& c : RotatedCorners(field)) {
        l = std::min(l, c.x());
        t = std::min(t, c.y());
        r = std::max(r, c.x());
        b = std::max(b, c.y());
    }
    selectionBox_ = QRectF(QPointF(l, t), QPointF(r, b));
    multiSelection_ = true;
}

void LabelCanvas::recomputeSelectionBox()
{
    // The box is rebuilt from the fields' selected flags alone.
    multiSelection_ = false;
    selectionBox_ = QRectF();
    for (const pFastRec& f : fields_.entries())
        if (f.selected)
            extendSelectionBox(f);
}

void LabelCanvas::toggleSelection(int number)
{
    if (pFastRec* f = fields_.find(number)) {
        f->selected = !f->selected;
        recomputeSelectionBox();
    }
}

void LabelCanvas::clearSelection()
{
    for (pFastRec& f : fields_.entries())
        f.selected = false;
    multiSelection_ = false;
    selectionBox_ = QRectF();
}

int LabelCanvas::selectByEnclosure(QRectF band)
{
    // Normalising lets the band be dragged in any direction. Each field is measured before the
    // test so its extent is current. One corner inside the band is enough to select a field.
    band = band.normalized();
    clearSelection();
    int count = 0;
    for (pFastRec& f : fields_.entries()) {
        measure(f);
        const auto corners = RotatedCorners(f);
        const bool enclosed
            = std::any_of(corners.begin(), corners.end(), [&](QPointF c) { return strictlyInside(band, c); });
        if (!enclosed)
            continue;
        // Centred or justified fields ask for confirmation one by one; declining skips only that
        // field, and without a reporter they are selected.
        if ((f.attr.has(Center) || f.attr.has(Just)) && reporter_
            && !reporter_->ConfirmBox(kMsgConfirmCentredSelection))
            continue;
        f.selected = true;
        extendSelectionBox(f);
        ++count;
    }
    return count;
}

HitResult LabelCanvas::hitTest(QPointF p, bool handlesLive) const
{
    // The first field in list order that is hit wins.
    for (const pFastRec& f : fields_.entries()) {
        if (!HitsField(f, p))
            continue;
        return { f.fieldNum, handlesLive ? HandleAt(f, p) : Handle::None };
    }
    return {};
}

PressOutcome LabelCanvas::press(QPointF p, bool shift)
{
    const int before = currentField();
    // Handles work only on the field that was already current, so the first press on another field
    // moves it.
    HitResult hit = hitTest(p, false);
    if (hit.field != 0 && hit.field == before)
        hit.handle = HandleAt(fields_.at(hit.field), p);
    dragged_ = false;
    handle_ = Handle::None;
    PressOutcome out;
    // A press on empty space clears the current field and the selection and starts a band.
    if (hit.field == 0) {
        setCurrentField(0);
        clearSelection();
        bandStart_ = bandEnd_ = p;
        gesture_ = Gesture::BandSelecting;
        out.gesture = gesture_;
        out.currentChanged = before != 0;
        return out;
    }
    setCurrentField(hit.field);
    pFastRec& field = fields_.at(hit.field);
    // Pressing a selected field of a multi-selection moves the whole group, dragged by the
    // selection box's top-left. Shift skips the group undo.
    if (field.selected && multiSelection_) {
        if (!shift && undo_.groupMove)
            undo_.groupMove(selectedEntries());
        gesture_ = Gesture::GroupMoving;
        dragStart_ = dragTopLeft_ = selectionBox_.topLeft();
    } else {
        // Without shift, the selection is dropped and the field's undo is recorded before anything
        // changes.
        if (!shift) {
            clearSelection();
            if (undo_.fieldChange)
                undo_.fieldChange(field);
        }
        pressedStyle_.font = field.mainFont;
        pressedStyle_.barcodeType = isBarcodeType(field.type) ? std::optional(field.type) : std::nullopt;
        pressedStyle_.density = field.density;
        // A line is drawn at least kDragLineThickness thick while dragged; release restores its
        // width.
        if (field.type == FieldType::Line) {
            savedLineWidth_ = field.attr.width;
            field.attr.width = std::max(kDragLineThickness, field.attr.width);
        }
        handle_ = hit.handle;
        gesture_ = handle_ == Handle::None ? Gesture::Moving : Gesture::Resizing;
        dragStart_ = dragTopLeft_ = QPointF(field.left, field.top);
    }
    // The grab point's offset from the anchor is kept, so that a drop at p puts the anchor at p -
    // offset.
    offset_ = p - dragStart_;
    out.gesture = gesture_;
    out.field = hit.field;
    out.currentChanged = hit.field != before;
    return out;
}

bool LabelCanvas::moveTo(QPointF p, bool shift)
{
    // Moves with shift held are ignored, which keeps a shift-click from becoming a drag.
    if (gesture_ == Gesture::Idle || shift)
        return false;
    dragged_ = true;
    switch (gesture_) {
    case Gesture::BandSelecting:
        bandEnd_ = p;
        return true;
    case Gesture::Moving:
    case Gesture::GroupMoving:
        dragTopLeft_ = p - offset_;
        return true;
    case Gesture::Resizing:
        // A resize changes the current field at once; moves only track dragTopLeft_ until release.
        if (pFastRec* f = fields_.current()) {
            resizeTo(*f, p);
            fields_.setModified();
        }
        return true;
    case Gesture::Idle:
        break;
    }
    return false;
}

void LabelCanvas::resizeTo(pFastRec& f, QPointF p) const
{
    const bool shape = isShapeType(f.type);
    switch (handle_) {
    case Handle::Bottom:
        // Text heights are 96-dpi pixels and barcode heights (Code39 through Code93 in enum order)
        // are points. Dragging 0.5 below the top gives 48 or 36, and never less than 1.
        if (f.type == FieldType::Text)
            f.mainFont.height = std::max(1, int(std::lround((p.y() - f.top) * 96.0)));
        else if (f.type >= FieldType::Code39 && f.type <= FieldType::Code93)
            f.mainFont.height = std::max(1, int(std::lround((p.y() - f.top) * 72.0)));
        else if (shape)
            f.height = std::max(0.0, p.y() - f.top);
        break;
    case Handle::Top:
        // The top edge moves while the bottom stays; min stops it from crossing the bottom,
        // leaving a height of 0.
        if (shape) {
            const double bottom = f.top + f.height;
            f.top = std::min(p.y(), bottom);
            f.height = bottom - f.top;
        }
        break;
    case Handle::Left:
        if (shape) {
            const double right = f.left + f.width;
            f.left = std::min(p.x(), right);
            f.width = right - f.left;
        }
        break;
    case Handle::Right:
        if (shape)
            f.width = std::max(0.0, p.x() - f.left);
        break;
    case Handle::None:
        break;
    }
    if (shape)
        f.placeSecondCorner();
}

bool LabelCanvas::dropMovedField(QPointF p)
{
    pFastRec* f = fields_.current();
    if (!f)
        return false;
    QPointF anchor = p - offset_;
    // Only label view clamps the drop. The std::max keeps the clamp range valid on a label
    // narrower than the margin. With d = 1 on a 4-wide label, left stays between -1 and 3.
    if (viewMode_ == 0) {
        const DropMargins m = DropMarginsFor(*f);
        anchor.setX(std::clamp(anchor.x(), -m.d, std::max(-m.d, labelWidth_ - m.d)));
        anchor.setY(std::clamp(anchor.y(), -m.e, std::max(-m.e, labelHeight_ - m.e)));
    }
    // Both corners move by the same delta, so the field's extent is kept.
    const QPointF delta = anchor - QPointF(f->left, f->top);
    f->left += delta.x();
    f->top += delta.y();
    f->right += delta.x();
    f->bottom += delta.y();
    if (isRectangleType(f->type))
        f->placeSecondCorner();
    fields_.setModified();
    return true;
}

void LabelCanvas::dropGroup(QPointF p)
{
    // The selection box moves with the fields, so it needs no rebuild.
    const QPointF delta = (p - offset_) - selectionBox_.topLeft();
    for (pFastRec& f : fields_.entries()) {
        if (!f.selected)
            continue;
        f.left += delta.x();
        f.top += delta.y();
        f.right += delta.x();
        f.bottom += delta.y();
        if (isRectangleType(f.type))
            f.placeSecondCorner();
    }
    selectionBox_.translate(delta);
    fields_.setModified();
}

bool LabelCanvas::release(QPointF p, bool shift)
{
    bool changed = false;
    const Gesture g = gesture_;
    // The gesture is reset first, and a saved line width is restored whatever the gesture was.
    gesture_ = Gesture::Idle;
    if (savedLineWidth_) {
        if (pFastRec* f = fields_.current(); f && f->type == FieldType::Line)
            f->attr.width = *savedLineWidth_;
        savedLineWidth_.reset();
    }
    switch (g) {
    case Gesture::Moving:
        // A drag without shift drops the field; a shift-click without a drag toggles its
        // selection.
        if (dragged_ && !shift)
            changed = dropMovedField(p);
        else if (!dragged_ && shift)
            toggleSelection(currentField());
        break;
    case Gesture::GroupMoving:
        if (dragged_ && !shift) {
            dropGroup(p);
            changed = true;
        } else if (!dragged_ && shift) {
            toggleSelection(currentField());
        }
        break;
    case Gesture::Resizing:
        // The resize was applied during the drag, so only a real drag reports a change.
        changed = dragged_;
        break;
    case Gesture::BandSelecting:
        bandEnd_ = p;
        // A band press without a drag selects nothing; the selection was already cleared at the
        // press.
        if (dragged_)
            selectByEnclosure(band());
        break;
    case Gesture::Idle:
        break;
    }
    handle_ = Handle::None;
    dragged_ = false;
    return changed;
}

void LabelCanvas::checkNumber(const pFastRec& entry, int number) const
{
    // A number mismatch is shown, but the caller goes on with the entry found.
    if (entry.fieldNum != number && reporter_)
        reporter_->ShowText(kItemNumberMismatch);
}

std::optional<pFastRec> LabelCanvas::loadField(int number) const
{
    // Number 0 stands for the current field.
    const int n = number == 0 ? currentField() : number;
    const pFastRec* entry = fields_.find(n);
    if (!entry)
        return std::nullopt;
    checkNumber(*entry, n);
    return *entry;
}

bool LabelCanvas::storeField(const pFastRec& working, int number)
{
    const int n = number == 0 ? currentField() : number;
    pFastRec* entry = fields_.find(n);
    if (!entry)
        return false;
    checkNumber(*entry, n);
    // The stored entry keeps its own selected flag, whatever the working copy holds.
    const bool selected = entry->selected;
    *entry = working;
    entry->selected = selected;
    fields_.setModified();
    return true;
}

int LabelCanvas::addField(FieldType type)
{
    // Undo is recorded before the list changes; the new field's number comes from the list.
    if (undo_.addField)
        undo_.addField(type, fields_);
    clearSelection();
    return fields_.addField(type);
}

int LabelCanvas::addCopy(const pFastRec& entry)
{
    if (undo_.addField)
        undo_.addField(entry.type, fields_);
    clearSelection();
    // The copy enters unselected and becomes the current field.
    pFastRec copy = entry;
    copy.selected = false;
    const int number = fields_.appendEntry(std::move(copy));
    fields_.setCurrentField(number);
    return number;
}

bool LabelCanvas::deleteCurrentOrSelected()
{
    // The selected fields are deleted, or else the current one; with neither, nothing is deleted.
    std::vector<int> doomed = selectedFields();
    if (doomed.empty() && currentField() != 0)
        doomed.push_back(currentField());
    bool any = false;
    // Highest number first, so the numbers still to go stay valid.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        const int n = *it;
        // A copy of the list before each deletion is handed to the undo hook through the callback
        // given to deleteField.
        const FieldList before = fields_;
        const bool gone = fields_.deleteField(n, reporter_, [&] {
            if (undo_.deleteField)
                undo_.deleteField(before.at(n), before);
        });
        any = any || gone;
    }
    // The box is rebuilt from the fields that remain selected.
    recomputeSelectionBox();
    return any;
}

} // namespace sk
