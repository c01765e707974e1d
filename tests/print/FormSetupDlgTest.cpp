// The Form Setup dialog driven headless through its controls (found by accessible name) and its
// rulers (mouse events at computed positions); what OK, Cancel and Open leave in formdata.dbf.
#include "print/ui/FormSetupDlg.h"
#include "FormSetupRig.h"
#include "model/Filectl.h"
#include "model/ProgramContext.h"
#include "model/TableLayouts.h"
#include "platform/zip/SafeArchiveWrite.h"
#include "render/ui/FormRulerBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace sk {
namespace {

using test::FormSetupRig;

// Returns the first child of type T whose accessible name matches. If there is none, it records a
// test failure naming the control and returns null.
template <class T> T* named(QWidget& root, const QString& name)
{
    for (T* w : root.findChildren<T*>())
        if (w->accessibleName() == name)
            return w;
    ADD_FAILURE() << "no control named " << name.toStdString();
    return nullptr;
}

// Replaces the whole content: select all, erase, type the new text, then Return to commit it. The
// dialog validates and formats the value only once it is committed.
void type(QWidget& dialog, const QString& box, const QString& text)
{
    QLineEdit* edit = named<QLineEdit>(dialog, box);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Returns the text as the dialog displays it after its own formatting, for example "0.250".
QString shown(QWidget& dialog, const QString& box)
{
    return named<QLineEdit>(dialog, box)->text();
}

void click(QWidget& dialog, const QString& button)
{
    QTest::mouseClick(named<QPushButton>(dialog, button), Qt::LeftButton);
}

// A left-button drag along a ruler, with the button held during the move; `whileHeld` runs
// before the release.
void drag(tFormRulerBar* ruler, int from, int to, const std::function<void()>& whileHeld = {})
{
    // Events land 12 px into the ruler's thickness, at `along` pixels along its length, whichever
    // way the ruler runs.
    const bool across = ruler->orientation() == Qt::Horizontal;
    const auto at = [&](int along) { return across ? QPointF(along, 12) : QPointF(12, along); };
    const auto send = [&](QEvent::Type type, int along, Qt::MouseButton button, Qt::MouseButtons held) {
        // `sendEvent` delivers each event synchronously. Move events carry no changing button but
        // report the left button held, as a real drag does.
        QMouseEvent e(type, at(along), ruler->mapToGlobal(at(along)), button, held, Qt::NoModifier);
        QApplication::sendEvent(ruler, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move to the midpoint before the target, so the ruler sees the drag pass through and not
    // jump straight to its end.
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    if (whileHeld)
        whileHeld();
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

TEST(FormSetupDialog, EveryControlIsNamed)
{
    FormSetupRig rig;
    TFormSetupDlg dialog(rig.env);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Form Setup");
    for (const char* box : { "Columns", "Rows", "Column Offset", "Row Offset", "Label Width", "Label Height",
             "Left Margin", "Top Margin" })
        EXPECT_NE(named<QLineEdit>(dialog, box), nullptr);
    for (const char* button : { "OK", "Cancel", "Help" })
        EXPECT_NE(named<QPushButton>(dialog, button), nullptr);
    EXPECT_NE(named<QCheckBox>(dialog, "Auto Fitting"), nullptr);
    EXPECT_NE(named<QWidget>(dialog, "Unprintable-Area (Minimum-Margin)"), nullptr);
    EXPECT_NE(named<QWidget>(dialog, "Margin, Label, Horizontal Offset"), nullptr);
    EXPECT_NE(named<QWidget>(dialog, "Margin, Label, Vertical Offset"), nullptr);
    QStringList actions;
    for (QAction* a : dialog.findChildren<QAction*>())
        actions << a->text();
    // The captions include their & mnemonics, since actions are matched on their exact text.
    for (const char* caption : { "&New", "&Open...", "&Save", "Save &As...", "&Inches", "&Centimeters" })
        EXPECT_TRUE(actions.contains(caption)) << caption;
}

TEST(FormSetupDialog, TypedThreeByTenStockLandsInTheRecord)
{
    FormSetupRig rig;
    TFormSetupDlg dialog(rig.env);
    dialog.show();
    type(dialog, "Columns", "3");
    type(dialog, "Rows", "10");
    type(dialog, "Left Margin", "0.1875");
    type(dialog, "Top Margin", "0.5");
    type(dialog, "Column Offset", "2.75");
    type(dialog, "Row Offset", "1");
    type(dialog, "Label Width", "2.625");
    // The letter is refused, so the box keeps 1 and formats it as "1.000".
    type(dialog, "Label Height", "1x"); // the letter is refused
    // 0.1875 is below the rig printer's 0.25 minimum margin, so the margin is raised to 0.25.
    EXPECT_EQ(shown(dialog, "Left Margin"), "0.250"); // the printer's minimum
    EXPECT_EQ(shown(dialog, "Label Height"), "1.000");
    click(dialog, "OK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const FormData r = rig.record();
    EXPECT_EQ(r.columns(), 3);
    EXPECT_EQ(r.rows(), 10);
    EXPECT_DOUBLE_EQ(r.leftMargin(), 0.25);
    EXPECT_DOUBLE_EQ(r.columnOffset(), 2.75);
    EXPECT_DOUBLE_EQ(r.rowOffset(), 1.0);
    EXPECT_DOUBLE_EQ(r.labelWidth(), 2.625);
    EXPECT_DOUBLE_EQ(r.labelHeight(), 1.0);
}

TEST(FormSetupDialog, DraggingMarkersUpdatesTheBoxes)
{
    FormSetupRig rig;
    TFormSetupDlg dialog(rig.env);
    dialog.show();
    type(dialog, "Columns", "3");
    type(dialog, "Rows", "10");
    tFormRulerBar* down = dialog.ruler(Qt::Vertical);
    FormRulerAxis& axis = down->axis();
    // Ten rows of 1 inch on a half-inch margin: the pitch marker lies on the label edge and a
    // press there takes the pitch, so the label is typed smaller first.
    EXPECT_EQ(axis.pitchPx(), axis.labelPx());
    type(dialog, "Label Height", "0.8");
    // Inches per pixel along the ruler. A drag only reaches whole pixels, so this is the tolerance
    // for every dragged value.
    const double inchPerPixel = axis.pageLength() / axis.lengthPx;
    // Drags the label edge down to the margin plus 0.9 in. During the drag the box follows, but
    // the axis keeps 0.8 until the release.
    drag(down, axis.labelPx(), axis.marginPx() + axis.unitsToPixels(0.9), [&] {
        // The box follows the marker while the button is held; the record does not yet.
        EXPECT_NEAR(ParseFormNumber(shown(dialog, "Label Height").toStdString()), 0.9, inchPerPixel);
        EXPECT_DOUBLE_EQ(axis.labelSize(), 0.8);
    });
    EXPECT_NEAR(ParseFormNumber(shown(dialog, "Label Height").toStdString()), 0.9, inchPerPixel);
    // With the label now 0.9 in, the pitch marker at 1 in sits apart from the label edge and can
    // be grabbed.
    drag(down, axis.pitchPx(), axis.marginPx() + axis.unitsToPixels(1.04));
    EXPECT_NEAR(ParseFormNumber(shown(dialog, "Row Offset").toStdString()), 1.04, inchPerPixel);
    // The left margin marker of the horizontal ruler.
    tFormRulerBar* across = dialog.ruler(Qt::Horizontal);
    // The margin marker is dragged to 0.5 in from the page edge, so no margin is added to the
    // target.
    drag(across, across->axis().marginPx(), across->axis().unitsToPixels(0.5));
    EXPECT_NEAR(ParseFormNumber(shown(dialog, "Left Margin").toStdString()), 0.5, inchPerPixel);
    click(dialog, "OK");
    const FormData r = rig.record();
    EXPECT_EQ(r.columns(), 3);
    EXPECT_EQ(r.rows(), 10);
    EXPECT_NEAR(r.rowOffset(), 1.04, inchPerPixel);
    EXPECT_NEAR(r.labelHeight(), 0.9, inchPerPixel);
    EXPECT_NEAR(r.leftMargin(), 0.5, inchPerPixel);
}

TEST(FormSetupDialog, AutoFittingRefusesFieldsOutsideTheLabel)
{
    const struct {
        const char* box;
        const char* value;
        int message;
    } cases[] = { { "Label Width", "2.0", kMsgFieldTooWide }, { "Label Height", "0.5", kMsgFieldTooHigh } };
    for (const auto& c : cases) {
        FormSetupRig rig;
        rig.addField(2.4, 0.9);
        TFormSetupDlg dialog(rig.env);
        dialog.show();
        type(dialog, c.box, c.value);
        click(dialog, "OK");
        // A refused OK leaves the dialog open after exactly one message.
        EXPECT_TRUE(dialog.isVisible()) << c.box;
        EXPECT_EQ(rig.rec.presenter.numbers(), std::vector<int> { c.message }) << c.box;
        // Unchecked, the same stock is taken.
        QCheckBox* autoFit = named<QCheckBox>(dialog, "Auto Fitting");
        // The click lands 6 px from the left, on the check box indicator rather than its caption.
        QTest::mouseClick(autoFit, Qt::LeftButton, {}, QPoint(6, autoFit->height() / 2));
        EXPECT_FALSE(autoFit->isChecked());
        click(dialog, "OK");
        EXPECT_FALSE(dialog.isVisible()) << c.box;
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST(FormSetupDialog, CancelPutsFormDataBackByteForByte)
{
    FormSetupRig rig;
    rig.addField(2.4, 0.9);
    // Raw bytes of formdata.dbf before the dialog opens, for a byte-exact comparison after Cancel.
    const std::string before = rig.dir.read(kFormDataFile);
    TFormSetupDlg dialog(rig.env);
    dialog.show();
    type(dialog, "Columns", "3");
    type(dialog, "Label Width", "1.5");
    // Although OK is refused, the new axes have already reached the file. Only Cancel's restore
    // can bring the old bytes back.
    click(dialog, "OK"); // refused (84), but the axes were written
    ASSERT_NE(rig.dir.read(kFormDataFile), before);
    click(dialog, "Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(rig.dir.read(kFormDataFile), before);
}

TEST(FormSetupDialog, UnitsMenuShowsCentimetres)
{
    FormSetupRig rig;
    TFormSetupDlg dialog(rig.env);
    dialog.show();
    dialog.findChild<QAction*>("Centimeters")->trigger();
    // 0.762 cm is 0.3 in. A width typed as 2.54 cm is stored as 1 in, because the record stays in
    // inches and only its units field reads "cm".
    EXPECT_EQ(shown(dialog, "Left Margin"), "0.762");
    type(dialog, "Label Width", "2.54");
    click(dialog, "OK");
    EXPECT_DOUBLE_EQ(rig.record().labelWidth(), 1.0);
    EXPECT_EQ(rig.record().units(), "cm");
    EXPECT_TRUE(rig.centimetres);
}

// A form-layout file of a 3 x 10 sheet, written by the form-layout commands themselves.
struct LayoutFiles {
    // Members initialise in declaration order, so `context`, `tables` and `host` exist before
    // `files` receives them. The empty tab-stop tables sit beside formdata for the layout commands
    // to archive.
    explicit LayoutFiles(FormSetupRig& rig)
        : context { rig.dir.path(), &rig.settings, nullptr, &rig.rec.reporter, nullptr, nullptr, {} }
        , tables(rig.dir.path())
        , files(context, tables, host)
    {
        for (const char* tab : { "tabvert.dbf", "tabhorz.dbf" }) {
            EXPECT_TRUE(dbf::DbfTable::create(rig.dir.file(tab), tabStopColumns()).ok());
        }
        // Sends the dialog's Open and Save through this controller.
        rig.env.files = &files;
    }
    ProgramContext context;
    WorkingSetTables tables;
    FilectlHost host;
    TFileCtlForm files;
};

TEST(FormSetupDialog, OpensAFormLayoutFileAndCancelStillRestores)
{
    FormSetupRig rig;
    LayoutFiles layouts(rig);
    const std::string layout = (rig.dir.path() / "Address 3x10.FMZ").string();
    // The layout file is saved holding 3 × 10, then the working record is set to 2 × 2. This way,
    // showing 3 and 10 proves the file was read.
    test::writeFormData(rig.dir.path(), 3, 10);
    ASSERT_TRUE(layouts.files.SaveFormLayoutAs(layout));
    test::writeFormData(rig.dir.path(), 2, 2);
    const std::string before = rig.dir.read(kFormDataFile);

    // Replaces the file picker. Open must ask with save false.
    rig.env.askLayoutPath = [&](bool save) -> std::optional<std::string> {
        EXPECT_FALSE(save);
        return layout;
    };
    TFormSetupDlg dialog(rig.env);
    dialog.show();
    dialog.findChild<QAction*>("Open...")->trigger();
    EXPECT_EQ(shown(dialog, "Columns"), "3");
    EXPECT_EQ(shown(dialog, "Rows"), "10");
    click(dialog, "Cancel");
    EXPECT_EQ(rig.dir.read(kFormDataFile), before);
}

// Damaged form-layout files: each is refused with the archive message for what is wrong with it
// (naming the file), and neither the dialog nor formdata.dbf nor the tab tables change.
TEST(FormSetupDialog, CorruptFormLayoutFileChangesNothing)
{
    // Packs the named files of the rig directory into made.FMZ, using the same member names, and
    // returns its bytes.
    const auto archiveOf = [](FormSetupRig& rig, const std::vector<std::string>& members) {
        std::vector<ArchiveItem> items;
        for (const std::string& m : members)
            items.push_back({ m, rig.dir.file(m) });
        const auto out = rig.dir.path() / "made.FMZ";
        EXPECT_TRUE(WriteArchiveSafely(out, items).ok());
        return rig.dir.read("made.FMZ");
    };
    const struct {
        const char* what;
        std::function<std::string(FormSetupRig&, const std::string& good)> make;
        int message;
    } cases[] = {
        { "truncated", [](FormSetupRig&, const std::string& good) { return good.substr(0, good.size() / 2); },
            2 },
        { "wrong magic",
            [](FormSetupRig&, const std::string& good) {
                std::string bad = good;
                // Overwrites the first four bytes, so the file no longer starts with a valid
                // archive signature.
                bad.replace(0, 4, "MZ\x90\x01");
                return bad;
            },
            2 },
        { "not an archive", [](FormSetupRig&, const std::string&) { return std::string("Label stock\r\n"); },
            2 },
        { "damaged data",
            [](FormSetupRig&, const std::string& good) {
                std::string bad = good;
                // Flips bits in bytes 60 to 89, stopping at the end of a shorter file. A broken
                // archive body is expected to give message 195.
                for (size_t i = 60; i < 90 && i < bad.size(); ++i)
                    bad[i] = char(bad[i] ^ 0x5A);
                return bad;
            },
            195 },
        { "formdata that is no table",
            [&archiveOf](FormSetupRig& rig, const std::string&) {
                // Swaps in a text file so the archive carries a formdata.dbf member that is no
                // table. The real file is put back afterwards, so the rig's starting record is
                // unchanged.
                const std::string keep = rig.dir.read(kFormDataFile);
                rig.dir.write(kFormDataFile, "not a dBASE table at all, only text");
                std::string made = archiveOf(rig, { "formdata.dbf", "tabvert.dbf", "tabhorz.dbf" });
                rig.dir.write(kFormDataFile, keep);
                return made;
            },
            189 },
        { "no formdata",
            [&archiveOf](FormSetupRig& rig, const std::string&) {
                return archiveOf(rig, { "tabvert.dbf", "tabhorz.dbf" });
            },
            189 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormSetupRig rig;
        LayoutFiles layouts(rig);
        test::writeFormData(rig.dir.path(), 3, 10);
        // The good archive holds a 3 × 10 record and the working record is reset to 2 × 2. An open
        // that wrongly went through would show 3 columns.
        const std::string good = archiveOf(rig, { "formdata.dbf", "tabvert.dbf", "tabhorz.dbf" });
        test::writeFormData(rig.dir.path(), 2, 2);
        rig.dir.write("bad.FMZ", c.make(rig, good));
        const std::string formBefore = rig.dir.read(kFormDataFile);
        // Both tab tables are compared together as one byte string.
        const std::string tabsBefore = rig.dir.read("tabvert.dbf") + rig.dir.read("tabhorz.dbf");
        rig.env.askLayoutPath
            = [&](bool) -> std::optional<std::string> { return (rig.dir.path() / "bad.FMZ").string(); };

        TFormSetupDlg dialog(rig.env);
        dialog.show();
        const QString widthBefore = shown(dialog, "Label Width");
        dialog.findChild<QAction*>("Open...")->trigger();

        EXPECT_EQ(rig.rec.presenter.numbers(), std::vector<int> { c.message });
        EXPECT_TRUE(rig.rec.presenter.showedText("bad.FMZ")) << "the message names the file";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(shown(dialog, "Columns"), "2");
        EXPECT_EQ(shown(dialog, "Rows"), "2");
        EXPECT_EQ(shown(dialog, "Label Width"), widthBefore);
        EXPECT_EQ(rig.dir.read(kFormDataFile), formBefore);
        EXPECT_EQ(rig.dir.read("tabvert.dbf") + rig.dir.read("tabhorz.dbf"), tabsBefore);
        // A refused open sets no current layout, so a later Save cannot write into the damaged
        // file.
        EXPECT_TRUE(layouts.files.CurrentFormLayoutPath().empty()) << "Save does not write to it";
        click(dialog, "Cancel");
        EXPECT_EQ(rig.dir.read(kFormDataFile), formBefore);
    }
}

TEST(FormSetupDialog, SaveWithoutALayoutFileAsksForOne)
{
    FormSetupRig rig;
    LayoutFiles layouts(rig);
    const std::string layout = (rig.dir.path() / "mine.FMZ").string();
    int asked = 0;
    // With no current layout, Save must ask for a path exactly once, with save true.
    rig.env.askLayoutPath = [&](bool save) -> std::optional<std::string> {
        EXPECT_TRUE(save);
        ++asked;
        return layout;
    };
    TFormSetupDlg dialog(rig.env);
    dialog.show();
    type(dialog, "Rows", "7");
    dialog.findChild<QAction*>("Save")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(layouts.files.CurrentFormLayoutPath(), layout);
    // The file holds the layout on screen.
    click(dialog, "Cancel");
    ASSERT_TRUE(layouts.files.OpenFormLayout(layout));
    EXPECT_EQ(rig.record().rows(), 7);
}

TEST(FormSetupDialog, HelpOpensTheFormLayoutTopic)
{
    FormSetupRig rig;
    std::vector<std::string> topics;
    rig.env.openHelp = [&](const std::string& topic) { topics.push_back(topic); };
    TFormSetupDlg dialog(rig.env);
    dialog.show();
    click(dialog, "Help");
    EXPECT_EQ(topics, std::vector<std::string> { "Form_Layout_Dialog" });
    EXPECT_TRUE(dialog.isVisible());
}

TEST(FormSetupDialog, ShowFormSetupReturnsWhetherOkClosedIt)
{
    FormSetupRig rig;
    for (const char* button : { "OK", "Cancel" }) {
        // A zero timer fires once the modal loop of `ShowFormSetup` is running, when the active
        // modal widget is its dialog.
        QTimer::singleShot(0, [button] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            click(*dialog, button);
        });
        // `ShowFormSetup` must return true only when OK closed the dialog.
        EXPECT_EQ(ShowFormSetup(rig.env, nullptr), std::string(button) == "OK") << button;
    }
}

} // namespace
} // namespace sk
