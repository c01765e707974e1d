// The Tools menu's density commands and the field chart's "Add" and plain "Font", driven on the
// designer's real window: checked by the barcodes drawn on the canvas and by the field list.
#include "barcode/CustomDensity.h"
#include "barcode/DensCtl.h"
#include "densinst32/Exports.h"
#include "edit/DialogScript.h"
#include "edit/Toolbar.h"
#include "edit/ui/PlainFontDlg.h"
#include "edit/ui/ToolsBar.h"
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "render/ui/FieldsForm.h"
#include "shell/ui/KovControl.h"
#include "support/TestSupport.h"
#include "support/WidgetLookup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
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

// Because ASSERT in a void helper only returns from the helper, a missing button fails the test
// while the caller goes on.
void click(QWidget* window, const QString& name)
{
    auto* b = byName<QAbstractButton>(window, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// The designer over a fresh program directory; barcodes are drawn as bars (no font loader).
struct Designer {
    // The context points at the fixture's directory, settings and reporter before the window is
    // built from it; the members are declared so these exist first.
    Designer()
    {
        context.programDir = dir.path();
        context.settings = &settings;
        context.reporter = &messages.reporter;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        settings.setScreenSize(screen.width(), screen.height());
        window = std::make_unique<TKOVcontrol>(context);
        // Commands the window would defer are recorded instead of run; the tests expect this list
        // to stay empty.
        window->setLaterWindowHook([this](const QString& command) { later.push_back(command); });
        window->StartupLoad();
        window->resize(900, 640);
        window->show();
        // Lets the first layout and paint finish before any image is read.
        QApplication::processEvents();
    }
    void trigger(const char* path)
    {
        QAction* a = window->action(QString::fromLatin1(path));
        ASSERT_NE(a, nullptr) << path;
        a->trigger();
    }
    FieldList& fields() { return window->session().fields(); }
    // A Code 39 symbol near the label's top left.
    void addCode39()
    {
        // addField returns the index under which at() finds the new field.
        const int n = fields().addField(FieldType::Code39);
        pFastRec& f = fields().at(n);
        f.data = "42"; // short: with its widths doubled it still fits on the label
        f.left = 0.2;
        f.top = 0.2;
        f.density = Density::Medium;
        f.mainFont = { "Code 39 Medium LJ4", 36, 0, kBlack, 0 };
        // Redraws the canvas from the field list, then processes events so the label image is
        // current.
        window->syncCanvas();
        QApplication::processEvents();
    }
    // Width in pixels of what is drawn on the label: first to last dark column.
    int drawnWidth() const
    {
        const QImage& image = window->canvasWidget()->labelImage();
        int first = image.width(), last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        // With no dark pixel, last stays -1 and first stays the width, so the result is 0.
        return last < first ? 0 : last - first + 1;
    }
    // The density file with every wide/narrow width of Code 39 doubled.
    void widenCode39Widths() const
    {
        std::string bytes = dir.read(kDensityFileName);
        // The type's record starts at its type number times the record size; the loop doubles each
        // byte from offset 567 of that record to its end, capped at 255.
        const size_t record = size_t(FieldType::Code39) * kDensityRecordSize;
        // The file must hold the whole record, or the loop would index past its end.
        ASSERT_GE(bytes.size(), record + kDensityRecordSize);
        for (size_t i = record + 567; i < record + kDensityRecordSize; ++i)
            bytes[i] = char(std::min(255, 2 * int(uint8_t(bytes[i]))));
        dir.write(kDensityFileName, bytes);
    }

    test::TempProgramDir dir;
    test::RecordingReporter messages;
    Settings settings { dir.path() };
    ProgramContext context;
    std::vector<QString> later;
    // Declared last, the window is destroyed before the directory, settings and context it was
    // built over.
    std::unique_ptr<TKOVcontrol> window;
};

// ---- the density commands -------------------------------------------------------------------

TEST(DensityCommands, ReloadDensityTableDrawsTheBarcodesWithTheChangedTable)
{
    Designer d;
    d.addCode39();
    const int before = d.drawnWidth();
    ASSERT_GT(before, 50) << "the symbol is on the canvas";

    d.widenCode39Widths();
    d.window->syncCanvas();
    // Rewriting the file alone changes nothing on the canvas.
    EXPECT_EQ(d.drawnWidth(), before) << "the table is read only when asked";

    d.trigger("Tools/Reload Density Table");
    EXPECT_TRUE(d.later.empty());
    // A tolerance of one fifth of the original width allows for margins that do not scale.
    EXPECT_NEAR(d.drawnWidth(), 2 * before, before / 5) << "the bars took the doubled widths";
    EXPECT_FALSE(d.messages.presenter.showedText("Density Not Loaded!"));

    // A density file that cannot be read says so.
    fs::remove(d.dir.file(kDensityFileName));
    d.trigger("Tools/Reload Density Table");
    EXPECT_TRUE(d.messages.presenter.showedText("Density Not Loaded!"));
}

TEST(DensityCommands, CustomDensityInstallerRunsThenTheCanvasTakesTheNewWidths)
{
    Designer d;
    d.addCode39();
    const int before = d.drawnWidth();
    ASSERT_GT(before, 50);

    // A stand-in for the installer library: it rewrites the density file while it runs.
    int runs = 0;
    bool paletteHidden = false;
    // The installer is replaced by a lambda that widens the file, reloads the table into the
    // window's table, and reports both steps as done.
    d.window->setDensityInstaller([&](DensityTable& table, const ProgramContext& context) {
        ++runs;
        // Read while the installer runs: the tools palette is hidden then, and it is checked
        // visible again afterwards.
        paletteHidden = !d.window->toolsBar()->isVisible();
        EXPECT_EQ(context.programDir, d.dir.path());
        d.widenCode39Widths();
        CustomDensityRun run;
        run.installerRan = true;
        run.tableLoaded = LoadDensityTable(table, context);
        return run;
    });
    d.trigger("Tools/Custom Density Installer");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(d.later.empty());
    EXPECT_TRUE(paletteHidden) << "the installer runs as a modal dialog";
    EXPECT_TRUE(d.window->toolsBar()->isVisible());
    EXPECT_NEAR(d.drawnWidth(), 2 * before, before / 5) << "what the installer wrote shows at once";
}

TEST(DensityCommands, CustomDensityInstallerIsTheLibraryOfTheProgramDirectory)
{
    // Without the library beside the density file: said, and the table stays as it was.
    {
        // Scoped, so this designer and its directory are gone before the second one is made.
        Designer d;
        d.addCode39();
        const int before = d.drawnWidth();
        d.trigger("Tools/Custom Density Installer");
        EXPECT_TRUE(d.messages.presenter.showedText(kDensityInstallerMissingText));
        EXPECT_EQ(d.drawnWidth(), before);
    }
    // With it: its dialog comes up; cancelled, the file is as it was and read again.
    Designer d;
    // Copies the real installer library from the build output into the program directory.
    fs::copy_file(
        test::builtProgramDir() / densinst::kLibraryFileName, d.dir.file(densinst::kLibraryFileName));
    d.addCode39();
    const int before = d.drawnWidth();
    const std::string density = d.dir.read(kDensityFileName);
    test::DialogScript script;
    // The script answers dialogs by caption in the order given; finished() is true only once every
    // step has run.
    script.then("Custom Density Installer", [](QWidget* dlg) {
        auto* cancel = dlg->findChild<QAbstractButton*>("CancelBtn");
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    d.trigger("Tools/Custom Density Installer");
    EXPECT_TRUE(script.finished()) << "the installer's dialog was shown";
    EXPECT_FALSE(d.messages.presenter.showedText(kDensityInstallerMissingText));
    // Cancelling leaves the density file byte for byte unchanged and the drawing the same width.
    EXPECT_EQ(d.dir.read(kDensityFileName), density);
    EXPECT_EQ(d.drawnWidth(), before);
}

// ---- the field chart ------------------------------------------------------------------------

void chooseType(QWidget* dialog, const QString& caption)
{
    auto* list = byName<QListWidget>(dialog, "Type");
    ASSERT_NE(list, nullptr);
    const auto items = list->findItems(caption, Qt::MatchExactly);
    // The caption must match exactly one list entry.
    ASSERT_EQ(items.size(), 1);
    list->setCurrentItem(items.front());
    click(dialog, "OK");
}

TEST(FieldChartCommands, AddMakesTheFieldThroughItsToolAtTheCanvasOrigin)
{
    struct Case {
        const char* choice;
        FieldType type;
        bool fieldControl; // the tool's creation opens "Field Control"
    };
    const Case cases[] = {
        { "Box", FieldType::Box, false },
        { "Text", FieldType::Text, true },
        { "Filled Circle", FieldType::FillCircle, false },
    };
    Designer d;
    // Each Add must leave this tool as the current one.
    d.trigger("Tools/Line"); // the running tool stays the Line tool throughout
    for (const Case& c : cases) {
        const int before = d.fields().count();
        test::DialogScript script;
        // Steps in order: open the chart, Add, choose the type, fill Field Control for text, then
        // close the chart.
        script.then("Field Detail", [](QWidget* chart) { click(chart, "Add"); });
        script.then("Select Type", [&](QWidget* dlg) { chooseType(dlg, c.choice); });
        if (c.fieldControl)
            script.then("Field Control", [](QWidget* dlg) {
                auto* data = byName<QLineEdit>(dlg, "Data");
                ASSERT_NE(data, nullptr);
                data->selectAll();
                QTest::keyClick(data, Qt::Key_Delete);
                QTest::keyClicks(data, "Added from the chart");
                click(dlg, "OK");
            });
        script.then("Field Detail", [](QWidget* chart) { click(chart, "OK"); });
        d.trigger("View/Field Chart");
        ASSERT_TRUE(script.finished()) << c.choice;
        ASSERT_EQ(d.fields().count(), before + 1) << c.choice;
        // The new field is read at the old count plus one, the position at() gives to the last of
        // count() fields.
        const pFastRec& f = d.fields().at(before + 1);
        EXPECT_EQ(f.type, c.type) << c.choice;
        // Maps the field's position in inches to canvas pixels; within one pixel of (0, 0) means
        // it was placed at the canvas origin.
        const QPoint at = d.window->canvasWidget()->toCanvasPixels(QPointF(f.left, f.top));
        EXPECT_LE(at.manhattanLength(), 1) << c.choice << ": made at the canvas' top left pixel";
        if (c.fieldControl) {
            EXPECT_EQ(f.data, "Added from the chart");
        }
        EXPECT_EQ(d.window->tools().current().kind(), toolkind::kLine) << c.choice;
    }
    EXPECT_TRUE(d.window->session().modified());
}

TEST(FieldChartCommands, FontOfABoxUsesThePlainFontDialog)
{
    Designer d;
    const int n = d.fields().addField(FieldType::Box);
    pFastRec& box = d.fields().at(n);
    box.left = box.top = 0.2;
    box.width = box.height = 0.5;
    // Both the field and its font start rotated by 90, so the test shows that the plain font
    // dialog resets them.
    box.rotation = 90;
    box.mainFont = { "DejaVu Sans", 16, 0, kBlack, 90 };
    d.window->syncCanvas();

    struct Case {
        const char* what;
        bool ok;
    };
    // Cancel runs first, so it can be checked against the font as it was set up.
    for (const Case& c : { Case { "Cancel keeps the field", false }, Case { "OK takes the font", true } }) {
        test::DialogScript script;
        script.then("Field Detail", [](QWidget* chart) { click(chart, "Font"); });
        script.then(kPlainFontCaption, [&](QWidget* dlg) {
            auto* fonts = qobject_cast<QFontDialog*>(dlg);
            ASSERT_NE(fonts, nullptr);
            fonts->setCurrentFont(QFont("DejaVu Serif", 24));
            if (c.ok)
                fonts->accept();
            else
                fonts->reject();
        });
        script.then("Field Detail", [](QWidget* chart) { click(chart, "OK"); });
        d.trigger("View/Field Chart");
        ASSERT_TRUE(script.finished()) << c.what;
        if (!c.ok) {
            EXPECT_EQ(d.fields().at(n).mainFont.name, "DejaVu Sans") << c.what;
            EXPECT_EQ(d.fields().at(n).mainFont.height, 16) << c.what;
        }
    }
    const pFastRec& f = d.fields().at(n);
    EXPECT_EQ(f.mainFont.name, "DejaVu Serif");
    // 24 pt x 96 / 72 = 32 pixels.
    EXPECT_EQ(f.mainFont.height, 32); // 24 pt in 96-dpi pixels
    // Accepting the plain font dialog sets both the font's and the field's rotation to 0.
    EXPECT_EQ(f.mainFont.rotation, 0);
    EXPECT_EQ(f.rotation, 0);
    EXPECT_TRUE(d.window->session().modified());
}

} // namespace
} // namespace sk
