#pragma once
// Text inside tables and files is Windows-1252 bytes; the screen, fonts and file names speak
// Unicode. These two functions are the only crossing between them.
#include <QString>
#include <string>
#include <string_view>

namespace sk {

// Every byte maps to one character; the five codes Windows-1252 leaves undefined map to the
// C1 control of the same value, so the conversion is lossless.
QString fromCp1252(std::string_view bytes);

// Characters Windows-1252 cannot hold become '?'; `lossless` (when given) tells whether any did.
std::string toCp1252(const QString& text, bool* lossless = nullptr);

// A convenience for file names held as Windows-1252 in tables.
inline QString qs(std::string_view bytes)
{
    return fromCp1252(bytes);
}

} // namespace sk
