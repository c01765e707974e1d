// The field chart as a user sees it, compared with a stored image square by square, so that a
// missing row, column or button fails.
//
// The stored images are rewritten only by tests/edit/update-chart-images.sh (never under CI);
// look at every image in tests/edit/data before committing it.
#include "edit/ui/DetailForm.h"
#include "support/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace sk;

namespace {

// Squares of 20 pixels may differ in at most 6 pixels (a glyph edge hinted apart), the whole
// image in 60; one letter leaves about 40 dark pixels, a radio mark 30, the preview's bars hundreds.
constexpr int kTile = 20;
constexpr int kTileTolerance = 6;
constexpr int kTotalTolerance = 60;

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > 64 || std::abs(qGreen(a) - qGreen(b)) > 64
        || std::abs(qBlue(a) - qBlue(b)) > 64;
}

void expectLooksLike(const QImage& shown, const std::string& name)
{
    const QString path = QString::fromStdString(test::testData(name).string());
    if (qEnvironmentVariableIsSet("SK_GOLDEN_UPDATE")) {
        if (test::underCi())
            FAIL() << "stored images are never rewritten under CI";
        ASSERT_TRUE(shown.save(path)) << path.toStdString();
        std::printf("wrote %s; look at it before committing it\n", qPrintable(path));
        return;
    }
    const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(stored.isNull()) << "no stored image; write it with tests/edit/update-chart-images.sh";
    ASSERT_EQ(shown.size(), stored.size());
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
                bad << " (" << tx << "," << ty << "):" << n;
        }
    EXPECT_TRUE(bad.str().empty()) << name << ": squares differing:" << bad.str();
    EXPECT_LE(total, kTotalTolerance) << name;
}

} // namespace

TEST(ChartScreenshot, ThreeFieldsAndSevenEmptyRows)
{
    test::RecordingReporter reporter;
    FieldList list;
    const std::pair<FieldType, const char*> fields[]
        = { { FieldType::Text, "Asset @2@" }, { FieldType::Code39, "A-0042" }, { FieldType::Box, "" } };
    for (const auto& [type, data] : fields) {
        const int n = list.addField(type);
        list.at(n).data = data;
        list.at(n).left = 0.25 * n;
        list.at(n).top = 0.125 * n;
    }
    list.at(1).mainFont = { "Arial", 12, 0, kBlack, 0 };
    list.at(2).mainFont = { "Code 39 Medium LJ4", 36, 0, kBlack, 0 };
    list.at(2).attr.attributes.set(ConfirmDel);
    list.setCurrentField(1);
    TDetailForm form(list, reporter.catalogue, reporter.reporter, {});
    form.show();
    QApplication::processEvents();
    expectLooksLike(
        form.grab().toImage().convertToFormat(QImage::Format_RGB32), "field-chart-three-fields.png");
}
