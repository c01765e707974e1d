#pragma once
// The character code contract between font-character encodation (EncodeForFont) and everything
// that turns its string into bars: the Bitmap bar drawing, the generated barcode fonts and the
// UPC/EAN layout routine. A barcode field's drawing text is a string of bytes; this header says,
// for every symbology, which byte stands for which symbol character of the published standard
// ("v" below is the symbol character value of that standard). It is the single definition of
// what a symbol contains: glyph tables and element tables are indexed through these functions.
//
// Code 39 (type 2)
//   start and stop: "*" (0x2A)
//   data and MOD43 check: every Code 39 character as itself: "0".."9", "A".."Z", "-", ".",
//   "$", "/", "+", "%"; the space character is the byte 0xAF (the space byte itself is never
//   in the string). Full ASCII has already been expanded into pairs of these characters.
//   Value order (v = 0..42): "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%" with space = 0xAF.
//   The drawing adds one narrow inter-character gap between characters.
//
// Code 93 (type 8)
//   start: "`" (0x60); stop: "a" (0x61). The drawing adds the final 1-module termination bar
//   after the stop character.
//   v = 0..42: "0".."9", "A".."Z", "-", ".", "[" (space), "$", "/", "+", "%"
//   v = 43..46, the shift characters ($) (%) (/) (+): "\" (0x5C), "]", "^", "_"
//   The two check characters C and K are ordinary characters of this set.
//
// Code 128 (type 4)
//   every symbol character value v = 0..106 is one byte:
//     v = 0..93   -> byte v + 33  (0x21..0x7E)
//     v = 94      -> byte 161     (0xA1)
//     v = 95..106 -> byte v + 67  (0xA2..0xAD)
//   start A/B/C = 103/104/105 (bytes 170, 171, 172), stop = 106 (byte 173); the checksum is an
//   ordinary value before the stop. The drawing adds the final 2-module termination bar
//   after the stop character.
//
// Interleaved 2 of 5 (type 5)
//   start: byte 167 (0xA7); stop: byte 168 (0xA8)
//   each pair of digits as its value p = 0..99 (first digit in the bars, second in the spaces):
//     p = 0..93 -> byte p + 33; p = 94..99 -> byte p + 67 (161..166)
//   A string that is not made of digit pairs (a non-digit in the data) is left as the raw
//   data characters; nothing in it has a defined meaning.
//
// MSI (type 6)
//   start: "<" (byte 60, value 11); stop: ";" (byte 59, value 10)
//   digit d (0..9) -> byte 49 + d ("1".."9", ":")
//
// Codabar (type 7)
//   byte 49 + v with v = 0..9 digits, 10 "-", 11 "$", 12 ":", 13 "/", 14 ".", 15 "+",
//   16..19 the start/stop characters a, b, c, d. So digits "0".."9" are "1"..":", the
//   punctuation is ";".."@", and a..d are "A".."D". Start and stop are ordinary characters of
//   this set (the first and last bytes of the string). The drawing puts one narrow space
//   between characters.
//
// Zip / PostNet (type 9)
//   frame bar: ":" at both ends; digits "0".."9" as themselves (five bars each); the check
//   digit is an ordinary digit.
//
// UPC/EAN (type 3): one byte per element group
//   33..42 ("!".."*")   left-hand digit 0..9, odd parity (set A)
//   43..52 ("+".."4")   right-hand digit 0..9 (set C)
//   53..62 ("5"..">")   left-hand digit 0..9, even parity (set B)
//   63 ("?")            normal guard (bar, space, bar): start and end
//   64 ("@")            centre guard (space, bar, space, bar, space)
//   65 ("A")            UPC-E end guard (space, bar, space, bar, space, bar)
//   66 ("B")            add-on start guard (bar, space, bar, bar: 1-1-2)
//   67 ("C")            add-on delineator (space, bar: 1-1)
//   68 ("D")            add-on gap (three modules of space; four are used before an add-on)
//   Layout of the string:
//     UPC-A:  "?" 6×A "@" 6×C "?"
//     EAN-13: "?" 6×(A|B by leading digit) "@" 6×C "?" then the leading digit in set A
//             (a trailing character drawn as the human-readable leading digit, no bars)
//     EAN-8:  "?" 4×A "@" 4×C "?"
//     UPC-E/UPC-E1: "?" 6×(A|B by check digit) "A" then the check digit in set B
//             (a trailing character drawn as the human-readable check digit, no bars)
//     add-on: "DDDD" "B" d1 ["C" d2 ...] with a "C" after each digit but the last.
//
// Text fields in the currency font are not barcodes; their layout is in Encodation.h.
#include <cstdint>
#include <string_view>

namespace sk::contract {

// ---- Code 39 ----
inline constexpr unsigned char kCode39StartStop = '*';
inline constexpr unsigned char kCode39Space = 0xAF;
inline constexpr std::string_view kCode39Characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// Value 0..42 of a contract byte, 43 for the start/stop "*", -1 for any other byte.
constexpr int code39Value(unsigned char b)
{
    if (b == kCode39StartStop)
        return 43;
    if (b == kCode39Space)
        return 38;
    if (b == ' ')
        return -1;
    for (int i = 0; i < int(kCode39Characters.size()); ++i)
        if (static_cast<unsigned char>(kCode39Characters[size_t(i)]) == b)
            return i;
    return -1;
}

// ---- Code 93 ----
inline constexpr unsigned char kCode93Start = '`';
inline constexpr unsigned char kCode93Stop = 'a';
// Values 0..46 as contract bytes: space is "[", the four shifts are "\", "]", "^", "_".
inline constexpr std::string_view kCode93Characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.[$/+%\\]^_";
// Value 0..46 of a contract byte, 47 for start/stop ("`" and "a"), -1 otherwise.
constexpr int code93Value(unsigned char b)
{
    if (b == kCode93Start || b == kCode93Stop)
        return 47;
    for (int i = 0; i < int(kCode93Characters.size()); ++i)
        if (static_cast<unsigned char>(kCode93Characters[size_t(i)]) == b)
            return i;
    return -1;
}

// ---- Code 128 ----
inline constexpr int kCode128StartA = 103;
inline constexpr int kCode128StartB = 104;
inline constexpr int kCode128StartC = 105;
inline constexpr int kCode128Stop = 106;
constexpr unsigned char code128Byte(int v)
{
    return static_cast<unsigned char>(v <= 93 ? v + 33 : v == 94 ? 161 : v + 67);
}
// Value 0..106 of a contract byte, -1 for a byte outside the contract.
constexpr int code128Value(unsigned char b)
{
    if (b >= 33 && b <= 126)
        return b - 33;
    if (b == 161)
        return 94;
    if (b >= 162 && b <= 173)
        return b - 67;
    return -1;
}

// ---- Interleaved 2 of 5 ----
inline constexpr unsigned char kI25Start = 167;
inline constexpr unsigned char kI25Stop = 168;
constexpr unsigned char i25PairByte(int pair)
{
    return static_cast<unsigned char>(pair <= 93 ? pair + 33 : pair + 67);
}
// Pair value 0..99 of a contract byte, -1 otherwise (start/stop included).
constexpr int i25PairValue(unsigned char b)
{
    if (b >= 33 && b <= 126)
        return b - 33;
    if (b >= 161 && b <= 166)
        return b - 67;
    return -1;
}

// ---- MSI ----
inline constexpr unsigned char kMsiStart = '<'; // value 11
inline constexpr unsigned char kMsiStop = ';'; // value 10
constexpr unsigned char msiDigitByte(int d)
{
    return static_cast<unsigned char>(49 + d);
}
// 0..9 for digits, 10 for stop, 11 for start, -1 otherwise.
constexpr int msiValue(unsigned char b)
{
    return (b >= 49 && b <= 60) ? b - 49 : -1;
}

// ---- Codabar ----
// Value order of the symbol characters (byte = 49 + value).
inline constexpr std::string_view kCodabarCharacters = "0123456789-$:/.+abcd";
constexpr unsigned char codabarByte(int v)
{
    return static_cast<unsigned char>(49 + v);
}
// Value 0..19 of a contract byte, -1 otherwise.
constexpr int codabarValue(unsigned char b)
{
    return (b >= 49 && b <= 68) ? b - 49 : -1;
}

// ---- Zip (PostNet) ----
inline constexpr unsigned char kZipFrame = ':';

// ---- UPC/EAN ----
inline constexpr unsigned char kUpcSetA = 33; // + digit
inline constexpr unsigned char kUpcSetC = 43; // + digit
inline constexpr unsigned char kUpcSetB = 53; // + digit
inline constexpr unsigned char kUpcGuard = '?';
inline constexpr unsigned char kUpcCentre = '@';
inline constexpr unsigned char kUpcEEnd = 'A';
inline constexpr unsigned char kUpcAddOnStart = 'B';
inline constexpr unsigned char kUpcAddOnDelineator = 'C';
inline constexpr unsigned char kUpcAddOnGap = 'D';

enum class UpcSet { A, B, C };
constexpr unsigned char upcDigitByte(UpcSet set, int d)
{
    return static_cast<unsigned char>((set == UpcSet::A          ? kUpcSetA
                                              : set == UpcSet::B ? kUpcSetB
                                                                 : kUpcSetC)
        + d);
}

} // namespace sk::contract
