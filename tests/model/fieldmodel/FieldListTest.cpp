// The field list: numbering, delete with renumbering, and the link refusal.
#include "model/FieldList.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

FieldList listOf(const std::vector<std::pair<FieldType, std::string>>& fields)
{
    // Each addField appends the next number, so at(count()) is the field just added (numbering is
    // 1-based).
    FieldList list;
    for (const auto& [type, data] : fields) {
        list.addField(type);
        list.at(list.count()).data = data;
    }
    return list;
}

std::vector<std::string> dataOf(const FieldList& list)
{
    std::vector<std::string> out;
    for (int n = 1; n <= list.count(); ++n) {
        // Checking each position against its fieldNum catches gaps or duplicates left after
        // renumbering.
        EXPECT_EQ(list.at(n).fieldNum, n);
        out.push_back(list.at(n).data);
    }
    return out;
}

TEST(FieldList, AddNumbersFromOneAndMakesCurrent)
{
    FieldList list;
    // Numbering starts at 1, not 0.
    EXPECT_EQ(list.addField(FieldType::Text), 1);
    EXPECT_EQ(list.addField(FieldType::Box), 2);
    // Adding a field makes it the current one.
    EXPECT_EQ(list.currentField(), 2);
    EXPECT_EQ(list.at(2).type, FieldType::Box);

    FieldList copy;
    copy.copyFrom(list);
    copy.at(1).data = "changed";
    // Changing the copy must not reach the original's data.
    EXPECT_EQ(list.at(1).data, ""); // a deep copy
}

TEST(FieldList, DeleteRenumbersFieldsAndLinks)
{
    struct Case {
        std::vector<std::pair<FieldType, std::string>> fields;
        int deleted;
        std::vector<std::string> after;
    };
    // Only the first number inside a marker is a field reference: in "@1@@4:2:3@" the 4 becomes 3
    // while ":2:3" stays, and field 2 may be deleted because no marker starts with 2. A Picture's
    // data looks like a marker but is left alone, and in the last case the journal that links to 3
    // is itself the field deleted.
    const Case cases[] = {
        // field 2 of 4 goes; 3 and 4 become 2 and 3; links to 4 become links to 3
        { { { FieldType::Text, "@4@" }, { FieldType::Text, "b" }, { FieldType::Code39, "@1@@4:2:3@" },
              { FieldType::Text, "d" } },
            2, { "@3@", "@1@@3:2:3@", "d" } },
        // the last field goes: nothing to renumber
        { { { FieldType::Text, "@1@" }, { FieldType::Text, "b" } }, 2, { "@1@" } },
        // a picture's file name is not link data
        { { { FieldType::Picture, "@3@.png" }, { FieldType::Text, "b" }, { FieldType::Text, "c" } }, 2,
            { "@3@.png", "c" } },
        // a journal box carries links like text
        { { { FieldType::Journal, "see @3@" }, { FieldType::Text, "b" }, { FieldType::Text, "c" } }, 1,
            { "b", "c" } },
    };
    for (const Case& c : cases) {
        test::RecordingReporter r;
        FieldList list = listOf(c.fields);
        // The current field is set so the test can check that every successful delete resets it to
        // 0, even when field 1 was not the one deleted.
        list.setCurrentField(1);
        bool undoRecorded = false;
        // The callback must run whenever the delete goes ahead.
        EXPECT_TRUE(list.deleteField(c.deleted, &r.reporter, [&] { undoRecorded = true; }));
        EXPECT_TRUE(undoRecorded);
        EXPECT_EQ(dataOf(list), c.after);
        EXPECT_EQ(list.currentField(), 0);
        // An allowed delete shows no message.
        EXPECT_TRUE(r.presenter.shown.empty());
    }
}

TEST(FieldList, DeleteUpdatesTheLinkPairOfRenumberedFields)
{
    // Field 3 links to 1 and 3; deleting 2 turns its "@3@" into "@2@".
    FieldList list
        = listOf({ { FieldType::Text, "a" }, { FieldType::Text, "b" }, { FieldType::Text, "@1@ @3@" } });
    // A null reporter is accepted.
    ASSERT_TRUE(list.deleteField(2, nullptr));
    EXPECT_EQ(list.at(2).data, "@1@ @2@");
    // The link pair is recomputed from the new data: links present, and a count of 2 for the two
    // markers.
    EXPECT_EQ(list.at(2).attr.link, (LinkPair { true, 2 }));
}

TEST(FieldList, DeleteOfALinkedFieldIsRefusedWithTheLinkingNumber)
{
    test::RecordingReporter r;
    // Field 3's marker "x@2:1:4@" starts with 2, so it links to field 2.
    FieldList list
        = listOf({ { FieldType::Text, "a" }, { FieldType::Text, "b" }, { FieldType::Code128, "x@2:1:4@" } });
    const FieldList before = list;
    bool undoRecorded = false;
    EXPECT_FALSE(list.deleteField(2, &r.reporter, [&] { undoRecorded = true; }));
    EXPECT_FALSE(undoRecorded);
    // The refusal shows kMsgFieldIsLinked, with the number of the linking field, 3, as its detail.
    EXPECT_EQ(r.presenter.numbers(), std::vector<int> { kMsgFieldIsLinked });
    EXPECT_EQ(r.presenter.shown.at(0).detail, "3");
    // A refused delete changes no entry and records no undo.
    EXPECT_EQ(list.entries(), before.entries());
}

TEST(FieldList, OnlyFiftyMarkersOfAFieldAreExamined)
{
    std::string many;
    // Fifty markers to field 1 use up the examined limit, so a 51st marker "@2@" is never seen.
    for (int i = 0; i < 50; ++i)
        many += "@1@";
    FieldList list
        = listOf({ { FieldType::Text, "a" }, { FieldType::Text, "b" }, { FieldType::Text, many + "@2@" } });
    // A result of 0 means no examined marker links to that number.
    EXPECT_EQ(list.firstFieldLinkingTo(2), 0);
    EXPECT_EQ(list.firstFieldLinkingTo(1), 3);
    // substr(3) drops one "@1@", leaving 49, so "@2@" becomes the 50th marker and is now found.
    list.at(3).data = many.substr(3) + "@2@";
    EXPECT_EQ(list.firstFieldLinkingTo(2), 3);
}

TEST(FieldList, DeleteOfAnAbsentNumberChangesNothing)
{
    FieldList list = listOf({ { FieldType::Text, "a" } });
    // 0 and count()+1 are both out of range: each call returns false and the list keeps its one
    // field.
    EXPECT_FALSE(list.deleteField(0, nullptr));
    EXPECT_FALSE(list.deleteField(2, nullptr));
    EXPECT_EQ(list.count(), 1);
}

} // namespace
} // namespace sk
