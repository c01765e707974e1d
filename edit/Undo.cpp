/*
 * Records and replays the designer's undo steps. Record and RecordGroup build a tUndoOperation and
 * pass it to append, which bounds the history and fires the change handler. UndoLast and the group
 * functions take the newest step, write its copies back through restore, and then remove it with
 * dropNewest, which fires the handler again. A "Group Control" session leaves a snapshot step
 * (kind kGroupSnapshot) with the dialog's own group steps above it. GroupUndoLast never takes that
 * snapshot, GroupCancel restores it, and GroupDone keeps only it.
 */
#include "edit/Undo.h"

#include "model/MessageCatalogue.h"

namespace sk {
namespace {

// Copies `entry` over the list entry with its number, when that position still holds it.
void restoreEntry(const pFastRec& entry, FieldList& list)
{
    // The copy is skipped when find yields nothing or an entry under another number, so a stale
    // copy never overwrites a different field.
    pFastRec* target = list.find(entry.fieldNum);
    if (target && target->fieldNum == entry.fieldNum)
        *target = entry;
}

// Collects copies of the entries flagged selected, in list order; the result is empty when none
// are.
std::vector<pFastRec> selectedEntries(const FieldList& list)
{
    std::vector<pFastRec> selected;
    for (const pFastRec& e : list.entries())
        if (e.selected)
            selected.push_back(e);
    return selected;
}

} // namespace

// For a non-barcode type the current field's type decides, so a step recorded while a picture
// field is current is filed under the picture class.
int UndoObjectClass(FieldType type, FieldType currentFieldType)
{
    if (isBarcodeType(type))
        return undo::kBarcodeClass;
    const FieldType shown = currentFieldType == FieldType::Blank ? type : currentFieldType;
    if (isGraphicType(shown))
        return undo::kGraphicClass;
    if (shown == FieldType::Picture)
        return undo::kPictureClass;
    return undo::kTextClass;
}

// Only kGroupClass is tested; any other class passed in, such as the 0 from ShowFieldAttributes,
// is replaced by the derived class. A single entry, when given, is copied for both branches.
void tUndo::Record(int kind, int objectClass, FieldType type, const FieldList* list, const pFastRec* entry,
    FieldType currentFieldType)
{
    tUndoOperation step;
    step.kind = kind;
    if (entry)
        step.entry = *entry;
    if (objectClass == undo::kGroupClass) {
        step.objectClass = undo::kGroupClass;
        if (list)
            step.selected = selectedEntries(*list);
    } else {
        step.objectClass = UndoObjectClass(type, currentFieldType);
        if (list)
            step.list = *list;
    }
    append(std::move(step));
}

void tUndo::RecordGroup(int kind, const std::vector<pFastRec>& selected)
{
    tUndoOperation step;
    step.kind = kind;
    step.objectClass = undo::kGroupClass;
    step.selected = selected;
    append(std::move(step));
}

// Erasing before pushing keeps the count at kMaxSteps: with 21 held, the oldest goes and the new
// step becomes the 21st.
void tUndo::append(tUndoOperation step)
{
    if (steps_.size() >= size_t(undo::kMaxSteps))
        steps_.erase(steps_.begin());
    steps_.push_back(std::move(step));
    if (changed_)
        changed_();
}

// Callers check that the history is not empty before calling.
void tUndo::dropNewest()
{
    steps_.pop_back();
    if (changed_)
        changed_();
}

// An addition or deletion recorded without a list copy returns early and leaves the modified flag
// alone. Every other case marks the list modified, even when restoreEntry skipped every copy.
void tUndo::restore(const tUndoOperation& step, FieldList& list) const
{
    if (step.isGroupStep()) {
        for (const pFastRec& e : step.selected)
            restoreEntry(e, list);
    } else if (step.kind == undo::kNewField || step.kind == undo::kDeleteField) {
        if (!step.list)
            return;
        list.entries() = step.list->entries();
        list.setCurrentField(step.list->currentField());
    } else if (step.entry) {
        restoreEntry(*step.entry, list);
    }
    list.setModified(true);
}

bool tUndo::UndoLast(FieldList& list)
{
    if (steps_.empty())
        return false;
    restore(steps_.back(), list);
    dropNewest();
    return true;
}

bool tUndo::canGroupUndo() const
{
    return !steps_.empty() && steps_.back().isGroupStep() && !steps_.back().isGroupSnapshot();
}

bool tUndo::GroupUndoLast(FieldList& list)
{
    if (!canGroupUndo())
        return false;
    restore(steps_.back(), list);
    dropNewest();
    return true;
}

// Stops at the snapshot: group moves made on the canvas before the dialog opened keep their
// own steps.
void tUndo::GroupCancel(FieldList& list)
{
    // Group steps above the snapshot are dropped without being restored, because the snapshot
    // already holds their entries as they were. Example: with history [Move, Snapshot, G1, G2],
    // the loop drops G2 and G1, restores and drops Snapshot, and leaves Move. Without a snapshot
    // the loop stops at the first non-group step.
    while (!steps_.empty() && steps_.back().isGroupStep()) {
        const bool snapshot = steps_.back().isGroupSnapshot();
        if (snapshot)
            restore(steps_.back(), list);
        dropNewest();
        if (snapshot)
            break;
    }
}

// Stops once the newest step is the snapshot, a non-group step, or nothing at all.
void tUndo::GroupDone()
{
    while (canGroupUndo())
        dropNewest();
}

std::string tUndo::MenuCaption(const MessageCatalogue& catalogue) const
{
    std::string caption = catalogue.text(undo::kCaptionMessage);
    if (steps_.empty())
        return caption;
    const tUndoOperation& step = steps_.back();
    // For example, a group step (class 7) appends message 228.
    caption += catalogue.text(undo::kClassMessageBase + step.objectClass);
    // Only kinds 1 to 4 add a kind text (231 to 234), so a group snapshot (kind 0) shows just
    // "&Undo" and its class.
    if (step.kind >= undo::kNewField && step.kind <= undo::kMove)
        caption += catalogue.text(undo::kKindMessageBase + step.kind);
    return caption;
}

} // namespace sk
