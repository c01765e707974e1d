#pragma once
// Renumbering a field list from the field chart: inserting a copy of a field before it, and
// exchanging two fields' contents. Link markers in the fields' data follow the numbers; as the
// chart always did, at most 15 markers of each field are looked at.
#include "model/FieldList.h"

#include <cstddef>
#include <string>

namespace sk {

inline constexpr size_t kChartLinkMarkersChecked = 15;

// Among the first `limit` markers of `data`, those naming a field above `n` name one higher.
bool RaiseLinksAbove(std::string& data, int n, size_t limit = kChartLinkMarkersChecked);
// Among the first `limit` markers of `data`, those naming `a` name `b` and those naming `b` name `a`.
bool ExchangeLinks(std::string& data, int a, int b, size_t limit = kChartLinkMarkersChecked);

// Inserts a copy of field `n` before it: the copy is field n, the fields from n on move one up,
// and markers naming fields above n in every field that carries links (the copy too, so it stays equal to its
// original) are raised. The current field stays the same entry. False when there is no field n.
bool InsertFieldCopy(FieldList& list, int n);

// Exchanges the contents of fields `a` and `b` while each position keeps its number; markers
// naming either number are exchanged in every field. False when a == b or either is missing.
bool SwapFieldContents(FieldList& list, int a, int b);

} // namespace sk
