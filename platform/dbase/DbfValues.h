#pragma once
// Conversions between dBASE field bytes and values: numbers, logicals and dates.
#include "platform/dbase/DbfTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace sk::dbf {

std::string_view trimmed(std::string_view s); // blanks and NULs cut at both ends
std::string_view trimmedRight(std::string_view s); // blanks and NULs cut at the end
std::optional<double> parseNumber(std::string_view s); // nullopt for blank or not a number
// `value` right-aligned in `width` with `decimals`; nullopt when it does not fit.
std::optional<std::string> formatNumber(double value, int width, int decimals);
bool parseLogical(std::string_view s);
// Stored CCYYMMDD to "MM/DD/CCYY" (empty for a blank date).
std::string dateText(std::string_view stored);
// "MM/DD/CCYY", "MM/DD/YY" (epoch 1915) or CCYYMMDD to stored CCYYMMDD; "" for blank input;
// nullopt when it is not a date.
std::optional<std::string> storedDate(std::string_view text);

} // namespace sk::dbf
