/*
 * Tests of how Datactl reads a text data file into a label's fields, how it handles embedded
 * commands, and how it checks import values. Each test builds an ImportFixture, adds fields with
 * add(), writes and opens a data file with open(), then calls read() repeatedly. Every read fills
 * the field list's data and updates the shared ImportJob. Log lines go to RecordingLog, and
 * message boxes go to the recording reporter in rec. The order matters: fields must exist before
 * open(), because opening is given the field list.
 */
#include "vardata/Datactl.h"
#include "vardata/ImportCommands.h"
#include "vardata/ImportValidation.h"
#include "vardata/Serials.h"

#include "model/ProgramContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

namespace sk {
namespace {

// One statusAdd call. The defaulted equality compares the message number, the detail and the line,
// so a test can check a whole entry at once.
struct LogEntry {
    int message;
    std::string detail;
    int line;
    bool operator==(const LogEntry&) const = default;
};

// Keeps every log call in the order it came, and counts beeps separately from messages.
struct RecordingLog final : ImportLog {
    void statusAdd(int n, const std::string& detail, int line) override
    {
        entries.push_back({ n, detail, line });
    }
    void beep() override { ++beeps; }
    // Gives the message numbers in logged order, so tests can compare sequences such as the
    // incomplete-record message followed by the check-data-file message.
    std::vector<int> numbers() const
    {
        std::vector<int> out;
        for (const auto& e : entries)
            out.push_back(e.message);
        return out;
    }
    // True if any entry has number n, wherever it sits in the sequence.
    bool logged(int n) const
    {
        return std::any_of(entries.begin(), entries.end(), [&](auto& e) { return e.message == n; });
    }
    std::vector<LogEntry> entries;
    int beeps = 0;
};

// Members are initialised in declaration order. datactl takes program and log in its default
// initialiser, so both must stay declared above it, or it would be handed objects not yet
// constructed.
struct ImportFixture {
    test::TempProgramDir dir;
    test::RecordingReporter rec;
    ProgramContext program;
    VarDataContext context;
    RecordingLog log;
    Datactl datactl { program, log };
    ImportJob job;
    FieldList fields;

    // Points the program at the temporary folder and sends both contexts' reports to the recording
    // reporter. File lookup and message boxes therefore land where the tests inspect them.
    ImportFixture()
    {
        program.programDir = dir.path();
        program.reporter = &rec.reporter;
        context.reporter = &rec.reporter;
    }
    // Adds a field, sets each attribute and parses the field's data. It returns the field's
    // number; the first field added is number 1. The default gives NotFixed. Passing {} leaves the
    // field fixed, and import then does not fill it.
    int add(FieldType type, std::string_view data, std::initializer_list<Attribute> attrs = { NotFixed })
    {
        const int n = fields.addField(type);
        for (Attribute a : attrs)
            fields.at(n).attr.set(a);
        setFieldData(fields.at(n), data, context);
        return n;
    }
    // Writes the bytes over data.dat each time, so one fixture can reopen with new content. It
    // returns whether Datactl opened the file against the fields.
    bool open(std::string_view bytes, ImportValueMode mode = ImportValueMode::Comma)
    {
        dir.write("data.dat", bytes);
        datactl.connect(dir.file("data.dat").string());
        Datactl::OpenOptions o;
        o.mode = mode;
        return datactl.open(fields, o);
    }
    // Reads with no overlay list. job and context persist across reads, so a command's effect
    // carries into later records.
    bool read(bool scan = false) { return datactl.readRecord(fields, nullptr, scan, job, context); }
    // Gives every field's data in field order, fixed fields included.
    std::vector<std::string> data() const
    {
        std::vector<std::string> out;
        for (const auto& f : fields.entries())
            out.push_back(f.data);
        return out;
    }
};

using Texts = std::vector<std::string>;

// Fields 1 and 8 are importable in any mode. Field 2, the serial, counts only when the second
// argument is true. Every other field is excluded by an attribute, by being a box, or by its
// linked data.
TEST(Import, ImportableFieldRule)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "a"); // 1 yes
    fx.add(FieldType::Text, "!001!", {}); // 2 serial: only in increment-value mode
    fx.add(FieldType::Text, "x", { NotFixed, Date }); // 3 no
    fx.add(FieldType::Text, "x", { NotFixed, MasterSer }); // 4 no
    fx.add(FieldType::Text, "x", { NotFixed, Note }); // 5 no
    fx.add(FieldType::Box, "", { NotFixed }); // 6 no
    fx.add(FieldType::Text, "@1@", { NotFixed }); // 7 linked: no
    fx.add(FieldType::Picture, "a.bmp", { NotFixed }); // 8 yes
    // Worked: 2 fields without increment-value mode, and 3 with it, when the serial joins.
    EXPECT_EQ(importableFieldCount(fx.fields, false), 2);
    EXPECT_EQ(importableFieldCount(fx.fields, true), 3);
}

// Only the name is examined, so no file is needed. Both spellings of the .dbf ending pass, while a
// name that merely contains the letters does not.
TEST(Import, DbaseKindIsDecidedByTheName)
{
    const struct {
        const char* name;
        bool dbase;
    } cases[] = {
        { "/x/LABELS.DBF", true },
        { "labels.dbf", true },
        { "labels.Dbf.txt", false }, // a text file: a mixed-case ".Dbf" inside the name is no table
        { "labels.dat", false },
        { "labelsdbf", false },
        { "DBF", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDbaseImportName(c.name), c.dbase) << c.name;
}

TEST(Import, RecordsWithQuotesEmptyValuesAndEscapes)
{
    ImportFixture fx;
    for (int i = 0; i < 3; ++i)
        fx.add(FieldType::Text, "");
    // Record 1 covers a quoted value with doubled quotes and a plain value. Record 2 covers two
    // empty values and a (#65) escape, which the second read shows stored as "A".
    ASSERT_TRUE(fx.open("a,\"b \"\"x\"\"\",c\r\n,,(#65)\r\n"));
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.data(), (Texts { "a", "b \"x\"", "c" }));
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.data(), (Texts { "", "", "A" }));
    EXPECT_TRUE(fx.datactl.endOfData());
    // After the last record, a read fails quietly: no log entry and no error flag.
    EXPECT_FALSE(fx.read());
    EXPECT_TRUE(fx.log.entries.empty());
    EXPECT_FALSE(fx.job.hasError);
}

// In Line mode each whole line goes to the single field, with its commas and quotes kept as data.
TEST(Import, LineModeTakesWholeLines)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    ASSERT_TRUE(fx.open("a,b\r\n\"c\"\r\n", ImportValueMode::Line));
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.fields.at(1).data, "a,b");
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.fields.at(1).data, "\"c\"");
}

// The second line holds two of the three values. The read fails, two messages are logged, the job
// is flagged, and there is a single beep.
TEST(Import, IncompleteLastRecordLogs26And27)
{
    ImportFixture fx;
    for (int i = 0; i < 3; ++i)
        fx.add(FieldType::Text, "");
    ASSERT_TRUE(fx.open("a,b,c\r\nd,e\r\n"));
    ASSERT_TRUE(fx.read());
    EXPECT_FALSE(fx.read());
    EXPECT_EQ(fx.log.numbers(), (std::vector<int> { kMsgIncompleteRecord, kMsgCheckDataFile }));
    EXPECT_EQ(fx.log.entries[0].line, 3); // the line count after the last value read
    EXPECT_TRUE(fx.job.hasError);
    EXPECT_TRUE(fx.datactl.recordIncomplete());
    EXPECT_EQ(fx.log.beeps, 1);
}

// A command where the next record's values should start counts as an incomplete record, just like
// a short line.
TEST(Import, CommandAtTheVeryEndIsAnIncompleteRecord)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    fx.add(FieldType::Text, "");
    ASSERT_TRUE(fx.open("a,b\r\n:COPIES:2"));
    ASSERT_TRUE(fx.read());
    EXPECT_FALSE(fx.read());
    EXPECT_EQ(fx.log.numbers(), (std::vector<int> { kMsgIncompleteRecord, kMsgCheckDataFile }));
}

// Files written on Linux: a line feed ends a line as CR LF does, so one value per line and
// two-value records read as they would from a Windows file.
TEST(Import, UnixLineEndsEndRecords)
{
    ImportFixture one;
    one.add(FieldType::Text, "");
    ASSERT_TRUE(one.open("Alice\nBob\nCarol\n"));
    Texts labels;
    while (one.read())
        labels.push_back(one.fields.at(1).data);
    EXPECT_EQ(labels, (Texts { "Alice", "Bob", "Carol" }));
    EXPECT_TRUE(one.log.entries.empty());

    ImportFixture two;
    two.add(FieldType::Text, "");
    two.add(FieldType::Text, "");
    ASSERT_TRUE(two.open("\"Ada\",London\nGrace,\"Arlington\"\n"));
    ASSERT_TRUE(two.read());
    EXPECT_EQ(two.data(), (Texts { "Ada", "London" }));
    ASSERT_TRUE(two.read());
    EXPECT_EQ(two.data(), (Texts { "Grace", "Arlington" }));
    // Two lines read leave the line number at 3, the same count the incomplete-record log carries
    // after two lines.
    EXPECT_EQ(two.datactl.lineNumber(), 3);
    EXPECT_FALSE(two.read());
    EXPECT_TRUE(two.log.entries.empty());
    EXPECT_FALSE(two.job.hasError);
}

// Empty lines, blanks, end-of-file characters and comments after the last record are no
// record and no error; anything else the data ends on before a record is whole still is one.
TEST(Import, WhatFollowsTheLastRecord)
{
    // incomplete marks cases where real data begins a record that never finishes. A blank first
    // value followed by a comment is ignored, while "c" followed by a comment is not.
    struct Case {
        const char* name;
        std::string bytes;
        bool incomplete;
    };
    const std::vector<Case> cases = {
        { "empty lines", "a,b\r\n\r\n\r\n", false },
        { "empty lines, LF", "a,b\n\n\n", false },
        { "blanks", "a,b\r\n   \r\n \t", false },
        { "end-of-file character", "a,b\r\n\x1a", false },
        { "final comment", "a,b\r\n:????: the end", false },
        { "final comment and empty line", "a,b\n:????: the end\n\n", false },
        { "final ?? comment", "a,b\r\n??end??\r\n", false },
        { "blank values and a comment", "a,b\r\n ,??end??\r\n", false },
        { "one value short", "a,b\r\nc\r\n\r\n", true },
        { "last value a comment", "a,b\r\nc,??end??\r\n", true },
        { "a command", "a,b\n:COPIES:2\n", true },
    };
    // Each case gets a fresh two-field fixture. The first read must always give a,b, so only what
    // follows it differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportFixture fx;
        fx.add(FieldType::Text, "");
        fx.add(FieldType::Text, "");
        ASSERT_TRUE(fx.open(c.bytes));
        ASSERT_TRUE(fx.read());
        EXPECT_EQ(fx.data(), (Texts { "a", "b" }));
        EXPECT_FALSE(fx.read()) << "no second record";
        EXPECT_TRUE(fx.datactl.endOfData());
        EXPECT_EQ(fx.job.hasError, c.incomplete);
        EXPECT_EQ(fx.log.numbers(),
            c.incomplete ? (std::vector<int> { kMsgIncompleteRecord, kMsgCheckDataFile })
                         : std::vector<int> {});
    }
}

// A file without a record (empty, or nothing but line ends and blanks) does not open: message
// 242 with its name.
TEST(Import, FileWithoutRecordsIsReported)
{
    // Each input leaves nothing to import. Open fails, noRecords() is set, one box names the file
    // path, and later reads fail.
    for (const std::string bytes : { "", "\r\n", "\n \n\x1a", "\xef\xbb\xbf" }) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        ImportFixture fx;
        fx.add(FieldType::Text, "");
        EXPECT_FALSE(fx.open(bytes));
        EXPECT_TRUE(fx.datactl.noRecords());
        EXPECT_EQ(fx.rec.presenter.numbers(), std::vector<int> { kMsgNoRecords });
        ASSERT_FALSE(fx.rec.presenter.shown.empty());
        EXPECT_EQ(fx.rec.presenter.shown[0].detail, fx.dir.file("data.dat").string());
        EXPECT_FALSE(fx.read());
    }
    // A single real record is enough for the file to open without any box.
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    ASSERT_TRUE(fx.open("a\r\n"));
    EXPECT_FALSE(fx.datactl.noRecords());
    EXPECT_TRUE(fx.rec.presenter.shown.empty());
}

// With one field every line is a record. The trailing command must not cause a third successful
// read that reuses "b".
TEST(Import, CommandAfterTheLastRecordOfOneFieldIsNoRecord)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    ASSERT_TRUE(fx.open("a\r\nb\r\n:COPIES:2"));
    ASSERT_TRUE(fx.read());
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.data(), Texts { "b" });
    EXPECT_FALSE(fx.read()) << "no third label with the second record's data";
}

// Expected state after one read: field data, labelsToPrint, pageCopies, restart and page-break
// flags, field 1's incEvery, both fields' incBy, logged numbers, and boxed numbers.
struct CommandCase {
    const char* name;
    std::string bytes;
    bool scan;
    Texts data; // after the first record
    int labels, copies;
    bool restart, pageBreak;
    int incEvery1, incBy1, incBy2;
    std::vector<int> logged;
    std::vector<int> boxes;
};

// Mapping shown by the cases: COPIES and ##n## set labelsToPrint, while DUPES, LDUPES and @@n@@
// set pageCopies and restart the document. A bad INCSTEP shows a box rather than a log line. FORM
// and || stop at a page break before the values are read.
TEST(Import, EmbeddedCommands)
{
    const std::vector<CommandCase> cases = {
        { "COPIES", ":COPIES: 4 \r\na,b\r\n", false, { "a", "b" }, 4, 1, false, false, 1, 1, 1, {}, {} },
        { "COPIES not applied when scanning", ":copies:4\r\na,b\r\n", true, { "a", "b" }, 1, 1, false, false,
            1, 1, 1, {}, {} },
        { "DUPES restarts the document", ":DUPES:3\r\na,b\r\n", false, { "a", "b" }, 1, 3, true, false, 1, 1,
            1, {}, {} },
        { "LDUPES", ":LDUPES:2\r\na,b\r\n", false, { "a", "b" }, 1, 2, true, false, 1, 1, 1, {}, {} },
        { "##5##", "##5##,a,b\r\n", false, { "a", "b" }, 5, 1, false, false, 1, 1, 1, {}, {} },
        { "@@2@@", "@@ 2 @@,a,b\r\n", false, { "a", "b" }, 1, 2, true, false, 1, 1, 1, {}, {} },
        { "??comment??", "??x??,a,b\r\n", false, { "a", "b" }, 1, 1, false, false, 1, 1, 1, {}, {} },
        { "INCDUPES one field", ":INCDUPES:1:3\r\na,b\r\n", false, { "a", "b" }, 1, 1, false, false, 3, 1, 1,
            {}, {} },
        { "INCSTEP every field", ":INCSTEP: 5\r\na,b\r\n", false, { "a", "b" }, 1, 1, false, false, 1, 5, 5,
            {}, {} },
        { "INCSTEP not a number", ":INCSTEP:x\r\na,b\r\n", false, { "a", "b" }, 1, 1, false, false, 1, 1, 1,
            {}, { kMsgBadIncrement } },
        { "TEMPLATE ignored", ":TEMPLATE:x.lbz\r\na,b\r\n", false, { "a", "b" }, 1, 1, false, false, 1, 1, 1,
            {}, {} },
        { "unknown command", ":FOO:1\r\na,b\r\n", false, { "a", "b" }, 1, 1, false, false, 1, 1, 1,
            { kMsgUnknownCommand }, {} },
        { "PARTIAL", "a,:PARTIAL:\r\n", false, { "a", "" }, 1, 1, false, false, 1, 1, 1, {}, {} },
        { "SKIPLINE", ":SKIPLINE:,junk,junk\r\na,b\r\n", false, { "a", "b" }, 1, 1, false, false, 1, 1, 1, {},
            {} },
        { "FORM", ":FORM:\r\na,b\r\n", false, { "x", "y" }, 1, 1, false, true, 1, 1, 1, {}, {} },
        { "||", "||,a,b\r\n", false, { "x", "y" }, 1, 1, false, true, 1, 1, 1, {}, {} },
    };
    // Fields start as "x" and "y", so a read that stops before any value leaves those visible in
    // data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportFixture fx;
        fx.add(FieldType::Text, "x");
        fx.add(FieldType::Text, "y");
        ASSERT_TRUE(fx.open(c.bytes));
        // The return value is ignored, because the cases that stop at a page break are still
        // checked by their job state.
        fx.read(c.scan);
        EXPECT_EQ(fx.data(), c.data);
        EXPECT_EQ(fx.job.labelsToPrint, c.labels);
        EXPECT_EQ(fx.job.pageCopies, c.copies);
        EXPECT_EQ(fx.job.restartDocument, c.restart);
        EXPECT_EQ(fx.job.pageBreak, c.pageBreak);
        EXPECT_EQ(fx.fields.at(1).attr.autoInc.incEvery, c.incEvery1);
        EXPECT_EQ(fx.fields.at(1).attr.autoInc.incBy, c.incBy1);
        EXPECT_EQ(fx.fields.at(2).attr.autoInc.incBy, c.incBy2);
        EXPECT_EQ(fx.log.numbers(), c.logged);
        EXPECT_EQ(fx.rec.presenter.numbers(), c.boxes);
    }
}

TEST(Import, UnknownCommandLoggedWithValueAndLine)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    ASSERT_TRUE(fx.open("a\r\n:bogus:\r\nb\r\n"));
    fx.read();
    fx.read();
    ASSERT_EQ(fx.log.entries.size(), 1u);
    // The detail is the command text exactly as written, and the line recorded is 3.
    EXPECT_EQ(fx.log.entries[0], (LogEntry { kMsgUnknownCommand, ":bogus:", 3 }));
    EXPECT_EQ(fx.fields.at(1).data, "b");
}

TEST(Import, DataCommandSetsAFieldAndIsSkippedWhenScanning)
{
    // DATA sets field 2, a fixed field, to the text after its second colon. When scanning, the
    // command is skipped and "fixed" remains. In both modes "a" fills only field 1.
    for (const bool scan : { false, true }) {
        ImportFixture fx;
        fx.add(FieldType::Text, "");
        fx.add(FieldType::Text, "fixed", {});
        ASSERT_TRUE(fx.open(":DATA: 2:hello there\r\na\r\n"));
        ASSERT_TRUE(fx.read(scan));
        EXPECT_EQ(fx.data(), (Texts { "a", scan ? "fixed" : "hello there" }));
    }
}

TEST(Import, FormIgnoredWhileSkippingToTheStartRecord)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    ASSERT_TRUE(fx.open("||\r\na\r\n"));
    // Set before reading, this makes the || break leave pageBreak false.
    fx.job.skippingToStart = true;
    fx.read();
    EXPECT_FALSE(fx.job.pageBreak);
}

// One readRecord call consumes three lines. The line after OVERLAY fills the overlay list's field,
// and the next line fills the label's field.
TEST(Import, OverlayRecordFillsTheOverlayFields)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    FieldList overlay;
    overlay.addField(FieldType::Text);
    overlay.at(1).attr.set(NotFixed);
    ASSERT_TRUE(fx.open(":OVERLAY:\r\nPage head\r\nlabel 1\r\n"));
    ASSERT_TRUE(fx.datactl.readRecord(fx.fields, &overlay, false, fx.job, fx.context));
    EXPECT_EQ(overlay.at(1).data, "Page head");
    EXPECT_EQ(fx.fields.at(1).data, "label 1");
}

TEST(Import, UseRecordsLimitsTheRun)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    ASSERT_TRUE(fx.open("1\r\n2\r\n3\r\n"));
    // The loop raises labelsPrinted the way a print run would. With useRecords at 2, the third
    // read fails and a stop is requested.
    fx.job.useRecords = 2;
    int printed = 0;
    while (fx.read()) {
        ++printed;
        ++fx.job.labelsPrinted;
    }
    EXPECT_EQ(printed, 2);
    EXPECT_TRUE(fx.job.stopRequested);
}

// The count set by ##5## on its own line holds for both A and B, so the sum is 5 + 5 = 10.
TEST(Import, LabelCountAppliesToFollowingRecords)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    ASSERT_TRUE(fx.open("##5##\r\nA\r\nB\r\n"));
    int labels = 0;
    while (fx.read())
        labels += fx.job.labelsToPrint;
    EXPECT_EQ(labels, 10);
}

// Outside increment-value mode the only field is a fixed serial. Datactl counts 0 importable
// fields, and no record is read.
TEST(Import, IncValModeLetsSerialFieldsTakeValues)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "!001!", {});
    ASSERT_TRUE(fx.open("x\r\n"));
    EXPECT_EQ(fx.datactl.fieldCount(fx.fields), 0);
    EXPECT_FALSE(fx.read());
}

// value is the raw input and stored is the expected result after edge-blank replacement. logged
// holds the message numbers in order.
struct ValidationCase {
    const char* name;
    FieldType type;
    std::string value;
    bool scan;
    bool valid;
    std::string stored;
    std::vector<int> logged;
};

TEST(Import, Validation)
{
    const std::vector<ValidationCase> cases = {
        { "text takes anything", FieldType::Text, "any thing ~", false, true, "any thing ~", {} },
        { "code 39 lower case", FieldType::Code39, "ab", false, false, "",
            { kMsgInvalidCharacters, kMsgImportStopped } },
        { "code 39 blanks at the edges", FieldType::Code39, " AB ", false, true,
            "\xAF"
            "AB\xAF",
            {} },
        { "code 93 blanks at the edges", FieldType::Code93, " AB", false, true,
            "\xAF"
            "AB",
            {} },
        { "three blanks upper-cased", FieldType::Code39, "ab   c", false, true, "AB   C",
            { kMsgConvertedToUpper } },
        { "upc too short", FieldType::UpcEan, "123", false, false, "", { kMsgBadLength, kMsgImportStopped } },
        { "upc letters", FieldType::UpcEan, "1234567890A", false, false, "",
            { kMsgInvalidCharacters, kMsgImportStopped } },
    };
    // A fresh log per case. UPC cases also set UPCA, because validation of that type depends on
    // the option.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingLog log;
        pFastRec f;
        f.type = c.type;
        if (c.type == FieldType::UpcEan)
            f.options.set(UPCA);
        // A copy is used because validation may rewrite the value, for example by upper-casing it.
        std::string v = c.value;
        ValidationInput in;
        // The line number given here is the one carried by the log entries.
        in.line = 4;
        in.scanning = c.scan;
        const bool ok = validateImportValue(f, v, in, log);
        EXPECT_EQ(ok, c.valid);
        // Edge blanks are replaced only for values that were accepted. For Code 39 and Code 93 the
        // result is the byte sequence in stored.
        if (ok) {
            replaceEdgeBlanks(c.type, v);
            EXPECT_EQ(v, c.stored);
        }
        EXPECT_EQ(log.numbers(), c.logged);
    }
}

TEST(Import, InvalidCharactersListed)
{
    RecordingLog log;
    pFastRec f;
    f.type = FieldType::Code39;
    // Worked: "AbcbB" lists "bc". A and B pass, lowercase b and c fail, and the repeated b is not
    // listed again.
    std::string v = "AbcbB";
    validateImportValue(f, v, ValidationInput { 7, false, {} }, log);
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries[0], (LogEntry { kMsgInvalidCharacters, "bc", 7 }));
}

// A value of characters Windows-1252 lacks comes out as "?" stand-ins; it is still field data
// (not a "??" comment), reported like any unprintable value, and no later value shifts.
TEST(Import, ValueOfCharactersWindows1252LacksIsReportedNotDropped)
{
    // Each pair is UTF-8 input and the code-point list expected as the log detail.
    const std::vector<std::pair<std::string, std::string>> values = {
        { "\xce\xb1\xce\xb2\xce\xb3\xce\xb4", "U+03B1 U+03B2 U+03B3 U+03B4" }, // Greek
        { "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe4\xbd\x93\xe5\x86\x85",
            "U+4E2D U+6587 U+5B57 U+4F53 U+5185" }, // CJK
    };
    for (const auto& [written, listed] : values) {
        SCOPED_TRACE(listed);
        ImportFixture fx;
        for (int i = 0; i < 3; ++i)
            fx.add(FieldType::Text, "old");
        // The UTF-8 é is stored as the single byte \xe9. The rejected middle value leaves field 2
        // at "old", and "z" still reaches field 3.
        ASSERT_TRUE(fx.open("caf\xc3\xa9," + written + ",z\r\n"));
        fx.read();
        EXPECT_EQ(fx.data(), (Texts { "caf\xe9", "old", "z" })) << "the third value stays in its place";
        ASSERT_FALSE(fx.log.entries.empty());
        EXPECT_EQ(fx.log.entries[0], (LogEntry { kMsgInvalidCharacters, listed, 1 }));
        EXPECT_TRUE(fx.log.logged(kMsgImportStopped));
        EXPECT_TRUE(fx.job.hasError);
    }
    // A comment or command that holds such characters stays what it is.
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    ASSERT_TRUE(fx.open(
        ":????: "
        "\xe4\xb8\xad\r\n??\xe4\xb8\xad??\r\n:\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad:\r\nx\r\n"));
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.fields.at(1).data, "x");
    EXPECT_EQ(fx.log.numbers(), std::vector<int> { kMsgUnknownCommand });
}

TEST(Import, Utf8CharactersOutsideWindows1252AreReported)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    // The first value converts; the second value's character cannot, and is reported by its code
    // point.
    ASSERT_TRUE(fx.open("caf\xc3\xa9\r\n\xe4\xb8\xad\r\n"));
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.fields.at(1).data, "caf\xe9");
    fx.read();
    ASSERT_FALSE(fx.log.entries.empty());
    EXPECT_EQ(fx.log.entries[0].message, kMsgInvalidCharacters);
    EXPECT_EQ(fx.log.entries[0].detail, "U+4E2D");
}

TEST(Import, FileNameResolution)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    fx.dir.write("only-here.dat", "z\r\n");
    // The folder does not exist, but a file with the same name sits in the program folder, and
    // open() finds it there.
    fx.datactl.connect("/no/such/folder/only-here.dat");
    ASSERT_TRUE(fx.datactl.open(fx.fields, {}));
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.fields.at(1).data, "z");

    // A drive-letter path also resolves, by the same file name.
    fx.datactl.connect("C:\\DATA\\only-here.dat");
    EXPECT_TRUE(fx.datactl.resolveFileName().has_value());

    fx.datactl.connect("/no/such/folder/missing.dat");
    // With no file of that name anywhere, open fails with one box, whose detail is the path as
    // given.
    EXPECT_FALSE(fx.datactl.open(fx.fields, {}));
    EXPECT_EQ(fx.rec.presenter.numbers(), std::vector<int> { kMsgImportFileMissing });
    EXPECT_EQ(fx.rec.presenter.shown[0].detail, "/no/such/folder/missing.dat");
}

TEST(Import, PercentRead)
{
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    // Worked: 12 bytes in total and the first record takes 6, so 50%.
    ASSERT_TRUE(fx.open("aaaa\r\nbbbb\r\n"));
    fx.read();
    EXPECT_EQ(fx.datactl.percentRead(), 50);
    fx.read();
    EXPECT_EQ(fx.datactl.percentRead(), 100);
    // Worked: 16 bytes in total, and 6 after the first record gives 37.5, shown as 38.
    ASSERT_TRUE(fx.open("aaaa\r\nbbbb\r\n\r\n\r\n"));
    fx.read();
    EXPECT_EQ(fx.datactl.percentRead(), 38);
    fx.read();
    EXPECT_EQ(fx.datactl.percentRead(), 100) << "the line ends after the last record are read with it";
}

// A value longer than its field holds (the data column's 254 characters, or the memo limit of
// PDF417 and journal boxes) is rejected with message 25 and that limit; it is never held whole
// and the values after it keep their places.
TEST(Import, ValueLongerThanItsFieldHoldsIsRejected)
{
    struct Case {
        FieldType type;
        size_t length;
        bool quoted;
        bool valid;
        size_t limit;
    };
    // Each case gives the field type, the value length, whether the value is quoted, whether it
    // fits, and the limit the message reports. Text and Code128 stop at 254, while PDF417 and
    // journal fields stop at kMaxMemoValue.
    const std::vector<Case> cases = {
        { FieldType::Text, 254, false, true, 254 },
        { FieldType::Text, 255, true, false, 254 },
        { FieldType::Code128, 300, false, false, 254 },
        { FieldType::Pdf417, 300, true, true, kMaxMemoValue },
        { FieldType::Journal, kMaxMemoValue, false, true, kMaxMemoValue },
        { FieldType::Journal, kMaxMemoValue + 1, false, false, kMaxMemoValue },
        { FieldType::Journal, 6 * 1024 * 1024, true, false, kMaxMemoValue },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.type)) + " " + std::to_string(c.length));
        ImportFixture fx;
        fx.add(c.type, "old");
        fx.add(FieldType::Text, "old");
        const std::string value(c.length, '7');
        ASSERT_TRUE(fx.open((c.quoted ? "\"" + value + "\"" : value) + ",next\r\n"));
        // A rejected value leaves the field at "old" (3 characters), and "next" still reaches
        // field 2.
        fx.read(true);
        EXPECT_EQ(fx.fields.at(1).data.size(), c.valid ? c.length : 3u);
        EXPECT_EQ(fx.fields.at(2).data, "next");
        EXPECT_EQ(fx.job.hasError, !c.valid);
        if (c.valid)
            continue;
        ASSERT_EQ(fx.log.numbers(), (std::vector<int> { kMsgBadLength, kMsgImportStopped }));
        EXPECT_EQ(fx.log.entries[0].detail, std::to_string(c.limit));
        // The stop message's detail stays short even for a 6 MB value, so the value is not carried
        // whole.
        EXPECT_LE(fx.log.entries[1].detail.size(), 260u);
    }
}

TEST(Import, BadInputGivesMessagesNotCrashes)
{
    std::string garbage;
    // A fixed seed and a linear congruential step give the same 100000 pseudo-random bytes on
    // every run. Each byte is the top 8 bits of the state.
    uint32_t x = 99;
    for (int i = 0; i < 100000; ++i) {
        x = x * 1664525 + 1013904223;
        garbage.push_back(char(x >> 24));
    }
    const std::vector<std::pair<const char*, std::string>> inputs = {
        { "binary garbage", garbage },
        { "lone quote at end", "a,b\r\n\"" },
        { "bad byte after quote", "\"a\"x,b\r\n" },
        { "10 MB line", std::string(10 * 1024 * 1024, 'A') + "\r\n" },
    };
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        ImportFixture fx;
        fx.add(FieldType::Code39, "");
        fx.add(FieldType::Text, "");
        ASSERT_TRUE(fx.open(bytes));
        int records = 0;
        // The cap of one million reads turns a reader that never reaches the end into a failure
        // instead of a hang.
        while (!fx.datactl.endOfData() && records < 1000000) {
            fx.read(true);
            ++records;
        }
        EXPECT_TRUE(fx.datactl.endOfData());
    }
    ImportFixture fx;
    fx.add(FieldType::Text, "");
    fx.add(FieldType::Text, "");
    // Without scanning, a byte after a closing quote fails the read. The log shows the import
    // stopped, then the check-data-file message.
    ASSERT_TRUE(fx.open("\"a\"x,b\r\n"));
    EXPECT_FALSE(fx.read(false));
    EXPECT_EQ(fx.log.numbers(), (std::vector<int> { kMsgImportStopped, kMsgCheckDataFile }));
}

TEST(Import, ExampleData)
{
    ImportFixture fx;
    // A list with no fields gives no example lines.
    EXPECT_TRUE(exampleImportData(fx.fields).empty());
    fx.add(FieldType::Text, "ABC");
    fx.add(FieldType::Text, "fixed", {});
    fx.add(FieldType::Code39, "123");
    const auto lines = exampleImportData(fx.fields);
    ASSERT_EQ(lines.size(), 6u + 2u + 2u + 3u);
    EXPECT_EQ(lines[6], ":????: 1");
    EXPECT_EQ(lines[7], ":????: 3");
    EXPECT_EQ(lines.back(), "\"ABC\",\"123\"");
}

} // namespace
} // namespace sk
