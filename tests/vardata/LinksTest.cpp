/*
 * Checks link markers such as @2@ and @2:4:3@, which ResolveReferences replaces in each field's
 * workData with the text of another field, or with a piece of it cut by linkPiece. The stored data
 * keeps its markers. Links can nest, can add check characters or start and stop characters, and
 * can drop function escapes from the linked text. A link to the field itself, a link past the last
 * field, or one nested too deep turns that field's texts into ERROR and shows the matching
 * message.
 */
#include "vardata/Links.h"
#include "vardata/Serials.h"

#include "barcode/CheckChars.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

// Fields are numbered from 1, so add returns 1 for the first field. setFieldData runs with the
// context, so a serial marker such as !0042! is already taken out of workData before links are
// resolved.
struct LinkFixture {
    test::RecordingReporter rec;
    VarDataContext context;
    FieldList fields;
    LinkFixture() { context.reporter = &rec.reporter; }
    int add(FieldType type, std::string_view data, std::initializer_list<Attribute> attrs = {})
    {
        const int n = fields.addField(type);
        for (Attribute a : attrs)
            fields.at(n).attr.set(a);
        setFieldData(fields.at(n), data, context);
        return n;
    }
};

struct PieceCase {
    const char* text;
    int start, length;
    const char* piece;
};

TEST(Links, PieceCutting)
{
    // Start counts from 1, and a negative start counts back from the end. For example, -3 on
    // ABCDEF begins at D, and a length of 2 gives DE. A length past the end is cut, so 5 with 10
    // gives EF, and a start past the end gives nothing. The cases with start 0 and with -9 fix how
    // starts at or before the text behave.
    const std::vector<PieceCase> cases = {
        { "ABCDEF", 1, 1500, "ABCDEF" },
        { "ABCDEF", 2, 3, "BCD" },
        { "ABCDEF", 5, 10, "EF" },
        { "ABCDEF", 7, 1, "" },
        { "ABCDEF", -1, 1, "F" },
        { "ABCDEF", -3, 2, "DE" },
        { "ABCDEF", -1, 6, "ABCDEF" },
        { "ABCDEF", 0, 6, "ABCDEF" },
        { "ABCDEF", 0, 2, "" },
        { "ABCDEF", -9, 2, "AB" },
        { "", 1, 5, "" },
    };
    for (const auto& c : cases) {
        // Each case is named by its text and start:length, so a failure shows which one broke.
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.start) + ":" + std::to_string(c.length));
        EXPECT_EQ(linkPiece(c.text, c.start, c.length), c.piece);
    }
}

TEST(Links, ResolvesWholePiecesSerialsAndNesting)
{
    LinkFixture fx;
    // The serial marks are removed in workData, so field 3 sees LOT-0042.
    fx.add(FieldType::Text, "LOT-!0042!"); // 1
    fx.add(FieldType::Text, "PN 12345"); // 2
    // @2:4:3@ on "PN 12345" starts at the fourth character, the 1, and takes three characters:
    // 123. @2:-2:2@ takes the last two: 45.
    fx.add(FieldType::Text, "@1@/@2:4:3@/@2:-2:2@"); // 3
    // Field 4 links to a field that has links of its own, and it gets field 3's resolved text, not
    // the raw markers.
    fx.add(FieldType::Text, "[@3@]"); // 4: nested
    fx.add(FieldType::Text, "mail@example.com @2@"); // 5: "@example.com @" is no marker
    // The count asserted here equals the number of fields holding markers (3, 4 and 5).
    EXPECT_EQ(ResolveReferences(fx.fields, fx.context), 3);
    EXPECT_EQ(fx.fields.at(3).workData, "LOT-0042/123/45");
    EXPECT_EQ(fx.fields.at(4).workData, "[LOT-0042/123/45]");
    EXPECT_EQ(fx.fields.at(5).workData, "mail@example.com PN 12345");
    EXPECT_EQ(fx.fields.at(3).data, "@1@/@2:4:3@/@2:-2:2@"); // the markers stay stored
    EXPECT_TRUE(fx.rec.presenter.shown.empty());
}

TEST(Links, CheckCharactersStartStopAndFunctionEscapes)
{
    LinkFixture fx;
    const int c39 = fx.add(FieldType::Code39, "ABC");
    // MOD43 makes AddCheckCharacters append a check character to the Code39 data, which field chk
    // is expected to carry.
    fx.fields.at(c39).options.set(MOD43);
    // The literal is split after \xBB so that the hex escape does not swallow the following digit
    // 1.
    fx.add(FieldType::Code128,
        "\xBB"
        "1"
        "0012345");
    const int plain = fx.add(FieldType::Text, "@1@");
    const int chk = fx.add(FieldType::Text, "@1@", { LnkChk });
    const int ss = fx.add(FieldType::Text, "@1@", { StartStop });
    const int fnc = fx.add(FieldType::Text, "@2@");
    ResolveReferences(fx.fields, fx.context);

    // The expected check text is computed directly with the same options and attributes, which
    // keeps the test free of any fixed check value.
    std::string withCheck = "ABC", hri;
    AddCheckCharacters(withCheck, hri, FieldType::Code39, CheckForm::Readable, fx.fields.at(c39).options,
        fx.fields.at(c39).attr.attributes);
    // Exactly one check character is added to the three data characters.
    ASSERT_EQ(withCheck.size(), 4u);
    EXPECT_EQ(fx.fields.at(plain).workData, "ABC");
    EXPECT_EQ(fx.fields.at(chk).workData, withCheck);
    EXPECT_EQ(fx.fields.at(ss).workData, "*ABC*");
    // The Code128 data reaches the linking field without its leading two-byte escape.
    EXPECT_EQ(fx.fields.at(fnc).workData, "0012345");
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> data; // field data 1..N; the last field is checked
    int message;
};

TEST(Links, ErrorsShowTheirMessageAndERROR)
{
    // Fields 1 to 204 each link to the next field, field 205 holds "end", and a 206th field links
    // to field 1. Resolving the last field would therefore follow 205 links, more than the 200
    // allowed.
    std::vector<std::string> chain;
    for (int i = 1; i <= 205; ++i)
        chain.push_back(i < 205 ? "@" + std::to_string(i + 1) + "@" : "end");
    chain.push_back("@1@");
    const std::vector<ErrorCase> cases = {
        { "itself", { "a", "x@2@" }, kMsgLinkToItself },
        { "beyond the last field", { "a", "@7@" }, kMsgLinkBeyondLast },
        { "nested more than 200 deep", chain, kMsgLinksTooDeep },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture fx;
        for (const auto& d : c.data)
            fx.add(FieldType::Text, d);
        ResolveReferences(fx.fields, fx.context);
        // count() is the number of the last field because numbering starts at 1.
        const pFastRec& last = fx.fields.at(fx.fields.count());
        EXPECT_EQ(last.workData, "ERROR");
        EXPECT_EQ(last.printData, "ERROR");
        EXPECT_EQ(last.shownText, "ERROR");
        EXPECT_EQ(last.data, c.data.back());
        EXPECT_TRUE(fx.rec.presenter.showed(c.message));
        const auto& shown = fx.rec.presenter.shown;
        // The message must carry the bad field's stored data as its detail, not just its number.
        const auto it = std::find_if(shown.begin(), shown.end(),
            [&](auto& r) { return r.number == c.message && r.detail == c.data.back(); });
        EXPECT_NE(it, shown.end());
    }
}

TEST(Links, CycleBackToTheReferringFieldStaysUnresolved)
{
    // Field 2's @1@ points back to field 1, which is being resolved, so that marker stays as text.
    // Field 1 gets "AB@1@" and field 2 gets "BA@2@".
    LinkFixture fx;
    fx.add(FieldType::Text, "A@2@");
    fx.add(FieldType::Text, "B@1@");
    ResolveReferences(fx.fields, fx.context);
    EXPECT_EQ(fx.fields.at(1).workData, "AB@1@");
    EXPECT_EQ(fx.fields.at(2).workData, "BA@2@");
}

} // namespace
} // namespace sk
