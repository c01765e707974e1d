// "Select Data Import" and the import data editor driven headless through their controls'
// accessible names and menus, checked by what lands on disk, and compared with stored
// screenshots (rewritten only by tests/vardata/update-import-images.sh, never under CI).
#include "vardata/ui/ImportEditorForm.h"
#include "vardata/ui/ImportSelectForm.h"

#include "model/MessageNumbers.h"
#include "support/ImageCompare.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace sk {
namespace {

namespace fs = std::filesystem;

// Types `text` into `widget` the way a keyboard delivers it, letters beyond ASCII included.
void typeText(QWidget* widget, const QString& text)
{
    // Key code 0 leaves only the event's text to go by, so the widget inserts the character
    // itself. A QChar is one UTF-16 unit, so a character outside the Basic Multilingual Plane
    // would arrive as two events.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// findChildren searches every descendant, and the first one of type T whose accessible name
// matches exactly is returned. When no name matches, the result is nullptr.
template <typename T> T* byName(QWidget* root, const QString& name)
{
    for (T* w : root->findChildren<T*>())
        if (w->accessibleName() == name)
            return w;
    return nullptr;
}

// A failed ASSERT here returns only from click. The failure is still recorded, but the calling
// test keeps running.
void click(QWidget* window, const QString& name)
{
    auto* b = byName<QAbstractButton>(window, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Acts on each modal window of the expected title as it comes up.
class ModalScript {
public:
    // A modal dialog's exec loop blocks the test. This timer fires inside that nested loop every 5
    // ms and runs the front step only once a modal window with that step's title is active. A step
    // whose window never comes up stays queued, and finished() then reports false.
    ModalScript()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || steps_.empty() || modal->windowTitle() != steps_.front().first)
                return;
            // The step is taken off the queue before it runs. An action may open a further modal
            // window, and the timer keeps firing inside that window's loop, so popping first keeps
            // the same step from running twice.
            auto action = std::move(steps_.front().second);
            steps_.pop_front();
            action(modal);
        });
        timer_.start();
    }
    // then returns the script, so steps can be chained. Steps can also be added after
    // construction, as done between one form.run and the next.
    ModalScript& then(const QString& title, std::function<void(QWidget*)> action)
    {
        steps_.push_back({ title, std::move(action) });
        return *this;
    }
    bool finished() const { return steps_.empty(); }

private:
    // The timer belongs to the script and stops when the script is destroyed.
    QTimer timer_;
    std::deque<std::pair<QString, std::function<void(QWidget*)>>> steps_;
};

void typeName(QWidget* dialog, const QString& text)
{
    auto* edit = byName<QLineEdit>(dialog, "Import Data File:");
    ASSERT_NE(edit, nullptr);
    // Selecting everything first makes the typed keys replace the current name instead of being
    // inserted at the cursor.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The result reads "Menu: entry, entry; Menu: ...", with separators skipped and the & mnemonics
// kept as QAction::text returns them. Every action on the menu bar is expected to carry a menu.
QString menuCaptions(QMainWindow& window)
{
    QStringList out;
    for (QAction* menu : window.menuBar()->actions()) {
        QStringList entries;
        for (QAction* a : menu->menu()->actions())
            if (!a->isSeparator())
                entries << a->text();
        out << menu->text() + ": " + entries.join(QStringLiteral(", "));
    }
    return out.join(QStringLiteral("; "));
}

void expectLooksLike(QWidget& window, const std::string& name)
{
    // No blinking text cursor in the picture.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    // The grabbed image is compared with the stored picture under three tolerance values from
    // ImageCompare. The environment variable and script named here are the only way the picture
    // gets rewritten.
    test::expectLooksLike(window.grab().toImage(), name, { 16, 4, 40 },
        { "SK_GOLDEN_UPDATE", "tests/vardata/update-import-images.sh" });
}

// Each test gets its own temporary program directory and a reporter that records every message
// number shown. path() turns a file name into the QString form that widgets display.
struct Rig {
    test::TempProgramDir dir;
    test::RecordingReporter rec;
    QString path(const std::string& name) const { return QString::fromStdString(dir.file(name).string()); }
};

TEST(SelectDataImport, BrowseConnectMakesTheFileAndDisconnectClearsIt)
{
    Rig rig;
    TImportSelectForm form;
    std::vector<QString> titles;
    // The chooser stands in for the native file dialog. It records each title it is given and
    // always answers with chosen.dat, which does not exist yet.
    form.setFileChooser([&](const QString& title, const QString& filter, const QString&) {
        titles.push_back(title);
        EXPECT_EQ(filter, "ASCII (*.dat);;ASCII (*.txt);;xBASE (*.dbf);;All Files (*.*)");
        return std::optional<QString>(rig.path("chosen.dat"));
    });

    // Browse fills the name; Connect makes the missing file and connects it.
    ImportSelection first("", rig.dir.path(), &rig.rec.reporter);
    // The script has to exist before run, because run does not return until the dialog closes.
    ModalScript script;
    script.then("Select Data Import", [&](QWidget* dlg) {
        EXPECT_FALSE(byName<QAbstractButton>(dlg, "Connect")->isEnabled()) << "no name yet";
        EXPECT_FALSE(byName<QAbstractButton>(dlg, "Disconnect")->isEnabled()) << "nothing connected";
        click(dlg, "Browse");
        EXPECT_EQ(byName<QLineEdit>(dlg, "Import Data File:")->text(), rig.path("chosen.dat"));
        // Connect on a name whose folder exists creates the missing file empty, as checked below.
        click(dlg, "Connect");
    });
    EXPECT_EQ(form.run(first), rig.dir.file("chosen.dat").string());
    // If the step never ran, later steps would meet the wrong dialog, so the test stops here.
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(titles, std::vector<QString> { "Select Import Data File" });
    ASSERT_TRUE(fs::exists(rig.dir.file("chosen.dat")));
    EXPECT_EQ(fs::file_size(rig.dir.file("chosen.dat")), 0u);

    // A name in a folder that does not exist: message 31, the dialog stays; Disconnect then.
    ImportSelection second(rig.dir.file("chosen.dat").string(), rig.dir.path(), &rig.rec.reporter);
    script.then("Select Data Import", [&](QWidget* dlg) {
        EXPECT_EQ(byName<QLineEdit>(dlg, "Import Data File:")->text(), rig.path("chosen.dat"));
        typeName(dlg, QStringLiteral("nowhere/labels.dat"));
        click(dlg, "Connect");
        // A refused Connect leaves the dialog open, so the screenshot shows it in that state.
        EXPECT_TRUE(dlg->isVisible());
        expectLooksLike(*dlg, "select-data-import.png");
        click(dlg, "Disconnect");
    });
    // Disconnect returns an empty string, while Cancel, in the third run, returns no value at all.
    EXPECT_EQ(form.run(second), std::string());
    ASSERT_TRUE(script.finished());
    // Only one message is recorded across both runs, so the first run showed none.
    EXPECT_EQ(rig.rec.presenter.numbers(), std::vector<int> { kMsgImportFileMissing });
    // The relative name is checked against the working directory, where no folder may have been
    // created.
    EXPECT_FALSE(fs::exists("nowhere"));

    // Cancel changes nothing.
    ImportSelection third("kept.dat", rig.dir.path(), &rig.rec.reporter);
    script.then("Select Data Import", [&](QWidget* dlg) { click(dlg, "Cancel"); });
    EXPECT_FALSE(form.run(third).has_value());
}

TEST(ImportDataEditorWindow, MenusStayOnTopAndSaveTypedTextAsWindows1252)
{
    Rig rig;
    rig.dir.write("people.dat", "\"M\xFCller\"\r\n");
    TImportEditorForm editor(&rig.rec.reporter);
    EXPECT_TRUE(editor.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(menuCaptions(editor),
        "&File: &New, &Open, &Save, Save &As..., E&xit; &Edit: &Undo, Cu&t, &Copy, &Paste; E&xample: "
        "&Create");

    ASSERT_TRUE(editor.editFile(rig.dir.file("people.dat")));
    editor.show();
    EXPECT_EQ(editor.windowTitle(), rig.path("people.dat"));
    auto* text = byName<QPlainTextEdit>(&editor, "Import Data");
    ASSERT_NE(text, nullptr);
    // The CR LF of the file shows as a single line break in the editor.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("\"Müller\"\n"));
    // Moving to the end makes the typed text follow the loaded line.
    text->moveCursor(QTextCursor::End);
    typeText(text, QStringLiteral("\"Zoë €\""));
    EXPECT_TRUE(editor.modified());
    editor.action("File/&Save")->trigger();
    EXPECT_FALSE(editor.modified());
    // Saving turns line breaks back into CR LF and adds no line end after the typed text. ë and €
    // are stored as the single bytes 0xEB and 0x80.
    EXPECT_EQ(test::readFile(rig.dir.file("people.dat")), "\"M\xFCller\"\r\n\"Zo\xEB \x80\"");

    // Undo, Cut and Paste of the Edit menu act on the text.
    editor.action("Edit/&Undo")->trigger();
    // One Undo takes back all the characters typed, returning to the text as loaded.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("\"Müller\"\n"));
    text->selectAll();
    editor.action("Edit/Cu&t")->trigger();
    EXPECT_TRUE(text->toPlainText().isEmpty());
    editor.action("Edit/&Paste")->trigger();
    // Cut puts the whole text on the clipboard, and Paste brings it back unchanged.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("\"Müller\"\n"));
    EXPECT_TRUE(rig.rec.presenter.shown.empty());
    editor.close();
}

TEST(ImportDataEditorWindow, ClosingWithChangesAsksMessage74)
{
    Rig rig;
    rig.dir.write("data.dat", "a\r\n");
    TImportEditorForm editor(&rig.rec.reporter);
    ASSERT_TRUE(editor.editFile(rig.dir.file("data.dat")));
    editor.show();
    auto* text = byName<QPlainTextEdit>(&editor, "Import Data");
    // After loading, the cursor sits at the start, so b goes in before the a.
    typeText(text, QStringLiteral("b"));

    // Each scripted answer is used by the next message box the editor shows.
    rig.rec.presenter.script(BoxResult::Abort); // the third button: stay open
    // A refused close returns false and leaves the window open with its changes.
    EXPECT_FALSE(editor.close());
    EXPECT_TRUE(editor.isVisible());
    rig.rec.presenter.script(BoxResult::Cancel); // No: discard
    EXPECT_TRUE(editor.close());
    // Discarding leaves the file as it was.
    EXPECT_EQ(test::readFile(rig.dir.file("data.dat")), "a\r\n");

    // Loading the file again drops the typed b, and the same text widget is reused.
    ASSERT_TRUE(editor.editFile(rig.dir.file("data.dat")));
    editor.show();
    typeText(text, QStringLiteral("c"));
    rig.rec.presenter.script(BoxResult::Ok); // Yes: save, then close
    EXPECT_TRUE(editor.close());
    // The c was typed at the start, so the saved file begins with it.
    EXPECT_EQ(test::readFile(rig.dir.file("data.dat")), "ca\r\n");
    // Each of the three closes asked message 74, because each one had unsaved changes.
    EXPECT_EQ(rig.rec.presenter.numbers(), (std::vector<int> { 74, 74, 74 }));
}

TEST(ImportDataEditorWindow, ExampleCreateOpenAndScreenshot)
{
    Rig rig;
    TImportEditorForm editor(&rig.rec.reporter);
    FieldList fields;
    // The lambda returns the list as it is at each call, so the fields added later are seen by the
    // second Create.
    editor.labelFields = [&fields] { return fields; };
    std::vector<std::string> connected, viewed;
    editor.connectFile = [&](const std::string& f) { connected.push_back(f); };
    editor.viewDbase = [&](const std::string& f) { viewed.push_back(f); };
    // The editor starts with an empty, untitled text, so Save has to ask for a name later.
    editor.NewClick();
    editor.show();

    editor.action("E&xample/&Create")->trigger();
    // With no importable field, Create shows this message and writes no example.
    EXPECT_EQ(rig.rec.presenter.numbers(), std::vector<int> { kMsgNoImportableField });
    auto* text = byName<QPlainTextEdit>(&editor, "Import Data");
    EXPECT_TRUE(text->toPlainText().isEmpty());

    // Only NotFixed fields are importable, so both text fields are marked that way.
    for (const char* data : { "Ada Lovelace", "C1001" }) {
        const int n = fields.addField(FieldType::Text);
        fields.at(n).attr.set(NotFixed);
        fields.at(n).data = data;
    }
    editor.action("E&xample/&Create")->trigger();
    const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
    // The example ends with a line break, so splitting it gives 14 items and the last one is
    // empty.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[6], ":????: 1");
    EXPECT_EQ(lines[7], ":????: 2");
    EXPECT_EQ(lines[10], "\"Ada Lovelace\",\"C1001\"");
    EXPECT_EQ(lines[12], "\"Ada Lovelace\",\"C1001\"");
    editor.action("Edit/&Undo")->trigger();
    // Create enters the whole example as one edit, so a single Undo removes it.
    EXPECT_TRUE(text->toPlainText().isEmpty()) << "the example is one edit";
    editor.action("E&xample/&Create")->trigger();

    // Save on a new text asks for a name; the file gets CR LF line ends.
    editor.saveChooser = [&](const QString&, const QString& filter, const QString&) {
        EXPECT_EQ(filter, "ASCII Data (*.DAT);;ASCII Data (*.TXT)");
        return std::optional<QString>(rig.path("example.dat"));
    };
    editor.action("File/&Save")->trigger();
    const std::string saved = test::readFile(rig.dir.file("example.dat"));
    EXPECT_EQ(saved.substr(0, 8), ":????:\r\n");
    // The last 24 bytes are the 22-character data line followed by CR LF.
    EXPECT_EQ(saved.substr(saved.size() - 24), "\"Ada Lovelace\",\"C1001\"\r\n");
    // Once saved under a name, the window title shows the file's full path.
    EXPECT_EQ(editor.windowTitle(), rig.path("example.dat"));
    // A fixed size keeps the screenshot comparable from one run to the next.
    editor.resize(560, 360);
    expectLooksLike(editor, "import-data-editor.png");

    // Open connects the chosen file; a dBASE file is shown by the data-access library instead.
    rig.dir.write("other.txt", "\"x\"\r\n");
    // The chooser captures chosen by reference, so changing it below changes what the next Open
    // returns.
    QString chosen = rig.path("other.txt");
    editor.openChooser = [&](const QString& title, const QString& filter, const QString&) {
        EXPECT_EQ(title, "Select Import or Cancel For No Import");
        EXPECT_EQ(filter, "ASCII (*.dat);;ASCII (*.txt);;xBASE (*.dbf);;All Files (*.*)");
        return std::optional<QString>(chosen);
    };
    editor.action("File/&Open")->trigger();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("\"x\"\n"));
    chosen = rig.path("labels.dbf");
    // labels.dbf is never created here. Only its name reaches connectFile and viewDbase, and the
    // editor's text is left as it was.
    editor.action("File/&Open")->trigger();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("\"x\"\n")) << "a table is no text";
    // Both opens connect their file, in the order they were opened.
    EXPECT_EQ(connected,
        (std::vector<std::string> {
            rig.dir.file("other.txt").string(), rig.dir.file("labels.dbf").string() }));
    EXPECT_EQ(viewed, std::vector<std::string> { rig.dir.file("labels.dbf").string() });
    editor.close();
}

} // namespace
} // namespace sk
