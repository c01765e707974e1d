// The designer's main window driven headless: menus, opening, saving, views and closing, checked
// by what the user sees (captions, status and field line) and what lands on disk.
#include "shell/ui/KovControl.h"
#include "model/FieldRow.h"
#include "model/FormData.h"
#include "model/MessageNumbers.h"
#include "model/Settings.h"
#include "render/ui/FieldsForm.h"
#include "render/ui/RulerBar.h"
#include "render/ui/ZoomNavForm.h"
#include "shell/ui/HelpBrowser.h"
#include "shell/ui/HelpSystem.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace sk {
namespace {

namespace fs = std::filesystem;

// Samples are taken from the built program directory, not from the test's temporary one.
fs::path sample(const std::string& name)
{
    return test::builtProgramDir() / "samples" / name;
}
QString qpath(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// A main window over a fresh program directory, with a recording reporter and the later
// windows' commands collected.
struct Designer {
    // The constructor prepares only the context and settings. The window is built later by open(),
    // so a test can change settings before the window reads them.
    Designer()
    {
        context.programDir = dir.path();
        context.settings = &settings;
        context.reporter = &messages.reporter;
        // Pictures of the samples are found beside them, as in an installed program directory.
        fs::create_directories(dir.path() / "samples");
        fs::copy_file(sample("stikora-logo.png"), dir.path() / "samples" / "stikora-logo.png");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The primary screen's available area is stored before the first open(). The start test
        // relies on it when it writes sizes larger than the screen.
        settings.setScreenSize(screen.width(), screen.height());
    }
    // Each call builds a new window, and the unique_ptr destroys the previous one; this is how
    // tests stand in for the next start of the program. The hooks are installed before
    // StartupLoad, so commands run at start already reach them.
    TKOVcontrol& open()
    {
        window = std::make_unique<TKOVcontrol>(context);
        // Commands that open later windows are collected here as captions instead of opening
        // anything.
        window->setLaterWindowHook([this](const QString& command) { later.push_back(command); });
        // Dialogs are answered from dialogAnswers, front first. When the queue is empty the answer
        // is an empty optional. The filter and kind of every call are recorded either way, so
        // tests can check what the dialog asked for.
        window->setFileDialogHook([this](FileDialogKind kind, const QString&, const QString& filter) {
            dialogFilters.push_back(filter);
            std::optional<QString> answer;
            if (!dialogAnswers.empty()) {
                answer = dialogAnswers.front();
                dialogAnswers.erase(dialogAnswers.begin());
            }
            dialogKinds.push_back(kind);
            return answer;
        });
        window->StartupLoad();
        return *window;
    }
    // A push button of the object name is tried before a label, because the status line holds
    // both. "<missing>" means neither exists.
    QString text(const char* objectName) const
    {
        if (auto* b = window->findChild<QPushButton*>(QString::fromLatin1(objectName)))
            return b->text();
        if (auto* l = window->findChild<QLabel*>(QString::fromLatin1(objectName)))
            return l->text();
        return QStringLiteral("<missing>");
    }
    // Unlike the import tests' helper, this one does not require the action to be enabled. Tests
    // can therefore fire refused commands and check the box that comes up.
    void trigger(const char* path)
    {
        QAction* a = window->action(QString::fromLatin1(path));
        ASSERT_NE(a, nullptr) << path;
        a->trigger();
    }

    // dir is declared first because settings uses its path. window is declared after messages and
    // settings, so it is destroyed before the reporter and settings it points to.
    test::TempProgramDir dir;
    test::RecordingReporter messages;
    Settings settings { dir.path() };
    ProgramContext context;
    std::unique_ptr<TKOVcontrol> window;
    std::vector<QString> later;
    std::vector<std::optional<QString>> dialogAnswers;
    std::vector<QString> dialogFilters;
    std::vector<FileDialogKind> dialogKinds;
};

// The stored part of each entry: what drawing derives (extents, prepared and shown text,
// selection) left out.
std::vector<pFastRec> stored(const FieldList& list)
{
    // The entries are copied and then everything drawing fills in is cleared. Two lists then
    // compare equal when they hold the same template data, however they were drawn.
    std::vector<pFastRec> out = list.entries();
    for (pFastRec& f : out) {
        f.right = f.bottom = 0;
        f.workData.clear();
        f.printData.clear();
        f.shownText.clear();
        f.selected = false;
    }
    return out;
}

// The label fields as they stand in savelbl.dbf.
FieldList tableFields(const fs::path& programDir, const char* table = "savelbl.dbf")
{
    // A table that cannot be opened gives an empty list, so a missing table compares as no fields.
    FieldList list;
    dbf::DbfTable t;
    if (t.open(programDir / table))
        LoadTableIntoFieldList(t, list, nullptr);
    return list;
}

TEST(KovControlMenus, EveryCaptionAndShortcutOfTheCommandTable)
{
    Designer d;
    TKOVcontrol& w = d.open();
    struct Entry {
        const char* path;
        QKeySequence shortcut;
    };
    const Entry entries[] = {
        { "File/&New", {} },
        { "File/&Open...", {} },
        { "File/&Save", {} },
        { "File/Save &As...", {} },
        { "File/Save As &TIF", {} },
        { "File/Print Preview", {} },
        { "File/Print w/Prompts", {} },
        { "File/&Print...", {} },
        { "File/P&rint Setup...", {} },
        { "File/&Import", {} },
        { "File/E&xit", {} },
        { "Edit/&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z) },
        { "Edit/Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X) },
        { "Edit/&Copy", QKeySequence(Qt::CTRL | Qt::Key_C) },
        { "Edit/&Paste", QKeySequence(Qt::CTRL | Qt::Key_V) },
        { "Edit/&Master Serial", {} },
        { "Edit/&Import Data File", {} },
        { "Edit/&Prompts/&Edit", {} },
        { "Edit/Led&gra/C&reate", {} },
        { "Edit/Led&gra/&Edit", {} },
        { "Edit/P&references/Toolbar/Active Tool Options", {} },
        { "Edit/P&references/Toolbar/1 Row", {} },
        { "Edit/P&references/Toolbar/2 Rows", {} },
        { "Edit/P&references/Toolbar/Vertical", {} },
        { "Edit/P&references/Toolbar/Horizontal", {} },
        { "Edit/P&references/Toolbar/Floating", {} },
        { "Edit/P&references/Rulers/Units (inch/cm)", {} },
        { "Edit/P&references/Rulers/Color", {} },
        { "Edit/P&references/Rulers/Enable Tabs", {} },
        { "View/Label", {} },
        { "View/Overlay", {} },
        { "View/Zoom/100%", {} },
        { "View/Zoom/150%", {} },
        { "View/Zoom/200%", {} },
        { "View/Zoom/300%", {} },
        { "View/Display All Field Numbers", {} },
        { "View/Display Fld #s for Import Allowed", {} },
        { "View/Field Chart", {} },
        { "View/Tool Bar", {} },
        { "View/Rulers", {} },
        { "View/Tabs", {} },
        { "View/Status Bar", {} },
        { "View/Print Log", {} },
        { "Form/&Setup", {} },
        { "Tools/Text", {} },
        { "Tools/Bar Code", {} },
        { "Tools/Journal", {} },
        { "Tools/Picture", {} },
        { "Tools/Line", {} },
        { "Tools/Box", {} },
        { "Tools/Filled Box", {} },
        { "Tools/Circle", {} },
        { "Tools/Filled Circle", {} },
        { "Tools/Edit", {} },
        { "Tools/Select", {} },
        { "Tools/Delete", {} },
        { "Tools/Zoom", {} },
        { "Tools/Active Tool Options", {} },
        { "Tools/Customize Toolbar", {} },
        { "Tools/Ledgra Maintenance", {} },
        { "Tools/Custom Density Installer", {} },
        { "Tools/Reload Density Table", {} },
        { "Help/&Contents", {} },
        { "Help/&Index", {} },
        { "Help/&Search for Help On...", {} },
        { "Help/&How to Use Help", {} },
        { "Help/Print Template Summary", {} },
        { "Help/&About...", {} },
    };
    for (const Entry& e : entries) {
        const QString path = QString::fromLatin1(e.path);
        QAction* a = w.action(path);
        ASSERT_NE(a, nullptr) << e.path;
        // The caption is what follows the menu's path (a caption may hold "/" itself).
        EXPECT_TRUE(path.endsWith(QLatin1Char('/') + a->text())) << e.path;
        EXPECT_FALSE(a->text().isEmpty()) << e.path;
        // A default QKeySequence means no shortcut. Only the four Edit entries Undo, Cut, Copy and
        // Paste carry one.
        EXPECT_EQ(a->shortcut(), e.shortcut) << e.path;
        // Reachable through the menu bar as the user sees it.
        QWidget* owner = a->associatedObjects().isEmpty()
            ? nullptr
            : qobject_cast<QWidget*>(a->associatedObjects().front());
        EXPECT_NE(qobject_cast<QMenu*>(owner), nullptr) << e.path;
    }
    // The 300% entry exists in the table but stays hidden while 200% shows.
    EXPECT_FALSE(w.action("View/Zoom/300%")->isVisible());
    EXPECT_TRUE(w.action("View/Zoom/200%")->isVisible());

    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles << a->text().remove(QLatin1Char('&'));
    EXPECT_EQ(titles, (QStringList { "File", "Edit", "View", "Form", "Tools", "Help" }));

    // The five recent-file entries close the File menu.
    const QList<QAction*> file = w.menuBar()->actions().front()->menu()->actions();
    // The last five actions of the File menu must be exactly the recentActions objects, in the
    // same order.
    ASSERT_GE(file.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(file[file.size() - 5 + i], w.recentActions()[size_t(i)]);

    // The window background's pop-up: "Form", "Printer", "Color" and a hidden "Font".
    QStringList background;
    for (QAction* a : w.backgroundMenu()->actions())
        background << a->text() + (a->isVisible() ? "" : " (hidden)");
    EXPECT_EQ(background, (QStringList { "Form", "Printer", "Color", "Font (hidden)" }));
}

TEST(KovControlMenus, EveryControlHasAnAccessibleName)
{
    Designer d;
    TKOVcontrol& w = d.open();
    // These object names cover the status line and the field line. Each of them must carry a
    // non-empty accessible name.
    for (const char* name : { "unitButton", "fieldButton", "X", "Y", "View", "Font description", "Data",
             "Font", "Attribs", "Modified", "Import" }) {
        QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_FALSE(c->accessibleName().isEmpty()) << name;
    }
    // Every push button in the window is checked, and its text names it in a failure.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->text().toStdString();
    EXPECT_EQ(
        QApplication::applicationDisplayName().isEmpty() ? QString(" Stikora/32") : QString(" Stikora/32"),
        QString::fromLatin1(TKOVcontrol::kApplicationTitle));
}

TEST(KovControlStart, EmptyTemplateWithStatusLineAndFieldLine)
{
    Designer d;
    TKOVcontrol& w = d.open();
    // With no template open the caption ends in "noname".
    EXPECT_EQ(w.windowTitle(), "KOV - noname");
    EXPECT_EQ(d.text("unitButton"), "inch");
    EXPECT_EQ(d.text("fieldButton"), "Fld:");
    EXPECT_EQ(d.text("View"), "LBL");
    EXPECT_EQ(w.session().fields().count(), 0);
    EXPECT_FALSE(w.findChild<QPushButton*>("Font")->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton*>("Attribs")->isEnabled());
    EXPECT_TRUE(w.findChild<QLabel*>("Modified")->isHidden());
    EXPECT_TRUE(d.messages.presenter.shown.empty());
}

TEST(KovControlFiles, OpenSampleSetsCaptionAndPicklist)
{
    Designer d;
    TKOVcontrol& w = d.open();
    const QString path = qpath(sample("address-sheet.lbz"));
    // The answer is queued before the trigger, because the dialog hook takes it from the front
    // when the dialog is asked for.
    d.dialogAnswers.push_back(path);
    d.trigger("File/&Open...");
    ASSERT_EQ(d.dialogKinds.size(), 1u);
    EXPECT_EQ(d.dialogFilters.front(), "Label Templates (*.LBZ);;All Files (*.*)");

    EXPECT_EQ(w.windowTitle(), "KOV - " + path);
    EXPECT_GT(w.session().fields().count(), 0);
    // The fields shown equal those stored in savelbl.dbf in the program directory, so opening
    // loads the template through that working table.
    EXPECT_EQ(stored(w.session().fields()), stored(tableFields(d.dir.path())));
    EXPECT_EQ(d.settings.get(setting::program::templatePath), path.toStdString());
    // Only the first recent entry is filled; the second stays hidden.
    ASSERT_TRUE(w.recentActions()[0]->isVisible());
    EXPECT_EQ(w.recentActions()[0]->text(), path);
    EXPECT_FALSE(w.recentActions()[1]->isVisible());

    // Closing stores the list; the next start shows it and reopens the template.
    ASSERT_TRUE(w.close());
    EXPECT_EQ(d.settings.recentFile(1), path.toStdString());
    // A second open() acts as the next start: it shows the stored list and reopens the stored
    // template.
    TKOVcontrol& again = d.open();
    EXPECT_EQ(again.windowTitle(), "KOV - " + path);
    EXPECT_EQ(again.recentActions()[0]->text(), path);

    // A recent entry opens its template; opening moves it to the front.
    const QString other = qpath(sample("product-label.lbz"));
    ASSERT_TRUE(again.OpenTemplateFile(other));
    EXPECT_EQ(again.recentActions()[0]->text(), other);
    EXPECT_EQ(again.recentActions()[1]->text(), path);
    // Triggering the second recent entry reopens that template and moves it back to the front.
    again.recentActions()[1]->trigger();
    EXPECT_EQ(again.windowTitle(), "KOV - " + path);
    EXPECT_EQ(again.recentActions()[0]->text(), path);
    EXPECT_TRUE(d.messages.presenter.shown.empty());
}

TEST(KovControlFiles, FailedOpenLeavesThePreviousTemplate)
{
    Designer d;
    TKOVcontrol& w = d.open();
    const QString path = qpath(sample("shipping-label.lbz"));
    ASSERT_TRUE(w.OpenTemplateFile(path));
    const FieldList before = w.session().fields();
    // The working table's bytes are kept to show the failed opens never write it.
    const std::string savelbl = test::readFile(d.dir.file("savelbl.dbf"));

    // A file that is no archive: the conversion offer (message 2 with 182), declined.
    d.dir.write("broken.lbz", "this is not a zip archive");
    // Cancel declines the conversion offer for the broken archive.
    d.messages.presenter.script(BoxResult::Cancel);
    EXPECT_FALSE(w.OpenTemplateFile(qpath(d.dir.file("broken.lbz"))));
    // A file that does not exist: message 2.
    EXPECT_FALSE(w.OpenTemplateFile(qpath(d.dir.file("missing.lbz"))));
    // Each failed open shows one box numbered kMsgFileNotFound, so the list has two entries.
    EXPECT_EQ(d.messages.presenter.numbers(), (std::vector<int> { kMsgFileNotFound, kMsgFileNotFound }));

    // Caption, fields, working table and recent list all still show the shipping label. Neither
    // failed path entered the list.
    EXPECT_EQ(w.windowTitle(), "KOV - " + path);
    EXPECT_EQ(stored(w.session().fields()), stored(before));
    EXPECT_EQ(test::readFile(d.dir.file("savelbl.dbf")), savelbl);
    EXPECT_EQ(w.recentActions()[0]->text(), path);
    EXPECT_FALSE(w.recentActions()[1]->isVisible());
}

TEST(KovControlViews, OverlayThenLabelLeavesTheLabelFieldsUnchanged)
{
    Designer d;
    TKOVcontrol& w = d.open();
    ASSERT_TRUE(w.OpenTemplateFile(qpath(sample("asset-tags.lbz"))));
    const FieldList label = w.session().fields();
    ASSERT_GT(label.count(), 0);

    // The overlay view loads its fields from saveovl.dbf, and the Zoom submenu is disabled while
    // it shows.
    d.trigger("View/Overlay");
    EXPECT_EQ(d.text("View"), "OVL");
    EXPECT_FALSE(w.action("View/Zoom")->isEnabled());
    EXPECT_TRUE(w.action("View/Overlay")->isChecked());
    EXPECT_EQ(stored(w.session().fields()), stored(tableFields(d.dir.path(), "saveovl.dbf")));

    // Back in label view, the label fields return unchanged, and savelbl.dbf still holds exactly
    // them.
    d.trigger("View/Label");
    EXPECT_EQ(d.text("View"), "LBL");
    EXPECT_TRUE(w.action("View/Zoom")->isEnabled());
    EXPECT_EQ(stored(w.session().fields()), stored(label));
    EXPECT_EQ(stored(tableFields(d.dir.path())), stored(label));
}

TEST(KovControlViews, ChangedLabelFieldsAreWrittenBackBeforeTheOverlayShows)
{
    Designer d;
    TKOVcontrol& w = d.open();
    ASSERT_TRUE(w.OpenTemplateFile(qpath(sample("product-label.lbz"))));
    // Field 1 is edited directly and the list marked modified, so the view switch sees a change to
    // write.
    w.session().fields().at(1).data = "CHANGED";
    w.session().fields().setModified();
    d.trigger("View/Overlay");
    // The switch wrote the changed label fields to savelbl.dbf before the overlay was loaded.
    EXPECT_EQ(tableFields(d.dir.path()).at(1).data, "CHANGED");
    d.trigger("View/Label");
    EXPECT_EQ(w.session().fields().at(1).data, "CHANGED");
    // The template stays modified across the view change.
    EXPECT_TRUE(w.session().modified());
    EXPECT_FALSE(w.findChild<QLabel*>("Modified")->isHidden());
}

TEST(KovControlViews, ZoomAndDisplaySwitches)
{
    Designer d;
    TKOVcontrol& w = d.open();
    d.trigger("View/Zoom/200%");
    // Zoom 200% gives a factor of 2.0 and puts the check mark on its entry.
    EXPECT_DOUBLE_EQ(w.session().view().zoom(), 2.0);
    EXPECT_TRUE(w.action("View/Zoom/200%")->isChecked());
    // While all field numbers are shown, the import-only variant is disabled. A second trigger
    // turns the first off again.
    d.trigger("View/Display All Field Numbers");
    EXPECT_FALSE(w.action("View/Display Fld #s for Import Allowed")->isEnabled());
    d.trigger("View/Display All Field Numbers");
    EXPECT_TRUE(w.action("View/Display Fld #s for Import Allowed")->isEnabled());

    // Each display switch is written to settings at once, not only when the window closes.
    d.trigger("View/Status Bar");
    EXPECT_FALSE(d.settings.get(setting::program::statusBarVis));
    d.trigger("View/Rulers");
    EXPECT_FALSE(d.settings.get(setting::program::rulersVis));
    EXPECT_TRUE(w.horizontalRulerWidget()->isHidden());
    d.trigger("View/Tabs");
    EXPECT_FALSE(d.settings.get(setting::program::tabsVis));

    // The next start restores them.
    TKOVcontrol& again = d.open();
    EXPECT_FALSE(again.action("View/Status Bar")->isChecked());
    EXPECT_TRUE(again.statusBar()->isHidden());
    EXPECT_FALSE(again.action("View/Rulers")->isChecked());
    EXPECT_TRUE(again.verticalRulerWidget()->isHidden());
    EXPECT_TRUE(again.action("View/Tool Bar")->isChecked());
}

TEST(KovControlViews, ZoomNavigatorFollowsTheZoomWhenTheZoomToolAsksForIt)
{
    Designer d;
    TKOVcontrol& w = d.open();
    w.show();
    ASSERT_TRUE(w.OpenTemplateFile(qpath(sample("shipping-label.lbz"))));
    d.trigger("View/Zoom/150%");
    EXPECT_FALSE(w.zoomNavigator()->isVisible()); // EnableNav is off by default

    // Turning on EnableNav in the ZOOMTOOL section takes effect at the next zoom command, without
    // a restart.
    d.settings.setBoolean("ZOOMTOOL", "EnableNav", true);
    d.trigger("View/Zoom/200%");
    EXPECT_TRUE(w.zoomNavigator()->isVisible());
    // The navigator's title carries the current zoom percentage and follows each change.
    EXPECT_EQ(w.zoomNavigator()->windowTitle(), "Zoom Navigator (200%)");
    d.trigger("View/Zoom/150%");
    EXPECT_EQ(w.zoomNavigator()->windowTitle(), "Zoom Navigator (150%)");
    // The overlay view hides the navigator, and after returning it stays hidden at 100%.
    d.trigger("View/Overlay");
    EXPECT_FALSE(w.zoomNavigator()->isVisible());
    d.trigger("View/Label");
    d.trigger("View/Zoom/100%");
    EXPECT_FALSE(w.zoomNavigator()->isVisible());
}

TEST(KovControlViews, BarcodesUseTheirFontsOnlyWhenEveryOneLoads)
{
    Designer d;
    TKOVcontrol& w = d.open();
    std::vector<std::pair<int, int>> asked;
    bool loads = true;
    // The loader records each request as (symbology, density) and answers with `loads`, so the
    // test decides whether fonts load.
    w.setBarcodeFontLoader([&](int symbology, int density, int) {
        asked.emplace_back(symbology, density);
        return loads;
    });
    const QString path = qpath(sample("asset-tags.lbz"));
    ASSERT_TRUE(w.OpenTemplateFile(path));
    // Each FormData is a short-lived object that writes the TrueType choice into formdata.dbf.
    // syncCanvas then reads the choice back.
    FormData(d.dir.file("formdata.dbf"), nullptr).setTrueType(true);
    struct Case {
        const char* what;
        bool trueType;
        bool loads;
        bool bars;
    };
    // bitmapBarcodes is false only when TrueType is chosen and every font loads. A single failed
    // font, or Bitmap chosen, gives bitmap bars.
    const Case cases[] = {
        { "fonts load", true, true, false },
        { "a font fails", true, false, true },
        { "Bitmap bars chosen", false, true, true },
    };
    for (const Case& c : cases) {
        FormData(d.dir.file("formdata.dbf"), nullptr).setTrueType(c.trueType);
        loads = c.loads;
        // The request list is cleared for each case, so front() is the first font asked for by
        // this sync.
        asked.clear();
        w.syncCanvas();
        EXPECT_EQ(w.canvasWidget()->drawState().bitmapBarcodes, c.bars) << c.what;
        // The request is checked only in the TrueType cases. The asset-tags sample's first request
        // must be its Code 39 field at medium density.
        if (c.trueType) { // the Code 39 field's font was asked for
            ASSERT_FALSE(asked.empty()) << c.what;
            EXPECT_EQ(asked.front(), (std::pair<int, int> { int(FieldType::Code39), int(Density::Medium) }))
                << c.what;
        }
    }
    // An empty loader counts as no font available: bars are drawn as bitmaps even with TrueType
    // chosen.
    w.setBarcodeFontLoader({});
    FormData(d.dir.file("formdata.dbf"), nullptr).setTrueType(true);
    w.syncCanvas();
    EXPECT_TRUE(w.canvasWidget()->drawState().bitmapBarcodes) << "no loader: bars";
}

TEST(KovControlViews, UnitButtonTogglesTheFormUnit)
{
    Designer d;
    TKOVcontrol& w = d.open();
    // The units are read from formdata.dbf on each call, so the checks see what the button wrote
    // to disk.
    const auto formUnits = [&d] { return FormData(d.dir.file("formdata.dbf"), nullptr).units(); };
    ASSERT_EQ(formUnits(), "inch");
    // The unit button and the Rulers Units entry toggle the same form unit, inch to cm and back.
    w.findChild<QPushButton*>("unitButton")->click();
    EXPECT_EQ(d.text("unitButton"), "cm");
    EXPECT_EQ(formUnits(), "cm");
    d.trigger("Edit/P&references/Rulers/Units (inch/cm)");
    EXPECT_EQ(d.text("unitButton"), "inch");
    EXPECT_EQ(formUnits(), "inch");
}

TEST(KovControlClosing, AnswersToTheQuestion)
{
    const fs::path original = sample("product-label.lbz");
    struct Case {
        const char* what;
        BoxResult answer;
        bool closes;
        bool saved;
    };
    // Abort stands for the three-way box's third button, which keeps the window. Cancel closes
    // without saving, and Ok saves and then closes.
    const Case cases[] = {
        { "third button keeps the window", BoxResult::Abort, false, false },
        { "Cancel closes without saving", BoxResult::Cancel, true, false },
        { "OK saves and closes", BoxResult::Ok, true, true },
    };
    // Each case gets a new Designer and a fresh copy of the sample, so the archive bytes compare
    // against the unchanged original.
    for (const Case& c : cases) {
        Designer d;
        const fs::path copy = d.dir.file("mine.lbz");
        fs::copy_file(original, copy);
        const std::string archive = test::readFile(copy);
        TKOVcontrol& w = d.open();
        ASSERT_TRUE(w.OpenTemplateFile(qpath(copy))) << c.what;
        w.show();
        w.session().fields().at(1).data = "EDITED";
        w.session().setModified(true);
        w.refresh();

        d.messages.presenter.script(c.answer);
        EXPECT_EQ(w.close(), c.closes) << c.what;
        // Message 7 is the three-way question asked on closing a modified template. It is shown
        // exactly once.
        ASSERT_EQ(d.messages.presenter.numbers(), (std::vector<int> { 7 })) << c.what;
        EXPECT_EQ(d.messages.presenter.shown[0].kind, BoxKind::ThreeWay) << c.what;
        EXPECT_EQ(w.isVisible(), !c.closes) << c.what;
        // The archive bytes on disk change only in the case that saved.
        EXPECT_EQ(test::readFile(copy) != archive, c.saved) << c.what;
        if (!c.closes) {
            EXPECT_EQ(w.session().fields().at(1).data, "EDITED") << c.what;
            EXPECT_TRUE(w.session().modified()) << c.what;
            EXPECT_EQ(w.windowTitle(), "KOV - " + qpath(copy)) << c.what;
        }
    }
}

// OK asks for a save; when the archive cannot be written the window stays, so the edits the
// user wanted kept are not thrown away with it.
TEST(KovControlClosing, ASaveThatFailsKeepsTheWindowOpen)
{
    Designer d;
    const fs::path copy = d.dir.file("gone.lbz");
    fs::copy_file(sample("product-label.lbz"), copy);
    TKOVcontrol& w = d.open();
    ASSERT_TRUE(w.OpenTemplateFile(qpath(copy)));
    w.show();
    w.session().fields().at(1).data = "EDITED";
    w.session().setModified(true);
    // The template's file became a folder: nothing can be written there.
    fs::remove(copy);
    fs::create_directory(copy);

    EXPECT_FALSE(w.close()); // the question answered OK, the save fails
    EXPECT_TRUE(w.isVisible());
    // At least two boxes appear: the question, then whatever reports the failed save.
    ASSERT_GE(d.messages.presenter.shown.size(), 2u);
    EXPECT_EQ(d.messages.presenter.shown[0].number, 7);
    EXPECT_TRUE(w.session().modified());
    EXPECT_EQ(w.session().fields().at(1).data, "EDITED");
    // The "Modified" label stays visible because the edits are still unsaved.
    EXPECT_FALSE(w.findChild<QLabel*>("Modified")->isHidden());
}

TEST(KovControlClosing, UnmodifiedClosesWithoutAQuestionAndStoresGeometry)
{
    Designer d;
    TKOVcontrol& w = d.open();
    w.show();
    w.resize(640, 480);
    w.move(20, 30);
    // Nothing was modified, so the window closes without a question and stores its size and
    // position in settings.
    ASSERT_TRUE(w.close());
    EXPECT_TRUE(d.messages.presenter.shown.empty());
    EXPECT_EQ(d.settings.windowWidth(), w.width());
    EXPECT_EQ(d.settings.windowHeight(), w.height());
    EXPECT_EQ(d.settings.get(setting::program::koleft), w.x());
    EXPECT_EQ(d.settings.get(setting::program::kotop), w.y());
}

TEST(KovControlFiles, SaveWritesAnArchiveThatReopensWithTheSameFields)
{
    Designer d;
    const fs::path copy = d.dir.file("saved.lbz");
    fs::copy_file(sample("address-sheet.lbz"), copy);
    TKOVcontrol& w = d.open();
    ASSERT_TRUE(w.OpenTemplateFile(qpath(copy)));
    w.session().fields().at(1).data = "Saved text";
    w.session().fields().at(1).left += 0.25;
    // The text and the position of field 1 are edited and the template marked modified, so Save
    // writes both.
    w.session().setModified(true);
    const FieldList edited = w.session().fields();

    d.trigger("File/&Save");
    EXPECT_TRUE(d.messages.presenter.shown.empty());
    EXPECT_TRUE(w.findChild<QLabel*>("Modified")->isHidden());

    // The template was just saved, so New asks nothing. It empties the field list and resets the
    // caption.
    d.trigger("File/&New");
    EXPECT_EQ(w.session().fields().count(), 0);
    EXPECT_EQ(w.windowTitle(), "KOV - noname");
    ASSERT_TRUE(w.OpenTemplateFile(qpath(copy)));
    EXPECT_EQ(stored(w.session().fields()), stored(edited));

    // Save As writes a second archive and makes it current.
    const QString other = qpath(d.dir.file("other.lbz"));
    // Save As takes this answer from the dialog hook. The caption then shows the new file as
    // current.
    d.dialogAnswers.push_back(other);
    d.trigger("File/Save &As...");
    EXPECT_EQ(d.dialogKinds.back(), FileDialogKind::SaveAs);
    EXPECT_EQ(w.windowTitle(), "KOV - " + other);
    d.trigger("File/&New");
    ASSERT_TRUE(w.OpenTemplateFile(other));
    EXPECT_EQ(stored(w.session().fields()), stored(edited));
}

TEST(KovControlFiles, NewOnAModifiedTemplateAsksAndSavesOnOk)
{
    Designer d;
    const fs::path copy = d.dir.file("new.lbz");
    fs::copy_file(sample("product-label.lbz"), copy);
    const std::string archive = test::readFile(copy);
    TKOVcontrol& w = d.open();
    ASSERT_TRUE(w.OpenTemplateFile(qpath(copy)));
    w.session().setModified(true);
    // Cancel declines the save, so New discards the edits and the archive stays byte for byte as
    // before.
    d.messages.presenter.script(BoxResult::Cancel);
    d.trigger("File/&New");
    EXPECT_EQ(test::readFile(copy), archive); // not saved
    EXPECT_EQ(w.session().fields().count(), 0);
    EXPECT_FALSE(w.session().modified());

    ASSERT_TRUE(w.OpenTemplateFile(qpath(copy)));
    w.session().fields().at(1).data = "KEPT";
    w.session().setModified(true);
    d.trigger("File/&New"); // answered OK
    EXPECT_NE(test::readFile(copy), archive);
    // The question came up once for each New, and only the second one, answered OK, wrote the
    // archive.
    EXPECT_EQ(d.messages.presenter.numbers(), (std::vector<int> { 7, 7 }));
}

// Open and New replace the working set: a modified template is offered for saving first, and
// when that save fails it stays, edits and all.
TEST(KovControlFiles, OpenAndNewKeepAModifiedTemplateWhoseSaveFails)
{
    Designer d;
    const fs::path copy = d.dir.file("kept.lbz");
    fs::copy_file(sample("product-label.lbz"), copy);
    TKOVcontrol& w = d.open();
    ASSERT_TRUE(w.OpenTemplateFile(qpath(copy)));
    w.session().fields().at(1).data = "EDITED";
    w.session().setModified(true);
    fs::remove(copy);
    fs::create_directory(copy); // nothing can be written there any more

    EXPECT_FALSE(w.OpenTemplateFile(qpath(sample("address-sheet.lbz")))); // OK: save, fails
    d.trigger("File/&New"); // OK: save, fails
    // The question comes first. Any reports of the failed saves come after it.
    EXPECT_EQ(d.messages.presenter.numbers().front(), 7);
    EXPECT_EQ(w.windowTitle(), "KOV - " + qpath(copy));
    EXPECT_EQ(w.session().fields().at(1).data, "EDITED");
    EXPECT_TRUE(w.session().modified());

    // Declining the save opens the other template.
    d.messages.presenter.script(BoxResult::Cancel);
    // With Cancel the modified template is dropped unsaved, and the other template opens in its
    // place.
    ASSERT_TRUE(w.OpenTemplateFile(qpath(sample("address-sheet.lbz"))));
    EXPECT_EQ(w.windowTitle(), "KOV - " + qpath(sample("address-sheet.lbz")));
    EXPECT_FALSE(w.session().modified());
}

TEST(KovControlStart, SettingsWiderThanTheScreenGiveScreenLessOne)
{
    Designer d;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The size is written straight into the ini, larger than the screen, and the position far
    // outside it in both directions.
    d.settings.ini().writeInteger("PROGRAM", "width", screen.width() + 900);
    d.settings.ini().writeInteger("PROGRAM", "height", screen.height() + 900);
    d.settings.set(setting::program::koleft, 99999);
    d.settings.set(setting::program::kotop, -99999);
    TKOVcontrol& w = d.open();
    // The window becomes one pixel smaller than the available area in each direction. It is moved
    // so that it lies within the area horizontally and starts below its top.
    EXPECT_EQ(w.width(), screen.width() - 1);
    EXPECT_EQ(w.height(), screen.height() - 1);
    EXPECT_GE(w.x(), screen.x());
    EXPECT_LE(w.x() + w.width(), screen.x() + screen.width());
    EXPECT_GE(w.y(), screen.y());
}

TEST(KovControlCommands, LaterWindowsAndRefusals)
{
    Designer d;
    TKOVcontrol& w = d.open();
    // An empty template: the prompt editor says 22, a record table needs a template (69).
    d.trigger("Edit/&Prompts/&Edit");
    d.trigger("Edit/Led&gra/C&reate");
    // The list shows kMsgNoImportableField first, then 69. Neither refused command reached the
    // later-window hook.
    EXPECT_EQ(d.messages.presenter.numbers(), (std::vector<int> { kMsgNoImportableField, 69 }));
    EXPECT_TRUE(d.later.empty());

    // Save As TIF: a 4 x 6 in label is refused with 206; a small one goes on.
    ASSERT_TRUE(w.OpenTemplateFile(qpath(sample("shipping-label.lbz"))));
    d.trigger("File/Save As &TIF");
    // The shipping label is refused with message 206 and no window follows.
    EXPECT_EQ(d.messages.presenter.numbers().back(), 206);
    EXPECT_TRUE(d.later.empty());
    ASSERT_TRUE(w.OpenTemplateFile(qpath(sample("address-sheet.lbz"))));
    QString shownDialog;
    // A 10 ms timer closes whatever modal comes up and records its title. Otherwise the options
    // dialog would block trigger() forever.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&shownDialog] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shownDialog = dialog->windowTitle();
            dialog->close();
        }
    });
    closer.start();
    d.trigger("File/Save As &TIF");
    closer.stop();
    EXPECT_EQ(shownDialog, "Imagesetting Options");
    EXPECT_TRUE(d.later.empty());

    // Every command of a later window reaches the one hook with its caption.
    d.later.clear();
    // The result is not checked; this reopen only makes sure a template with fields is loaded.
    w.OpenTemplateFile(qpath(sample("address-sheet.lbz")));
    const char* commands[] = { "File/Print w/Prompts", "Edit/&Prompts/&Edit", "Edit/Led&gra/C&reate",
        "Tools/Ledgra Maintenance" };
    for (const char* c : commands)
        d.trigger(c);
    // Each command makes one hook call, and its caption loses the top menu and the ampersands.
    // "Edit/&Prompts/&Edit" arrives as "Prompts/Edit".
    EXPECT_EQ(d.later.size(), std::size(commands));
    EXPECT_EQ(d.later.front(), "Print w/Prompts");
    EXPECT_EQ(d.later[1], "Prompts/Edit");
    // The tools are the palette's now: choosing one reaches no hook.
    d.later.clear();
    d.trigger("Tools/Text");
    d.trigger("Tools/Zoom");
    // Tool commands select a palette tool directly, so the later-window list stays empty.
    EXPECT_TRUE(d.later.empty());
}

TEST(KovControlCommands, PrintingSwitchesToLabelViewFirst)
{
    Designer d;
    TKOVcontrol& w = d.open();
    ASSERT_TRUE(w.OpenTemplateFile(qpath(sample("address-sheet.lbz"))));
    d.trigger("View/Overlay");
    QString dialogTitle;
    QTimer closer;
    closer.setInterval(10);
    // Any modal that comes up is closed and its title kept, so the print dialog cannot block the
    // test.
    QObject::connect(&closer, &QTimer::timeout, [&dialogTitle] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogTitle = modal->windowTitle();
            modal->close();
        }
    });
    closer.start();
    d.trigger("File/&Print...");
    closer.stop();
    EXPECT_EQ(dialogTitle, "Print Labels");
    // Printing switched back to label view before its dialog appeared, and the view label shows
    // LBL again.
    EXPECT_EQ(w.session().view().mode(), ViewMode::Label);
    EXPECT_EQ(d.text("View"), "LBL");
}

TEST(KovControlFieldLine, CurrentFieldEnablesFontAttribsAndMasterSerial)
{
    Designer d;
    TKOVcontrol& w = d.open();
    ASSERT_TRUE(w.OpenTemplateFile(qpath(sample("asset-tags.lbz"))));
    FieldList& fields = w.session().fields();
    int serial = 0;
    int plain = 0;
    // A field whose data holds '!' counts as serial, any other as plain. Each variable keeps the
    // number of the last field of its kind.
    for (const pFastRec& f : fields.entries()) {
        const bool marker = f.data.find('!') != std::string::npos;
        (marker ? serial : plain) = f.fieldNum;
    }
    ASSERT_GT(serial, 0);
    fields.setCurrentField(serial);
    w.refresh();
    EXPECT_EQ(d.text("fieldButton"), QStringLiteral("Fld: %1").arg(serial));
    EXPECT_TRUE(w.findChild<QPushButton*>("Font")->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton*>("Attribs")->isEnabled());
    EXPECT_TRUE(w.action("Edit/&Master Serial")->isEnabled());
    // The Data label shows the field's text read as Latin-1.
    EXPECT_EQ(d.text("Data"), QString::fromLatin1(fields.at(serial).data.c_str()));
    EXPECT_FALSE(d.text("Font description").isEmpty());
    // The plain case runs only when the sample has a field without '!'.
    if (plain > 0) {
        fields.setCurrentField(plain);
        w.refresh();
        EXPECT_FALSE(w.action("Edit/&Master Serial")->isEnabled());
    }
}

TEST(KovControlEdit, UndoRestoresTheListAndShowsWhatItUndoes)
{
    Designer d;
    TKOVcontrol& w = d.open();
    ASSERT_TRUE(w.OpenTemplateFile(qpath(sample("product-label.lbz"))));
    QAction* undo = w.action("Edit/&Undo");
    // Nothing has been recorded since the open, so Undo is off and carries its bare caption.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo");

    FieldList& fields = w.session().fields();
    const pFastRec before = fields.at(2);
    // The field's state before the move is recorded with its kind and class. The Undo caption then
    // names them: "Text Move".
    w.undo().Record(undo::kMove, undo::kTextClass, before.type, &fields, &before);
    // The move is applied after the record, so Undo has the old position to restore.
    fields.at(2).left += 1.0;
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo Text Move");

    d.trigger("Edit/&Undo");
    EXPECT_EQ(fields.at(2).left, before.left);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo");
    EXPECT_FALSE(w.findChild<QLabel*>("Modified")->isHidden()); // undoing is an edit too
}

TEST(KovControlHelp, HelpMenuOpensTopicsIndexAndSearch)
{
    Designer d;
    TKOVcontrol& w = d.open();
    d.trigger("Help/&Contents");
    ASSERT_NE(w.help().browser(), nullptr);
    EXPECT_EQ(w.help().browser()->currentTopic(), "IDH_CONTENTS");
    EXPECT_TRUE(w.help().browser()->isVisible());
    d.trigger("Help/&Index");
    EXPECT_EQ(w.help().browser()->currentTopic(), "ONLINE_INDEX");
    d.trigger("Help/&Search for Help On...");
    d.trigger("Help/&How to Use Help");
    // Neither Search nor How to Use handed a command to the later-window hook.
    EXPECT_TRUE(d.later.empty());

    // F1 in the window opens the contents.
    w.help().browser()->showTopic("ONLINE_INDEX");
    w.show();
    w.activateWindow();
    // F1 reaches the window only once it is active, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // F1 switches the browser to IDH_CONTENTS, away from the index shown just before.
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(w.help().browser()->currentTopic(), "IDH_CONTENTS");

    // "About..." shows the about box the program created at start.
    int abouts = 0;
    // The about box is replaced by a counter, so the command can be counted headless.
    w.setAboutHandler([&abouts] { ++abouts; });
    d.trigger("Help/&About...");
    EXPECT_EQ(abouts, 1);
}

TEST(KovControlRulers, TabsNumbersAndColourFollowTheSwitchesAndAreStored)
{
    Designer d;
    TKOVcontrol& w = d.open();
    tRulerBar* h = w.horizontalRulerWidget();
    tRulerBar* v = w.verticalRulerWidget();
    EXPECT_TRUE(h->tabsEnabled());
    // View/Tabs and the Rulers "Enable Tabs" entry drive the same state on both rulers and keep
    // each other's check marks in step.
    d.trigger("View/Tabs");
    EXPECT_FALSE(h->tabsEnabled());
    EXPECT_FALSE(v->tabsEnabled());
    EXPECT_FALSE(w.action("Edit/P&references/Rulers/Enable Tabs")->isChecked());
    d.trigger("Edit/P&references/Rulers/Enable Tabs");
    EXPECT_TRUE(v->tabsEnabled());
    EXPECT_TRUE(w.action("View/Tabs")->isChecked());
    EXPECT_TRUE(d.settings.get(setting::program::tabsVis));

    // The ruler's own pop-up switches reach the window and the settings.
    emit h->numbersEnabledToggled(false);
    // A switch made on one ruler's pop-up applies to both rulers and goes into settings.
    EXPECT_FALSE(v->numbersEnabled());
    EXPECT_FALSE(d.settings.get(setting::ruler::numbers));
    emit v->colorChosen(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(h->rulerColor(), QColor(0x12, 0x34, 0x56));
    emit h->unitsToggleRequested();
    // A units toggle from the ruler also changes the rulers' units and the status line's unit
    // button.
    EXPECT_TRUE(h->centimetres());
    EXPECT_TRUE(v->centimetres());
    EXPECT_EQ(d.text("unitButton"), "cm");

    ASSERT_TRUE(w.close());
    // The colour is stored as one integer with red in the low byte: red 0x12, green 0x34, blue
    // 0x56 gives 0x563412.
    EXPECT_EQ(d.settings.get(setting::ruler::color), 0x563412); // red in the low byte
    TKOVcontrol& again = d.open();
    // The next start reads the colour and the numbers switch back from settings.
    EXPECT_EQ(again.horizontalRulerWidget()->rulerColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_FALSE(again.verticalRulerWidget()->numbersEnabled());
}

} // namespace
} // namespace sk
