// A user's whole round on the designer's window: open a sample, click a field, drag it, undo the
// drag, save, and zoom through the steps; checked by what the window shows and what is on disk.
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "platform/zip/ZipArchive.h"
#include "render/LabelCanvas.h"
#include "render/ui/FieldsForm.h"
#include "render/ui/RulerBar.h"
#include "shell/ui/KovControl.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace sk {
namespace {

namespace fs = std::filesystem;

void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QString shown(TKOVcontrol& w, const char* name)
{
    if (auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name)))
        return b->text();
    return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

TEST(DesignerFlow, ClickDragUndoSaveAndZoom)
{
    test::TempProgramDir dir;
    const fs::path copy = dir.file("address-sheet.lbz");
    fs::copy_file(test::builtProgramDir() / "samples" / "address-sheet.lbz", copy);
    test::RecordingReporter messages;
    Settings settings(dir.path());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    settings.setScreenSize(screen.width(), screen.height());
    ProgramContext context;
    context.programDir = dir.path();
    context.settings = &settings;
    context.reporter = &messages.reporter;

    TKOVcontrol w(context);
    w.StartupLoad();
    w.resize(900, 640);
    w.show();
    ASSERT_TRUE(w.OpenTemplateFile(QString::fromStdString(copy.string())));
    QApplication::processEvents();
    tFieldsForm* canvas = w.canvasWidget();
    FieldList& fields = w.session().fields();
    ASSERT_GE(fields.count(), 2);

    // The working set as saved with no edit: the reference for "nothing changed".
    ASSERT_TRUE(w.SaveClick());
    const std::string savedLabel = test::readFile(dir.file("savelbl.dbf"));
    const std::string savedMemo = test::readFile(dir.file("savelbl.dbt"));

    // Click the second field: the status line names it, the field line shows it.
    const int number = 2;
    const QRectF box = FieldBox(fields.at(number));
    // Near its top edge: the lower part of a text field is its resize handle.
    const QPoint inside = canvas->toCanvasPixels(QPointF(box.center().x(), box.top() + 0.03));
    mouse(canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(shown(w, "fieldButton"), QStringLiteral("Fld: %1").arg(number));
    EXPECT_TRUE(w.findChild<QPushButton*>("Font")->isEnabled());
    EXPECT_EQ(shown(w, "Data"), QString::fromLatin1(fields.at(number).data.c_str()));

    // Drag it: it moves, the template is modified, the status line follows the mouse.
    const double left = fields.at(number).left;
    const double top = fields.at(number).top;
    const QPoint to = inside + QPoint(40, 20);
    mouse(canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, inside + QPoint(20, 10), Qt::NoButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_GT(fields.at(number).top, top);
    EXPECT_GE(fields.at(number).left, left); // as far right as the label lets it
    EXPECT_FALSE(w.findChild<QLabel*>("Modified")->isHidden());
    EXPECT_TRUE(shown(w, "X").startsWith("X: "));
    EXPECT_NE(shown(w, "X"), "X: 0.000");
    EXPECT_EQ(w.horizontalRulerWidget()->markerPosition(), to.x());
    QAction* undo = w.action("Edit/&Undo");
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_NE(undo->text(), "&Undo"); // says what it undoes

    // Undo: the field is back, and the saved tables are the same bytes as before the drag.
    undo->trigger();
    EXPECT_DOUBLE_EQ(fields.at(number).left, left);
    EXPECT_DOUBLE_EQ(fields.at(number).top, top);
    ASSERT_TRUE(w.SaveClick());
    EXPECT_EQ(test::readFile(dir.file("savelbl.dbf")), savedLabel);
    EXPECT_EQ(test::readFile(dir.file("savelbl.dbt")), savedMemo);
    EXPECT_TRUE(w.findChild<QLabel*>("Modified")->isHidden());

    // Zoom through the steps: the label image grows with the zoom and comes back.
    const int width100 = canvas->labelImage().width();
    for (const auto& [step, factor] : std::vector<std::pair<const char*, double>> { { "View/Zoom/150%", 1.5 },
             { "View/Zoom/200%", 2.0 }, { "View/Zoom/150%", 1.5 }, { "View/Zoom/100%", 1.0 } }) {
        w.action(QString::fromLatin1(step))->trigger();
        EXPECT_DOUBLE_EQ(canvas->canvas().zoom(), factor) << step;
        EXPECT_NEAR(canvas->labelImage().width(), width100 * factor, 2.0) << step;
        EXPECT_TRUE(w.action(QString::fromLatin1(step))->isChecked()) << step;
    }
    EXPECT_TRUE(messages.presenter.shown.empty()) << messages.presenter.shown.front().text;
}

} // namespace
} // namespace sk
