// The main window's import commands driven headless: File "&Import" connects a data file that a
// print then merges (read back from the PDF), Disconnect clears it, bad data leaves the template
// file as it was, and Edit "&Import Data File" opens the editor or the dBASE view.
#include "shell/ui/KovControl.h"

#include "edit/ui/ToolsBar.h"
#include "model/Filectl.h"
#include "model/MessageNumbers.h"
#include "model/Settings.h"
#include "platform/print/PrinterBackend.h"
#include "print/ImportRun.h"
#include "print/PrintMode.h"
#include "print/SysPrint.h"
#include "print/ui/PrintCommands.h"
#include "support/TestSupport.h"
#include "tddb32/TddbTestSupport.h"
#include "tddb32/ui/WidgetUi.h"
#include "vardata/ui/ImportEditorForm.h"
#include "vardata/ui/ImportSelectForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTableWidget>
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
    // Each character goes out as its own press and release, with key code 0 and the character as
    // the event text, so the receiving editor inserts it from the text. This is how a letter such
    // as the ë in the editor test arrives without any key code.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Controls are matched by accessible name rather than object name, so the tests find them by the
// label a user or screen reader gets. The first match in findChildren order wins, and null comes
// back when no child carries the name.
template <typename T> T* byName(QWidget* root, const QString& name)
{
    for (T* w : root->findChildren<T*>())
        if (w->accessibleName() == name)
            return w;
    return nullptr;
}

// A missing or disabled button is a fatal gtest failure. In a void helper that failure returns
// only from this helper, so the caller's script step ends without a click and the test is still
// marked failed.
void click(QWidget* window, const QString& name)
{
    auto* b = byName<QAbstractButton>(window, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// An absent label gives a "<missing name>" marker instead of crashing, so an EXPECT_EQ against the
// expected caption fails with a readable value.
QString shown(QWidget* window, const QString& name)
{
    auto* label = byName<QLabel>(window, name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

// Acts on each modal window of the expected title as it comes up.
class ModalScript {
public:
    // The timer polls every 5 ms for the active modal widget. A modal dialog runs its own event
    // loop, so the timer keeps firing while trigger() is blocked inside the dialog, and that is
    // what lets a test drive a dialog it has no direct handle on.
    ModalScript()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Only the front step is ever tried, so steps run strictly in order. A modal with a
            // different title, or no modal at all, leaves the queue as it is and is looked at
            // again on the next tick.
            if (!modal || steps_.empty() || modal->windowTitle() != steps_.front().first)
                return;
            // Run outside this tick: an action may open a window of its own, and the timer
            // does not fire again while its tick is running.
            QTimer::singleShot(
                0, modal, [action = std::move(steps_.front().second), modal] { action(modal); });
            // The step is popped in the same tick it is scheduled, so the same dialog, still up on
            // the next tick, cannot run it twice. The moved-from function left at the front is
            // dropped here.
            steps_.pop_front();
        });
        // The timer starts in the constructor, so the script is live before then() adds steps. It
        // stops when the script object goes out of scope with the test.
        timer_.start();
    }
    // then() returns *this so steps can be chained. Titles are compared exactly with
    // windowTitle(), so the editor steps in later tests use the data file's full path as their
    // title.
    ModalScript& then(const QString& title, std::function<void(QWidget*)> action)
    {
        steps_.push_back({ title, std::move(action) });
        return *this;
    }
    // Tests check this after trigger() returns: a step whose window never came up is still queued,
    // and the check fails.
    bool finished() const { return steps_.empty(); }

private:
    QTimer timer_;
    // Each entry pairs the expected window title with the action to run on that window. Entries
    // are consumed front first.
    std::deque<std::pair<QString, std::function<void(QWidget*)>>> steps_;
};

// The conversion goes through std::string, so paths compare in the same text form that
// importFile() values are built from with string().
QString qpath(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// The main window over a fresh program directory with a copy of the address sheet (connected
// to its addresses.txt), printing to the PDF printer, its status log recorded.
struct ImportDesigner {
    // The order of steps matters. The context gets its settings and reporter before the window is
    // built, the samples are copied into work before OpenTemplateFile, and the printer is chosen
    // and pointed at the PDF only after the window has adopted it.
    ImportDesigner()
    {
        context.programDir = dir.path();
        context.settings = &settings;
        context.reporter = &messages.reporter;
        // The primary screen's available area goes into settings before any window reads them.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        settings.setScreenSize(screen.width(), screen.height());
        fs::create_directories(work);
        // The template, its data file and its picture sit side by side in work. The template
        // stores its data file as the bare name "addresses.txt", and the tests expect that name to
        // be resolved beside the template.
        for (const char* name : { "address-sheet.lbz", "addresses.txt", "stikora-logo.png" })
            fs::copy_file(test::builtProgramDir() / "samples" / name, work / name);
        window = std::make_unique<TKOVcontrol>(context);
        window->usePrinter(printer);
        PrintModeServices services;
        services.statusLog = &log;
        services.tddb = &tddb;
        window->setPrintServices(services);
        window->StartupLoad();
        // The result is kept rather than asserted, because a constructor cannot use gtest ASSERT;
        // each test asserts `opened` itself.
        opened = window->OpenTemplateFile(qpath(templ));
        // The last entry of the printer list is selected, and its PDF output is set to
        // printed.pdf. printedText() reads that file, and the bad-data test expects it not to
        // exist.
        printer.setPrinterIndex(int(printer.printers().size()) - 1);
        printer.pdf().setOutputFile(qpath(pdf));
        // The Browse file dialog is replaced by a lambda that returns whatever `chosen` holds when
        // it is called. Setting d.chosen before a trigger therefore decides which file Browse
        // picks.
        window->importSelectForm().setFileChooser([this](const QString&, const QString&, const QString&) {
            return std::optional<QString>(qpath(chosen));
        });
        // libraryUi is declared after lib, so it is already constructed here and can be attached.
        lib.setUi(&libraryUi);
    }
    // The action must exist and be enabled before it is fired, so a command greyed out in the menu
    // fails the test instead of being run behind the user interface's back.
    void trigger(const char* path)
    {
        QAction* a = window->action(QString::fromLatin1(path));
        ASSERT_NE(a, nullptr) << path;
        ASSERT_TRUE(a->isEnabled()) << path;
        a->trigger();
    }
    // File "&Import", Browse to `file`, Connect.
    void connect(const fs::path& file)
    {
        // `chosen` is set before the trigger because the Browse click reads it through the chooser
        // installed in the constructor.
        chosen = file;
        ModalScript script;
        script.then("Select Data Import", [](QWidget* dlg) {
            click(dlg, "Browse");
            click(dlg, "Connect");
        });
        // trigger() returns only once the dialog has closed, the script having clicked Browse and
        // Connect from inside its modal loop.
        trigger("File/&Import");
        EXPECT_TRUE(script.finished());
    }
    // File "&Print...", then "Print" in "Print Labels".
    void print(const QString& expectedImportFile)
    {
        ModalScript script;
        script.then("Print Labels", [expectedImportFile](QWidget* dlg) {
            // The "Import File:" label shows the data file the way the template names it. That is
            // the bare "addresses.txt" for the sample, a full path after Browse, and "NONE" when
            // disconnected.
            EXPECT_EQ(shown(dlg, "Import File:"), expectedImportFile);
            click(dlg, "Print");
        });
        trigger("File/&Print...");
        EXPECT_TRUE(script.finished());
    }
    std::string printedText() const
    {
        // With "-" as its output, pdftotext writes the text to standard output. A run that fails
        // to finish within 60 s, or a program that cannot start, gives empty text, and the
        // callers' searches for merged words then fail.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), { qpath(pdf), QStringLiteral("-") });
        if (!p.waitForFinished(60000))
            return {};
        return p.readAllStandardOutput().toStdString();
    }
    bool importLabelShown() const
    {
        // The label is looked up by object name "Import", and the result is dereferenced
        // unchecked, so the main window must have a label of that name.
        return !window->findChild<QLabel*>(QStringLiteral("Import"))->isHidden();
    }

    // Members are built in declaration order and destroyed in reverse. dir comes first because
    // settings, lib and the paths use its path, and window is declared after printer, log and
    // tddb, so it is destroyed before the services it was handed.
    test::TempProgramDir dir;
    test::RecordingReporter messages;
    Settings settings { dir.path() };
    ProgramContext context;
    TSysPrinter printer { makeQueueBackend(), &messages.reporter };
    RecordingStatusLog log;
    tddb::Library lib { dir.path() };
    tddb::WidgetUi libraryUi { messages.catalogue };
    tddb::test::LibraryImportApi tddb { lib };
    fs::path work = dir.path() / "work";
    fs::path templ = work / "address-sheet.lbz";
    fs::path pdf = dir.path() / "printed.pdf";
    // `chosen` stays empty until a test or connect() sets it; until then Browse returns the empty
    // path.
    fs::path chosen;
    std::unique_ptr<TKOVcontrol> window;
    bool opened = false;
};

// Two CRLF-terminated records of four quoted fields. The first name holds a single byte beyond
// ASCII, which the merge test later expects to come out of the PDF as its UTF-8 letter.
constexpr std::string_view kPeople = "\"Zo\xEB Quintero\",\"1 Main Street\",\"Springfield\",\"Z001\"\r\n"
                                     "\"Yusuf Okafor\",\"2 Side Road\",\"Shelbyville\",\"Z002\"\r\n";

TEST(ImportCommands, ConnectedFileIsMergedIntoThePrintAndDisconnectClearsIt)
{
    ImportDesigner d;
    ASSERT_TRUE(d.opened);
    TKOVcontrol& w = *d.window;
    // The sample stores its data file as a relative name. After Connect through Browse, the full
    // path is stored instead, as checked a few lines below.
    EXPECT_EQ(w.importFile(), "addresses.txt");
    EXPECT_TRUE(d.importLabelShown());
    test::writeFile(d.work / "people.txt", kPeople);

    ModalScript script;
    script.then("Select Data Import", [](QWidget* dlg) {
        // The dialog opens on the current connection's name, before Browse replaces it.
        EXPECT_EQ(byName<QLineEdit>(dlg, "Import Data File:")->text(), "addresses.txt");
        click(dlg, "Browse");
        click(dlg, "Connect");
    });
    d.chosen = d.work / "people.txt";
    d.trigger("File/&Import");
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(w.importFile(), (d.work / "people.txt").string());
    // Changing the connection marks the template modified. That is what makes the Print below save
    // the template first.
    EXPECT_TRUE(w.session().modified()) << "the template's data file changed";
    EXPECT_TRUE(w.action("Edit/&Import Data File")->isEnabled());

    d.print(qpath(d.work / "people.txt"));
    const std::string text = d.printedText();
    for (const char* merged : { "Quintero", "1 Main Street", "Yusuf Okafor", "Shelbyville" })
        EXPECT_NE(text.find(merged), std::string::npos) << merged << " in\n" << text;
    // pdftotext writes UTF-8, so finding the two-byte form shows the single byte in kPeople was
    // read as a Windows-1252 letter, not passed through raw.
    EXPECT_NE(text.find("Zo\xC3\xAB"), std::string::npos) << "the Windows-1252 letter printed as itself";
    // "Lovelace" is expected only in the sample's addresses.txt. Its absence shows the run read
    // people.txt alone.
    EXPECT_EQ(text.find("Lovelace"), std::string::npos) << "the old data file is no longer used";
    // The import's completion message is the last status entry, so nothing was logged after it.
    EXPECT_EQ(d.log.lines.back().number, kMsgImportDone);

    // The connection was saved with the template (Print saves a modified template first).
    ASSERT_TRUE(w.OpenTemplateFile(qpath(d.templ)));
    // The template was reopened from disk, so this shows the new connection reached the saved
    // archive through the save that Print made of the modified template.
    EXPECT_EQ(w.importFile(), (d.work / "people.txt").string());

    // Disconnect: no data file, the "Import" label and the edit command go, Print shows NONE.
    script.then("Select Data Import", [](QWidget* dlg) { click(dlg, "Disconnect"); });
    d.trigger("File/&Import");
    ASSERT_TRUE(script.finished());
    // Disconnect leaves an empty name rather than the old one.
    EXPECT_EQ(w.importFile(), "");
    EXPECT_FALSE(d.importLabelShown());
    EXPECT_FALSE(w.action("Edit/&Import Data File")->isEnabled());
    // Disconnect marks the template modified too. Save writes it, so the reopen below reads an
    // archive with no data file.
    d.trigger("File/&Save");
    ASSERT_TRUE(w.OpenTemplateFile(qpath(d.templ)));
    EXPECT_EQ(w.importFile(), "") << "the disconnected template was saved without a data file";
    script.then("Print Labels", [](QWidget* dlg) {
        // With no connection the print dialog shows "NONE", and Cancel ends it without a run.
        EXPECT_EQ(shown(dlg, "Import File:"), "NONE");
        click(dlg, "Cancel");
    });
    d.trigger("File/&Print...");
    ASSERT_TRUE(script.finished());
    // No message box came up anywhere in the test.
    EXPECT_TRUE(d.messages.presenter.shown.empty());
}

// The tool bar's "Edit Import Data" follows the connection exactly as Edit "&Import Data File"
// does: through Disconnect, Connect, opening a template without a data file and one with, and
// New. While enabled it opens the editor on the connected file.
TEST(ImportCommands, EditImportDataButtonFollowsTheConnectionLikeTheMenuEntry)
{
    ImportDesigner d;
    ASSERT_TRUE(d.opened);
    TKOVcontrol& w = *d.window;
    // The button is found by object name "EditImport". Its accessible name is checked next, as the
    // text users are given.
    auto* button = w.toolsBar()->findChild<QAbstractButton*>(QStringLiteral("EditImport"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), "Edit Import Data");
    QAction* entry = w.action("Edit/&Import Data File");
    // The menu entry and the button are checked together, so a state where only one of them
    // follows the connection fails with the `when` text naming the step.
    auto expectBoth = [&](bool enabled, const char* when) {
        EXPECT_EQ(entry->isEnabled(), enabled) << when;
        EXPECT_EQ(button->isEnabled(), enabled) << when;
    };
    expectBoth(true, "a template connected to its data file");

    // The button is clicked rather than the action triggered, to show that the button itself opens
    // the editor. The editor is titled with the full path of the file beside the template,
    // although the template stores only "addresses.txt".
    QTest::mouseClick(button, Qt::LeftButton);
    TImportEditorForm& editor = w.importEditor();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), qpath(d.work / "addresses.txt"));
    editor.close();

    ModalScript script;
    script.then("Select Data Import", [](QWidget* dlg) { click(dlg, "Disconnect"); });
    d.trigger("File/&Import");
    ASSERT_TRUE(script.finished());
    expectBoth(false, "after Disconnect");

    test::writeFile(d.work / "people.txt", kPeople);
    d.connect(d.work / "people.txt");
    expectBoth(true, "after Connect");
    // The template is saved here so that reopening it after the shipping label brings back the
    // people.txt connection, not the one stored before Disconnect.
    d.trigger("File/&Save");

    fs::copy_file(test::builtProgramDir() / "samples" / "shipping-label.lbz", d.work / "shipping-label.lbz");
    // Opening another template replaces the connection with that template's own, which for this
    // sample is none.
    ASSERT_TRUE(w.OpenTemplateFile(qpath(d.work / "shipping-label.lbz")));
    EXPECT_EQ(w.importFile(), "");
    expectBoth(false, "a template without a data file opened");

    ASSERT_TRUE(w.OpenTemplateFile(qpath(d.templ)));
    expectBoth(true, "the connected template opened again");

    // The reopened template is unmodified, so New asks nothing, and the empty box list at the end
    // still holds.
    d.trigger("File/&New");
    EXPECT_EQ(w.importFile(), "");
    expectBoth(false, "after New");
    EXPECT_TRUE(d.messages.presenter.shown.empty());
}

// After a run with imported data the status log comes up for review once, through the same
// viewer as View "Print Log"; a cancelled dialog and a run without a data file show none.
TEST(ImportCommands, RunWithImportedDataShowsTheStatusLogForReviewOnce)
{
    ImportDesigner d;
    ASSERT_TRUE(d.opened);
    int reviews = 0;
    // The viewer is replaced with a counter, so reviews are counted without opening a log window.
    d.window->setPrintLogViewer([&reviews] { ++reviews; });
    // The sample's own connection makes this a run with imported data, which triggers one review.
    d.print(QStringLiteral("addresses.txt"));
    EXPECT_EQ(reviews, 1) << "the address sheet printed its data file";
    ASSERT_FALSE(d.log.lines.empty());
    EXPECT_EQ(d.log.lines.back().number, kMsgImportDone);

    ModalScript script;
    // Cancel ends the dialog before any run, so no review follows.
    script.then("Print Labels", [](QWidget* dlg) { click(dlg, "Cancel"); });
    d.trigger("File/&Print...");
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(reviews, 1) << "nothing printed, nothing to review";

    script.then("Select Data Import", [](QWidget* dlg) { click(dlg, "Disconnect"); });
    d.trigger("File/&Import");
    ASSERT_TRUE(script.finished());
    // With the connection removed the dialog shows "NONE" and the run prints, yet the count stays
    // at 1.
    d.print(QStringLiteral("NONE"));
    EXPECT_EQ(reviews, 1) << "a run without a data file has no status log to review";
    EXPECT_TRUE(d.messages.presenter.shown.empty());
}

TEST(ImportCommands, BadDataPrintsNothingAndLeavesTheTemplateFileAsItWas)
{
    // Each case connects a data file, saves the template, spoils the file and then prints.
    // `messages` lists the expected boxes in the order they appear. Each number in `logged` only
    // has to appear somewhere in the status log.
    struct Case {
        const char* what;
        std::function<void(const fs::path& data)> spoil;
        std::vector<int> messages; // message boxes
        std::vector<int> logged; // status log entries
    };
    const Case cases[] = {
        { "the data file went missing", [](const fs::path& data) { fs::remove(data); },
            { kMsgImportFileMissing }, {} },
        { "the last record stops short",
            [](const fs::path& data) {
                // The appended record has two of the four fields. The records before it are whole,
                // so only the last one stops short.
                test::writeFile(data, std::string(kPeople) + "\"Only A Name\",\"street\"\r\n");
            },
            {}, { kMsgIncompleteRecord, kMsgCheckDataFile } },
        { "nothing but line ends", [](const fs::path& data) { test::writeFile(data, "\r\n\r\n"); },
            { kMsgNoRecords }, {} },
        { "binary bytes",
            [](const fs::path& data) { test::writeFile(data, std::string("\"\x00\xFF\"\"x\x1A", 7)); }, {},
            { kMsgIncompleteRecord, kMsgCheckDataFile } },
    };
    // Each case gets a fresh designer, so one case's files, status log and boxes cannot carry into
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportDesigner d;
        ASSERT_TRUE(d.opened);
        // connect() stores the full path of this file, which the last check expects to survive the
        // failed print unchanged.
        const fs::path data = d.work / "people.dat";
        test::writeFile(data, kPeople);
        d.connect(data);
        // The template is saved first, so `before` holds the archive with this connection. A
        // failed print must then leave those bytes exactly as they are.
        d.trigger("File/&Save");
        const std::string before = test::readFile(d.templ);
        c.spoil(data);
        d.print(qpath(data));
        // numbers() gives the message numbers of the boxes in the order shown, so both count and
        // order must match. An empty vector means no box appeared.
        EXPECT_EQ(d.messages.presenter.numbers(), c.messages);
        for (int n : c.logged)
            EXPECT_TRUE(std::any_of(
                d.log.lines.begin(), d.log.lines.end(), [n](const StatusEntry& e) { return e.number == n; }))
                << "status message " << n;
        // In this fresh directory the PDF exists only if a run wrote it, so its absence shows
        // printing never started.
        EXPECT_FALSE(fs::exists(d.pdf)) << "nothing printed";
        EXPECT_EQ(test::readFile(d.templ), before) << "the template file is untouched";
        // Bad data leaves the connection unchanged.
        EXPECT_EQ(d.window->importFile(), data.string());
    }
}

TEST(ImportCommands, EditImportDataFileOpensTheEditorOnTheConnectedFile)
{
    ImportDesigner d;
    ASSERT_TRUE(d.opened);
    // The sample names its data file beside it, where a print finds it; so does the editor.
    d.trigger("Edit/&Import Data File");
    // The editor form belongs to the window and is reused, so the same object is checked again
    // after later triggers.
    TImportEditorForm& editor = d.window->importEditor();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), qpath(d.work / "addresses.txt"));
    editor.close();
    // Connect on the name as it stands neither changes the template nor makes a file.
    ModalScript script;
    // Connect without Browse keeps the bare "addresses.txt" that is already in the field. The
    // checks below show this marks nothing modified and creates no file of that name in the
    // working directory.
    script.then("Select Data Import", [](QWidget* dlg) { click(dlg, "Connect"); });
    d.trigger("File/&Import");
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(d.window->importFile(), "addresses.txt");
    EXPECT_FALSE(d.window->session().modified());
    EXPECT_FALSE(fs::exists("addresses.txt"));

    const fs::path data = d.work / "people.dat";
    test::writeFile(data, kPeople);
    d.connect(data);
    d.trigger("Edit/&Import Data File");
    ASSERT_TRUE(editor.isVisible());
    // The editor stays on top of other windows, so it is not hidden behind the main window.
    EXPECT_TRUE(editor.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(editor.windowTitle(), qpath(data));
    auto* text = byName<QPlainTextEdit>(&editor, "Import Data");
    ASSERT_NE(text, nullptr);
    // The single byte in the file is shown as ë.
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("\"Zoë Quintero\"")));
    // The cursor moves to the end so the typed record is appended after the last CRLF.
    text->moveCursor(QTextCursor::End);
    typeText(text, QStringLiteral("\"Zoë\",\"x\",\"y\",\"Z003\""));
    editor.action("File/&Save")->trigger();
    // Saving writes the text back in the single-byte encoding, with no line end after the new
    // record since none was typed.
    EXPECT_EQ(test::readFile(data), std::string(kPeople) + "\"Zo\xEB\",\"x\",\"y\",\"Z003\"");

    // Example Create lists the label fields that take data.
    editor.action("E&xample/&Create")->trigger();
    // Example Create puts its field list into the text, which marks the editor modified.
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral(":????: These are the field numbers")));
    EXPECT_TRUE(editor.modified());
    // The next box is answered with Cancel, which the close question (message 74) takes as No. The
    // example text is then discarded.
    d.messages.presenter.script(BoxResult::Cancel); // message 74: No
    editor.close();
    EXPECT_EQ(d.messages.presenter.numbers(), std::vector<int> { 74 });

    // A connected file that went missing: message 31, no editor.
    fs::remove(data);
    // The connected file is gone, so the command reports kMsgImportFileMissing and leaves the
    // editor closed. numbers() keeps the earlier 74, so the list grows to two.
    d.trigger("Edit/&Import Data File");
    EXPECT_EQ(d.messages.presenter.numbers(), (std::vector<int> { 74, kMsgImportFileMissing }));
    EXPECT_FALSE(editor.isVisible());
}

TEST(ImportCommands, PrintLabelsBrowseConnectsAndEditOpensTheEditorOverIt)
{
    ImportDesigner d;
    ASSERT_TRUE(d.opened);
    test::writeFile(d.work / "people.txt", kPeople);
    d.chosen = d.work / "people.txt";
    bool editorWasUp = false;
    // The five steps form one modal chain. Browse in Print Labels opens Select Data Import on top
    // of it. After Connect, Print Labels is the active modal again and shows the new path. Its
    // Edit opens the editor, titled with the full path, and once that closes the dialog is
    // cancelled.
    ModalScript script;
    script.then("Print Labels", [](QWidget* dlg) { click(dlg, "Browse"); })
        .then("Select Data Import",
            [](QWidget* dlg) {
                click(dlg, "Browse");
                click(dlg, "Connect");
            })
        .then("Print Labels",
            [&d](QWidget* dlg) {
                EXPECT_EQ(shown(dlg, "Import File:"), qpath(d.work / "people.txt"));
                click(dlg, "Edit");
            })
        .then(qpath(d.work / "people.txt"),
            [&](QWidget* editor) {
                editorWasUp = true;
                auto* text = byName<QPlainTextEdit>(editor, "Import Data");
                // Checking `text` first means a missing text box fails the expectation instead of
                // dereferencing null.
                EXPECT_TRUE(text && text->toPlainText().contains(QStringLiteral("Yusuf Okafor")));
                editor->close();
            })
        .then("Print Labels", [](QWidget* dlg) { click(dlg, "Cancel"); });
    d.trigger("File/&Print...");
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(editorWasUp);
    // A connection made from inside the print dialog stays after that dialog is cancelled.
    EXPECT_EQ(d.window->importFile(), (d.work / "people.txt").string());
}

// The editor left open beside the main window comes over "Print Labels" when its Edit asks for it.
TEST(ImportCommands, OpenEditorTurnsModalOverPrintLabels)
{
    ImportDesigner d;
    ASSERT_TRUE(d.opened);
    const fs::path data = d.work / "people.txt";
    test::writeFile(data, kPeople);
    d.connect(data);
    // The editor is opened beside the main window before the print dialog exists, so the test
    // covers an editor that was already up.
    d.trigger("Edit/&Import Data File");
    TImportEditorForm& editor = d.window->importEditor();
    ASSERT_TRUE(editor.isVisible());
    bool editorModal = false;
    ModalScript script;
    script.then("Print Labels", [](QWidget* dlg) { click(dlg, "Edit"); })
        .then(qpath(data),
            [&](QWidget* window) {
                // The pointer comparison shows the modal window is this same editor instance, not
                // a new window with the same title.
                editorModal = window == &editor;
                window->close();
            })
        .then("Print Labels", [](QWidget* dlg) { click(dlg, "Cancel"); });
    // An editor that never came over the dialog is closed after a while, so the test ends.
    QTimer rescue;
    rescue.setSingleShot(true);
    // If the editor never became the active modal, the script would wait forever inside the print
    // dialog's loop. After 15 s this closes the editor and rejects the dialog, so trigger()
    // returns and the test fails on its checks instead of hanging.
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        editor.close();
        d.window->printWindows().printDialog().reject();
    });
    rescue.start(15000);
    d.trigger("File/&Print...");
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(editorModal);
    EXPECT_FALSE(editor.isVisible());
    // Once closed, the editor is non-modal again.
    EXPECT_EQ(editor.windowModality(), Qt::NonModal) << "beside the main window again next time";
}

TEST(ImportCommands, DbaseFileIsShownWithItsRecordsAndACorruptOneIsRefused)
{
    ImportDesigner d;
    ASSERT_TRUE(d.opened);
    const fs::path table = d.work / "labels.dbf";
    // A dBASE table with fields F1 to F4 and two rows is built with controls(false). The grid read
    // below takes column 5 of each row, where the names are expected.
    tddb::test::makeTable(table, { "F1", "F2", "F3", "F4" },
        { { "T", "1", "1", "1", "", "Zo\xEB Quintero", "1 Main Street", "Springfield", "Z001" },
            { "T", "2", "1", "1", "", "Yusuf Okafor", "2 Side Road", "Shelbyville", "Z002" } },
        tddb::test::controls(false));
    // The table's bytes are kept to show that viewing it writes nothing.
    const std::string tableBytes = test::readFile(table);
    d.connect(table);
    QStringList names;
    ModalScript script;
    // The view comes up as a modal window with this exact title, and its grid is read one row per
    // record.
    script.then("Ledgra Maintenance", [&names](QWidget* window) {
        auto* grid = window->findChild<QTableWidget*>();
        ASSERT_NE(grid, nullptr);
        for (int row = 0; row < grid->rowCount(); ++row)
            names << grid->item(row, 5)->text();
        window->close();
    });
    d.trigger("Edit/&Import Data File");
    ASSERT_TRUE(script.finished());
    // The names come back as Unicode text, the ë converted from the single byte stored in the
    // table.
    EXPECT_EQ(names, (QStringList { QStringLiteral("Zoë Quintero"), QStringLiteral("Yusuf Okafor") }));
    EXPECT_EQ(test::readFile(table), tableBytes) << "looking changes nothing";
    EXPECT_TRUE(d.messages.presenter.shown.empty());

    // A file that is no table: message 66 with the library's reason; the template stays.
    d.trigger("File/&Save");
    const std::string before = test::readFile(d.templ);
    // The table is overwritten with plain text, so the library fails to open it.
    test::writeFile(table, "this is not a dBASE table at all, just some words");
    d.trigger("Edit/&Import Data File");
    // ASSERT is used so that shown[0] below is known to exist.
    ASSERT_EQ(d.messages.presenter.numbers(), std::vector<int> { kMsgTableViewFailed });
    EXPECT_NE(d.messages.presenter.shown[0].text.find("The table could not be viewed"), std::string::npos)
        << d.messages.presenter.shown[0].text;
    EXPECT_EQ(test::readFile(d.templ), before);
}

} // namespace
} // namespace sk
