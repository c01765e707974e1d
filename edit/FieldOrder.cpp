/*
 * Keeps the link markers in field data pointing at the same fields when the chart inserts or swaps
 * fields. Both edits run rewriteMarkers with a map from old number to new, over at most the first
 * `limit` markers found in each field's data.
 */
#include "edit/FieldOrder.h"

#include "model/LinkMarker.h"

#include <utility>
#include <vector>

namespace sk {
namespace {

// Rewrites the number of every marker `renumber` maps to a different number (last to first, so
// earlier offsets stay valid); only the number changes, the rest stays as written.
template <typename Map> bool rewriteMarkers(std::string& data, size_t limit, Map renumber)
{
    const std::vector<LinkMarker> markers = findLinkMarkers(data, limit);
    bool changed = false;
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
        const int to = renumber(it->field);
        if (to == it->field)
            continue;
        // The body lies between the marker's first and last character. Its number runs up to ":"
        // or the body's end, and only those digits are replaced; e.g. body "3:x" mapped to 12
        // becomes "12:x".
        const std::string_view body(data.data() + it->pos + 1, it->size - 2);
        const size_t digits = std::min(body.find(':'), body.size());
        data.replace(it->pos + 1, digits, std::to_string(to));
        changed = true;
    }
    return changed;
}

} // namespace

bool RaiseLinksAbove(std::string& data, int n, size_t limit)
{
    return rewriteMarkers(data, limit, [n](int field) { return field > n ? field + 1 : field; });
}

bool ExchangeLinks(std::string& data, int a, int b, size_t limit)
{
    return rewriteMarkers(data, limit, [a, b](int field) { return field == a ? b : field == b ? a : field; });
}

bool InsertFieldCopy(FieldList& list, int n)
{
    if (!list.contains(n))
        return false;
    const int current = list.currentField();
    pFastRec copy = list.at(n);
    copy.selected = false;
    auto& entries = list.entries();
    // Inserted at index n - 1, the copy becomes field n after renumbering, and the original
    // becomes n + 1.
    entries.insert(entries.begin() + (n - 1), std::move(copy));
    list.renumber();
    // With n 3, markers naming 5 come to name 6, while markers naming 3 keep 3 and so point at the
    // copy.
    for (pFastRec& f : entries)
        if (typeCarriesLinks(f.type)) // a picture's file name may hold an "@"
            RaiseLinksAbove(f.data, n);
    // A current field at n or above has moved up one: current 4 with n 3 gives 5.
    list.setCurrentField(current >= n ? current + 1 : current);
    list.setModified();
    return true;
}

bool SwapFieldContents(FieldList& list, int a, int b)
{
    if (a == b || !list.contains(a) || !list.contains(b))
        return false;
    // Markers are exchanged before the entries swap. Each position then gets its number back, so a
    // and b keep their numbers and only the contents move.
    for (pFastRec& f : list.entries())
        if (typeCarriesLinks(f.type))
            ExchangeLinks(f.data, a, b);
    std::swap(list.at(a), list.at(b));
    list.at(a).fieldNum = a;
    list.at(b).fieldNum = b;
    list.setModified();
    return true;
}

} // namespace sk
