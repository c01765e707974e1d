// The main window's rules without widgets: recent files, geometry, menu enabling, the closing
// question and the refusals.
#include "shell/DesignerState.h"
#include "model/FieldRec.h"
#include "model/MessageNumbers.h"
#include "model/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace sk {

// Lets gtest print a Rect as {left, top, width, height} in failure messages; it sits in sk itself,
// outside the unnamed namespace, so argument-dependent lookup on Rect can find it.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

// The list holds at most five paths, newest first.
TEST(RecentFiles, MovesToFrontDropsOldestAndSkipsNoname)
{
    RecentFiles recent;
    // Each add puts its path in front, so five adds come back in reverse order.
    for (const char* p : { "/t/a.lbz", "/t/b.lbz", "/t/c.lbz", "/t/d.lbz", "/t/e.lbz" })
        recent.add(p);
    EXPECT_EQ(recent.paths(),
        (std::vector<std::string> { "/t/e.lbz", "/t/d.lbz", "/t/c.lbz", "/t/b.lbz", "/t/a.lbz" }));

    recent.add("/t/c.lbz"); // already held: moves to the front, nothing dropped
    EXPECT_EQ(recent.paths(),
        (std::vector<std::string> { "/t/c.lbz", "/t/e.lbz", "/t/d.lbz", "/t/b.lbz", "/t/a.lbz" }));

    recent.add("/t/f.lbz"); // a sixth: the oldest goes
    EXPECT_EQ(recent.paths(),
        (std::vector<std::string> { "/t/f.lbz", "/t/c.lbz", "/t/e.lbz", "/t/d.lbz", "/t/b.lbz" }));

    // Neither "noname" nor an empty path is taken: the front and the count stay as they were.
    recent.add("noname");
    recent.add("");
    EXPECT_EQ(recent.paths().front(), "/t/f.lbz");
    EXPECT_EQ(recent.paths().size(), 5u);
}

// Saving writes the picklist from slot 1, newest first; a slot never written reads back as an
// empty string.
TEST(RecentFiles, RoundTripsThroughPicklist)
{
    test::TempProgramDir dir;
    Settings settings(dir.path());
    RecentFiles recent;
    recent.add("/t/old.lbz");
    recent.add("/t/new.lbz");
    ASSERT_TRUE(recent.save(settings));
    EXPECT_EQ(settings.recentFile(1), "/t/new.lbz");
    EXPECT_EQ(settings.recentFile(2), "/t/old.lbz");
    EXPECT_EQ(settings.recentFile(3), "");

    // Gaps and repeats written by hand are read as one list without them.
    settings.setRecentFile(3, "/t/new.lbz");
    // Slot 3 now repeats slot 1 and slot 4 is empty; loading keeps only the first occurrence of
    // each path and closes the gap, so slot 5 becomes the third entry.
    settings.setRecentFile(5, "/t/far.lbz");
    RecentFiles read;
    read.load(settings);
    EXPECT_EQ(read.paths(), (std::vector<std::string> { "/t/new.lbz", "/t/old.lbz", "/t/far.lbz" }));
}

// Field number 0 gives the bare "Fld:", and the group flag shows GRP in place of whatever number
// is passed.
TEST(DesignerCaptions, CaptionFieldButtonViewAndUnit)
{
    EXPECT_EQ(CaptionFor("/home/u/a.lbz"), "KOV - /home/u/a.lbz");
    EXPECT_EQ(CaptionFor("noname"), "KOV - noname");
    EXPECT_EQ(FieldButtonCaption(0, false), "Fld:");
    EXPECT_EQ(FieldButtonCaption(12, false), "Fld: 12");
    EXPECT_EQ(FieldButtonCaption(3, true), "Fld: GRP");

    // A new view starts in label mode with inches; switching to centimetres sets the factor to
    // 2.54.
    DesignerView view;
    EXPECT_EQ(view.modeLabel(), "LBL");
    view.setMode(ViewMode::Overlay);
    EXPECT_EQ(view.modeLabel(), "OVL");
    view.setMode(ViewMode::Preview);
    EXPECT_EQ(view.modeLabel(), "PRE");
    EXPECT_EQ(view.unitLabel(), "inch");
    view.setCentimetres(true);
    EXPECT_EQ(view.unitLabel(), "cm");
    EXPECT_DOUBLE_EQ(view.unitFactor(), 2.54);
}

// Text fields are described by font name, size and style words; bar codes by symbology and
// density; boxes and pictures by a fixed word.
TEST(DesignerCaptions, FontDescriptions)
{
    pFastRec text;
    text.type = FieldType::Text;
    text.mainFont = { "Arial", 13, StyleBold | StyleItalic, kBlack, 0 };
    EXPECT_EQ(FieldFontDescription(text), "Arial 13 Bold Italic");
    pFastRec code;
    code.type = FieldType::Code39;
    code.density = Density::Medium;
    EXPECT_EQ(FieldFontDescription(code), "Code 39 Medium");
    pFastRec box;
    box.type = FieldType::Box;
    EXPECT_EQ(FieldFontDescription(box), "BOX");
    pFastRec picture;
    picture.type = FieldType::Picture;
    EXPECT_EQ(FieldFontDescription(picture), "IMAGE");
}

TEST(DesignerView, ZoomTakesOnlyTheMenuFactorsAndNumberSwitchesDepend)
{
    DesignerView view;
    // Only the zoom menu's factors are taken; a refused value such as 2.5 or 0 leaves the last
    // accepted one, here 1.0.
    for (double z : { 1.5, 2.0, 3.0, 1.0 }) {
        EXPECT_TRUE(view.setZoom(z));
        EXPECT_DOUBLE_EQ(view.zoom(), z);
    }
    EXPECT_FALSE(view.setZoom(2.5));
    EXPECT_FALSE(view.setZoom(0.0));
    EXPECT_DOUBLE_EQ(view.zoom(), 1.0);

    // The import numbers switch is enabled only while not all field numbers are displayed.
    EXPECT_TRUE(view.importNumbersSwitchEnabled());
    view.setDisplayAllFieldNumbers(true);
    EXPECT_FALSE(view.importNumbersSwitchEnabled());
    view.setDisplayAllFieldNumbers(false);
    EXPECT_TRUE(view.importNumbersSwitchEnabled());
}

// One restore case: the stored rectangle, the screen it is restored on, and the rectangle expected
// back.
struct GeometryCase {
    const char* what;
    Rect stored;
    Rect screen;
    Rect expected;
};

TEST(RestoredGeometry, StaysOnTheScreen)
{
    const Rect screen { 0, 0, 1280, 1024 };
    // Traced numbers: a width of 1920 on a 1280 screen becomes 1279; x 3000 with width 800 moves
    // to 1280 - 800 = 480; y 5000 with height 600 moves to 1024 - 600 = 424; a rectangle too large
    // both ways becomes 1279 by 1023 at 1,1; zero, negative and tiny sizes take the default 1180
    // by 924, the screen less 100 each way; a second screen starting at x 1280 pulls x 0 up to
    // 1280.
    const GeometryCase cases[] = {
        { "fits as stored", { 50, 50, 1000, 800 }, screen, { 50, 50, 1000, 800 } },
        { "wider than the screen", { 0, 0, 1920, 800 }, screen, { 0, 0, 1279, 800 } },
        { "taller than the screen", { 0, 0, 1000, 1200 }, screen, { 0, 0, 1000, 1023 } },
        { "both, from a larger screen", { 50, 50, 2560, 1440 }, screen, { 1, 1, 1279, 1023 } },
        { "right of the screen", { 3000, 100, 800, 600 }, screen, { 480, 100, 800, 600 } },
        { "below the screen", { 100, 5000, 800, 600 }, screen, { 100, 424, 800, 600 } },
        { "minimised position", { -32000, -32000, 800, 600 }, screen, { 0, 0, 800, 600 } },
        { "half off to the left", { -400, 10, 800, 600 }, screen, { 0, 10, 800, 600 } },
        { "zero size", { 50, 50, 0, 0 }, screen, { 50, 50, 1180, 924 } },
        { "negative size", { 50, 50, -5, -70000 }, screen, { 50, 50, 1180, 924 } },
        { "tiny size", { 50, 50, 20, 30 }, screen, { 50, 50, 1180, 924 } },
        { "huge size", { 50, 50, 2147483647, 2147483647 }, screen, { 1, 1, 1279, 1023 } },
        { "second screen to the right", { 1500, 100, 800, 600 }, { 1280, 0, 1024, 768 },
            { 1500, 100, 800, 600 } },
        { "second screen, off its left", { 0, 100, 800, 600 }, { 1280, 0, 1024, 768 },
            { 1280, 100, 800, 600 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestoredGeometry(c.stored, c.screen), c.expected) << c.what;
}

// With no stored geometry the defaults come from the screen size; storing keeps oversized values
// as given, and only restoring clamps them.
TEST(StoredGeometry, RoundTripsThroughTheSettingsAndDefaults)
{
    test::TempProgramDir dir;
    Settings settings(dir.path());
    settings.setScreenSize(1280, 1024);
    EXPECT_EQ(StoredGeometry(settings), (Rect { 50, 50, 1180, 924 })); // the defaults
    ASSERT_TRUE(StoreGeometry(settings, { 10, 20, 3000, 2000 }));
    EXPECT_EQ(StoredGeometry(settings), (Rect { 10, 20, 3000, 2000 }));
    EXPECT_EQ(RestoredGeometry(StoredGeometry(settings), { 0, 0, 1280, 1024 }), (Rect { 1, 1, 1279, 1023 }));
}

// MenuInputs are, in order: view, current field, serial field, record table, undo, all numbers
// shown, connected data file; MenuEnabling lists zoom, Font, Attribs, Ledgra Edit, Master Serial,
// Undo, import numbers switch and Import Data File, the last left false when omitted.
TEST(MenuEnabling, FollowsViewFieldSerialRecordTableAndImportFile)
{
    struct Case {
        const char* what;
        MenuInputs in;
        MenuEnabling expected;
    };
    const Case cases[] = {
        { "label view, nothing current", {}, { true, false, false, false, false, false, true } },
        { "overlay view disables zoom", { ViewMode::Overlay },
            { false, false, false, false, false, false, true } },
        { "a current field enables Font and Attribs", { ViewMode::Label, true },
            { true, true, true, false, false, false, true } },
        { "a serial field enables Master Serial", { ViewMode::Label, true, true },
            { true, true, true, false, true, false, true } },
        { "a serial flag without a current field does not", { ViewMode::Label, false, true },
            { true, false, false, false, false, false, true } },
        { "record table enables Ledgra Edit", { ViewMode::Label, false, false, true },
            { true, false, false, true, false, false, true } },
        { "undo", { ViewMode::Label, false, false, false, true },
            { true, false, false, false, false, true, true } },
        { "all numbers disable the import numbers switch",
            { ViewMode::Label, false, false, false, false, true },
            { true, false, false, false, false, false, false } },
        { "a connected data file enables Import Data File",
            { ViewMode::Label, false, false, false, false, false, true },
            { true, false, false, false, false, false, true, true } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuEnablingFor(c.in), c.expected) << c.what;
}

TEST(ClosingQuestion, ThreeWayAnswersDecide)
{
    // Ok saves then closes, Cancel closes without saving, Abort keeps the window open; each asks
    // once with a three-way box.
    const std::pair<BoxResult, CloseOutcome> answers[] = {
        { BoxResult::Ok, CloseOutcome::SaveAndClose },
        { BoxResult::Cancel, CloseOutcome::Close },
        { BoxResult::Abort, CloseOutcome::KeepOpen },
    };
    for (const auto& [answer, outcome] : answers) {
        test::RecordingReporter r;
        r.presenter.script(answer);
        EXPECT_EQ(AskBeforeClosing(r.reporter, true), outcome);
        ASSERT_EQ(r.presenter.shown.size(), 1u);
        EXPECT_EQ(r.presenter.shown[0].number, kMsgAskSaveChanges);
        EXPECT_EQ(r.presenter.shown[0].kind, BoxKind::ThreeWay);
    }
    // An unmodified template closes without any question.
    test::RecordingReporter unmodified;
    EXPECT_EQ(AskBeforeClosing(unmodified.reporter, false), CloseOutcome::Close);
    EXPECT_TRUE(unmodified.presenter.shown.empty());
}

TEST(NewQuestion, AsksOnlyWhenModified)
{
    // The scripted Cancel answers the first question only; after that the presenter answers OK, so
    // the second call returns true.
    test::RecordingReporter r;
    r.presenter.script(BoxResult::Cancel);
    EXPECT_FALSE(AskSaveBeforeNew(r.reporter, true));
    EXPECT_TRUE(AskSaveBeforeNew(r.reporter, true)); // scripted answers used up: OK
    // Unmodified returns false without asking, so only two questions are recorded, both as Confirm
    // boxes.
    EXPECT_FALSE(AskSaveBeforeNew(r.reporter, false));
    EXPECT_EQ(r.presenter.numbers(), (std::vector<int> { kMsgAskSaveChanges, kMsgAskSaveChanges }));
    EXPECT_EQ(r.presenter.shown[0].kind, BoxKind::Confirm);
}

TEST(NewQuestion, ReplacingAModifiedTemplateKeepsItWhenTheSaveFails)
{
    struct Case {
        const char* what;
        bool modified;
        BoxResult answer;
        bool saves;
        bool ready;
        int saveCalls;
    };
    // The save callback runs only when a modified template is answered with OK, and a failing save
    // is the only case that leaves it not ready to replace.
    const Case cases[] = {
        { "unmodified: no question", false, BoxResult::Ok, true, true, 0 },
        { "Cancel: replaced unsaved", true, BoxResult::Cancel, true, true, 0 },
        { "OK, saved", true, BoxResult::Ok, true, true, 1 },
        { "OK, the save fails: kept", true, BoxResult::Ok, false, false, 1 },
    };
    for (const Case& c : cases) {
        test::RecordingReporter r;
        r.presenter.script(c.answer);
        int calls = 0;
        EXPECT_EQ(ReadyToReplaceTemplate(r.reporter, c.modified,
                      [&] {
                          ++calls;
                          return c.saves;
                      }),
            c.ready)
            << c.what;
        EXPECT_EQ(calls, c.saveCalls) << c.what;
        EXPECT_EQ(r.presenter.shown.size(), c.modified ? 1u : 0u) << c.what;
    }
}

TEST(Refusals, TifSizePromptsAndRecordTable)
{
    test::RecordingReporter r;
    // The cases put the limit at width plus height of 5 inches: 4 + 1 passes, 4 + 1.001 fails.
    EXPECT_TRUE(CheckTifLabelSize(r.reporter, 4.0, 1.0)); // exactly 5 inches
    EXPECT_TRUE(CheckTifLabelSize(r.reporter, 2.625, 1.0));
    EXPECT_TRUE(r.presenter.shown.empty());
    // Each refusal shows one Ok box with kMsgLabelTooLargeForTif.
    EXPECT_FALSE(CheckTifLabelSize(r.reporter, 4.0, 6.0));
    EXPECT_FALSE(CheckTifLabelSize(r.reporter, 4.0, 1.001));
    EXPECT_EQ(r.presenter.numbers(), (std::vector<int> { kMsgLabelTooLargeForTif, kMsgLabelTooLargeForTif }));
    EXPECT_EQ(r.presenter.shown[0].kind, BoxKind::Ok);

    test::RecordingReporter p;
    // A count of 0 is refused with kMsgNoImportableField; a record table is refused for "noname"
    // or an empty path with kMsgNoTemplateForLedgra, and passing checks show nothing, so three
    // messages are recorded.
    EXPECT_FALSE(CheckPromptEditor(p.reporter, 0));
    EXPECT_TRUE(CheckPromptEditor(p.reporter, 1));
    EXPECT_FALSE(CheckRecordTableCreation(p.reporter, "noname"));
    EXPECT_FALSE(CheckRecordTableCreation(p.reporter, ""));
    EXPECT_TRUE(CheckRecordTableCreation(p.reporter, "/t/a.lbz"));
    EXPECT_EQ(p.presenter.numbers(),
        (std::vector<int> { kMsgNoImportableField, kMsgNoTemplateForLedgra, kMsgNoTemplateForLedgra }));
}

} // namespace
} // namespace sk
