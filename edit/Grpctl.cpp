/*
 * Runs the Group Control dialog on the fields that were selected when `begin` succeeded, so
 * `begin` must return true before any other member is used. Every move or change follows the same
 * order: `record` stores an undo step holding copies of the selected entries, the fields are then
 * edited in place in the list, and `redraw` marks the list modified and calls `updateCanvas` with
 * mode 6. Moves go through `shiftField`, and the group's extent comes from `groupBox`. Undo,
 * Cancel and Done are passed on to `tUndo`'s group steps.
 */
#include "edit/Grpctl.h"

#include "edit/Fldctl.h"
#include "render/LabelCanvas.h"

#include <algorithm>
#include <limits>

namespace sk {

namespace {

// Adds the same offset to both corners, so the field keeps its size; rectangle types then also get
// `placeSecondCorner`.
void shiftField(pFastRec& f, double dx, double dy)
{
    f.left += dx;
    f.top += dy;
    f.right += dx;
    f.bottom += dy;
    if (isRectangleType(f.type))
        f.placeSecondCorner();
}

// The box around the fields `numbers` of `list`.
QRectF groupBox(const FieldList& list, const std::vector<int>& numbers)
{
    // The first existing field's box is taken as it is and later boxes are united with it; numbers
    // no longer in the list are skipped, and with none left the default `QRectF` is returned.
    QRectF box;
    bool first = true;
    for (int n : numbers) {
        if (!list.contains(n))
            continue;
        const QRectF b = FieldBox(list.at(n));
        box = first ? b : box.united(b);
        first = false;
    }
    return box;
}

} // namespace

// With tabs {1, 2, 3} and the edge at 2.5, Left gives 2 and Right gives 3. With the edge at 3.5,
// Right gives none, and with the edge at 0.5, Left falls back to 0. A tab equal to the edge is
// never picked.
std::optional<double> tabTarget(const std::vector<double>& tabs, double edge, TabDirection direction)
{
    const bool backwards = direction == TabDirection::Left || direction == TabDirection::Up;
    std::optional<double> best;
    for (double t : tabs) {
        if (backwards ? t < edge && (!best || t > *best) : t > edge && (!best || t < *best))
            best = t;
    }
    if (!best && backwards)
        return 0.0;
    return best;
}

bool alignFieldsToTab(
    FieldList& list, const std::vector<int>& numbers, const std::vector<double>& tabs, TabDirection direction)
{
    const QRectF box = groupBox(list, numbers);
    const bool horizontal = direction == TabDirection::Left || direction == TabDirection::Right;
    const double edge = horizontal ? box.left() : box.top();
    const std::optional<double> target = tabTarget(tabs, edge, direction);
    // With no target, or with the group already on the tab, nothing moves and the list is not
    // marked modified.
    if (!target || *target == edge)
        return false;
    // The group moves along one axis only, so every field keeps its spacing to the others.
    const double delta = *target - edge;
    for (int n : numbers)
        if (list.contains(n))
            shiftField(list.at(n), horizontal ? delta : 0.0, horizontal ? 0.0 : delta);
    list.setModified();
    return true;
}

// ---- the dialog's state --------------------------------------------------------------------

bool GroupControlState::begin()
{
    // Cleared first so that a failed `begin` leaves an empty selection; the order follows the
    // list's entries.
    selection_.clear();
    if (!env_.list)
        return false;
    for (const pFastRec& f : env_.list->entries())
        if (f.selected)
            selection_.push_back(f.fieldNum);
    if (selection_.empty())
        return false;
    record(undo::kGroupSnapshot);
    return true;
}

std::vector<pFastRec> GroupControlState::selectedEntries() const
{
    std::vector<pFastRec> out;
    // Fields removed from the list since `begin` are skipped here, so the result may be shorter
    // than the selection.
    for (int n : selection_)
        if (env_.list->contains(n))
            out.push_back(env_.list->at(n));
    return out;
}

void GroupControlState::record(int kind)
{
    if (env_.undo)
        env_.undo->RecordGroup(kind, selectedEntries());
}

void GroupControlState::redraw()
{
    env_.list->setModified();
    if (env_.updateCanvas)
        env_.updateCanvas(6);
}

const pFastRec* GroupControlState::firstSelected() const
{
    return selection_.empty() ? nullptr : env_.list->find(selection_.front());
}

bool GroupControlState::textGroup() const
{
    const auto entries = selectedEntries();
    // An empty selection counts as not a text group.
    return !entries.empty() && std::all_of(entries.begin(), entries.end(), [](const pFastRec& f) {
        return f.type == FieldType::Text;
    });
}

bool GroupControlState::fontEnabled() const
{
    const auto entries = selectedEntries();
    if (entries.empty())
        return false;
    // A mix of text fields and barcodes enables nothing; both conditions need every field to
    // match.
    return textGroup() || std::all_of(entries.begin(), entries.end(), [](const pFastRec& f) {
        return isLinearBarcodeType(f.type);
    });
}

bool GroupControlState::attribsEnabled() const
{
    const auto entries = selectedEntries();
    return !entries.empty() && std::all_of(entries.begin(), entries.end(), [&](const pFastRec& f) {
        return f.type == entries.front().type;
    });
}

bool GroupControlState::alignToTab(TabDirection direction)
{
    const bool horizontal = direction == TabDirection::Left || direction == TabDirection::Right;
    const auto& source = horizontal ? env_.horizontalTabs : env_.verticalTabs;
    // Without a tab source the list is empty, so Left and Up still move to 0, while Right and Down
    // fail.
    const std::vector<double> tabs = source ? source() : std::vector<double> {};
    const QRectF box = groupBox(*env_.list, selection_);
    // The target is checked before anything is recorded, so a direction with no tab adds no undo
    // step and does not redraw.
    const std::optional<double> target = tabTarget(tabs, horizontal ? box.left() : box.top(), direction);
    if (!target)
        return false;
    record(undo::kMove);
    alignFieldsToTab(*env_.list, selection_, tabs, direction);
    redraw();
    return true;
}

void GroupControlState::center()
{
    const QRectF box = groupBox(*env_.list, selection_);
    record(undo::kMove);
    for (int n : selection_) {
        pFastRec& f = env_.list->at(n);
        // With the group box at left 1 and width 4 (centre 3), a field 1 wide gets left 2.5; only
        // the horizontal position changes.
        const double left = box.left() + box.width() / 2 - FieldBox(f).width() / 2;
        shiftField(f, left - f.left, 0);
    }
    redraw();
}

void GroupControlState::leftJustify()
{
    const QRectF box = groupBox(*env_.list, selection_);
    record(undo::kMove);
    for (int n : selection_) {
        pFastRec& f = env_.list->at(n);
        shiftField(f, box.left() - f.left, 0);
    }
    redraw();
}

void GroupControlState::rightJustify()
{
    const QRectF box = groupBox(*env_.list, selection_);
    record(undo::kMove);
    for (int n : selection_) {
        pFastRec& f = env_.list->at(n);
        // A box right edge of 5 and a field width of 1.5 give left 3.5, so the field's box ends on
        // the group's right edge.
        shiftField(f, box.right() - FieldBox(f).width() - f.left, 0);
    }
    redraw();
}

void GroupControlState::applyFont(const FieldFont& font)
{
    record(undo::kChange);
    for (int n : selection_) {
        pFastRec& f = env_.list->at(n);
        f.mainFont = font;
        // The field's rotation is taken from the chosen font as well.
        f.rotation = font.rotation;
    }
    redraw();
}

void GroupControlState::applyBarcode(const pFastRec& chosen)
{
    record(undo::kChange);
    bool bitmap = false;
    for (int n : selection_) {
        pFastRec& f = env_.list->at(n);
        f.density = chosen.density;
        f.mainFont = chosen.mainFont;
        f.rotation = chosen.rotation;
        // Loading stops after the first failure, and the switch to Bitmap mode happens once, after
        // every field has been updated.
        if (!bitmap && env_.loadBarcodeFont && !env_.loadBarcodeFont(f))
            bitmap = true;
    }
    if (bitmap && env_.switchToBitmap)
        env_.switchToBitmap();
    redraw();
}

void GroupControlState::applyAttributes(const tAttrCtl& block)
{
    record(undo::kChange);
    for (int n : selection_) {
        pFastRec& f = env_.list->at(n);
        // The barcode tool's defaults and the link pair belong to each field, not to the block.
        const LinkPair link = f.attr.link;
        f.attr = block;
        f.attr.link = link;
        // Run after the block is assigned, so the data is recomputed under the new attributes.
        RefreshFieldData(f, env_.reporter);
    }
    redraw();
}

bool GroupControlState::undo()
{
    // Without `tUndo`, or when no group step is taken back, nothing is redrawn.
    if (!env_.undo || !env_.undo->GroupUndoLast(*env_.list))
        return false;
    redraw();
    return true;
}

void GroupControlState::cancel()
{
    if (env_.undo)
        env_.undo->GroupCancel(*env_.list);
    redraw();
}

GroupControlResult GroupControlState::done()
{
    // Both closing results end the group's undo steps the same way; the fields are not removed
    // here, and only the result differs.
    if (env_.undo)
        env_.undo->GroupDone();
    return GroupControlResult::Done;
}

GroupControlResult GroupControlState::deleteFields()
{
    if (env_.undo)
        env_.undo->GroupDone();
    return GroupControlResult::Delete;
}

} // namespace sk
