/*
 * Tests message text and message boxes. MessageCatalogue turns text into entries numbered from
 * zero, skipping lines that start with "{" and keeping at most 255 characters per entry. Reporter
 * joins the catalogue text with a detail, passes the request to a presenter and records which
 * numbers were shown and whether Cancel was chosen. NestingPresenter calls back into the reporter
 * while its box is up. This checks that questions asked then get the Cancel answer without being
 * shown, and that OK-only messages are shown after the open box.
 */
#include "model/Reporter.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace sk;

namespace {

// Two comment lines come first, and CR LF and LF both end an entry. The trailing blank of "Long
// text " is kept.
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
    // A negative number, like one past the end, gives an empty text.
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
    // script queues the answer that the recording presenter gives for the next box.
    p.script(BoxResult::Cancel);
    // With true the box gets a Cancel button (two buttons). The detail is appended directly, so
    // entry 1 plus " detail" gives "one detail". Answering Cancel sets cancelRequested.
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

namespace {

// A presenter whose box, while up, lets a nested caller (a timer, an automation call) reach
// the reporter again.
struct NestingPresenter final : MessagePresenter {
    // The request is recorded first. whileShown is cleared by std::exchange before it runs, so a
    // nested call that reaches present again does not re-run it.
    BoxResult present(const MessageRequest& request) override
    {
        shown.push_back(request);
        if (auto nested = std::exchange(whileShown, nullptr))
            nested();
        return BoxResult::Ok;
    }
    std::function<void()> whileShown;
    std::vector<MessageRequest> shown;
};

} // namespace

TEST(Reporter, QuestionsAskedWhileABoxIsUpAreAnsweredCancelUnseen)
{
    struct Case {
        const char* name;
        std::function<bool(Reporter&)> agreed; // what the nested caller takes as a yes
    };
    const std::vector<Case> cases = {
        { "information box with Cancel",
            [](Reporter& r) { return r.ShowMessageBox(2, " start the converter?", true) == BoxResult::Ok; } },
        { "confirmation box", [](Reporter& r) { return r.ConfirmBox(2, " replace the file?"); } },
        { "three-way box", [](Reporter& r) { return r.ThreeWayBox(2) != BoxResult::Cancel; } },
    };
    const MessageCatalogue c = sampleCatalogue();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        NestingPresenter p;
        Reporter r(c, p);
        // agreed starts true, so the check below proves the nested call ran and came back with a
        // no.
        bool agreed = true;
        p.whileShown = [&] { agreed = k.agreed(r); };
        EXPECT_EQ(r.ShowMessageBox(1), BoxResult::Ok);
        EXPECT_FALSE(agreed);
        EXPECT_EQ(p.shown.size(), 1u); // never shown over the first box
        EXPECT_FALSE(r.WasShown(2));
        EXPECT_FALSE(r.cancelRequested()); // nobody pressed Cancel
        // Once the box is closed the same question is asked for real.
        EXPECT_TRUE(k.agreed(r));
        EXPECT_EQ(p.shown.size(), 2u);
    }
}

TEST(Reporter, OkMessagesWhileABoxIsUpFollowItAndTheInformationBoxShowsOnce)
{
    const MessageCatalogue c = sampleCatalogue();
    NestingPresenter p;
    Reporter r(c, p);
    p.whileShown = [&] {
        r.ShowOkBox(2);
        r.ShowText("Cannot Find HRISize!");
        // Box 1 is the one on screen, so asking for it again returns Ok without a second box.
        EXPECT_EQ(r.ShowMessageBox(1, " again"), BoxResult::Ok); // the box is on screen: not shown again
    };
    r.ConfirmBox(1);
    // The two nested OK-only messages are shown after the confirmation, in the order they were
    // asked.
    ASSERT_EQ(p.shown.size(), 3u);
    EXPECT_EQ(p.shown[0].kind, BoxKind::Confirm);
    EXPECT_EQ(p.shown[1].text, "Long text ");
    EXPECT_EQ(p.shown[2].text, "Cannot Find HRISize!");
}
