#pragma once
// The designer's undo history: a bounded list of snapshots of field entries taken before an
// edit. Undoing writes the newest snapshot back into the field list; there is no redo. The
// history also lets "Field Control" and "Group Control" cancel what they changed live.
#include "model/FieldList.h"
#include "model/FieldRec.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sk {

class MessageCatalogue;

namespace undo {
// Kinds of step.
inline constexpr int kGroupSnapshot = 0;
inline constexpr int kNewField = 1;
inline constexpr int kDeleteField = 2;
inline constexpr int kChange = 3; // attributes, font or data
inline constexpr int kMove = 4; // move or alignment
// Object classes.
inline constexpr int kTextClass = 1;
inline constexpr int kBarcodeClass = 2;
inline constexpr int kGraphicClass = 3;
inline constexpr int kPictureClass = 4;
inline constexpr int kGroupClass = 7;
// Steps held after an addition.
inline constexpr int kMaxSteps = 21;
// Catalogue entries of the menu caption: "&Undo", then 221 + class, then 230 + kind.
inline constexpr int kCaptionMessage = 220;
inline constexpr int kClassMessageBase = 221;
inline constexpr int kKindMessageBase = 230;
} // namespace undo

// One step of the history: copies taken before the change.
struct tUndoOperation {
    int kind = undo::kGroupSnapshot;
    int objectClass = undo::kTextClass;
    std::optional<pFastRec> entry; // the one field changed, when given
    std::optional<FieldList> list; // the whole list before an addition or deletion
    std::vector<pFastRec> selected; // group steps: the selected entries

    bool isGroupStep() const { return objectClass == undo::kGroupClass; }
    bool isGroupSnapshot() const { return isGroupStep() && kind == undo::kGroupSnapshot; }
};

// The object class of a step: barcodes by their own type; otherwise by the current field's
// type (lines and shapes, pictures, everything else text). Without a current field the step's
// own type stands in for it.
int UndoObjectClass(FieldType type, FieldType currentFieldType);

class tUndo {
public:
    // Appends a step. `objectClass` 7 records a group step holding the selected entries of
    // `list`; any other value is replaced by the class derived from the types. When more than
    // 20 steps are held the oldest goes first, so at most 21 remain.
    void Record(int kind, int objectClass, FieldType type, const FieldList* list, const pFastRec* entry,
        FieldType currentFieldType = FieldType(0));
    // A group step from the selected entries the canvas hands over.
    void RecordGroup(int kind, const std::vector<pFastRec>& selected);

    // Main menu "&Undo" and cancelling "Field Control": restores the newest step into `list`
    // and removes it; false when there is nothing to undo. Additions and deletions bring back
    // the whole list and its current field; other steps write their entries back only where
    // the list position still holds the entry's number. The list is marked modified; the
    // caller redraws the canvas (mode 6).
    bool UndoLast(FieldList& list);

    // "Group Control": its "&Undo" restores the newest group step other than the snapshot.
    bool GroupUndoLast(FieldList& list);
    // Cancel: drops the dialog's group steps and restores the snapshot taken when it opened.
    void GroupCancel(FieldList& list);
    // Done: drops the dialog's steps, keeping the snapshot as one step for all of them.
    void GroupDone();

    // "&Undo" followed by the class and kind of the newest step; "&Undo" alone when empty.
    std::string MenuCaption(const MessageCatalogue& catalogue) const;
    bool canUndo() const { return !steps_.empty(); }
    // Whether the "&Undo" button of "Group Control" has a step to take back.
    bool canGroupUndo() const;
    int size() const { return int(steps_.size()); }
    const tUndoOperation* newest() const { return steps_.empty() ? nullptr : &steps_.back(); }

    // Called after every change of the history (the main window refreshes its menu entry).
    void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void append(tUndoOperation step);
    void restore(const tUndoOperation& step, FieldList& list) const;
    void dropNewest();

    std::vector<tUndoOperation> steps_; // oldest first
    std::function<void()> changed_;
};

} // namespace sk
