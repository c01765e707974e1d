/*
 * Tests the message boxes. Reporter looks up texts by number in a MessageCatalogue, and
 * TMessageDlg shows them with relabelled buttons and returns a BoxResult. Each box waits in its
 * own event loop, so a test queues a zero-delay timer on the dialog before showing it. When the
 * timer fires, once the box is up, it notes the text, the title and the visible buttons, then
 * clicks a button or rejects the box. The reporter is built before SetUp assigns the catalogue,
 * and the tests rely on its lookups seeing that later assignment.
 */
#include "shell/ui/MessageDlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace sk;

namespace {

struct MessageDlgFixture : ::testing::Test {
    MessageCatalogue catalogue;
    TMessageDlg dlg;
    Reporter reporter { catalogue, dlg };
    QString seenText, seenCaption;
    std::vector<QString> seenButtons;

    void SetUp() override
    {
        // Only the numbers the tests use are filled in; the others stay empty strings.
        std::vector<std::string> entries(247);
        entries[7] = "The template has changed. Save the changes?";
        entries[14] = "Confirm";
        entries[16] = "Information";
        entries[31] = "The data file cannot be opened: ";
        entries[116] = "&Yes";
        entries[117] = "&No";
        entries[118] = "OK";
        entries[119] = "Cancel";
        entries[241] = "Working";
        catalogue = MessageCatalogue(entries);
    }

    // Presses a button once the box is up, noting what it showed.
    void answerWith(std::function<QPushButton*()> button)
    {
        // Runs inside the box's event loop, after the show call that follows answerWith has
        // started waiting.
        QTimer::singleShot(0, &dlg, [this, button] {
            seenText = dlg.shownText();
            seenCaption = dlg.windowTitle();
            seenButtons.clear();
            // Only visible buttons are recorded, so the list shows which buttons the box offered
            // and in what order.
            for (QPushButton* b : { dlg.okButton(), dlg.cancelButton(), dlg.thirdButton() })
                if (b->isVisible())
                    seenButtons.push_back(b->text());
            button()->click();
        });
    }
};

} // namespace

TEST_F(MessageDlgFixture, InformationBoxShowsTextAndDetail)
{
    answerWith([this] { return dlg.okButton(); });
    // The detail text is appended to catalogue entry 31, and the title comes from entry 16.
    EXPECT_EQ(reporter.ShowMessageBox(31, "/data/x.txt"), BoxResult::Ok);
    EXPECT_EQ(seenText, "The data file cannot be opened: /data/x.txt");
    EXPECT_EQ(seenCaption, "Information");
    EXPECT_EQ(seenButtons, (std::vector<QString> { "OK" }));
    EXPECT_TRUE(reporter.WasShown(31));

    answerWith([this] { return dlg.cancelButton(); });
    // Offering Cancel adds its button; choosing it also sets the reporter's cancel flag.
    EXPECT_EQ(reporter.ShowMessageBox(31, "", true), BoxResult::Cancel);
    EXPECT_EQ(seenButtons, (std::vector<QString> { "OK", "Cancel" }));
    EXPECT_TRUE(reporter.cancelRequested());
}

TEST_F(MessageDlgFixture, ConfirmAndThreeWayBoxesRelabelTheButtons)
{
    answerWith([this] { return dlg.okButton(); });
    // A confirm box shows Yes and No on its first two buttons, and the first one answers true.
    EXPECT_TRUE(reporter.ConfirmBox(7));
    EXPECT_EQ(seenCaption, "Confirm");
    EXPECT_EQ(seenButtons, (std::vector<QString> { "&Yes", "&No" }));

    answerWith([this] { return dlg.thirdButton(); });
    // The third button carries the Cancel label here and answers Abort without setting the cancel
    // flag; it is hidden again once the box closes.
    EXPECT_EQ(reporter.ThreeWayBox(7), BoxResult::Abort);
    EXPECT_EQ(seenButtons, (std::vector<QString> { "&Yes", "&No", "Cancel" }));
    EXPECT_FALSE(dlg.thirdButton()->isVisible());
    EXPECT_FALSE(reporter.cancelRequested());

    answerWith([this] { return dlg.cancelButton(); });
    EXPECT_FALSE(reporter.ConfirmBox(7));
}

TEST_F(MessageDlgFixture, StatusBoxIsModelessWithoutButtons)
{
    // The status box is shown and the call returns at once without waiting, so no timer is needed.
    reporter.ShowStatusBox(0, "Preparing To Preview");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.isModal());
    EXPECT_EQ(dlg.windowTitle(), "Working");
    EXPECT_EQ(dlg.shownText(), "Preparing To Preview");
    EXPECT_FALSE(dlg.okButton()->isVisible());
    reporter.HideStatusBox();
    EXPECT_FALSE(dlg.isVisible());
    // Hiding the status box clears the buttons' hidden state, so the next box can show them.
    EXPECT_FALSE(dlg.okButton()->isHidden());
}

TEST_F(MessageDlgFixture, EmptyCatalogueStillGivesUsableButtons)
{
    // With no catalogue entries, the box falls back to a fixed title and default button labels.
    catalogue = MessageCatalogue();
    answerWith([this] { return dlg.cancelButton(); });
    EXPECT_EQ(reporter.ThreeWayBox(7), BoxResult::Cancel);
    EXPECT_EQ(seenCaption, "KOV3 Message");
    EXPECT_EQ(seenText, "");
    EXPECT_EQ(seenButtons, (std::vector<QString> { "OK", "Cancel", "Abort" }));

    answerWith([this] { return dlg.okButton(); });
    reporter.ShowText("Cannot load /opt/kov3/KOV3.MSG");
    EXPECT_EQ(seenText, "Cannot load /opt/kov3/KOV3.MSG");
}

TEST_F(MessageDlgFixture, EscapeAnswersCancelOnlyWhenCancelIsOffered)
{
    // Rejecting, as Escape does, answers Ok when only OK is offered, and false for a confirm box.
    QTimer::singleShot(0, &dlg, [this] { dlg.reject(); });
    EXPECT_EQ(reporter.ShowMessageBox(31), BoxResult::Ok);
    QTimer::singleShot(0, &dlg, [this] { dlg.reject(); });
    EXPECT_FALSE(reporter.ConfirmBox(7));
}

// A request that reaches the box while it waits for an answer (from a timer or an automation
// call in its event loop) must not open it a second time: that inner wait would never end.
TEST_F(MessageDlgFixture, ARequestWhileTheBoxWaitsIsAnsweredWithoutNesting)
{
    // Set by the watchdog only if a nested present call blocks.
    bool stuck = false;
    QTimer watchdog; // only an old nesting box ever needs it
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stuck = true;
        QCoreApplication::exit(1); // leaves every running event loop
    });
    watchdog.start(5000);

    BoxResult nestedQuestion = BoxResult::Ok;
    BoxResult nestedInformation = BoxResult::Cancel;
    // Queued onto the first box's loop, so both present calls arrive while it waits. They must
    // return at once, the question with Cancel and the information with Ok, without replacing the
    // text on show.
    QTimer::singleShot(0, &dlg, [&] {
        MessageRequest question;
        question.kind = BoxKind::Confirm;
        question.text = "Replace the file?";
        question.buttons = { "&Yes", "&No" };
        nestedQuestion = dlg.present(question);
        MessageRequest information;
        information.text = "Later";
        information.buttons = { "OK" };
        nestedInformation = dlg.present(information);
        seenText = dlg.shownText();
        // Closing the first box ends its loop, so present(first) returns Ok.
        dlg.okButton()->click();
    });
    MessageRequest first;
    first.text = "First";
    first.buttons = { "OK" };
    EXPECT_EQ(dlg.present(first), BoxResult::Ok);
    ASSERT_FALSE(stuck);
    EXPECT_EQ(nestedQuestion, BoxResult::Cancel);
    EXPECT_EQ(nestedInformation, BoxResult::Ok);
    EXPECT_EQ(seenText, "First");
}
