#pragma once
// Check-digit routines of the linear symbologies, over Windows-1252 byte strings.
// Every routine works for data of any length: sums are kept reduced modulo the check base as
// they are accumulated, so no intermediate value grows with the data.
#include <string>
#include <string_view>

namespace sk {

// The routines below that "ignore non-digits" look only at "0".."9" in their input.

// Weights 3, 1, 3, 1 ... from the rightmost digit leftwards (Interleaved 2 of 5, SCC-14, serials).
char CheckMod10R31(std::string_view data);
// Weights 3, 1, 3, 1 ... from the leftmost digit rightwards (UPC/EAN, UCC). A digit directly
// after the function-escape byte 0xBB is skipped.
char CheckMod10Upc(std::string_view data);
// From the leftmost digit: odd positions once, even positions doubled (minus 9 when >= 10).
char CheckMod10Alt121(std::string_view data);
// From the rightmost digit: it and every second digit leftwards doubled (minus 9 when >= 10).
char CheckMod10Clsi(std::string_view data);
// MSI modulo 10 over the data as given: the rightmost character and every second one leftwards
// form a number that is doubled and its digits summed; the other digits are added. Positions
// count every character; a non-digit contributes nothing.
char CheckMsiMod10(std::string_view data);
// MSI modulo 11 over the data as given, weights 2..7 repeating from the right. Returns the
// digit to append, or an empty string when the remainder gives 10 (nothing is appended).
std::string CheckMod11(std::string_view data);
// Code 39 modulo 43 over "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%" (other bytes count -1).
char CheckMod43(std::string_view data);
// Code 93 check characters C and K over full-ASCII-expanded data written in the contract
// characters (space as "[", shifts as "\", "]", "^", "_"; bytes outside the set count 0).
// Returns the two characters C, K.
std::string CheckCode93(std::string_view expanded);
// PostNet: (10 - digit sum mod 10) mod 10 over the digits.
char CheckPostNet(std::string_view data);

// The UPC-E check string of six digits d1..d6 (which gives, with "0"/"1" in front, the UPC-A
// check digit of the expanded number). Shorter input is returned unchanged.
std::string UpcECheckString(std::string_view sixDigits);

} // namespace sk
