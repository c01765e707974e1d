// "Print Preview" and "Form Setup" from the designer's real window: the menu entries, the tool
// bar's shortcuts, the context menus and the "Print Labels" dialog's button open them; checked by
// what the status line and the preview show, and by what lands in the template's tables.
#include "edit/DialogScript.h"
#include "edit/ui/ToolsBar.h"
#include "model/FormData.h"
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "print/SysPrint.h"
#include "print/ui/PreviewForm.h"
#include "render/LabelCanvas.h"
#include "render/ui/FieldsForm.h"
#include "shell/ui/KovControl.h"
#include "support/TestSupport.h"
#include "support/WidgetLookup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace sk {
namespace {

namespace fs = std::filesystem;

using test::byName;

void click(QWidget* window, const QString& name)
{
    auto* b = byName<QAbstractButton>(window, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

void type(QWidget* dialog, const QString& box, const QString& text)
{
    auto* edit = byName<QLineEdit>(dialog, box);
    ASSERT_NE(edit, nullptr) << box.toStdString();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The designer on a copy of the bundled address sheet and its data file, printing to PDF.
struct Designer {
    Designer()
    {
        context.programDir = dir.path();
        context.settings = &settings;
        context.reporter = &reporter.reporter;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        settings.setScreenSize(screen.width(), screen.height());
        fs::create_directories(dir.path() / "samples");
        for (const char* name : { "address-sheet.lbz", "addresses.txt" })
            fs::copy_file(test::builtProgramDir() / "samples" / name, dir.path() / "samples" / name);
        printer.setPrinterIndex(int(printer.printers().size()) - 1);
        window = std::make_unique<TKOVcontrol>(context);
        window->usePrinter(printer);
        window->StartupLoad();
        window->resize(900, 640);
        window->show();
        QApplication::processEvents();
        opened = window->OpenTemplateFile(
            QString::fromStdString((dir.path() / "samples" / "address-sheet.lbz").string()));
    }
    void trigger(const char* path)
    {
        QAction* a = window->action(QString::fromLatin1(path));
        ASSERT_NE(a, nullptr) << path;
        a->trigger();
    }
    QString viewLabel() const { return window->findChild<QLabel*>(QStringLiteral("View"))->text(); }
    std::string bytes(const char* name) const { return test::readFile(dir.path() / name); }
    // The messages shown, the status box aside.
    std::vector<int> messages() const
    {
        std::vector<int> out;
        for (const MessageRequest& r : reporter.presenter.shown)
            if (r.kind != BoxKind::Status)
                out.push_back(r.number);
        return out;
    }

    test::TempProgramDir dir;
    test::RecordingReporter reporter;
    Settings settings { dir.path() };
    ProgramContext context;
    TSysPrinter printer { nullptr, &reporter.reporter };
    std::unique_ptr<TKOVcontrol> window;
    bool opened = false;
};

int darkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// What the preview window showed while it was up.
struct PreviewSeen {
    QString status;
    bool designerHidden = false;
    int ink = 0;
    std::string tables; // the template's tables as the preview found them
};

const char* const kTables[] = { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt", "formdata.dbf" };

std::string tableBytes(const Designer& d)
{
    std::string all;
    for (const char* name : kTables)
        all += d.bytes(name) + '|';
    return all;
}

std::function<void(QWidget*)> lookAndFinish(Designer& d, PreviewSeen& seen)
{
    return [&d, &seen](QWidget* w) {
        seen.status = d.viewLabel();
        seen.designerHidden = !d.window->isVisible();
        seen.tables = tableBytes(d);
        if (auto* form = qobject_cast<TPreviewForm*>(w))
            seen.ink = darkPixels(form->surface()->sheet());
        click(w, "Finished");
    };
}

TEST(DesignerPreview, MenuToolBarAndPrintLabelsShowTheFirstSheet)
{
    Designer d;
    ASSERT_TRUE(d.opened);
    // File "Print Preview": "PRE" while it is up, the designer hidden, the addresses drawn.
    PreviewSeen menu;
    test::DialogScript script;
    script.then("Print Preview", lookAndFinish(d, menu));
    d.trigger("File/Print Preview");
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(menu.status, "PRE");
    EXPECT_TRUE(tableBytes(d) == menu.tables) << "the template's tables byte for byte";
    EXPECT_TRUE(menu.designerHidden);
    EXPECT_GT(menu.ink, 300);
    EXPECT_EQ(d.viewLabel(), "LBL");
    EXPECT_TRUE(d.window->isVisible());

    // The tool bar's "Preview" opens the same window.
    PreviewSeen bar;
    script.then("Print Preview", lookAndFinish(d, bar));
    emit d.window->toolsBar()->shortcutChosen(QStringLiteral("Preview"));
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(bar.status, "PRE");
    EXPECT_EQ(bar.ink, menu.ink) << "every showing draws the same sheet";
    EXPECT_TRUE(tableBytes(d) == bar.tables);

    // "Print Labels": its "Print Preview" button previews the dialog's job over it.
    PreviewSeen dialog;
    script.then("Print Labels", [](QWidget* w) { click(w, "Print Preview"); })
        .then("Print Preview", lookAndFinish(d, dialog))
        .then("Print Labels", [](QWidget* w) { click(w, "Cancel"); });
    d.trigger("File/&Print...");
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(dialog.status, "PRE");
    EXPECT_EQ(dialog.ink, menu.ink);
    EXPECT_EQ(d.viewLabel(), "LBL");

    EXPECT_TRUE(tableBytes(d) == dialog.tables);
    EXPECT_EQ(d.messages(), std::vector<int> {});
}

TEST(DesignerPreview, AMissingDataFileRaises31AndTheDesignerStays)
{
    Designer d;
    ASSERT_TRUE(d.opened);
    fs::remove(d.dir.path() / "samples" / "addresses.txt");
    d.trigger("File/Print Preview");
    EXPECT_EQ(d.messages(), std::vector<int> { 31 });
    EXPECT_TRUE(d.window->isVisible());
    EXPECT_EQ(d.viewLabel(), "LBL");
}

TEST(DesignerFormSetup, OkPutsTheNewStockOnTheCanvasCancelLeavesFormdata)
{
    Designer d;
    ASSERT_TRUE(d.opened);
    LabelCanvas& canvas = d.window->canvasWidget()->canvas();
    EXPECT_DOUBLE_EQ(canvas.labelWidth(), 2.625);
    EXPECT_FALSE(d.window->session().modified());

    // Form "&Setup": two columns of 2.7 inch labels.
    test::DialogScript script;
    script.then("Form Setup", [](QWidget* w) {
        type(w, "Columns", "2");
        type(w, "Label Width", "2.7");
        type(w, "Label Height", "0.9");
        click(w, "OK");
    });
    d.trigger("Form/&Setup");
    ASSERT_TRUE(script.finished());
    const FormData form(d.dir.path() / "formdata.dbf", nullptr);
    EXPECT_EQ(form.columns(), 2);
    EXPECT_NEAR(form.labelWidth(), 2.7, 1e-6);
    EXPECT_NEAR(form.labelHeight(), 0.9, 1e-6);
    EXPECT_NEAR(canvas.labelWidth(), 2.7, 1e-6) << "the canvas takes the new label size";
    EXPECT_NEAR(canvas.labelHeight(), 0.9, 1e-6);
    EXPECT_TRUE(d.window->session().modified()) << "the stock travels with the template";

    // Cancel after edits: formdata.dbf byte for byte, the canvas as it was. The tool bar's
    // "FormSetup" and both context menus' "Form" open the same dialog.
    const std::string before = d.bytes("formdata.dbf");
    int shown = 0;
    const auto cancelAfterEdits = [&shown](QWidget* w) {
        ++shown;
        type(w, "Columns", "1");
        type(w, "Label Width", "1.0");
        click(w, "Cancel");
    };
    const std::vector<std::function<void()>> openers = {
        [&] { d.trigger("Form/&Setup"); },
        [&] { emit d.window->toolsBar()->shortcutChosen(QStringLiteral("FormSetup")); },
        [&] { d.trigger("Canvas/Form"); },
        [&] { d.trigger("Background/Form"); },
    };
    for (const auto& open : openers) {
        script.then("Form Setup", cancelAfterEdits);
        open();
        ASSERT_TRUE(script.finished());
        EXPECT_EQ(d.bytes("formdata.dbf"), before);
        EXPECT_NEAR(canvas.labelWidth(), 2.7, 1e-6);
    }
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(d.messages(), std::vector<int> {});
}

} // namespace
} // namespace sk
