/*
 * Keeps FieldList numbered so entry k has fieldNum k, through appendEntry, deleteField and
 * renumber. Deletion first refuses when another field's data links to the target. Otherwise it
 * lowers every higher field number and the link markers that name them, so existing links still
 * reach the same fields.
 */
#include "model/FieldList.h"

#include "model/LinkMarker.h"
#include "model/Reporter.h"

#include <string>

namespace sk {

bool typeCarriesLinks(FieldType type)
{
    // Depends on the declared order of FieldType: every enumerator from Text through Pdf417
    // counts.
    return (type >= FieldType::Text && type <= FieldType::Pdf417) || type == FieldType::Journal;
}

int FieldList::addField(FieldType type)
{
    pFastRec entry;
    entry.type = type;
    const int number = appendEntry(std::move(entry));
    current_ = number;
    return number;
}

int FieldList::appendEntry(pFastRec entry)
{
    // Any incoming fieldNum is overwritten, so copied entries cannot break the numbering.
    entry.fieldNum = count() + 1;
    entries_.push_back(std::move(entry));
    modified_ = true;
    return count();
}

void FieldList::clear()
{
    entries_.clear();
    // modified_ is left as it was.
    current_ = 0;
}

int FieldList::firstFieldLinkingTo(int number) const
{
    for (const pFastRec& e : entries_) {
        // A field's links to itself are skipped, so they never block its own deletion.
        if (e.fieldNum == number || !typeCarriesLinks(e.type))
            continue;
        for (const LinkMarker& m : findLinkMarkers(e.data, kMaxLinkMarkersChecked))
            if (m.field == number)
                return e.fieldNum;
    }
    return 0;
}

bool FieldList::deleteField(int number, Reporter* reporter, const std::function<void()>& recordUndo)
{
    if (!contains(number))
        return false;
    // Example: deleting 3 while field 5 links to it shows the message with "5" and changes
    // nothing.
    if (const int linking = firstFieldLinkingTo(number)) {
        if (reporter)
            reporter->ShowMessageBox(kMsgFieldIsLinked, std::to_string(linking));
        return false;
    }
    if (recordUndo)
        recordUndo();
    for (pFastRec& e : entries_) {
        // Deleting 2 of 4 turns field 4 into 3, and a marker naming 4 becomes 3. The link pair is
        // recomputed only when markers changed.
        if (typeCarriesLinks(e.type) && renumberLinksAbove(e.data, number))
            e.attr.link = linkPairFor(e.data);
        if (e.fieldNum > number)
            --e.fieldNum;
    }
    // The entry being removed keeps its own number, since only higher numbers were lowered, so
    // index number - 1 still points at it.
    entries_.erase(entries_.begin() + (number - 1));
    current_ = 0;
    modified_ = true;
    return true;
}

void FieldList::renumber()
{
    int n = 0;
    for (pFastRec& e : entries_)
        e.fieldNum = ++n;
}

} // namespace sk
