/*
 * Tests TAboutBox over a Registry kept in an ini file inside a fresh temporary directory.
 * Constructing the box writes the program version into that registry. Automation mode adds a
 * suffix to the version line. One window serves first as a splash, which closes on its timer or at
 * any key or mouse press, and then as the modal About dialog. Modal calls are answered by
 * zero-delay single-shot timers queued before their event loops start.
 */
#include "shell/ui/AboutBox.h"

#include "model/Registry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace sk {
namespace {

struct AboutBoxTest : ::testing::Test {
    QTemporaryDir dir;
    // The registry is declared after the directory, so the directory's path exists when the
    // registry is built.
    Registry registry { dir.filePath("registry.ini") };
};

TEST_F(AboutBoxTest, ShowsProductAndVersionAndRecordsTheVersion)
{
    ASSERT_FALSE(registry.version().has_value());
    TAboutBox box(registry);
    EXPECT_EQ(registry.version(), std::optional<std::string>("3.46.8"));
    EXPECT_EQ(box.findChild<QLabel*>("product")->text(), "Stikora");
    EXPECT_EQ(box.versionLine(), "Version 3.46.8");
    EXPECT_EQ(box.okButton()->accessibleName(), "OK");

    // showAbout blocks in its own event loop; this queued click fires inside that loop and ends it
    // with Accepted.
    QTimer::singleShot(0, box.okButton(), &QPushButton::click);
    EXPECT_EQ(box.showAbout(), QDialog::Accepted);
}

TEST_F(AboutBoxTest, AutomationModeMarksTheLocalServer)
{
    TAboutBox box(registry, true);
    EXPECT_EQ(box.versionLine(), "Version 3.46.8/local server");
}

TEST_F(AboutBoxTest, SplashIsCentredOnTopWithoutOkAndClosesOnItsTimer)
{
    TAboutBox box(registry);
    box.showAsSplash(50);
    ASSERT_TRUE(box.isVisible());
    EXPECT_FALSE(box.okButton()->isVisible());
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A tolerance of 2 pixels allows for rounding of the two centres.
    EXPECT_LE((box.geometry().center() - screenCentre).manhattanLength(), 2);
    // Processes events until the 50 ms timer has hidden the box, giving up after 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), 5000);
    EXPECT_FALSE(box.isSplash());

    // The same window later serves "&About..." with its OK button.
    bool okShown = false;
    QTimer::singleShot(0, &box, [&] {
        okShown = box.okButton()->isVisible();
        box.okButton()->click();
    });
    EXPECT_EQ(box.showAbout(), QDialog::Accepted);
    EXPECT_TRUE(okShown);
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(AboutBoxTest, SplashClosesAtTheFirstKeyOrMousePress)
{
    for (const bool byKey : { true, false }) {
        TAboutBox box(registry);
        // The press goes to a different shown window, so the splash must notice presses anywhere
        // in the program, not only on itself.
        QWidget other; // the press may land on any window of the program
        other.show();
        // A duration of 0 starts no timer.
        box.showAsSplash(0);
        ASSERT_TRUE(box.isVisible());
        QTest::qWait(20);
        EXPECT_TRUE(box.isVisible()) << "no timer: stays up until a press";
        if (byKey)
            QTest::keyClick(&other, Qt::Key_Space);
        else
            QTest::mouseClick(&other, Qt::LeftButton);
        EXPECT_FALSE(box.isVisible()) << (byKey ? "key" : "mouse");
    }
}

} // namespace
} // namespace sk
