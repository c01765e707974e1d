// The field summary line over a catalogue whose entries 166..178 are marked by number.
#include "EncodingTestSupport.h"

#include "barcode/FieldSummary.h"
#include "model/FieldAttr.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

using test::opts;
using T = FieldType;

// Builds 200 entries that are all empty except 166..178. Each of those holds " <n>" with a leading
// space, so any catalogue text used in a summary shows its number, and that space accounts for the
// double space in "High  <166>".
MessageCatalogue numberedCatalogue()
{
    std::vector<std::string> entries(200);
    // size_t(n) stays inside the 200 entries for every n in 166..178.
    for (int n = 166; n <= 178; ++n)
        entries[size_t(n)] = " <" + std::to_string(n) + ">";
    return MessageCatalogue(std::move(entries));
}

TEST(FieldSummaryText, ByTable)
{
    const MessageCatalogue cat = numberedCatalogue();
    // Each FieldSummaryInput is filled by aggregate initialisation in member order. The rows that
    // leave out the trailing style and rotation fall back to their defaults.
    const struct {
        const char* name;
        FieldSummaryInput in;
        std::string expected;
    } cases[] = {
        { "short form", { T::Code39, "Code 39 High LJ4", false, false, opts({ FASCII }) },
            "Code 39 High LJ4" },
        { "Bitmap replaces the printer suffix", { T::Code39, "Code 39 High LJ4", true, false, {} },
            "Code 39 High  <166>" },
        { "Bitmap leaves text fonts", { T::Text, "Arial", true, false, {} }, "Arial" },
        { "Code 39 full ASCII", { T::Code39, "C39", false, true, opts({ FASCII, MOD43 }) }, "C39 <173>" },
        { "Code 39 mod 43", { T::Code39, "C39", false, true, opts({ MOD43 }) }, "C39 Mod43" },
        { "UPC-A + 2", { T::UpcEan, "UPC", false, true, opts({ UPCA, SUP2 }) }, "UPC UPC-A <174>" },
        { "UPC-E1 + 5", { T::UpcEan, "UPC", false, true, opts({ UPCE1, SUP5 }) }, "UPC UPC-E1 <175>" },
        { "EAN-13 HRI", { T::UpcEan, "UPC", false, true, opts({ EAN13, hriUPC }) }, "UPC EAN-13 <172>" },
        { "Code 128 subset", { T::Code128, "128", false, true, opts({ SubSetB, UCCtop }) }, "128 SubSetB" },
        { "Code 128 UCC", { T::Code128, "128", false, true, opts({ UCCbot }) }, "128 <176>" },
        { "Code 128 EAN-128", { T::Code128, "128", false, true, opts({ EAN128bot }) }, "128 <178>" },
        { "Code 128 SCC-14", { T::Code128, "128", false, true, opts({ SCC14 }) }, "128 <177>" },
        { "UPS", { T::I2of5, "I25", false, true, opts({ UPS }) }, "I25 UPS" },
        { "MSI M11 with HRI", { T::Msi, "MSI", false, true, opts({ M11, hriMSItop }) }, "MSI M11 <172>" },
        { "text styles", { T::Text, "Arial", false, true, {}, StyleBold | StyleUnderline },
            "Arial <167> <169>" },
        { "text regular rotated", { T::Text, "Arial", false, true, {}, 0, 90 }, "Arial <171> rot:90" },
        { "rotated barcode", { T::Code93, "C93", false, false, opts({ hriC93bot }), 0, 270 },
            "C93 <172> rot:270" },
    };
    // Every row is summarised against the same numbered catalogue, and the case name identifies a
    // failure.
    for (const auto& c : cases)
        EXPECT_EQ(FieldSummaryText(cat, c.in), c.expected) << c.name;
}

} // namespace
} // namespace sk
