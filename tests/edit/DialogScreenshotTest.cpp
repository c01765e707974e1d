// The designer's editing dialogs as a user sees them ("Attributes" pages, "Field Control",
// "Group Control", "Text Font", "Field Order", "Configure Tool Bar", the tool bar laid out in a
// row), compared with stored images square by square so that a missing control fails; and every
// control of every one of them, and of the field chart, has a name a screen reader can say.
//
// The stored images are rewritten only by tests/edit/update-dialog-images.sh (never under CI);
// look at every image in tests/edit/data before committing it.
#include "edit/ui/DetailForm.h"
#include "edit/ui/FieldDialogs.h"
#include "edit/ui/ToolBarCfgForm.h"
#include "edit/ui/ToolsBar.h"
#include "model/Settings.h"
#include "render/CanvasTool.h"
#include "support/AccessibleNames.h"
#include "support/ImageCompare.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sk {
namespace {

// Squares of 20 pixels may differ in at most 6 pixels (a glyph edge hinted apart), the whole
// image in 60; one letter leaves about 40 dark pixels, a check box 30, an edit box's frame more.
void expectLooksLike(const QImage& shown, const std::string& name)
{
    test::expectLooksLike(
        shown, name, { 20, 6, 60 }, { "SK_GOLDEN_UPDATE", "tests/edit/update-dialog-images.sh" });
}

// One font for every window of these tests, whatever the desktop says.
class FixedFont {
public:
    FixedFont()
        : old_(QApplication::font())
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
    }
    ~FixedFont() { QApplication::setFont(old_); }

private:
    QFont old_;
};

// The window shown with no control holding the focus (no caret blinking in the picture).
QImage shot(QWidget& window)
{
    window.show();
    QApplication::processEvents();
    if (QWidget* focused = window.focusWidget())
        focused->clearFocus();
    QApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(DialogScreenshot, TheWalkFindsAControlWithoutAName)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName("Nameless");
    layout->addWidget(edit);
    layout->addWidget(new QPushButton(QStringLiteral("&OK"), &dialog));
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(test::unnamedControls(&dialog), (std::vector<std::string> { "QLineEdit 'Nameless'" }));
    edit->setAccessibleName(QStringLiteral("Data"));
    EXPECT_TRUE(test::unnamedControls(&dialog).empty());
}

struct Fixture {
    FixedFont font;
    test::TempProgramDir dir;
    Settings settings { dir.path() };
    test::RecordingReporter r;
    FieldList list;
    tUndo undo;
    FieldDialogs dialogs { r.reporter, &settings };

    FieldDialogContext context()
    {
        FieldDialogContext c;
        c.list = &list;
        c.undo = &undo;
        c.reporter = &r.reporter;
        c.settings = &settings;
        c.areaWidth = 4;
        c.areaHeight = 3;
        c.updateCanvas = [](int) {};
        c.horizontalTabs = [] { return std::vector<double> { 0.5, 1.0 }; };
        c.verticalTabs = [] { return std::vector<double> { 0.25 }; };
        return c;
    }
    int add(FieldType type, std::string data, double left, double top, bool selected = false)
    {
        const int n = list.addField(type);
        pFastRec& f = list.at(n);
        f.data = std::move(data);
        f.left = left;
        f.top = top;
        f.right = left + 1.0;
        f.bottom = top + 0.3;
        f.width = 1.0;
        f.height = 0.3;
        f.selected = selected;
        f.mainFont = isBarcodeType(type) ? FieldFont { "Code 128 Medium LJ4", 36, 0, kBlack, 0 }
                                         : FieldFont { "DejaVu Sans", 16, 0, kBlack, 0 };
        f.hriFont = { "DejaVu Sans", 10, 0, kBlack, 0 };
        return n;
    }
};

struct PageCase {
    AttributesPage page;
    FieldType type;
    const char* image;
};
// Every page the Attributes dialog builds.
const PageCase kPages[] = {
    { AttributesPage::Text, FieldType::Text, "attributes-text.png" },
    { AttributesPage::BarCode, FieldType::Code128, "attributes-barcode.png" },
    { AttributesPage::Delete, FieldType::Blank, "attributes-delete.png" },
    { AttributesPage::Select, FieldType::Blank, "attributes-select.png" },
    { AttributesPage::Line, FieldType::Line, "attributes-line.png" },
    { AttributesPage::Box, FieldType::Box, "attributes-box.png" },
    { AttributesPage::FilledBox, FieldType::FillBox, "attributes-filled-box.png" },
    { AttributesPage::Circle, FieldType::Circle, "attributes-circle.png" },
    { AttributesPage::FilledCircle, FieldType::FillCircle, "attributes-filled-circle.png" },
    { AttributesPage::JournalBox, FieldType::Journal, "attributes-journal.png" },
    { AttributesPage::Image, FieldType::Picture, "attributes-image.png" },
    { AttributesPage::Edit, FieldType::Blank, "attributes-edit.png" },
    { AttributesPage::Zoom, FieldType::Blank, "attributes-zoom.png" },
};

TEST(DialogScreenshot, AttributesPages)
{
    Fixture f;
    TToolDlg& dlg = f.dialogs.attributes();
    for (const PageCase& c : kPages) {
        tAttrCtl block;
        dlg.setFieldMode(c.type != FieldType::Blank);
        dlg.load(block, c.page, c.type);
        dlg.setTabStripHeight(0);
        test::expectAllNamed(&dlg, std::string("Attributes page ") + std::to_string(int(c.page)));
        expectLooksLike(shot(dlg), c.image);
        dlg.hide();
    }
}

TEST(DialogScreenshot, FieldControlForTextAndBarcode)
{
    Fixture f;
    const int text = f.add(FieldType::Text, "Asset 0042", 0.5, 0.25);
    const int code = f.add(FieldType::Code128, "SK-0042", 0.5, 1.0);
    TFldCtlForm& form = f.dialogs.fieldControl();
    const std::pair<int, const char*> cases[]
        = { { text, "field-control-text.png" }, { code, "field-control-barcode.png" } };
    for (const auto& [number, image] : cases) {
        ASSERT_TRUE(form.begin(f.context(), number, false));
        test::expectAllNamed(&form, image);
        expectLooksLike(shot(form), image);
        form.hide();
    }
}

TEST(DialogScreenshot, FieldControlOfEveryKindOfFieldHasNamedControls)
{
    Fixture f;
    const FieldType types[] = { FieldType::Text, FieldType::Code39, FieldType::UpcEan, FieldType::Pdf417,
        FieldType::Picture, FieldType::Journal, FieldType::Line, FieldType::Box, FieldType::FillCircle };
    TFldCtlForm& form = f.dialogs.fieldControl();
    for (FieldType type : types) {
        const int n = f.add(type, "12345", 0.5, 0.5);
        ASSERT_TRUE(form.begin(f.context(), n, false));
        test::expectAllNamed(&form, "Field Control of type " + std::to_string(int(type)));
        form.hide();
    }
}

TEST(DialogScreenshot, GroupControl)
{
    Fixture f;
    f.add(FieldType::Text, "Left", 0.5, 0.25, true);
    f.add(FieldType::Text, "Right", 2.0, 0.25, true);
    f.add(FieldType::Box, "", 0.25, 1.0, true);
    TGrpCtlForm& form = f.dialogs.groupControl();
    ASSERT_TRUE(form.begin(f.context()));
    test::expectAllNamed(&form, "Group Control");
    expectLooksLike(shot(form), "group-control.png");
}

TEST(DialogScreenshot, TextFont)
{
    Fixture f;
    TTextFontDlg& dlg = f.dialogs.textFont();
    dlg.load({ "DejaVu Sans", 16, StyleBold, kBlack, 90 });
    // The faces a machine has installed differ; the picture shows three that every one has.
    auto* faces = dlg.findChild<QListWidget*>();
    ASSERT_NE(faces, nullptr);
    faces->clear();
    faces->addItems({ "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif" });
    faces->setCurrentRow(0);
    test::expectAllNamed(&dlg, "Text Font");
    expectLooksLike(shot(dlg), "text-font.png");
}

TEST(DialogScreenshot, FieldOrderAndSelectType)
{
    FixedFont font;
    TFieldOrderForm order(2, 5);
    test::expectAllNamed(&order, "Field Order");
    expectLooksLike(shot(order), "field-order.png");
    TSelectTypeForm type;
    type.preselect(FieldType::Text);
    test::expectAllNamed(&type, "Select Type");
}

TEST(DialogScreenshot, FieldChartAndSelectFieldByNumberHaveNamedControls)
{
    Fixture f;
    f.add(FieldType::Text, "Asset", 0.5, 0.25);
    f.add(FieldType::Code39, "A-0042", 0.5, 1.0);
    TDetailForm chart(f.list, f.r.catalogue, f.r.reporter, {});
    test::expectAllNamed(&chart, "Field Detail");
    TFldByNumForm byNumber(f.list, {});
    test::expectAllNamed(&byNumber, "Select Field By Number");
}

TEST(DialogScreenshot, ConfigureToolBar)
{
    Fixture f;
    TToolBarCfgForm form(f.settings);
    test::expectAllNamed(&form, "Configure Tool Bar");
    expectLooksLike(shot(form), "configure-tool-bar.png");
}

TEST(DialogScreenshot, ToolBarInOneRow)
{
    Fixture f;
    TToolsBar bar(&f.settings);
    bar.setHorizontal(true);
    bar.setRows(1);
    bar.pressToolButton(toolkind::kText);
    test::expectAllNamed(&bar, "Tool Bar");
    expectLooksLike(shot(bar), "toolbar-horizontal.png");
}

} // namespace
} // namespace sk
