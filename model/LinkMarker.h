#pragma once
// Link markers in field data: "@n@" (the whole data of field n) or "@n:start:length@" (a piece
// of it; a negative start counts from the end, the length defaults to 1500). The text from an
// "@" to the next "@" inclusive is one marker; text between two "@" that is not a marker is
// ordinary text and its closing "@" may open the next marker.
#include "model/FieldAttr.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

inline constexpr int kDefaultLinkLength = 1500;
// Renumbering and the delete check look at no more than this many markers of one field.
inline constexpr size_t kMaxLinkMarkersChecked = 50;

struct LinkMarker {
    int field = 0; // referenced field number (>= 1)
    int start = 1; // 1-based; <= 0 counts from the end
    int length = kDefaultLinkLength;
    bool whole = true; // written as "@n@"
    size_t pos = 0; // offset of the opening "@" in the data
    size_t size = 0; // characters from the opening to the closing "@" inclusive
};

// The text between the two "@" of a marker ("4" or "4:-3:2"); nullopt when it is no marker.
std::optional<LinkMarker> parseLinkMarkerBody(std::string_view body);

// Markers of `data` in order, at most `limit`.
std::vector<LinkMarker> findLinkMarkers(std::string_view data, size_t limit = SIZE_MAX);

// The link pair for `data`: has-links when a marker exists; the count capped at 255.
LinkPair linkPairFor(std::string_view data);

// Rewrites `data` so that, among its first `limit` markers, those naming a field above
// `deleted` name one lower. Returns whether anything changed.
bool renumberLinksAbove(std::string& data, int deleted, size_t limit = kMaxLinkMarkersChecked);

// The marker text for a marker ("@n@" or "@n:start:length@").
std::string formatLinkMarker(const LinkMarker& m);

} // namespace sk
