// "Imagesetting Options" driven headless through its controls' accessible names, and its
// picture compared with the stored one.
#include "PrintWindowRig.h"

#include "print/ui/ImgSetDlg.h"
#include "support/ImageCompare.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImageReader>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace sk {
namespace {

namespace fs = std::filesystem;

// findChildren searches the whole tree below root. The first child of type T with a matching
// accessible name is returned, or null when none matches.
template <typename T> T* byName(QWidget* root, const QString& name)
{
    for (T* w : root->findChildren<T*>())
        if (w->accessibleName() == name)
            return w;
    return nullptr;
}

// Runs `act` on the dialog once its modal loop is up.
void whenShown(TImgSetDlg& dialog, std::function<void()> act)
{
    // run() blocks in a modal loop, so a timer owned by the dialog polls every 5 ms until the
    // dialog is the active modal widget. It stops before act() runs, so act() runs once even if it
    // opens a nested loop, such as the save dialog.
    auto* timer = new QTimer(&dialog);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&dialog, timer, act = std::move(act)] {
        if (QApplication::activeModalWidget() != &dialog)
            return;
        timer->stop();
        act();
    });
    timer->start();
}

// The bar growth box starts at the form's correction of -3. Typing "30" leaves 3, as 30 is outside
// the box's range. The first Save click gets the empty answer and the options stay up. The second
// gets the path, writes the file and ends run() with Written. The value 4 reaches the form's
// correction.
TEST(ImagesetOptionsDialog, ShowsTheTemplatesBarGrowthAndSavesWhereTheUserSays)
{
    test::PrintWindowRig rig("product-label.lbz");
    ASSERT_TRUE(rig.opened);
    rig.usePdfPrinter();
    rig.form().setCorrection(-3);
    ImagesetOptions options(rig.print);
    TImgSetDlg dialog;
    std::vector<QString> filters;
    std::optional<QString> answer; // the first answer cancels the save dialog
    dialog.askFile = [&](const QString& filter) {
        filters.push_back(filter);
        return answer;
    };
    const fs::path tif = rig.dir.path() / "label.tif";
    bool stayedUp = false;
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Imagesetting Options");
        auto* growth = byName<QSpinBox>(&dialog, QStringLiteral("Bar Growth Pixels (+/-)"));
        auto* save = byName<QAbstractButton>(&dialog, QStringLiteral("Save As TIF"));
        ASSERT_NE(growth, nullptr);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(growth->value(), -3);
        growth->selectAll();
        QTest::keyClicks(growth, QStringLiteral("30"));
        EXPECT_EQ(growth->value(), 3) << "30 is out of range";
        growth->setValue(4);
        QTest::mouseClick(save, Qt::LeftButton);
        stayedUp = dialog.isVisible();
        answer = QString::fromStdString(tif.string());
        QTest::mouseClick(save, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.run(options), ImagesetResult::Written);
    EXPECT_TRUE(stayedUp) << "a cancelled save dialog leaves the options up";
    EXPECT_EQ(filters, (std::vector<QString>(2, QStringLiteral("TIF files (*.tif)"))));
    EXPECT_EQ(rig.form().correction(), 4);
    EXPECT_EQ(QImageReader(QString::fromStdString(tif.string())).size(), QSize(2400, 1200));
}

// Focus is cleared so the blinking text cursor cannot differ between grabs. reject() closes
// without a file, so run() returns NoFile.
TEST(ImagesetOptionsDialog, LooksAsStored)
{
    test::PrintWindowRig rig("product-label.lbz");
    ASSERT_TRUE(rig.opened);
    ImagesetOptions options(rig.print);
    TImgSetDlg dialog;
    QImage shot;
    whenShown(dialog, [&] {
        // Without the blinking text cursor, which comes and goes between grabs.
        if (QWidget* focused = dialog.focusWidget())
            focused->clearFocus();
        shot = dialog.grab().toImage();
        dialog.reject();
    });
    EXPECT_EQ(dialog.run(options), ImagesetResult::NoFile);
    ASSERT_FALSE(shot.isNull());
    test::expectLooksLike(shot, "imagesetting-options.png", { 16, 4, 40 },
        { "SK_GOLDEN_UPDATE", "tests/print/update-imagesetting-image.sh" });
}

} // namespace
} // namespace sk
