#pragma once
// The designer's main window driven as a user drives it: tools from the Tools menu or the tool
// bar, clicks and drags on the canvas at positions in inches, and the dialogs that come up
// answered through their controls' accessible names.
#include "edit/DialogScript.h"
#include "edit/ui/ToolsBar.h"
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "print/SysPrint.h"
#include "render/ui/FieldsForm.h"
#include "shell/ui/KovControl.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace sk::test {

inline void clickButton(QWidget* window, const QString& name)
{
    auto* b = byName<QAbstractButton>(window, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    // Check boxes and radio buttons answer on their indicator, not on the empty width a layout
    // may give them.
    const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, indicator ? QPoint(6, b->height() / 2) : QPoint());
}

// Types `text` into `widget` key by key; characters without a key of their own come as the
// text of a key event, the way an input method delivers them.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Replaces the text of the one-line edit `name` by typing.
inline void typeLine(QWidget* window, const QString& name, const QString& text)
{
    auto* edit = byName<QLineEdit>(window, name);
    ASSERT_NE(edit, nullptr) << name.toStdString();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// Replaces the text of the memo `name` by typing.
inline void typeMemo(QWidget* window, const QString& name, const QString& text)
{
    auto* memo = byName<QPlainTextEdit>(window, name);
    ASSERT_NE(memo, nullptr) << name.toStdString();
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClicks(memo, text);
}

// Replaces the value of the spin box `name` by typing.
inline void typeSpin(QWidget* window, const QString& name, const QString& text)
{
    auto* spin = byName<QAbstractSpinBox>(window, name);
    ASSERT_NE(spin, nullptr) << name.toStdString();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, text);
    spin->interpretText();
}

// The designer over a program directory of its own, printing to the PDF printer; File Save
// and Open answer with `templateFile`.
struct DesignerWindow {
    DesignerWindow()
    {
        context.programDir = dir.path();
        context.settings = &settings;
        context.reporter = &messages.reporter;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        settings.setScreenSize(screen.width(), screen.height());
        printer.setPrinterIndex(int(printer.printers().size()) - 1);
        printer.pdf().setOutputFile(QString::fromStdString((dir.path() / "printed.pdf").string()));
        window = std::make_unique<TKOVcontrol>(context);
        window->usePrinter(printer);
        window->setFileDialogHook([this](FileDialogKind, const QString&, const QString&) {
            return std::optional<QString>(QString::fromStdString(templateFile.string()));
        });
        window->StartupLoad();
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }

    FieldList& fields() { return window->session().fields(); }
    void trigger(const char* path)
    {
        QAction* a = window->action(QString::fromLatin1(path));
        ASSERT_NE(a, nullptr) << path;
        ASSERT_TRUE(a->isEnabled()) << path;
        a->trigger();
    }
    // A tool bar button by its caption.
    void toolButton(const char* caption)
    {
        auto* b = byName<QToolButton>(window->toolsBar(), QString::fromLatin1(caption));
        ASSERT_NE(b, nullptr) << caption;
        ASSERT_TRUE(b->isVisible()) << caption;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QPoint at(double x, double y) const { return window->canvasWidget()->toCanvasPixels(QPointF(x, y)); }
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* canvas = window->canvasWidget();
        QMouseEvent e(type, QPointF(pos), canvas->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &e);
    }
    void click(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, at(x, y), button, button);
        mouse(QEvent::MouseButtonRelease, at(x, y), button, Qt::NoButton);
    }
    // A left-button drag in steps, from one point to another (inches).
    void drag(QPointF from, QPointF to)
    {
        const QPoint a = at(from.x(), from.y());
        const QPoint b = at(to.x(), to.y());
        mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, a + (b - a) * step / 4, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    }

    TempProgramDir dir;
    RecordingReporter messages;
    Settings settings { dir.path() };
    ProgramContext context;
    TSysPrinter printer { nullptr, &messages.reporter };
    std::filesystem::path templateFile = dir.path() / "made.lbz";
    std::unique_ptr<TKOVcontrol> window;
};

} // namespace sk::test
