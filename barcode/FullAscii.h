#pragma once
// Full-ASCII expansion of Code 39 and Code 93: every byte 0..127 becomes one or two symbol
// characters; the space stand-in 0xAF of barcode data expands as the space it stands for;
// other bytes above 127 have an empty entry and vanish.
#include <string>
#include <string_view>

namespace sk {

// Code 39 full ASCII ("a" -> "+A", NUL -> "%U", ...). A vertical bar is coded as the pair of
// carriage return ("$M"), as it always has been in this program's Code 39 data.
std::string ExpandFullAscii39(std::string_view data);
void appendFullAscii39(std::string& out, std::string_view data);

// Code 93 full ASCII in the contract characters: the shifts ($) (%) (/) (+) are written "\",
// "]", "^", "_" and space is written "[".
std::string ExpandFullAscii93(std::string_view data);
void appendFullAscii93(std::string& out, std::string_view data);

// The table entry of one byte (0, 1 or 2 characters).
std::string_view fullAscii39Entry(unsigned char c);
std::string_view fullAscii93Entry(unsigned char c);

} // namespace sk
