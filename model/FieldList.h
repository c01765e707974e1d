#pragma once
// The in-memory list of the fields of one table, numbered 1..N without gaps, with the current
// field (0 = none).
#include "model/FieldRec.h"
#include "model/MessageNumbers.h"

#include <functional>
#include <vector>

namespace sk {

class Reporter;

class FieldList {
public:
    int count() const { return int(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    bool contains(int number) const { return number >= 1 && number <= count(); }

    // Entry by field number 1..N (precondition: contains(number)).
    pFastRec& at(int number) { return entries_[size_t(number - 1)]; }
    const pFastRec& at(int number) const { return entries_[size_t(number - 1)]; }
    pFastRec* find(int number) { return contains(number) ? &at(number) : nullptr; }
    const pFastRec* find(int number) const { return contains(number) ? &at(number) : nullptr; }

    std::vector<pFastRec>& entries() { return entries_; }
    const std::vector<pFastRec>& entries() const { return entries_; }

    int currentField() const { return current_; }
    void setCurrentField(int number) { current_ = contains(number) ? number : 0; }
    pFastRec* current() { return find(current_); }

    bool modified() const { return modified_; }
    void setModified(bool on = true) { modified_ = on; }

    // Appends an entry numbered N + 1 of `type` and makes it current; returns its number.
    int addField(FieldType type);
    // Appends a copy of `entry` numbered N + 1 (its number is replaced); returns its number.
    int appendEntry(pFastRec entry);
    void clear();

    // Deep copy entry by entry (undo and view changes).
    void copyFrom(const FieldList& other) { *this = other; }

    // The number of the first other field whose data links to `number`, or 0 when none does.
    // At most 50 markers of each field are examined.
    int firstFieldLinkingTo(int number) const;

    // Deletes field `number`: refused with message 50 and the linking field's number when
    // another field links to it (the list is unchanged); otherwise `recordUndo` runs first,
    // markers naming higher numbers and the higher field numbers are lowered by one, the entry
    // goes and the current field becomes 0. Returns whether the field was deleted.
    bool deleteField(int number, Reporter* reporter, const std::function<void()>& recordUndo = {});

    // Sets every entry's number to its position (after the list was rebuilt or reordered).
    void renumber();

private:
    std::vector<pFastRec> entries_;
    int current_ = 0;
    bool modified_ = false;
};

// Whether the data of a field of this type may carry link markers (text, barcodes, journal).
bool typeCarriesLinks(FieldType type);

} // namespace sk
