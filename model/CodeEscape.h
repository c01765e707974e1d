#pragma once
// Code escapes in stored field data: a byte below 32 or above 127 is written as "(#nnn)" with
// its decimal code in three digits; "(#" followed by one to three digits and ")" reads back as
// the byte with that code (modulo 256). Any other "(#" is ordinary text.
#include <string>
#include <string_view>

namespace sk {

std::string encodeCodeEscapes(std::string_view text);
std::string decodeCodeEscapes(std::string_view stored);

} // namespace sk
