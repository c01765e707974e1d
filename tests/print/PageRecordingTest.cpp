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
    page.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
    page.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
    page.fill(Qt::white);
    return page;
}

// Columns from the first to the last one holding ink.
std::pair<int, int> inkColumns(const QImage& page)
{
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
        EXPECT_NEAR(playedFirst, directFirst, 3) << c.what;
        EXPECT_NEAR(playedLast - playedFirst, width, width / 50) << c.what;
    }
}
