// Notices on the session bus: what we send arrives, what an outside program sends arrives, and
// a wait without a notice ends at its time limit.
#include "platform/Broadcast.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

using namespace sk;
using namespace std::chrono_literals;

TEST(BroadcastTest, OwnNoticeArrives)
{
    BroadcastListener listener(broadcast::kDoneLoadingTemplate);
    ASSERT_TRUE(listener.listening());
    ASSERT_TRUE(SendBroadcast(broadcast::kDoneLoadingTemplate));
    EXPECT_TRUE(listener.wait(5s));
    EXPECT_EQ(listener.received(), 1);
}

TEST(BroadcastTest, OutsideProgramNoticeArrivesAndOthersDoNot)
{
    BroadcastListener listener(broadcast::kDoneConverting);
    ASSERT_TRUE(SendBroadcast(broadcast::kDonePrinting)); // a different notice
    ASSERT_EQ(QProcess::execute("dbus-send",
                  { "--session", "--type=signal", "/org/stikora/Broadcast",
                      "org.stikora.Broadcast.KOV2_Done_Converting" }),
        0);
    EXPECT_TRUE(listener.wait(5s));
    EXPECT_EQ(listener.received(), 1);
}

TEST(BroadcastTest, WaitEndsAtItsLimitOrWhenGivenUp)
{
    BroadcastListener listener(broadcast::kDoneConverting);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(listener.wait(300ms));
    EXPECT_GE(clock.elapsed(), 250);
    clock.restart();
    EXPECT_FALSE(listener.wait(60s, [] { return true; }));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(SendBroadcast("not a name"));
}
