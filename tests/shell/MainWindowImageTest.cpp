// The main window as a user sees it with each bundled sample at 100 % and 200 %, compared with
// stored pictures square by square, so a missing field, ruler, status text or control fails.
// The pictures are rewritten only by scripts/update-window-images.sh (never under CI); look at
// every picture in tests/shell/data before committing it.
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "render/ui/FieldsForm.h"
#include "shell/ui/KovControl.h"
#include "support/ImageCompare.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace sk {
namespace {

namespace fs = std::filesystem;

// Squares of 20 pixels may differ in at most 8 pixels (a glyph edge hinted apart), the whole
// window in 60; one letter of a caption leaves about 40 dark pixels, a text field hundreds.
constexpr int kWidth = 900;
constexpr int kHeight = 640;

void expectLooksLike(const QImage& shown, const std::string& name)
{
    test::expectLooksLike(
        shown, name, { 20, 8, 60 }, { "SK_WINDOW_IMAGE_UPDATE", "scripts/update-window-images.sh" });
}

TEST(MainWindowImage, EachSampleAt100And200Percent)
{
    for (const char* sample : { "address-sheet", "shipping-label", "product-label", "asset-tags" }) {
        for (const int percent : { 100, 200 }) {
            SCOPED_TRACE(std::string(sample) + " at " + std::to_string(percent) + " %");
            test::TempProgramDir dir;
            const fs::path samples = test::builtProgramDir() / "samples";
            fs::create_directories(dir.path() / "samples");
            fs::copy_file(samples / "stikora-logo.png", dir.path() / "samples" / "stikora-logo.png");
            const fs::path copy = dir.file(std::string(sample) + ".lbz");
            fs::copy_file(samples / (std::string(sample) + ".lbz"), copy);
            test::RecordingReporter messages;
            Settings settings(dir.path());
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            settings.setScreenSize(screen.width(), screen.height());
            settings.set(setting::program::templatePath, copy.string());
            ProgramContext context;
            context.programDir = dir.path();
            context.settings = &settings;
            context.reporter = &messages.reporter;
            const FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
            context.clock = &clock;

            TKOVcontrol window(context);
            window.StartupLoad();
            window.resize(kWidth, kHeight);
            window.show();
            if (percent != 100)
                window.ZoomClick(percent / 100.0);
            QApplication::processEvents();
            EXPECT_TRUE(messages.presenter.shown.empty()) << messages.presenter.shown.front().text;
            ASSERT_GT(window.session().fields().count(), 0);
            const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(shown.size(), QSize(kWidth, kHeight));
            expectLooksLike(shown, "main-" + std::string(sample) + "-" + std::to_string(percent) + ".png");
        }
    }
}

} // namespace
} // namespace sk
