// The import data editor's rules without its window: a data file read and written back byte for
// byte as Windows-1252 text, characters that text cannot hold refused with the file untouched,
// message 74 before edited text is given up, and "Select Data Import"'s Connect and Disconnect.
#include "vardata/ImportDataEditor.h"
#include "vardata/Datactl.h"
#include "vardata/Impsel.h"

#include "model/MessageNumbers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

namespace fs = std::filesystem;

// Each case builds its own fixture, so the temporary directory, the recorded messages and the
// editor's current file start fresh. The editor reports through the recorder, so every box it
// shows lands in rec.presenter.shown.
struct EditorFixture {
    test::TempProgramDir dir;
    test::RecordingReporter rec;
    ImportDataEditor editor { &rec.reporter };
};

TEST(ImportDataEditor, WritesBackExactlyTheBytesItRead)
{
    struct Case {
        const char* what;
        std::string bytes;
        QString firstLine;
    };
    // Each case pairs the bytes on disk with the first line the editor must show. The CR-only,
    // LF-only and no-final-line-end cases check that save writes back the line ends the file had,
    // not one fixed kind.
    const Case cases[] = {
        { "Windows-1252 letters, CR LF",
            "\"M\xFCller\",\"Zo\xEB\",\"\x80 12,50\"\r\n\"\x8C"
            "uvre\",\"na\xEFve\",\"\xA9\"\r\n",
            QStringLiteral("\"Müller\",\"Zoë\",\"€ 12,50\"") },
        { "line feeds only", "a,b\nc,d\n", QStringLiteral("a,b") },
        { "carriage returns only", "a,b\rc,d\r", QStringLiteral("a,b") },
        { "no line end after the last line", ":????: note\r\n\"x\"", QStringLiteral(":????: note") },
        { "the five undefined codes", "\x81\x8D\x8F\x90\x9D\r\n",
            QString::fromUcs4(U"\u0081\u008D\u008F\u0090\u009D") },
        { "an empty file", "", QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorFixture fx;
        fx.dir.write("data.dat", c.bytes);
        const std::optional<QString> text = fx.editor.open(fx.dir.file("data.dat"));
        ASSERT_TRUE(text.has_value());
        // section(…, 0, 0) takes the text up to the first '\n', so open hands back lines joined by
        // '\n' whatever the file used. For the empty file both sides are empty.
        EXPECT_EQ(text->section(QLatin1Char('\n'), 0, 0), c.firstLine);
        // The file is overwritten between open and save, so the round trip can only come from the
        // given text and the line-end form the editor kept from open, not from what is on disk
        // now.
        fx.dir.write("data.dat", "changed meanwhile");
        ASSERT_TRUE(fx.editor.save(*text));
        EXPECT_EQ(fx.dir.read("data.dat"), c.bytes);
        // No case may raise a box. Even the five codes in the table come back as the same-numbered
        // characters and save without being refused.
        EXPECT_TRUE(fx.rec.presenter.shown.empty());
    }
}

TEST(ImportDataEditor, TypedTextIsSavedAsWindows1252AndReadsBackThroughTheImport)
{
    EditorFixture fx;
    // The text has only '\n' line ends and no file was opened before. The expected bytes show each
    // '\n' written as CR LF and each character as one byte.
    ASSERT_TRUE(fx.editor.saveAs(fx.dir.file("new.dat"), QStringLiteral("\"Zoë Müller\",\"€5\"\n")));
    EXPECT_EQ(fx.dir.read("new.dat"),
        "\"Zo\xEB M\xFCller\",\"\x80"
        "5\"\r\n")
        << "a new file ends its lines with CR LF";
    // After a successful saveAs, the caption is the full path of the file it made current.
    EXPECT_EQ(fx.editor.caption(), QString::fromStdString(fx.dir.file("new.dat").string()));

    // What the editor wrote is what a print run imports.
    FieldList fields;
    // Two Text fields marked NotFixed, so the import has two values to fill per record.
    for (int i = 0; i < 2; ++i)
        fields.at(fields.addField(FieldType::Text)).attr.set(NotFixed);
    ProgramContext program;
    program.programDir = fx.dir.path();
    program.reporter = &fx.rec.reporter;
    // statusAdd does nothing, so the import's status lines are dropped; only the record read
    // matters here.
    struct : ImportLog {
        void statusAdd(int, const std::string&, int) override { }
    } log;
    Datactl data(program, log);
    data.connect(fx.dir.file("new.dat").string());
    ASSERT_TRUE(data.open(fields, {}));
    ImportJob job;
    VarDataContext vars;
    ASSERT_TRUE(data.readRecord(fields, nullptr, false, job, vars));
    // The field data holds the same single bytes the editor wrote, so the editor and the import
    // agree on how the file is encoded.
    EXPECT_EQ(fields.entries()[0].data, "Zo\xEB M\xFCller");
    EXPECT_EQ(fields.entries()[1].data,
        "\x80"
        "5");
}

TEST(ImportDataEditor, Utf8FilesAreReadAsTheImportReadsThemAndSavedAsWindows1252)
{
    EditorFixture fx;
    // UTF-8 with a byte order mark and an LF line end. Open drops the mark and decodes the
    // two-byte sequence. Save writes that character as one byte, drops the mark and keeps the LF.
    fx.dir.write("utf8.txt", "\xEF\xBB\xBF\"Zo\xC3\xAB\"\n");
    const auto text = fx.editor.open(fx.dir.file("utf8.txt"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QStringLiteral("\"Zoë\"\n"));
    ASSERT_TRUE(fx.editor.save(*text));
    EXPECT_EQ(fx.dir.read("utf8.txt"), "\"Zo\xEB\"\n");
}

TEST(ImportDataEditor, TextWindows1252CannotHoldIsRefusedAndTheFileKept)
{
    EditorFixture fx;
    fx.dir.write("data.dat", "\"Omega\"\r\n");
    ASSERT_TRUE(fx.editor.open(fx.dir.file("data.dat")).has_value());
    // Save fails, and the one box it shows must list the refused characters' code points in U+
    // form, in the order they occur.
    EXPECT_FALSE(fx.editor.save(QStringLiteral("\"Ω\",\"日本\",\"Ω\"\n")));
    EXPECT_EQ(fx.dir.read("data.dat"), "\"Omega\"\r\n");
    ASSERT_EQ(fx.rec.presenter.shown.size(), 1u);
    EXPECT_NE(fx.rec.presenter.shown[0].text.find("U+03A9 U+65E5 U+672C"), std::string::npos)
        << fx.rec.presenter.shown[0].text;

    // A folder that does not exist: a clear message, nothing written, no current file change.
    EXPECT_FALSE(fx.editor.saveAs(fx.dir.file("no such folder/x.dat"), QStringLiteral("a\n")));
    EXPECT_EQ(fx.rec.presenter.shown.size(), 2u);
    EXPECT_EQ(fx.editor.file(), fx.dir.file("data.dat"));
}

TEST(ImportDataEditor, MissingFileShowsMessage31WithItsName)
{
    EditorFixture fx;
    // Opening a missing file returns no text, shows one box naming the file, and leaves the editor
    // with no current file.
    EXPECT_FALSE(fx.editor.open(fx.dir.file("gone.dat")).has_value());
    ASSERT_EQ(fx.rec.presenter.numbers(), std::vector<int> { kMsgImportFileMissing });
    EXPECT_NE(fx.rec.presenter.shown[0].text.find("gone.dat"), std::string::npos);
    EXPECT_FALSE(fx.editor.hasFile());
}

TEST(ImportDataEditor, Message74DecidesWhatBecomesOfEditedText)
{
    // The box is three-way, so each of its three answers must map to its own choice.
    const std::pair<BoxResult, UnsavedChoice> answers[] = {
        { BoxResult::Ok, UnsavedChoice::Save },
        { BoxResult::Cancel, UnsavedChoice::Discard },
        { BoxResult::Abort, UnsavedChoice::StayOpen },
    };
    for (const auto& [answer, choice] : answers) {
        EditorFixture fx;
        // script sets the answer the presenter gives to the next box, so askAboutChanges returns
        // what that answer maps to.
        fx.rec.presenter.script(answer);
        EXPECT_EQ(fx.editor.askAboutChanges(true), choice);
        ASSERT_EQ(fx.rec.presenter.numbers(), std::vector<int> { kMsgDataFileChanged });
        EXPECT_EQ(fx.rec.presenter.shown[0].kind, BoxKind::ThreeWay);
    }
    EditorFixture fx;
    // With no edits, Discard comes back without a box, so callers can go on as if the user had
    // discarded.
    EXPECT_EQ(fx.editor.askAboutChanges(false), UnsavedChoice::Discard);
    EXPECT_TRUE(fx.rec.presenter.shown.empty()) << "nothing to ask about";
}

TEST(ImportDataEditor, ExampleCreateAppendsTheSampleForTheImportableFields)
{
    EditorFixture fx;
    FieldList fields;
    // With no importable field, the result is empty and one box is shown, so the caller keeps its
    // text unchanged.
    EXPECT_FALSE(fx.editor.withExample(QStringLiteral("kept"), fields).has_value());
    EXPECT_EQ(fx.rec.presenter.numbers(), std::vector<int> { kMsgNoImportableField });

    // Field 1 is Text and NotFixed, field 2 is Text without NotFixed, field 3 is Code39 and
    // NotFixed. The expected list shows 1 and 3: numbers are 1-based positions, and only NotFixed
    // fields count, whatever their type.
    const int name = fields.addField(FieldType::Text);
    fields.at(name).attr.set(NotFixed);
    fields.at(name).data = "Zo\xEB";
    fields.at(fields.addField(FieldType::Text)).data = "fixed";
    const int code = fields.addField(FieldType::Code39);
    fields.at(code).attr.set(NotFixed);
    fields.at(code).data = "123";
    const std::optional<QString> text = fx.editor.withExample(QStringLiteral("kept"), fields);
    ASSERT_TRUE(text.has_value());
    const QString expected
        = QStringLiteral("kept\n"
                         ":????:\n"
                         ":????: <-- this is an \"embedded command\" to create a comment or ignored text.\n"
                         ":????: There are other embedded commands available. Refer to your documentation.\n"
                         ":????: Do NOT place an embedded commmand at the very end of your data file!\n"
                         ":????:\n"
                         ":????: These are the field numbers that allow data import in your template:\n"
                         ":????: 1\n"
                         ":????: 3\n"
                         ":????:\n"
                         ":????: The following is sample data that will print 3 labels.\n"
                         "\"Zoë\",\"123\"\n\"Zoë\",\"123\"\n\"Zoë\",\"123\"\n");
    EXPECT_EQ(*text, expected);
}

TEST(ImportSelection, ConnectMakesAMissingFileAndDisconnectClearsTheName)
{
    test::TempProgramDir dir;
    test::RecordingReporter rec;
    dir.write("have.dat", "\"x\"\r\n");
    dir.write("bare.dat", "\"y\"\r\n");
    struct Case {
        const char* what;
        std::string name;
        bool connects;
        std::optional<std::string> madeEmpty; // the file Connect made
    };
    const std::string root = dir.path().string();
    // The bare-name case gives a path whose folder is not under the test directory. It still
    // connects, because bare.dat is found in the program directory, and no file is made at that
    // path.
    const Case cases[] = {
        { "an existing file", root + "/have.dat", true, std::nullopt },
        { "a new name", root + "/new data.dat", true, root + "/new data.dat" },
        { "a bare name the program directory holds", "C:\\DATA\\bare.dat", true, std::nullopt },
        { "a folder that does not exist", root + "/missing/x.dat", false, std::nullopt },
        { "a folder", root, false, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.presenter.shown.clear();
        // Every case starts from "old.dat" and a cleared message list. setName replaces the name
        // before connect runs.
        ImportSelection selection("old.dat", dir.path(), &rec.reporter);
        EXPECT_EQ(selection.name(), "old.dat");
        selection.setName(c.name);
        EXPECT_EQ(selection.connect(), c.connects);
        // On success the outcome is the name exactly as set and no box appears. On failure the
        // outcome is empty and one missing-file box appears.
        if (c.connects) {
            EXPECT_EQ(selection.outcome(), c.name);
            EXPECT_TRUE(rec.presenter.shown.empty());
        } else {
            EXPECT_FALSE(selection.outcome().has_value());
            EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { kMsgImportFileMissing });
        }
        // Only the new-name case expects a file to be made, and connect creates it empty.
        if (c.madeEmpty) {
            ASSERT_TRUE(fs::exists(*c.madeEmpty));
            EXPECT_EQ(fs::file_size(*c.madeEmpty), 0u);
        }
    }
    EXPECT_EQ(test::readFile(dir.file("have.dat")), "\"x\"\r\n") << "an existing file is never emptied";
    EXPECT_FALSE(fs::exists(dir.file("C:\\DATA\\bare.dat")));

    // A relative name is the template's neighbour: found there, and made there when new.
    const fs::path templateDir = dir.path() / "templates";
    fs::create_directories(templateDir);
    test::writeFile(templateDir / "beside.txt", "\"z\"\r\n");
    // With a template directory given, a relative name is looked up there and, when new, created
    // there. The outcome keeps the relative name rather than a full path.
    for (const char* name : { "beside.txt", "fresh.txt" }) {
        ImportSelection relative(name, dir.path(), &rec.reporter, templateDir);
        EXPECT_TRUE(relative.connect()) << name;
        EXPECT_EQ(relative.outcome(), name) << "the name stays as the template holds it";
        EXPECT_FALSE(fs::exists(name)) << name << " made in the current directory";
    }
    EXPECT_EQ(test::readFile(templateDir / "beside.txt"), "\"z\"\r\n");
    EXPECT_TRUE(fs::exists(templateDir / "fresh.txt"));

    // A blank name offers neither Connect nor Disconnect, and connect fails.
    ImportSelection blank("", dir.path(), &rec.reporter);
    EXPECT_FALSE(blank.canConnect());
    EXPECT_FALSE(blank.canDisconnect());
    EXPECT_FALSE(blank.connect());

    ImportSelection connected("have.dat", dir.path(), &rec.reporter);
    EXPECT_TRUE(connected.canDisconnect());
    // After disconnect the outcome is an empty string, a value rather than the empty optional a
    // failed connect leaves, and the name is cleared.
    connected.disconnect();
    EXPECT_EQ(connected.outcome(), std::string());
    EXPECT_EQ(connected.name(), "");
}

} // namespace
} // namespace sk
