#include "model/Reporter.h"

#include <gtest/gtest.h>

using namespace sk;

namespace {

MessageCatalogue sampleCatalogue()
{
    MessageCatalogue c;
    c.loadText("{ a comment\r\n{ another\r\nzero\r\none\nLong text \n");
    return c;
}

} // namespace

TEST(MessageCatalogue, CommentLinesAreSkippedAndNumberingStartsAtZero)
{
    const MessageCatalogue c = sampleCatalogue();
    EXPECT_EQ(c.text(0), "zero");
    EXPECT_EQ(c.text(1), "one");
    EXPECT_EQ(c.text(2), "Long text ");
    EXPECT_EQ(c.text(3), "");
    EXPECT_EQ(c.text(-1), "");
}

TEST(MessageCatalogue, EntriesKeepAtMost255Characters)
{
    MessageCatalogue c;
    c.loadText(std::string(300, 'x') + "\n");
    EXPECT_EQ(c.text(0).size(), 255u);
}

TEST(Reporter, ShownFlagsAndCancelRequest)
{
    const MessageCatalogue c = sampleCatalogue();
    RecordingPresenter p;
    Reporter r(c, p);
    p.script(BoxResult::Cancel);
    EXPECT_EQ(r.ShowMessageBox(1, " detail", true), BoxResult::Cancel);
    EXPECT_TRUE(r.WasShown(1));
    EXPECT_FALSE(r.WasShown(2));
    EXPECT_TRUE(r.cancelRequested());
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_EQ(p.shown[0].text, "one detail");
    EXPECT_EQ(p.shown[0].buttons.size(), 2u);

    p.script(BoxResult::Abort);
    EXPECT_EQ(r.ThreeWayBox(2), BoxResult::Abort);
    EXPECT_EQ(p.shown.back().buttons.size(), 3u);
}
