// The tool bar's rules without its window: the layout of the shown buttons and the settings
// of "Configure Tool Bar".
#include "edit/ToolBarLayout.h"

#include "model/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

std::array<bool, kToolBarButtonCount> allShown()
{
    std::array<bool, kToolBarButtonCount> shown {};
    shown.fill(true);
    return shown;
}

// Buttons are 24 square and step by 25. One vertical row puts all 22 down a bar 26 wide, while two
// rows give 11 per column, with the second column at x 26 and a bar 51 wide. Horizontal swaps the
// axes, and floating shifts everything 12 down and makes the bar 12 taller.
TEST(ToolBarLayout, ButtonsGoDownOrAcrossInOneOrTwoRows)
{
    constexpr int h = 24;
    struct Case {
        int rows;
        bool horizontal;
        bool floating;
        int index; // of the shown buttons
        QPoint at;
        QSize bar;
    };
    const Case cases[] = {
        { 1, false, false, 0, { 0, 0 }, { 26, 25 * 22 + 1 } },
        { 1, false, false, 3, { 0, 75 }, { 26, 25 * 22 + 1 } },
        { 2, false, false, 10, { 0, 250 }, { 51, 25 * 11 + 1 } },
        { 2, false, false, 11, { 26, 0 }, { 51, 25 * 11 + 1 } }, // second column at h + 2
        { 2, false, false, 21, { 26, 250 }, { 51, 25 * 11 + 1 } },
        { 2, true, false, 11, { 0, 26 }, { 25 * 11 + 1, 51 } },
        { 1, true, false, 5, { 125, 0 }, { 25 * 22 + 1, 26 } },
        { 2, false, true, 11, { 26, 12 }, { 51, 25 * 11 + 1 + 12 } }, // below the caption strip
    };
    for (const Case& c : cases) {
        const ToolBarGeometry g = LayoutToolBar(allShown(), c.rows, c.horizontal, c.floating, h);
        ASSERT_EQ(g.rects.size(), size_t(kToolBarButtonCount));
        EXPECT_EQ(g.rects[size_t(c.index)], QRect(c.at, QSize(h, h)))
            << c.rows << " rows, horizontal " << c.horizontal << ", button " << c.index;
        EXPECT_EQ(g.size, c.bar) << c.rows << " rows, horizontal " << c.horizontal;
    }
}

// buttons maps each laid-out place to its button, so with buttons 1 and 4 hidden, place 1 is
// button 2 at y 25 and place 3 is button 5.
TEST(ToolBarLayout, HiddenButtonsLeaveNoGap)
{
    auto shown = allShown();
    shown[1] = false; // Text
    shown[4] = false; // Picture
    const ToolBarGeometry g = LayoutToolBar(shown, 1, false, false, 24);
    ASSERT_EQ(g.buttons.size(), 20u);
    EXPECT_EQ(g.buttons[1], 2); // Bar Code moves up under Edit
    EXPECT_EQ(g.rects[1].topLeft(), QPoint(0, 25));
    EXPECT_EQ(g.buttons[3], 5);
}

// Button order must follow the settings keys one for one; a kind with no button maps to -1.
TEST(ToolBarLayout, ButtonsMatchTheirSettingsKeys)
{
    for (int i = 0; i < kToolBarButtonCount; ++i)
        EXPECT_EQ(ToolBarButtons()[size_t(i)].key, setting::toolbar::buttons[size_t(i)]);
    EXPECT_EQ(ToolBarButtonOfKind(22), 4); // Picture
    EXPECT_EQ(ToolBarButtonOfKind(1), -1); // Select has no button
}

// The defaults are two vertical rows with every button included. After save, a new bar model reads
// back the row count, the direction and the two hidden buttons, and lays out 20 buttons.
TEST(ToolBarConfig, OkWritesEveryChoiceAndTheBarReadsThem)
{
    test::TempProgramDir dir;
    Settings settings(dir.path());
    {
        ToolBarConfig config(settings);
        EXPECT_EQ(config.rows, 2);
        EXPECT_FALSE(config.horizontal);
        for (bool on : config.include)
            EXPECT_TRUE(on);
        config.rows = 1;
        config.horizontal = true;
        config.include[3] = false; // Journal
        config.include[21] = false; // Edit Import Data
        config.save();
    }
    const ToolsBarModel bar(&settings);
    EXPECT_EQ(bar.rows(), 1);
    EXPECT_TRUE(bar.horizontal());
    EXPECT_FALSE(bar.floating());
    EXPECT_FALSE(bar.shown(3));
    EXPECT_FALSE(bar.shown(21));
    EXPECT_TRUE(bar.shown(2));
    EXPECT_FALSE(settings.toolbarButton("EditImport"));
    EXPECT_EQ(bar.geometry(24).buttons.size(), 20u);
}

} // namespace
} // namespace sk
