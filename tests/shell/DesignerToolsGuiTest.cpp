// Making a label from nothing on the designer's real window: tools chosen from the Tools menu,
// fields filled in through "Field Control" and "Select Bar Code", the right button, the field
// chart, and "&Print..." onto the PDF printer; checked by the field list, the canvas and the page.
#include "edit/Toolbar.h"
#include "edit/ui/ToolsBar.h"
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "print/SysPrint.h"
#include "render/LabelCanvas.h"
#include "render/ui/FieldsForm.h"
#include "render/ui/ZoomNavForm.h"
#include "shell/ui/KovControl.h"
#include "support/TestSupport.h"
#include "support/WidgetLookup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, indicator ? QPoint(6, b->height() / 2) : QPoint());
}

void typeInto(QWidget* dialog, const QString& name, const QString& text)
{
    auto* edit = byName<QLineEdit>(dialog, name);
    ASSERT_NE(edit, nullptr) << name.toStdString();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Acts on modal windows as they come up, each step on the active modal window of its title.
class WindowScript {
public:
    WindowScript()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    WindowScript& then(const QString& title, std::function<void(QWidget*)> action)
    {
        steps_.push_back({ title, std::move(action) });
        return *this;
    }
    bool finished() const { return steps_.empty(); }
    std::vector<QString> seen;

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || steps_.empty() || modal->windowTitle() != steps_.front().first)
            return;
        auto action = std::move(steps_.front().second);
        seen.push_back(steps_.front().first);
        steps_.pop_front();
        // Acted on from its own call, so this timer keeps ticking for a dialog the action opens.
        QPointer<QWidget> target(modal);
        QTimer::singleShot(0, [target, action = std::move(action)] {
            if (target)
                action(target);
        });
    }
    QTimer timer_;
    std::deque<std::pair<QString, std::function<void(QWidget*)>>> steps_;
};

void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The designer over a fresh program directory, printing to the PDF printer.
struct Designer {
    Designer()
    {
        context.programDir = dir.path();
        context.settings = &settings;
        context.reporter = &messages.reporter;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        settings.setScreenSize(screen.width(), screen.height());
        printer.setPrinterIndex(int(printer.printers().size()) - 1);
        printer.pdf().setOutputFile(QString::fromStdString(pdf.string()));
        window = std::make_unique<TKOVcontrol>(context);
        window->usePrinter(printer);
        window->setFileDialogHook([this](FileDialogKind, const QString&, const QString&) {
            return std::optional<QString>(QString::fromStdString(saved.string()));
        });
        window->StartupLoad();
        window->resize(900, 640);
        window->show();
        QApplication::processEvents();
    }
    void trigger(const char* path)
    {
        QAction* a = window->action(QString::fromLatin1(path));
        ASSERT_NE(a, nullptr) << path;
        a->trigger();
    }
    QPoint at(double x, double y) { return window->canvasWidget()->toCanvasPixels(QPointF(x, y)); }
    void clickCanvas(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(window->canvasWidget(), QEvent::MouseButtonPress, p, button, button);
        mouse(window->canvasWidget(), QEvent::MouseButtonRelease, p, button, Qt::NoButton);
    }
    // Dark pixels of the canvas' label image inside the box of inches.
    int darkPixels(QRectF inches)
    {
        const QImage& image = window->canvasWidget()->labelImage();
        const QRect px = QRect(at(inches.left(), inches.top()), at(inches.right(), inches.bottom()))
                             .intersected(image.rect());
        int dark = 0;
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    ++dark;
        return dark;
    }

    test::TempProgramDir dir;
    test::RecordingReporter messages;
    Settings settings { dir.path() };
    ProgramContext context;
    TSysPrinter printer { nullptr, &messages.reporter };
    fs::path pdf = dir.path() / "printed.pdf";
    fs::path saved = dir.path() / "made.lbz";
    std::unique_ptr<TKOVcontrol> window;
};

QString pdfText(const fs::path& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QString::fromStdString(pdf.string()), QStringLiteral("-") });
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(DesignerTools, TextToolFieldControlRightButtonChartAndPrint)
{
    Designer d;
    FieldList& fields = d.window->session().fields();
    ASSERT_EQ(fields.count(), 0);

    // Tools menu "Text": the tool runs on the canvas and the palette presses its button.
    d.trigger("Tools/Text");
    EXPECT_EQ(d.window->tools().current().kind(), toolkind::kText);
    EXPECT_EQ(d.window->canvasWidget()->tool(), &d.window->tools().current());
    EXPECT_TRUE(d.window->action("Tools/Text")->isChecked());

    // A press on the label: "Field Control" in new-field mode takes the data.
    const QRectF where(0.3, 0.3, 1.5, 0.4);
    const int before = d.darkPixels(where);
    WindowScript script;
    bool paletteHidden = false;
    script.then("Field Control", [&](QWidget* dlg) {
        paletteHidden = !d.window->toolsBar()->isVisible();
        typeInto(dlg, "Data", "Hello Stikora");
        click(dlg, "OK");
    });
    d.clickCanvas(d.at(0.3, 0.3));
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(paletteHidden) << "the palette hides while a dialog is up";
    EXPECT_TRUE(d.window->toolsBar()->isVisible()) << "and comes back afterwards";
    ASSERT_EQ(fields.count(), 1);
    EXPECT_EQ(fields.at(1).type, FieldType::Text);
    EXPECT_EQ(fields.at(1).data, "Hello Stikora");
    EXPECT_NEAR(fields.at(1).left, 0.3, 0.02);
    EXPECT_GT(d.darkPixels(where), before + 50) << "the text is on the canvas";
    EXPECT_TRUE(d.window->session().modified());

    // Back to the Edit tool; the right button on the field opens its "Field Control".
    d.trigger("Tools/Edit");
    const QRectF box = FieldBox(fields.at(1));
    script.then("Field Control", [&](QWidget* dlg) {
        typeInto(dlg, "Data", "Hello again");
        click(dlg, "OK");
    });
    d.clickCanvas(d.at(box.center().x(), box.top() + 0.03), Qt::RightButton);
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(fields.at(1).data, "Hello again");

    // View "Field Chart" opens the chart on the list.
    script.then("Field Detail", [](QWidget* dlg) { dlg->close(); });
    d.trigger("View/Field Chart");
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(fields.count(), 1);

    // "&Print...": the unnamed template is saved first, then one label goes to the PDF printer.
    script.then("Print Labels", [](QWidget* dlg) { click(dlg, "Print"); });
    d.trigger("File/&Print...");
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(fs::exists(d.saved)) << "a modified template is saved before printing";
    EXPECT_FALSE(d.window->session().modified());
    ASSERT_TRUE(fs::exists(d.pdf));
    EXPECT_TRUE(pdfText(d.pdf).contains(QStringLiteral("Hello again"))) << pdfText(d.pdf).toStdString();
}

TEST(DesignerTools, BarCodeToolTakesItsSymbologyFromSelectBarCode)
{
    Designer d;
    FieldList& fields = d.window->session().fields();
    d.trigger("Tools/Bar Code");
    EXPECT_EQ(d.window->tools().current().kind(), toolkind::kBarCode);

    WindowScript script;
    script.then("Field Control", [&](QWidget* dlg) {
        click(dlg, "Font"); // "Select Bar Code" (answered below) while this waits
        typeInto(dlg, "Data", "STK-2026");
        click(dlg, "OK");
    });
    script.then("Select Bar Code", [](QWidget* dlg) {
        click(dlg, "Code 128");
        click(dlg, "OK");
    });
    d.clickCanvas(d.at(0.4, 0.3));
    ASSERT_TRUE(script.finished()) << script.seen.size();
    ASSERT_EQ(fields.count(), 1);
    EXPECT_EQ(fields.at(1).type, FieldType::Code128);
    EXPECT_EQ(fields.at(1).data, "STK-2026");
    // The next bar code starts as the one chosen.
    EXPECT_EQ(d.window->tools().env().memory.barcodeType, FieldType::Code128);
    EXPECT_GT(d.darkPixels(QRectF(0.4, 0.3, 1.5, 0.3)), 100) << "the bars are on the canvas";
}

TEST(DesignerTools, PaletteSwitchToolOptionsAndPrinterSetupAroundTheirDialogs)
{
    Designer d;
    // "Tool Bar" hides the palette and stores the switch; again shows it.
    ASSERT_TRUE(d.window->toolsBar()->isVisible());
    d.trigger("View/Tool Bar");
    EXPECT_FALSE(d.window->toolsBar()->isVisible());
    EXPECT_FALSE(d.settings.get(setting::program::toolBarVis));
    d.trigger("View/Tool Bar");
    EXPECT_TRUE(d.window->toolsBar()->isVisible());

    // "Active Tool Options" of the running tool, and the printer setup, each come up modally
    // with the palette hidden, and the palette is back afterwards.
    d.trigger("Tools/Circle");
    std::vector<bool> paletteShown;
    WindowScript script;
    const auto close = [&](QWidget* dlg) {
        paletteShown.push_back(d.window->toolsBar()->isVisible());
        dlg->close();
    };
    script.then(QString::fromStdString(d.messages.reporter.GetMessageText(kMsgActiveToolOptions)), close);
    script.then("Select Printer and Set Options", close);
    d.trigger("Tools/Active Tool Options");
    d.trigger("File/P&rint Setup...");
    ASSERT_TRUE(script.finished()) << script.seen.size();
    EXPECT_EQ(paletteShown, (std::vector<bool> { false, false }));
    EXPECT_TRUE(d.window->toolsBar()->isVisible());
    EXPECT_EQ(d.window->tools().current().kind(), toolkind::kCircle);
}

TEST(DesignerTools, ZoomToolStepsTheWindowsZoomAndOpensTheNavigator)
{
    Designer d;
    d.settings.setBoolean(setting::tool::zoom, "EnableNav", true);
    d.trigger("Tools/Zoom");
    d.clickCanvas(d.at(0.5, 0.5));
    QApplication::processEvents();
    EXPECT_EQ(d.window->session().view().zoom(), 1.5);
    EXPECT_TRUE(d.window->action("View/Zoom/150%")->isChecked());
    ASSERT_NE(d.window->zoomNavigator(), nullptr);
    EXPECT_TRUE(d.window->zoomNavigator()->isVisible());
    EXPECT_EQ(d.window->zoomNavigator()->windowTitle(), "Zoom Navigator (150%)");
}

TEST(DesignerTools, GroupControlDeleteRemovesTheSelectedFields)
{
    Designer d;
    const fs::path copy = d.dir.file("address-sheet.lbz");
    fs::copy_file(test::builtProgramDir() / "samples" / "address-sheet.lbz", copy);
    ASSERT_TRUE(d.window->OpenTemplateFile(QString::fromStdString(copy.string())));
    QApplication::processEvents();
    FieldList& fields = d.window->session().fields();
    const int count = fields.count();
    ASSERT_GE(count, 3);
    const std::string kept = fields.at(3).data;

    // Shift and a click on fields 1 and 2 select both; the right button on one opens Group
    // Control, whose Delete deletes the selection.
    for (int n : { 1, 2 }) {
        const QRectF box = FieldBox(fields.at(n));
        const QPoint p = d.at(box.center().x(), box.top() + 0.03);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p),
            d.window->canvasWidget()->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::LeftButton,
            Qt::ShiftModifier);
        QApplication::sendEvent(d.window->canvasWidget(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p),
            d.window->canvasWidget()->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::NoButton,
            Qt::ShiftModifier);
        QApplication::sendEvent(d.window->canvasWidget(), &release);
    }
    ASSERT_TRUE(d.window->canvasWidget()->canvas().multiSelection());
    WindowScript script;
    script.then("Group Control", [](QWidget* dlg) { click(dlg, "Delete"); });
    const QRectF box = FieldBox(fields.at(1));
    d.clickCanvas(d.at(box.center().x(), box.top() + 0.03), Qt::RightButton);
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(fields.count(), count - 2);
    EXPECT_EQ(fields.at(1).data, kept) << "the third field is now the first";
    EXPECT_TRUE(d.window->session().modified());
}

} // namespace
} // namespace sk
