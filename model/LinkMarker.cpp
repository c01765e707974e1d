/*
 * Recognises link markers of the form "@field@" or "@field:start:length@" in text, then finds,
 * counts, formats and renumbers them. findLinkMarkers scans between pairs of "@" and checks each
 * body with parseLinkMarkerBody, recording where each marker starts and how long it is.
 * linkPairFor counts these markers, and renumberLinksAbove uses their positions to rewrite field
 * numbers in place.
 */
#include "model/LinkMarker.h"

#include <algorithm>
#include <charconv>

namespace sk {

namespace {

// A whole decimal integer, optionally signed; nothing else.
std::optional<int> parseInt(std::string_view s, bool allowSign)
{
    if (s.empty())
        return std::nullopt;
    if (!allowSign && (s[0] == '-' || s[0] == '+'))
        return std::nullopt;
    // std::from_chars does not accept a leading "+", so it is stripped here; "+5" parses as 5.
    if (s[0] == '+')
        s.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must parse, so "3x" or " 3" is rejected, and so is a value too large for int.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

} // namespace

std::optional<LinkMarker> parseLinkMarkerBody(std::string_view body)
{
    LinkMarker m;
    const size_t c1 = body.find(':');
    const auto field = parseInt(body.substr(0, c1), false);
    // A field number below 1, such as "0", rejects the marker; a body with no colon, such as "4",
    // is a whole-field marker.
    if (!field || *field < 1)
        return std::nullopt;
    m.field = *field;
    if (c1 == std::string_view::npos)
        return m;
    const std::string_view rest = body.substr(c1 + 1);
    const size_t c2 = rest.find(':');
    // A single colon, as in "4:2", is not a valid marker.
    if (c2 == std::string_view::npos)
        return std::nullopt;
    const auto start = parseInt(rest.substr(0, c2), true);
    // Only the start may be negative: "4:-1:3" is valid, while "4:1:2:3" fails because "2:3" does
    // not parse as a length.
    const auto length = parseInt(rest.substr(c2 + 1), false);
    if (!start || !length)
        return std::nullopt;
    m.start = *start;
    m.length = *length;
    m.whole = false;
    return m;
}

std::vector<LinkMarker> findLinkMarkers(std::string_view data, size_t limit)
{
    std::vector<LinkMarker> found;
    size_t open = data.find('@');
    while (open != std::string_view::npos && found.size() < limit) {
        const size_t close = data.find('@', open + 1);
        if (close == std::string_view::npos)
            break;
        if (auto m = parseLinkMarkerBody(data.substr(open + 1, close - open - 1))) {
            m->pos = open;
            m->size = close - open + 1;
            found.push_back(*m);
            // After a match, the search resumes after the closing "@", so two markers never share
            // an "@".
            open = data.find('@', close + 1);
        } else {
            // For example, in "@x@3@" the body "x" fails, and scanning restarts at the second "@",
            // which finds "@3@".
            open = close; // the closing "@" may open the next marker
        }
    }
    return found;
}

LinkPair linkPairFor(std::string_view data)
{
    // The count stops at 255 so that it fits in uint8_t.
    const size_t n = findLinkMarkers(data, 255).size();
    return LinkPair { n > 0, static_cast<uint8_t>(n) };
}

std::string formatLinkMarker(const LinkMarker& m)
{
    std::string s = "@" + std::to_string(m.field);
    if (!m.whole)
        s += ":" + std::to_string(m.start) + ":" + std::to_string(m.length);
    return s + "@";
}

bool renumberLinksAbove(std::string& data, int deleted, size_t limit)
{
    const std::vector<LinkMarker> markers = findLinkMarkers(data, limit);
    bool changed = false;
    // Last to first, so earlier offsets stay valid.
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
        // Markers with numbers at or below the deleted field are left unchanged, including one
        // that names the deleted field itself.
        if (it->field <= deleted)
            continue;
        // Only the number changes; the rest of the marker stays as written.
        const std::string_view body(data.data() + it->pos + 1, it->size - 2);
        // Only the digits before the first colon are replaced, so "@5:2:3@" becomes "@4:2:3@" when
        // field 3 is deleted.
        const size_t digits = std::min(body.find(':'), body.size());
        data.replace(it->pos + 1, digits, std::to_string(it->field - 1));
        changed = true;
    }
    return changed;
}

} // namespace sk
