// Code escapes, short type codes and link markers in field data.
#include "model/CodeEscape.h"
#include "model/FieldShortCode.h"
#include "model/LinkMarker.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

// Bytes below 32 and above 127 are written as "(#" plus three decimal digits plus ")", so "\r"
// becomes "(#013)" and 0xE9 becomes "(#233)". Bytes from 32 to 127 are written unchanged.
TEST(CodeEscape, EncodesEveryByteOutside32To127)
{
    struct Case {
        std::string text, stored;
    };
    const Case cases[] = {
        { "plain", "plain" }, { "A\rB", "A(#013)B" }, { std::string("\0", 1), "(#000)" },
        { "\x1f \x7f", "(#031) \x7f" }, // 127 itself stays
        { "\x80\xe9\xff", "(#128)(#233)(#255)" }, { "(#065)", "(#065)" }, // typed escapes are stored as typed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeCodeEscapes(c.text), c.stored) << c.stored;
        // The "(#065)" case is not decoded back: encoding leaves a typed escape as it is, but
        // decoding turns it into "A". The round trip holds only for texts that contain no escape.
        if (c.text != "(#065)") {
            EXPECT_EQ(decodeCodeEscapes(c.stored), c.text) << c.stored;
        }
    }
}

// The decoder accepts one to three digits and reduces the value mod 256, so "(#321)" gives 321 -
// 256 = 65, which is "A". Anything else stays literal.
TEST(CodeEscape, DecodesOneToThreeDigitsModulo256AndLeavesTheRest)
{
    struct Case {
        std::string stored, text;
    };
    const Case cases[] = {
        { "(#65)", "A" },
        { "(#9)x", "\tx" },
        { "(#321)", "A" }, // 321 mod 256 = 65
        { "(#999)", "\xe7" }, // 999 mod 256 = 231
        { "(#abc)", "(#abc)" }, // letters: literal
        { "(#)", "(#)" }, // no digits
        { "(#1234)", "(#1234)" }, // ")" not within five characters
        { "(#12", "(#12" }, // cut off at the end
        { "(#", "(#" },
        { "((#66)", "(B" },
        { "(#6a)(#066)", "(#6a)B" },
        { "# (13)", "# (13)" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeCodeEscapes(c.stored), c.text) << c.stored;
}

// The cases show how options shape the code. For UPC/EAN, no variant means UPCA. When several
// variants are set, EAN13 wins over UPCE and EAN8 over UPCA. SUP2 or SUP5 adds "-2" or "-5", with
// SUP5 winning when both are set, and NOSUP adds nothing.
TEST(ShortTypeCode, FollowsTypeAndOptions)
{
    struct Case {
        FieldType type;
        std::vector<Option> options;
        std::string code;
    };
    const Case cases[] = {
        { FieldType::Blank, {}, "BLANK" },
        { FieldType::Text, {}, "TXT" },
        { FieldType::Code39, {}, "C39" },
        { FieldType::Code39, { FASCII, MOD43 }, "C39F" },
        { FieldType::UpcEan, { UPCA }, "UPCA" },
        { FieldType::UpcEan, {}, "UPCA" },
        { FieldType::UpcEan, { UPCA, SUP5 }, "UPCA-5" },
        { FieldType::UpcEan, { UPCE1 }, "UPCE" },
        { FieldType::UpcEan, { UPCE, SUP2 }, "UPCE-2" },
        { FieldType::UpcEan, { EAN8 }, "EAN8" },
        { FieldType::UpcEan, { EAN13, SUP5 }, "EAN13-5" },
        { FieldType::UpcEan, { EAN13, NOSUP }, "EAN13" },
        { FieldType::UpcEan, { UPCE, EAN13 }, "EAN13" }, // a later variant wins
        { FieldType::UpcEan, { UPCA, EAN8, SUP2, SUP5 }, "EAN8-5" },
        { FieldType::Code128, {}, "128" },
        { FieldType::Code128, { std128, SubSetB }, "128" },
        { FieldType::Code128, { SCC14 }, "UCCSER" },
        { FieldType::Code128, { UCCtop }, "UCCSER" },
        { FieldType::Code128, { UCCbot, EAN128bot }, "UCCSER" },
        { FieldType::Code128, { EAN128top }, "UCC/EAN" },
        { FieldType::Code128, { EAN128bot }, "UCC/EAN" },
        { FieldType::I2of5, {}, "I25" },
        { FieldType::I2of5, { UPS }, "UPS" },
        { FieldType::Msi, {}, "MSI" },
        { FieldType::Codabar, {}, "COD" },
        { FieldType::Code93, { hriC93top }, "C93" },
        { FieldType::Zip, {}, "ZIP" },
        { FieldType::Pdf417, {}, "PDF417" },
        { FieldType::Picture, {}, "PICT" },
        { FieldType::Journal, {}, "JRNL" },
        { FieldType::Line, {}, "" },
        { FieldType::Box, {}, "" },
        { FieldType::FillBox, {}, "" },
        { FieldType::Circle, {}, "" },
        { FieldType::FillCircle, {}, "" },
    };
    for (const Case& c : cases) {
        tOptsCtl o;
        for (Option op : c.options)
            o.set(op);
        EXPECT_EQ(shortTypeCode(c.type, o), c.code) << int(c.type) << " " << o.toStoredText();
    }
}

// The stored text lists options in enumeration order, each followed by a comma. SUP5 was set
// before UPCA but is written after it. Reading skips unknown and empty names, whatever their
// position.
TEST(OptionAndAttributeSets, StoredTextRoundTripsAndDropsUnknownNames)
{
    tOptsCtl all;
    for (int i = 0; i < kOptionCount; ++i)
        all.set(Option(i));
    EXPECT_EQ(tOptsCtl::fromStoredText(all.toStoredText()), all);

    tOptsCtl o;
    o.set(SUP5);
    o.set(UPCA);
    EXPECT_EQ(o.toStoredText(), "UPCA,SUP5,");
    EXPECT_EQ(tOptsCtl::fromStoredText("SUP5,bogus,,UPCA"), o);

    const AttributeSet a = AttributeSet::fromStoredText("Rot90,NotFixed,ZoomNav,Unknown,");
    // Attributes work the same way: "Unknown" is dropped, and the rest are written back in a fixed
    // order, not the order they were given in.
    EXPECT_EQ(a.toStoredText(), "NotFixed,Rot90,ZoomNav,");
}

TEST(LinkMarker, FindsWholeAndPartMarkers)
{
    struct Case {
        std::string data;
        std::vector<std::string> markers;
    };
    const Case cases[] = {
        { "@3@", { "@3@" } },
        { "x@12:-3:2@y@4@", { "@12:-3:2@", "@4@" } },
        { "a@b.com @2@", { "@2@" } }, // non-marker text between "@"s
        { "@0@ @-1@ @x@ @3:1@ @3::@", {} },
        { "@5", {} },
        { "@2@@3@", { "@2@", "@3@" } },
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const LinkMarker& m : findLinkMarkers(c.data))
            got.push_back(c.data.substr(m.pos, m.size));
        EXPECT_EQ(got, c.markers) << c.data;
    }
    const auto m = findLinkMarkers("@7@");
    ASSERT_EQ(m.size(), 1u);
    // start and length are other fields of the marker. For "@7@", which has no ":a:b" part, they
    // come out as 1 and kDefaultLinkLength.
    EXPECT_EQ(m[0].start, 1);
    EXPECT_EQ(m[0].length, kDefaultLinkLength);
    EXPECT_EQ(linkPairFor("@1@-@2:1:3@"), (LinkPair { true, 2 }));
    EXPECT_EQ(linkPairFor("no links"), (LinkPair { false, 0 }));
}

// Only markers numbered above the deleted field drop by one. With field 2 deleted, "@2@" and "@1@"
// stay as they are, and "@10:-2:1@" becomes "@9:-2:1@" with its other parts untouched.
TEST(LinkMarker, RenumbersOnlyMarkersAboveTheDeletedField)
{
    struct Case {
        std::string data;
        int deleted;
        std::string after;
    };
    const Case cases[] = {
        { "@4@", 2, "@3@" },
        { "@2@ @1@", 2, "@2@ @1@" },
        { "A@10:-2:1@B@3@", 2, "A@9:-2:1@B@2@" },
        { "e@mail @5@", 1, "e@mail @4@" },
    };
    for (const Case& c : cases) {
        std::string d = c.data;
        renumberLinksAbove(d, c.deleted);
        EXPECT_EQ(d, c.after) << c.data;
    }
}

} // namespace
} // namespace sk
