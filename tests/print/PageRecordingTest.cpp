/*
 * Checks that a PageRecording, a paint device that keeps the painter's calls and replays them onto
 * another painter, gives back what drawing directly gives. Each case draws the same thing twice
 * through directAndPlayed: once onto a blank white page, and once into a recording that is then
 * played onto another blank page. Text laid out by the painter is compared by where its ink starts
 * and how wide it is. Unshaped text drawn with DrawTextOnPage is compared pixel for pixel. The
 * recording is given the blank pages' resolution and size, so both paths draw in the same device
 * coordinates.
 */
#include "platform/print/PageRecording.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <functional>

#include <gtest/gtest.h>

using namespace sk;

namespace {

constexpr int kDpi = 600;
constexpr int kWidth = 3000;
constexpr int kHeight = 600;

QImage blankPage()
{
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    // Qt keeps resolution per metre: 600 / 0.0254 is about 23622.05, which rounds to 23622, so the
    // image reports 600 dpi like the recording.
    page.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
    page.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
    page.fill(Qt::white);
    return page;
}

// Columns from the first to the last one holding ink.
std::pair<int, int> inkColumns(const QImage& page)
{
    // Starts outside the page so that a page without ink returns (width, -1); callers test the
    // second value against -1 to catch a blank page.
    int first = page.width(), last = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return { first, last };
}

// Draws onto the page directly, and through a recording played onto it.
template <typename Draw> std::pair<QImage, QImage> directAndPlayed(Draw draw)
{
    QImage direct = blankPage();
    {
        QPainter p(&direct);
        draw(p);
    }
    // Gets the same dpi and pixel size as blankPage, so the played page and the direct page share
    // one coordinate space.
    PageRecording recording({ kDpi, kWidth, kHeight });
    {
        QPainter p(&recording);
        draw(p);
    }
    QImage played = blankPage();
    {
        QPainter p(&played);
        recording.play(p);
    }
    return { direct, played };
}

} // namespace

// Text laid out for the page and text of a window drawn onto it (a report printed from its
// window) both come back from the recording where and as large as they were drawn.
TEST(PageRecording, TextKeepsTheSizeItWasLaidOutAt)
{
    QLabel window(QStringLiteral("Page Overlay Template Field Summary"));
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSize(13);
    bold.setBold(true);
    window.setFont(bold);
    window.resize(400, 40);
    window.ensurePolished();

    const struct {
        const char* what;
        std::function<void(QPainter&)> draw;
    } cases[] = {
        { "laid out for the page",
            [](QPainter& p) {
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPointSize(10);
                p.setFont(font);
                p.drawText(QPointF(60, 200), QStringLiteral("Stikora Sample Product"));
            } },
        { "a window drawn onto the page",
            [&window](QPainter& p) {
                // Scales from the window's logical dpi to the page's 600 dpi, so the label keeps
                // its physical size on the page; at 96 dpi, for example, the factor is 600 / 96 =
                // 6.25.
                p.scale(double(kDpi) / window.logicalDpiX(), double(kDpi) / window.logicalDpiY());
                window.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
            } },
    };
    for (const auto& c : cases) {
        const auto [direct, played] = directAndPlayed(c.draw);
        const auto [directFirst, directLast] = inkColumns(direct);
        const auto [playedFirst, playedLast] = inkColumns(played);
        ASSERT_GT(directLast, directFirst) << c.what;
        const int width = directLast - directFirst;
        // The left edge must match within 3 pixels and the width within 2% (width / 50). Text
        // shaped for another device may shift a little, but it must not change size.
        EXPECT_NEAR(playedFirst, directFirst, 3) << c.what;
        EXPECT_NEAR(playedLast - playedFirst, width, width / 50) << c.what;
    }
}

// Text kept unshaped on a recording comes back exactly as the painter draws it directly, with
// the state set just before it (pen, transform, clip, the font's decorations and stretch), and
// it is one call for the whole run.
TEST(PageRecording, UnshapedTextComesBackAsDrawn)
{
    const auto font = [](auto&& adjust) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(90);
        adjust(f);
        return f;
    };
    const struct {
        const char* what;
        std::function<void(QPainter&)> draw;
    } cases[] = {
        { "plain, then a colour change and a rectangle",
            [&](QPainter& p) {
                p.setFont(font([](QFont&) {}));
                p.setPen(Qt::red);
                DrawTextOnPage(p, QPointF(40, 150), QStringLiteral("Customer Name 000001"));
                p.setPen(Qt::blue);
                DrawTextOnPage(p, QPointF(40, 300), QStringLiteral("Été à Köln €"));
                p.fillRect(QRect(1500, 400, 200, 100), Qt::green);
            } },
        { "in a saved state, then a picture where the state was restored",
            [&](QPainter& p) {
                p.setFont(font([](QFont&) {}));
                // Runs at x = 100 and at x = 1600. The picture is drawn after restore, so it has
                // to land at the untranslated x + 100; this only holds if save and restore are
                // played back in their place among the calls.
                for (int x : { 100, 1600 }) {
                    p.save();
                    p.translate(x, 0);
                    p.setPen(Qt::red);
                    DrawTextOnPage(p, QPointF(0, 150), QStringLiteral("AT00100"));
                    p.restore();
                    QImage picture(120, 120, QImage::Format_RGB32);
                    picture.fill(Qt::black);
                    p.drawImage(QPoint(x + 100, 300), picture);
                }
            } },
        { "turned and clipped",
            [&](QPainter& p) {
                p.setFont(font([](QFont& f) { f.setBold(true); }));
                p.setClipRect(QRect(0, 0, 1200, 600));
                p.translate(300, 500);
                p.rotate(-45);
                DrawTextOnPage(p, QPointF(0, 0), QStringLiteral("Rotated and clipped text"));
            } },
        { "underlined, struck out and stretched",
            [&](QPainter& p) {
                p.setFont(font([](QFont& f) {
                    f.setUnderline(true);
                    f.setStrikeOut(true);
                    f.setStretch(150);
                }));
                DrawTextOnPage(p, QPointF(40, 200), QStringLiteral("SK0000000037"));
            } },
    };
    for (const auto& c : cases) {
        const auto [direct, played] = directAndPlayed(c.draw);
        ASSERT_NE(inkColumns(direct).second, -1) << c.what;
        // Unshaped text must come back exactly, so every pixel of the page is compared and none
        // may differ.
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += direct.pixel(x, y) != played.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.what;
    }

    // A separate recording checks how the text is kept: the whole string must be stored as a
    // single page::Text call holding the full text.
    PageRecording recording({ kDpi, kWidth, kHeight });
    {
        QPainter p(&recording);
        p.setFont(font([](QFont&) {}));
        DrawTextOnPage(p, QPointF(40, 150), QStringLiteral("One run of text"));
    }
    int texts = 0;
    for (const page::Call& call : recording.calls())
        if (const auto* text = std::get_if<page::Text>(&call)) {
            ++texts;
            EXPECT_EQ(text->text, QStringLiteral("One run of text"));
        }
    EXPECT_EQ(texts, 1);
}
