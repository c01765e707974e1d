// The designer's ruler and the "Add Tab" dialog as a user meets them: mouse clicks and drags on
// the real widget, its pop-up menu and dialog, the picture it paints and the tab table on disk.
#include "render/ui/RulerBar.h"
#include "model/TableLayouts.h"
#include "platform/dbase/DbfTable.h"
#include "render/ui/AddTabDlg.h"

#include "support/TestSupport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace sk;

namespace {

std::vector<double> tableRecords(const std::filesystem::path& path)
{
    std::vector<double> out;
    dbf::DbfTable t;
    if (!t.open(path).ok())
        return out;
    for (bool more = t.first(); more; more = t.next())
        out.push_back(t.number(0));
    return out;
}

// A horizontal ruler of 850 pixels over 8.5 inches (100 pixels per inch) bound to tabhorz.dbf
// of a fresh program directory, holding the placeholder and `tabs`.
struct RulerFixture {
    explicit RulerFixture(const std::vector<double>& tabs = {}, Qt::Orientation o = Qt::Horizontal)
        : ruler(o)
    {
        EXPECT_TRUE(dbf::DbfTable::create(table(), tabStopColumns()).ok());
        dbf::DbfTable t;
        EXPECT_TRUE(t.open(table()).ok());
        std::vector<double> rows = tabs;
        rows.insert(rows.begin(), 0.0);
        for (double v : rows) {
            t.append();
            t.setNumber(0, v);
            t.post();
        }
        t.close();
        ruler.resize(o == Qt::Horizontal ? QSize(850, 20) : QSize(20, 850));
        ruler.setTicks(8, 5, 3);
        ruler.setTabTable(table());
        ruler.show();
    }
    std::filesystem::path table() const { return dir.file("tabhorz.dbf"); }
    std::vector<double> onDisk() const { return tableRecords(table()); }
    QImage picture() { return ruler.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    test::TempProgramDir dir;
    tRulerBar ruler;
};

// Runs `act` on the first visible top-level widget named `name` once it shows.
void whenShown(const QString& name, std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->accessibleName() == name) {
                timer->stop();
                timer->deleteLater();
                act(w);
                return;
            }
        }
    });
    timer->start(5);
}

// Opens the ruler's pop-up menu and chooses `caption`; false when the menu has no such entry.
bool choose(tRulerBar& ruler, const QString& caption)
{
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            if (a->text() == caption && a->isEnabled()) {
                found = true;
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, ruler.mapToGlobal(at));
    QApplication::sendEvent(&ruler, &event);
    QCoreApplication::processEvents();
    return found;
}

// Types `text` into the open "Add Tab" dialog and presses `button`.
void answerAddTab(const QString& text, const QString& button)
{
    whenShown(TAddTabDlg::kCaption, [text, button](QWidget* dlg) {
        QAbstractSpinBox* box = nullptr;
        for (auto* b : dlg->findChildren<QAbstractSpinBox*>())
            if (b->accessibleName() == TAddTabDlg::kPrompt)
                box = b;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "0.0");
        box->selectAll();
        QTest::keyClicks(box, text);
        for (auto* b : dlg->findChildren<QPushButton*>())
            if (b->accessibleName() == button)
                b->click();
    });
}

bool isColor(const QImage& image, QPoint p, QColor c)
{
    return image.pixelColor(p) == c;
}

} // namespace

TEST(RulerBar, AClickAddsATabToTheTableAndADragMovesOrDeletesIt)
{
    RulerFixture f({ 2.0 });
    QSignalSpy changed(&f.ruler, &tRulerBar::tabsChanged);

    QTest::mouseClick(&f.ruler, Qt::LeftButton, {}, QPoint(350, 10));
    EXPECT_EQ(f.onDisk(), (std::vector<double> { 0.0, 2.0, 3.5 }));
    EXPECT_EQ(changed.count(), 1);

    // Dropped inside the ruler: moved.
    QTest::mousePress(&f.ruler, Qt::LeftButton, {}, QPoint(201, 10));
    EXPECT_EQ(f.ruler.cursor().shape(), Qt::CrossCursor);
    QTest::mouseRelease(&f.ruler, Qt::LeftButton, {}, QPoint(500, 12));
    EXPECT_EQ(f.onDisk(), (std::vector<double> { 0.0, 3.5, 5.0 }));

    // Dragged down off the ruler onto the label: deleted.
    QTest::mousePress(&f.ruler, Qt::LeftButton, {}, QPoint(350, 10));
    QTest::mouseRelease(&f.ruler, Qt::LeftButton, {}, QPoint(350, 60));
    EXPECT_EQ(f.onDisk(), (std::vector<double> { 0.0, 5.0 }));
    EXPECT_EQ(f.ruler.tabPositions(), (std::vector<double> { 5.0 }));
    EXPECT_EQ(changed.count(), 4) << "added, picked up, moved, picked up";

    // The cursor tells a tab from the rest of the ruler.
    QMouseEvent over(QEvent::MouseMove, QPointF(502, 10), f.ruler.mapToGlobal(QPointF(502, 10)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f.ruler, &over);
    EXPECT_EQ(f.ruler.cursor().shape(), Qt::SplitHCursor);
    QMouseEvent away(QEvent::MouseMove, QPointF(600, 10), f.ruler.mapToGlobal(QPointF(600, 10)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f.ruler, &away);
    EXPECT_EQ(f.ruler.cursor().shape(), Qt::SizeHorCursor);

    // Tabs switched off: a click adds nothing.
    f.ruler.setTabsEnabled(false);
    QTest::mouseClick(&f.ruler, Qt::LeftButton, {}, QPoint(700, 10));
    EXPECT_EQ(f.onDisk(), (std::vector<double> { 0.0, 5.0 }));
}

TEST(RulerBar, TheVerticalRulerEditsAlongItsHeight)
{
    RulerFixture f({}, Qt::Vertical);
    QTest::mouseClick(&f.ruler, Qt::LeftButton, {}, QPoint(10, 125));
    EXPECT_EQ(f.onDisk(), (std::vector<double> { 0.0, 1.25 }));
    QTest::mousePress(&f.ruler, Qt::LeftButton, {}, QPoint(10, 125));
    QTest::mouseRelease(&f.ruler, Qt::LeftButton, {}, QPoint(40, 300));
    EXPECT_EQ(f.onDisk(), (std::vector<double> { 0.0 }));
}

TEST(RulerBar, PopupMenuDeletesAllTabsAndSwitchesTabsAndNumbers)
{
    RulerFixture f({ 1.0, 2.0, 3.0 });
    QSignalSpy changed(&f.ruler, &tRulerBar::tabsChanged);
    QSignalSpy units(&f.ruler, &tRulerBar::unitsToggleRequested);
    QSignalSpy tabs(&f.ruler, &tRulerBar::tabsEnabledToggled);
    QSignalSpy numbers(&f.ruler, &tRulerBar::numbersEnabledToggled);
    QSignalSpy color(&f.ruler, &tRulerBar::colorChosen);

    ASSERT_TRUE(choose(f.ruler, "Delete All Tabs"));
    EXPECT_EQ(f.onDisk(), (std::vector<double> { 0.0 }));
    EXPECT_EQ(changed.count(), 1);

    ASSERT_TRUE(choose(f.ruler, "Units (inch/cm)"));
    EXPECT_EQ(units.count(), 1);
    ASSERT_TRUE(choose(f.ruler, "Enable Tabs"));
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_FALSE(tabs.at(0).at(0).toBool());
    EXPECT_FALSE(f.ruler.tabsEnabled());
    ASSERT_TRUE(choose(f.ruler, "Enable Numbers"));
    ASSERT_EQ(numbers.count(), 1);
    EXPECT_FALSE(f.ruler.numbersEnabled());

    f.ruler.setColorPicker([](QColor) { return std::optional<QColor>(QColor(0x40, 0x80, 0xC0)); });
    ASSERT_TRUE(choose(f.ruler, "Color"));
    QCoreApplication::processEvents();
    ASSERT_EQ(color.count(), 1);
    EXPECT_EQ(color.at(0).at(0).value<QColor>(), QColor(0x40, 0x80, 0xC0));
    EXPECT_TRUE(isColor(f.picture(), QPoint(600, 5), QColor(0x40, 0x80, 0xC0)));
}

TEST(RulerBar, AddTabDialogStoresTheTypedPosition)
{
    RulerFixture f;
    QSignalSpy help(&f.ruler, &tRulerBar::helpRequested);
    f.ruler.setCentimetres(true);

    struct Case {
        const char* typed;
        const char* button;
        std::vector<double> after;
    };
    const Case cases[] = {
        { "2.54", "OK", { 0.0, 1.0 } }, // centimetres: stored as 1 inch
        { "99", "OK", { 0.0, 1.0, 8.5 } }, // beyond the visible length: at the visible length
        { "abc", "OK", { 0.0, 1.0, 8.5 } }, // not a number: nothing
        { "0", "OK", { 0.0, 1.0, 8.5 } }, // zero: nothing
        { "3.81", "Cancel", { 0.0, 1.0, 8.5 } }, // cancelled: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        answerAddTab(c.typed, c.button);
        ASSERT_TRUE(choose(f.ruler, "Add Tab"));
        QCoreApplication::processEvents();
        const auto got = f.onDisk();
        ASSERT_EQ(got.size(), c.after.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.after[i], 1e-9);
    }

    // Help names the tabs topic.
    whenShown(TAddTabDlg::kCaption, [](QWidget* dlg) {
        for (auto* b : dlg->findChildren<QPushButton*>())
            if (b->accessibleName() == "Help")
                b->click();
        for (auto* b : dlg->findChildren<QPushButton*>())
            if (b->accessibleName() == "Cancel")
                b->click();
    });
    f.ruler.addTabFromDialog();
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toString(), "Using_Tabs");
}

TEST(RulerBar, AddTabDialogSpinsInTenthsAndNeverBelowZero)
{
    TAddTabDlg dlg;
    whenShown(TAddTabDlg::kCaption, [](QWidget* w) {
        auto* box = w->findChild<QAbstractSpinBox*>("TabPosition");
        ASSERT_NE(box, nullptr);
        box->stepDown();
        EXPECT_EQ(box->text(), "0.000");
        box->stepUp();
        box->stepUp();
        EXPECT_EQ(box->text(), "0.200");
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_DOUBLE_EQ(dlg.run(), 0.2);
}

TEST(RulerBar, PaintsTicksNumbersTabsAndTheMarker)
{
    RulerFixture f({ 2.25 });
    const QColor grey(0x80, 0x80, 0x80);
    QImage img = f.picture();
    ASSERT_EQ(img.size(), QSize(850, 20));
    // Ticks stand on the inner (bottom) edge: 8 at whole inches, 5 at halves, 3 at tenths.
    const auto tickLength = [&](int x) {
        int n = 0;
        for (int y = 18; y >= 0 && img.pixelColor(x, y) == Qt::black; --y)
            ++n;
        return n;
    };
    EXPECT_GE(tickLength(300), 8);
    EXPECT_EQ(tickLength(350), 5);
    EXPECT_EQ(tickLength(330), 3);
    EXPECT_TRUE(isColor(img, QPoint(335, 18), grey));
    // The tab strip border: silver at depth 8, black at depth 9.
    EXPECT_TRUE(isColor(img, QPoint(335, 11), QColor(0xC0, 0xC0, 0xC0)));
    EXPECT_TRUE(isColor(img, QPoint(335, 10), Qt::black));
    // The tab: a filled triangle in the strip and a line to the far edge.
    EXPECT_TRUE(isColor(img, QPoint(225, 16), Qt::magenta));
    EXPECT_TRUE(isColor(img, QPoint(225, 4), Qt::black));
    EXPECT_TRUE(isColor(img, QPoint(235, 4), grey));
    // The number 3 beside its tick.
    const auto darkIn = [](const QImage& image, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 60;
        return n;
    };
    const QRect numberArea(302, 1, 10, 8);
    EXPECT_GT(darkIn(img, numberArea), 3);

    // The marker line shows across the grey ruler and goes again.
    f.ruler.showMarker(600);
    img = f.picture();
    EXPECT_TRUE(isColor(img, QPoint(600, 5), Qt::black));
    f.ruler.showMarker(620);
    img = f.picture();
    EXPECT_TRUE(isColor(img, QPoint(600, 5), grey));
    EXPECT_TRUE(isColor(img, QPoint(620, 5), Qt::black));
    f.ruler.hideMarker();
    EXPECT_TRUE(isColor(f.picture(), QPoint(620, 5), grey));

    // Without numbers and tabs: no number, no strip border, no tab.
    f.ruler.setNumbersEnabled(false);
    f.ruler.setTabsEnabled(false);
    img = f.picture();
    EXPECT_EQ(darkIn(img, numberArea), 0);
    EXPECT_TRUE(isColor(img, QPoint(335, 10), grey));
    EXPECT_FALSE(isColor(img, QPoint(225, 16), Qt::magenta));

    // After "Delete All Tabs" only the placeholder is left and nothing is drawn for it.
    f.ruler.setTabsEnabled(true);
    f.ruler.deleteAllTabs();
    img = f.picture();
    for (int x = 0; x < 850; ++x)
        ASSERT_FALSE(isColor(img, QPoint(x, 16), Qt::magenta)) << x;
}

TEST(RulerBar, TheVerticalRulerPaintsAlongItsHeightAndScrolls)
{
    RulerFixture f({ 1.25 }, Qt::Vertical);
    QImage img = f.picture();
    ASSERT_EQ(img.size(), QSize(20, 850));
    // Ticks stand on the right edge; the tab points at it from the strip.
    EXPECT_EQ(img.pixelColor(12, 100), Qt::black);
    EXPECT_NE(img.pixelColor(12, 150), Qt::black);
    EXPECT_EQ(img.pixelColor(16, 150), Qt::black);
    EXPECT_EQ(img.pixelColor(16, 125), Qt::magenta);

    // Half the label scrolled off: the tab and the ticks move up with it.
    f.ruler.setVisibleLength(4.25);
    f.ruler.setScrollFraction(0.5); // offset (8.5 - 4.25) / 2
    img = f.picture();
    for (int y = 0; y < 850; ++y)
        ASSERT_NE(img.pixelColor(16, y), Qt::magenta) << "a tab scrolled off is not drawn, " << y;
    EXPECT_EQ(img.pixelColor(12, 175), Qt::black) << "the 3-inch tick at (3 - 2.125) x 200 px";
}

TEST(RulerBar, CentimetresPutATickPerMillimetre)
{
    RulerFixture f;
    f.ruler.setCentimetres(true);
    const QImage img = f.picture();
    // 215 ticks over 850 pixels: the whole-centimetre tick 1 lies at round(850 / 215 x 10) = 40.
    EXPECT_EQ(img.pixelColor(40, 12), Qt::black);
    EXPECT_NE(img.pixelColor(44, 12), Qt::black);
}
