// The real dialogs driven headless through their controls' accessible names, checking what
// lands in the field list and the undo history.
#include "DialogScript.h"

#include "edit/ui/FieldDialogs.h"
#include "model/MessageNumbers.h"
#include "model/Settings.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace sk {
namespace {

using test::byName;

// Presses a named button after asserting that it exists and is enabled, so a script stops at a
// missing or greyed control instead of clicking nothing. A failed ASSERT here returns only from
// this helper, but the test is still marked failed. Check boxes and radio buttons are hit six
// pixels in at half height; other buttons are hit at their centre, the default QPoint.
void click(QWidget* dialog, const QString& name)
{
    auto* b = byName<QAbstractButton>(dialog, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    // Check boxes and radio buttons answer on their indicator and caption, not on the empty
    // width a layout may give them.
    const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, indicator ? QPoint(6, b->height() / 2) : QPoint());
}

// Replaces the whole text of a named line edit by selecting all, pressing Delete and then typing
// key by key. The edit therefore sees the same key events and text changes a user's typing would
// give, which the live-update checks rely on.
void typeInto(QWidget* dialog, const QString& name, const QString& text)
{
    auto* edit = byName<QLineEdit>(dialog, name);
    ASSERT_NE(edit, nullptr) << name.toStdString();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Members initialise in declaration order, so settings can take dir.path() and dialogs can take
// r.reporter and &settings; moving dir, r or settings below their users would build from members
// not yet constructed.
struct Designer {
    test::TempProgramDir dir;
    Settings settings { dir.path() };
    test::RecordingReporter r;
    FieldList list;
    tUndo undo;
    std::vector<int> redraws;
    FieldDialogs dialogs { r.reporter, &settings };

    // Points a dialog context at this designer's list, undo history, reporter and settings. Canvas
    // updates are only logged into redraws so tests can check the requested modes, and the tab
    // stops are fixed at horizontal 0.5 and 1.0 and vertical 0.25.
    FieldDialogContext context()
    {
        FieldDialogContext c;
        c.list = &list;
        c.undo = &undo;
        c.reporter = &r.reporter;
        c.settings = &settings;
        c.updateCanvas = [this](int mode) { redraws.push_back(mode); };
        c.horizontalTabs = [] { return std::vector<double> { 0.5, 1.0 }; };
        c.verticalTabs = [] { return std::vector<double> { 0.25 }; };
        return c;
    }
    // Adds a field and gives it data and a rectangle 0.5 wide and 0.2 high; with the defaults that
    // is 1.5..2.0 across and 0.5..0.7 down. The returned number is the one list.at takes.
    int add(FieldType type, std::string data, double left = 1.5, double top = 0.5)
    {
        const int n = list.addField(type);
        list.at(n).data = std::move(data);
        list.at(n).left = left;
        list.at(n).top = top;
        list.at(n).right = left + 0.5;
        list.at(n).bottom = top + 0.2;
        return n;
    }
};

// Opened on a single page, the options dialog hides its tab strip, and Right Justified and
// Centered each disable the other. A width of 9000 is refused with a message naming the field and
// the dialog stays open, while 150 and -3 are accepted into the block.
TEST(FieldDialogsGui, ActiveToolOptionsStoresTheTextPage)
{
    Designer d;
    tAttrCtl block;
    block.set(Just);
    test::DialogScript script;
    bool checkedInside = false;
    script.then("Active Tool Options", [&](QWidget* dlg) {
        auto* tabs = dlg->findChild<QTabWidget*>();
        // A strip of zero height is how the single page shows; the final check proves the full
        // height comes back once the dialog closes.
        EXPECT_EQ(tabs->tabBar()->height(), 0);
        EXPECT_EQ(byName<QCheckBox>(dlg, "Right Justified")->isChecked(), true);
        EXPECT_FALSE(byName<QCheckBox>(dlg, "Centered")->isEnabled());
        click(dlg, "Right Justified"); // off
        click(dlg, "Centered");
        EXPECT_FALSE(byName<QCheckBox>(dlg, "Right Justified")->isEnabled());
        // Turning on Print Time disables the short date box, so the stored text ends up listing
        // only Center and Time.
        click(dlg, "Print Time");
        EXPECT_FALSE(byName<QCheckBox>(dlg, "Print Date: (Short)")->isEnabled());
        typeInto(dlg, "% default width (0=100)", "9000");
        click(dlg, "OK");
        // Out of range: the message, and the dialog stays.
        EXPECT_TRUE(d.r.presenter.showedText("% default width (0=100)"));
        EXPECT_TRUE(dlg->isVisible());
        typeInto(dlg, "% default width (0=100)", "150");
        typeInto(dlg, "increment by", "-3");
        // Set only when the script reaches its last step, so a window title that never matched
        // cannot pass unnoticed.
        checkedInside = true;
        click(dlg, "OK");
    });
    // True here means the dialog was closed with OK and the block now holds the edits.
    ASSERT_TRUE(ShowActiveToolOptions(d.dialogs, block, AttributesPage::Text));
    EXPECT_TRUE(checkedInside);
    EXPECT_EQ(block.attributes.toStoredText(), "Center,Time,");
    EXPECT_EQ(block.width, 150);
    EXPECT_EQ(block.autoInc.incBy, -3);
    EXPECT_EQ(d.dialogs.attributes().findChild<QTabWidget*>()->tabBar()->height(), kTabStripHeight);
}

// The file chooser and editor are replaced by lambdas so no system dialog opens. The editor writes
// the file, so the path is stored pointing at a file that exists until it is removed further down.
TEST(FieldDialogsGui, MasterSerialFileIsChosenAndEdited)
{
    Designer d;
    const std::string file = (d.dir.path() / "run.ser").string();
    TToolDlg& dlg = d.dialogs.attributes();
    std::string edited;
    dlg.chooseMasterFile = [&] { return std::optional<std::string>(file); };
    dlg.editMasterFile = [&](const std::string& f) {
        edited = f;
        test::writeFile(f, "0");
    };
    tAttrCtl block;
    test::DialogScript script;
    script.then("Active Tool Options", [&](QWidget* w) {
        click(w, "Master Serial");
        EXPECT_FALSE(byName<QCheckBox>(w, "Data Import Allowed")->isEnabled());
        // Clicking File: runs the chooser and then the editor on the chosen path, and the label
        // then shows that path.
        click(w, "File:");
        EXPECT_EQ(byName<QLabel>(w, "Master Serial File")->text().toStdString(), file);
        click(w, "OK");
    });
    ASSERT_TRUE(ShowActiveToolOptions(d.dialogs, block, AttributesPage::BarCode));
    EXPECT_EQ(edited, file);
    EXPECT_TRUE(block.has(MasterSer));
    EXPECT_EQ(block.autoInc.masterFile, file);

    // The file gone: 181 when the dialog opens on it again.
    std::filesystem::remove(file);
    script.then("Active Tool Options", [&](QWidget* w) { click(w, "Cancel"); });
    // Cancel makes the call return false, and reopening on the removed file must show exactly one
    // message, the missing-file one.
    EXPECT_FALSE(ShowActiveToolOptions(d.dialogs, block, AttributesPage::BarCode));
    EXPECT_EQ(d.r.presenter.numbers(), std::vector<int> { kMsgMasterFileMissing });
}

// Field Control writes into the list while typing: Data and X change the field at once. OK on
// lowercase Code 39 data is refused with one message and the window stays, and Cancel puts back
// the whole field and leaves no undo step.
TEST(FieldDialogsGui, FieldControlEditsLiveAndCancelRestores)
{
    Designer d;
    const int n = d.add(FieldType::Code39, "ABC");
    // A copy taken before the dialog opens, compared whole after Cancel.
    const pFastRec before = d.list.at(n);
    test::DialogScript script;
    script.then("Field Control", [&](QWidget* w) {
        EXPECT_EQ(byName<QLabel>(w, "Type")->text(), "Code 39");
        typeInto(w, "Data", "abc");
        EXPECT_EQ(d.list.at(n).data, "abc"); // live
        typeInto(w, "X", "2.25");
        EXPECT_DOUBLE_EQ(d.list.at(n).left, 2.25);
        click(w, "OK");
        EXPECT_EQ(d.r.presenter.numbers(), std::vector<int> { kMsgInvalidCharacters });
        EXPECT_TRUE(w->isVisible());
        click(w, "Cancel");
    });
    EXPECT_EQ(ShowFieldControl(d.dialogs, d.context(), n), FieldControlResult::Cancel);
    EXPECT_EQ(d.list.at(n), before);
    EXPECT_EQ(d.undo.size(), 0);
    // Only the mode of the last canvas update is checked, not how many updates came before it.
    EXPECT_EQ(d.redraws.back(), 6);
}

// Return in Data acts as OK but only once the data passes: ten digits for UPC-A bring the length
// message and keep the dialog open, while twelve digits close it with Ok.
TEST(FieldDialogsGui, FieldControlEnterAcceptsValidatedData)
{
    Designer d;
    const int n = d.add(FieldType::UpcEan, "01234567890");
    d.list.at(n).options.set(UPCA);
    // Starting true lets the single click turn it off; the stored setting is read after the dialog
    // closes to show the toggle was saved.
    d.settings.set(setting::program::updateWhileEdit, true);
    test::DialogScript script;
    script.then("Field Control", [&](QWidget* w) {
        typeInto(w, "Data", "0123456789");
        QTest::keyClick(byName<QLineEdit>(w, "Data"), Qt::Key_Return);
        EXPECT_EQ(d.r.presenter.numbers(), std::vector<int> { kMsgBadLength });
        EXPECT_TRUE(w->isVisible());
        click(w, "Update display while editing"); // off, and remembered
        typeInto(w, "Data", "012345678905");
        QTest::keyClick(byName<QLineEdit>(w, "Data"), Qt::Key_Return);
    });
    EXPECT_EQ(ShowFieldControl(d.dialogs, d.context(), n), FieldControlResult::Ok);
    EXPECT_EQ(d.list.at(n).data, "012345678905");
    EXPECT_TRUE(d.list.modified());
    EXPECT_FALSE(d.settings.get(setting::program::updateWhileEdit));
    EXPECT_EQ(d.undo.size(), 1); // the step recorded on show stays undoable
}

TEST(FieldDialogsGui, FieldControlAttributesAndAlignToTab)
{
    Designer d;
    const int n = d.add(FieldType::Text, "Hello", 1.5, 0.5);
    test::DialogScript script;
    script.then("Field Control", [&](QWidget* w) {
        typeInto(w, "Data", "Hello there");
        // The field's left 1.5 moves to 1.0, the nearest horizontal tab below it, and X shows
        // three decimals.
        click(w, "Left"); // tab 1.0
        EXPECT_DOUBLE_EQ(d.list.at(n).left, 1.0);
        EXPECT_EQ(byName<QLineEdit>(w, "X")->text(), "1.000");
        // Attributes opens the nested Field Attributes dialog, and its script step runs before
        // this click returns. So Dummy is already set on the field, and the Data text and position
        // typed before are still there.
        click(w, "Attributes");
        EXPECT_TRUE(d.list.at(n).attr.has(Dummy));
        EXPECT_EQ(byName<QLineEdit>(w, "Data")->text(), "Hello there"); // kept
        EXPECT_DOUBLE_EQ(d.list.at(n).left, 1.0);
        // For a Text field, Type only reports a message containing not available!.
        click(w, "Type");
        EXPECT_TRUE(d.r.presenter.showedText("not available!"));
        click(w, "OK");
    });
    // Script steps match windows in the order they open, so this one serves the dialog opened by
    // the Attributes click.
    script.then("Field Attributes", [&](QWidget* w) {
        click(w, "Dummy");
        click(w, "OK");
    });
    EXPECT_EQ(ShowFieldControl(d.dialogs, d.context(), n), FieldControlResult::Ok);
    EXPECT_EQ(d.list.at(n).data, "Hello there");
    EXPECT_TRUE(d.list.at(n).attr.has(Dummy));
    EXPECT_DOUBLE_EQ(d.dialogs.fieldControl().x(), 1.0);
}

TEST(FieldDialogsGui, GroupControlDoneLeavesOneUndoStep)
{
    Designer d;
    // The three selected fields get numbers 1 to 3, the numbers the later loops use.
    for (double left : { 1.5, 2.0, 1.75 }) {
        const int n = d.add(FieldType::Text, "T", left, 0.5);
        d.list.at(n).selected = true;
    }
    const FieldList before = d.list;
    test::DialogScript script;
    script.then("Group Control", [&](QWidget* w) {
        EXPECT_TRUE(byName<QPushButton>(w, "Font")->isEnabled());
        // Undo starts disabled and turns on once an alignment has changed the group.
        EXPECT_FALSE(byName<QPushButton>(w, "Undo")->isEnabled());
        click(w, "Center");
        click(w, "Left Justify");
        // After left justify puts all three at 1.5, the Left tab moves each of them to 1.0.
        click(w, "Left"); // tab 1.0
        EXPECT_TRUE(byName<QPushButton>(w, "Undo")->isEnabled());
        click(w, "Done");
    });
    EXPECT_EQ(ShowGroupControl(d.dialogs, d.context()), GroupControlResult::Done);
    for (int n : { 1, 2, 3 })
        EXPECT_DOUBLE_EQ(d.list.at(n).left, 1.0);
    // The steps of one showing collapse on Done into a single entry, and undoing it brings back
    // every original left.
    ASSERT_EQ(d.undo.size(), 1);
    ASSERT_TRUE(d.undo.UndoLast(d.list));
    for (int n : { 1, 2, 3 })
        EXPECT_DOUBLE_EQ(d.list.at(n).left, before.at(n).left);

    // cancel and erase are other names for the one script, which gets the next step before each
    // new showing.
    test::DialogScript& cancel = script;
    cancel.then("Group Control", [&](QWidget* w) {
        click(w, "Right Justify");
        click(w, "Cancel");
    });
    EXPECT_EQ(ShowGroupControl(d.dialogs, d.context()), GroupControlResult::Cancel);
    for (int n : { 1, 2, 3 })
        EXPECT_DOUBLE_EQ(d.list.at(n).left, before.at(n).left);
    // Cancel rolls back the Right Justify and leaves the history as it was, now empty after the
    // undo above.
    EXPECT_EQ(d.undo.size(), 0);

    test::DialogScript& erase = script;
    erase.then("Group Control", [&](QWidget* w) { click(w, "Delete"); });
    EXPECT_EQ(ShowGroupControl(d.dialogs, d.context()), GroupControlResult::Delete);
}

TEST(FieldDialogsGui, TextFontRotationAndFaces)
{
    Designer d;
    FieldFont font;
    font.name = "DejaVu Sans";
    font.height = 16;
    test::DialogScript script;
    script.then("Text Font", [&](QWidget* w) {
        auto* faces = byName<QListWidget>(w, "Font");
        ASSERT_NE(faces, nullptr);
        // No face offered in the list may be a barcode face.
        for (int i = 0; i < faces->count(); ++i)
            EXPECT_FALSE(isBarcodeFace(faces->item(i)->text().toStdString()));
        // The rotation is typed as -90 and comes back as 90.
        typeInto(w, "Rotation", "-90");
        click(w, "Bold");
        click(w, "OK");
    });
    const std::optional<FieldFont> chosen = ShowTextFont(d.dialogs, font);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->rotation, 90);
    EXPECT_EQ(chosen->style & StyleBold, StyleBold);
    EXPECT_EQ(chosen->name, "DejaVu Sans");
}

} // namespace
} // namespace sk

namespace sk {
namespace {

// Every check box of every page, clicked in the real dialog, lands as its attribute; every
// choice button as its attribute or value.
TEST(FieldDialogsGui, EveryControlOfEveryPageStoresItsAttribute)
{
    // Drives the attributes dialog directly. The exists hook always answers true and the master
    // file hooks are stubbed, so Master Serial can be accepted without touching the disk.
    test::RecordingReporter r;
    TToolDlg dlg(r.reporter);
    dlg.files.exists = [](const std::string&) { return true; };
    dlg.chooseMasterFile = [] { return std::optional<std::string>("m.ser"); };
    dlg.editMasterFile = [](const std::string&) {};
    // Every page and every control start from an empty block, so each check tests one control
    // alone.
    for (int p = 0; p < kAttributesPageCount; ++p) {
        const AttributesPage page = AttributesPage(p);
        for (AttrCheck c : pageControls(page).checks) {
            // Captions are narrow strings, turned into QString as Latin-1 to match the controls'
            // accessible names.
            const QString name = QString::fromLatin1(captionOf(page, c).data(), captionOf(page, c).size());
            dlg.load(tAttrCtl {}, page);
            dlg.show();
            click(dlg.currentPage(), name);
            // Master Serial also has a file chosen through the stubbed chooser before OK is
            // pressed.
            if (c == AttrCheck::MasterSerial)
                click(dlg.currentPage(), "File:");
            click(&dlg, "OK");
            EXPECT_FALSE(dlg.isVisible()) << name.toStdString();
            EXPECT_TRUE(dlg.block().has(attributeOf(c))) << name.toStdString();
        }
        for (AttrChoice choice : pageControls(page).choices) {
            const auto captions = choiceCaptions(choice);
            for (size_t i = 0; i < captions.size(); ++i) {
                dlg.load(tAttrCtl {}, page);
                dlg.show();
                click(dlg.currentPage(), QString::fromLatin1(captions[i].data(), captions[i].size()));
                click(&dlg, "OK");
                // The stored value of a choice is the position of its caption, so the third
                // caption stores 2.
                EXPECT_EQ(dlg.state().choice(choice), int(i)) << captions[i];
                if (choice == AttrChoice::Brush) {
                    // For the brush choice, the first caption is solid fill and the others are
                    // diagonal cross.
                    EXPECT_EQ(dlg.block().fillBrush, i == 0 ? kBrushSolid : kBrushDiagCross);
                }
            }
        }
    }
    // The whole sweep must finish without any message being shown.
    EXPECT_TRUE(r.presenter.shown.empty());
}

} // namespace
} // namespace sk

namespace sk {
namespace {

// Two selected Text fields and a third unselected one; the group's Attribs and Font buttons each
// open their own dialog over Group Control.
TEST(FieldDialogsGui, GroupControlFontAndAttribsReachEverySelectedField)
{
    Designer d;
    for (double left : { 0.5, 1.0 }) {
        const int n = d.add(FieldType::Text, "T", left, 0.5);
        d.list.at(n).selected = true;
    }
    d.add(FieldType::Text, "not selected");
    test::DialogScript script;
    script.then("Group Control", [&](QWidget* w) {
        click(w, "Attribs");
        click(w, "Font");
        click(w, "Done");
    });
    // These two steps serve the nested dialogs in the order the clicks open them: attributes
    // first, then font.
    script.then("Field Attributes", [&](QWidget* w) {
        click(w, "Note");
        click(w, "OK");
    });
    script.then("Text Font", [&](QWidget* w) {
        typeInto(w, "Rotation", "180");
        click(w, "OK");
    });
    EXPECT_EQ(ShowGroupControl(d.dialogs, d.context()), GroupControlResult::Done);
    // finished shows that all three queued steps were used.
    EXPECT_TRUE(script.finished());
    for (int n : { 1, 2 }) {
        EXPECT_TRUE(d.list.at(n).attr.has(Note)) << n;
        EXPECT_EQ(d.list.at(n).rotation, 180) << n;
    }
    // The unselected field keeps no Note attribute and rotation 0, so only the selection is
    // edited.
    EXPECT_FALSE(d.list.at(3).attr.has(Note));
    EXPECT_EQ(d.list.at(3).rotation, 0);
    EXPECT_EQ(d.undo.size(), 1);
}

TEST(FieldDialogsGui, FieldControlShowsCentimetresAndTakesAPicture)
{
    Designer d;
    // placeSecondCorner sets right and bottom from the width and height, which is why right equals
    // left plus width at the end.
    const int n = d.add(FieldType::Picture, "old.bmp", 1.0, 0.5);
    d.list.at(n).width = 1.0;
    d.list.at(n).height = 1.0;
    d.list.at(n).placeSecondCorner();
    d.dialogs.fieldControl().choosePicture
        = [](const QString&) { return QStringLiteral("/pictures/logo.png"); };
    FieldDialogContext context = d.context();
    // Values show multiplied by this factor: the left of 1.0 appears as 2.540.
    context.unitFactor = 2.54;
    test::DialogScript script;
    script.then("Field Control", [&](QWidget* w) {
        EXPECT_EQ(byName<QLineEdit>(w, "X")->text(), "2.540");
        EXPECT_EQ(byName<QLineEdit>(w, "Width")->text(), "2.540");
        EXPECT_EQ(byName<QLineEdit>(w, "Data"), nullptr); // not on the Picture page
        // One step adds 0.1 in shown units: 2.540 becomes 2.640, which is stored as 2.64 / 2.54
        // inches, about 1.0394.
        click(w, "Width up");
        EXPECT_EQ(byName<QLineEdit>(w, "Width")->text(), "2.640");
        typeInto(w, "Height", "-1");
        // A negative height is not taken: the field keeps 1.0.
        EXPECT_DOUBLE_EQ(d.list.at(n).height, 1.0); // refused
        // Browse/Preview gets its path from the stubbed choosePicture and remembers it after the
        // dialog closes.
        click(w, "Browse/Preview");
        click(w, "OK");
    });
    EXPECT_EQ(ShowFieldControl(d.dialogs, context, n), FieldControlResult::Ok);
    EXPECT_EQ(d.dialogs.fieldControl().pictureFile(), "/pictures/logo.png");
    EXPECT_NEAR(d.list.at(n).width, 2.64 / 2.54, 1e-9);
    EXPECT_NEAR(d.list.at(n).right, 1.0 + 2.64 / 2.54, 1e-9);
}

} // namespace
} // namespace sk
