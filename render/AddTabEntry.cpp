/*
 * Holds the typed tab position as text and parses it on demand; a step rewrites the text.
 */
#include "render/AddTabEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sk {

double AddTabEntry::value() const
{
    // from_chars rejects '+' and exponents, so " +2.25 " gives 2.25, and "1e2" gives 0.
    const auto first = text_.find_first_not_of(' ');
    const auto last = text_.find_last_not_of(' ');
    if (first == std::string::npos)
        return 0.0;
    const char* begin = text_.data() + first;
    const char* end = text_.data() + last + 1;
    if (*begin == '+')
        ++begin;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, v, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return 0.0;
    return v;
}

void AddTabEntry::step(int steps)
{
    double v = std::max(0.0, value() + steps * kStep);
    // Three-place rounding: "1.2" stepped up gives "1.300", and "0.05" stepped down gives "0.000".
    v = std::round(v * 1000.0) / 1000.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    text_ = buf;
}

} // namespace sk
