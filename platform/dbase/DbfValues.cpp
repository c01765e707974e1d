/*
 * Converts between dBASE field bytes and values: blank trimming, numbers, logicals and dates. The
 * functions are free and keep no state. `trimmed` builds on `trimmedRight`, and number and integer
 * parsing use `std::from_chars`, so no locale can change the result. `storedDate` accepts two text
 * forms and checks the calendar through `validDate` before producing the 8-byte CCYYMMDD form that
 * `dateText` turns back into "MM/DD/CCYY".
 */
#include "platform/dbase/DbfValues.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sk::dbf {

namespace {
bool isBlank(char c)
{
    // NUL counts as blank, so zero-filled field bytes trim to empty.
    return c == ' ' || c == '\0';
}

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    // An empty piece is not all digits, so "3//99" is rejected.
    return !s.empty();
}

int toInt(std::string_view s)
{
    int v = 0;
    // Callers pass only short digit strings already checked by `allDigits`; if parsing fails, `v`
    // stays 0.
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool validDate(int y, int m, int d)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    // Gregorian rule: 2000 is a leap year and 1900 is not, so February 29, 1900 fails.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}
} // namespace

int expandYear(int twoDigitYear)
{
    // For example, 14 gives 2014 and 15 gives 1915.
    return twoDigitYear >= 15 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

std::string_view trimmedRight(std::string_view s)
{
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view trimmed(std::string_view s)
{
    s = trimmedRight(s);
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::optional<double> parseNumber(std::string_view s)
{
    s = trimmed(s);
    if (s.empty())
        return std::nullopt;
    // `from_chars` takes no leading '+', so it is cut: " +12.5 " reads as 12.5.
    if (s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // `from_chars` accepts "inf" and "nan", so the finiteness check is what rejects them.
    if (ec != std::errc() || end == s.data() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::string> formatNumber(double value, int width, int decimals)
{
    if (!std::isfinite(value) || width < 1 || width > 20)
        return std::nullopt;
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
    // `n` is the full length, which `%*` pads up to but never truncates: 12345.6 at width 6 with 1
    // decimal gives 7, so nullopt.
    if (n < 0 || n > width)
        return std::nullopt;
    std::string out(buf, size_t(n));
    // A small negative that rounds to zero, such as -0.001 with 2 decimals at width 5, prints
    // "-0.00" and is reprinted as " 0.00".
    if (out.find_first_not_of(" -0.") == std::string::npos && out.find('-') != std::string::npos) {
        // "-0.00" reads better as "0.00"
        std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, 0.0);
        out = buf;
    }
    return out;
}

bool parseLogical(std::string_view s)
{
    s = trimmed(s);
    // Only the first non-blank byte counts: "Yes" is true, while "F" and blank are false.
    return !s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y');
}

std::string dateText(std::string_view stored)
{
    // A blank or partial field gives "", and "19991231" gives "12/31/1999".
    if (stored.size() < 8 || !allDigits(stored.substr(0, 8)))
        return {};
    const std::string s(stored.substr(0, 8));
    return s.substr(4, 2) + "/" + s.substr(6, 2) + "/" + s.substr(0, 4);
}

std::optional<std::string> storedDate(std::string_view text)
{
    text = trimmed(text);
    // An empty string means a blank date, as distinct from nullopt for bad text.
    if (text.empty())
        return std::string();
    int y = 0, m = 0, d = 0;
    if (text.size() == 8 && allDigits(text)) {
        y = toInt(text.substr(0, 4));
        m = toInt(text.substr(4, 2));
        d = toInt(text.substr(6, 2));
    } else {
        const auto a = text.find('/');
        // `b` is npos when either slash is missing.
        const auto b = a == std::string_view::npos ? a : text.find('/', a + 1);
        if (b == std::string_view::npos)
            return std::nullopt;
        const auto ms = text.substr(0, a), ds = text.substr(a + 1, b - a - 1), ys = text.substr(b + 1);
        // The month and day take one or two digits and the year two or four, so "3/5/99" becomes
        // 19990305.
        if (!allDigits(ms) || !allDigits(ds) || !allDigits(ys) || ms.size() > 2 || ds.size() > 2
            || (ys.size() != 2 && ys.size() != 4))
            return std::nullopt;
        m = toInt(ms);
        d = toInt(ds);
        y = ys.size() == 2 ? expandYear(toInt(ys)) : toInt(ys);
    }
    if (!validDate(y, m, d))
        return std::nullopt;
    char buf[16];
    // `validDate` limits the year to 1..9999, so the output is exactly 8 characters.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return std::string(buf, 8);
}

} // namespace sk::dbf
