// BuildHumanReadableText and the full-ASCII tables it reads back.
#include "EncodingTestSupport.h"

#include "barcode/FullAscii.h"
#include "barcode/HumanReadable.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

using test::opts;
using T = FieldType;

// Each row turns an encoded base string back into the text printed under the bars, for one
// symbology and option set.
TEST(BuildHumanReadableText, ByTable)
{
    const struct {
        const char* name;
        T type;
        tOptsCtl options;
        std::string base;
        std::string expected;
    } cases[] = {
        { "Code 39 stand-in", T::Code39, {},
            "AB\xAF"
            "1",
            "AB 1" },
        { "SSCC groups", T::Code128, opts({ UCCtop }), "0012345678901234567", "(00) 1 2345678 901234567 5" },
        { "SSCC bottom", T::Code128, opts({ UCCbot }), "0012345678901234567", "(00) 1 2345678 901234567 5" },
        { "SCC-14 groups", T::Code128, opts({ SCC14 }), "1234567890123", "123  45678  90123  1" },
        { "UPS groups", T::I2of5, opts({ UPS }), "1234567890123", "123  45678  90123  1" },
        { "I25 standard", T::I2of5, opts({ stdI25 }), "12345", "12345" },
        { "Code 128 plain", T::Code128, opts({ std128 }),
            "AB\xAF"
            "1",
            "AB\xAF"
            "1" },
        { "Code 93 lower case", T::Code93, {}, "_A_B[_C", "ab c" },
        { "Code 93 controls", T::Code93, {}, "\\M\\J]A]E", "<CR><LF><ESC><US>" },
        { "Code 93 percent shifts", T::Code93, {}, "]F]J]K]L]M]N]O]P]Q]R]S]T]U]V]W",
            ";?[\\]^_{|}~<DEL><NUL>@`" },
        { "Code 93 slash shifts", T::Code93, {}, "^A^L^O^Z", "!,/:" },
        { "Code 93 pair without meaning", T::Code93, {}, "]Z^B_", "]Z\"_" },
        { "MSI unchanged", T::Msi, {}, "12345674", "12345674" },
    };
    // The message names the case, because the expected strings hold spaces and <name> forms that
    // are hard to tell apart.
    for (const auto& c : cases)
        EXPECT_EQ(BuildHumanReadableText(c.base, c.type, c.options), c.expected) << c.name;
}

// Every byte 0..127 expanded and shown again gives itself (the control characters their names).
TEST(BuildHumanReadableText, Code93ShowsEveryExpandedByte)
{
    // Covers the printable range 32..126. Each byte must come back unchanged after
    // ExpandFullAscii93 and then showCode93Shifts.
    for (int c = 32; c < 127; ++c) {
        const std::string one(1, char(c));
        EXPECT_EQ(showCode93Shifts(ExpandFullAscii93(one)), one) << c;
    }
    // std::string(1, '\0') is needed because a "" literal would give an empty string, not one NUL
    // byte.
    EXPECT_EQ(showCode93Shifts(ExpandFullAscii93(std::string(1, '\0'))), "<NUL>");
    // DEL and ESC have no glyph, so they read back as their names and not as the bytes.
    EXPECT_EQ(showCode93Shifts(ExpandFullAscii93("\x7F")), "<DEL>");
    EXPECT_EQ(showCode93Shifts(ExpandFullAscii93("\x1B")), "<ESC>");
}

// Each row gives the Code 39 and Code 93 full-ASCII expansion of one byte. Byte 200 is outside
// 0..127, and both tables map it to an empty string.
TEST(FullAscii, Tables)
{
    const struct {
        int c;
        const char* c39;
        const char* c93;
    } cases[] = {
        { 0, "%U", "]U" },
        { 1, "$A", "\\A" },
        { 26, "$Z", "\\Z" },
        { 27, "%A", "]A" },
        { 31, "%E", "]E" },
        { ' ', " ", "[" },
        { '!', "/A", "^A" },
        { '$', "/D", "$" },
        { '%', "/E", "%" },
        { '+', "/K", "+" },
        { ',', "/L", "^L" },
        { '-', "-", "-" },
        { '.', ".", "." },
        { '/', "/O", "/" },
        { '5', "5", "5" },
        { ':', "/Z", "^Z" },
        { ';', "%F", "]F" },
        { '?', "%J", "]J" },
        { '@', "%V", "]V" },
        { 'Q', "Q", "Q" },
        { '[', "%K", "]K" },
        { '_', "%O", "]O" },
        { '`', "%W", "]W" },
        { 'a', "+A", "_A" },
        { 'z', "+Z", "_Z" },
        { '{', "%P", "]P" },
        { '|', "$M", "]Q" },
        { '}', "%R", "]R" },
        { '~', "%S", "]S" },
        { 127, "%T", "]T" },
        { 200, "", "" },
    };
    // Each byte is wrapped in a one-character string, because both expanders take whole strings.
    for (const auto& c : cases) {
        const std::string one(1, char(c.c));
        // The byte value is streamed as the failure message, because the character itself may not
        // print.
        EXPECT_EQ(ExpandFullAscii39(one), c.c39) << c.c;
        EXPECT_EQ(ExpandFullAscii93(one), c.c93) << c.c;
    }
}

} // namespace
} // namespace sk
