// The main window as a user sees it with each bundled sample at 100 % and 200 %, compared with
// stored pictures square by square, so a missing field, ruler, status text or control fails.
// The pictures are rewritten only by scripts/update-window-images.sh (never under CI); look at
// every picture in tests/shell/data before committing it.
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "render/ui/FieldsForm.h"
#include "shell/ui/KovControl.h"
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
constexpr int kTile = 20;
constexpr int kTileTolerance = 8;
constexpr int kTotalTolerance = 60;
constexpr int kWidth = 900;
constexpr int kHeight = 640;

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48
        || std::abs(qBlue(a) - qBlue(b)) > 48;
}

void expectLooksLike(const QImage& shown, const std::string& name)
{
    const QString path = QString::fromStdString(test::testData(name).string());
    if (qEnvironmentVariableIsSet("SK_WINDOW_IMAGE_UPDATE")) {
        if (test::underCi())
            FAIL() << "stored images are never rewritten under CI";
        fs::create_directories(test::testData(""));
        ASSERT_TRUE(shown.save(path)) << path.toStdString();
        std::printf("wrote %s; look at it before committing it\n", qPrintable(path));
        return;
    }
    const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(stored.isNull()) << "no stored image; write it with scripts/update-window-images.sh";
    ASSERT_EQ(shown.size(), stored.size()) << name;
    int total = 0;
    std::ostringstream bad;
    for (int ty = 0; ty < shown.height(); ty += kTile)
        for (int tx = 0; tx < shown.width(); tx += kTile) {
            int n = 0;
            for (int y = ty; y < std::min(ty + kTile, shown.height()); ++y)
                for (int x = tx; x < std::min(tx + kTile, shown.width()); ++x)
                    n += differs(shown.pixel(x, y), stored.pixel(x, y));
            total += n;
            if (n > kTileTolerance)
                bad << " (" << tx << ", " << ty << ")";
        }
    if (!bad.str().empty() || total > kTotalTolerance)
        shown.save(QString::fromStdString(name + ".actual.png"));
    EXPECT_TRUE(bad.str().empty()) << name << ": squares differing in more than " << kTileTolerance
                                   << " pixels at" << bad.str() << " (" << name << ".actual.png written)";
    EXPECT_LE(total, kTotalTolerance) << name << ": pixels differing from the stored image";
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
