/*
 * Checks how serial markers such as !0098! are stepped from label to label. Stepping keeps the
 * marker's width, wraps at the top, and stops at 0 with message 86, shown once. It also checks how
 * textForOutput formats a field: zero suppression, and dates and times read from the clock for
 * every label. AutoIncReset decides whether a second print run starts over. A master serial file
 * is shared by fields, advanced once per label, and written back without its line end. A preview
 * never touches that file, and a file that holds no serial is never overwritten.
 */
#include "vardata/Serials.h"
#include "vardata/Mastedit.h"
#include "vardata/MasterSerialFile.h"

#include "model/ProgramContext.h"
#include "model/SerialMarker.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace sk {
namespace {

struct SerialFixture {
    test::RecordingReporter rec;
    // A fixed clock at 14:05:09 on 7 March 2024 makes date output predictable, for example
    // "3/7/24".
    FixedClock clock { QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)) };
    VarDataContext context;
    SerialFixture()
    {
        context.reporter = &rec.reporter;
        context.clock = &clock;
    }
};

pFastRec makeField(FieldType type, std::string_view data, const VarDataContext& context,
    const std::vector<Attribute>& attrs = {}, int incBy = 1, int incEvery = 1)
{
    pFastRec f;
    f.type = type;
    f.fieldNum = 1;
    for (Attribute a : attrs)
        f.attr.set(a);
    // The step size and interval are set before setFieldData, which parses the marker.
    f.attr.autoInc.incBy = incBy;
    f.attr.autoInc.incEvery = incEvery;
    setFieldData(f, data, context);
    return f;
}

// Prints `labels` labels of one field: the text of each label, advancing after each.
std::vector<std::string> printRun(pFastRec& f, int labels, const VarDataContext& context)
{
    // Text is taken before each advance, so the first label shows the starting value.
    std::vector<std::string> out;
    for (int i = 0; i < labels; ++i) {
        out.push_back(textForOutput(f, context));
        advanceSerial(f, context);
    }
    return out;
}

using Texts = std::vector<std::string>;

struct SequenceCase {
    const char* name;
    FieldType type;
    const char* data;
    int incBy, incEvery, labels;
    Texts expected;
    bool message86;
};

TEST(Serials, SequencesAsPrinted)
{
    // With interval 3, the value steps only after every third label. Counting down by 5 from 007
    // gives 002, then stops at 000 instead of going to -3, and stays there. !99! keeps its
    // two-digit width and wraps to 00.
    const std::vector<SequenceCase> cases = {
        { "LOT-0098 counts on", FieldType::Text, "LOT-!0098!", 1, 1, 3,
            { "LOT-0098", "LOT-0099", "LOT-0100" }, false },
        { "fixed width wraps", FieldType::Code39, "!99!", 1, 1, 2, { "99", "00" }, false },
        { "999 wraps to 000", FieldType::Text, "A!999!B", 1, 1, 2, { "A999B", "A000B" }, false },
        { "counting down stops at 0", FieldType::Text, "!007!", -5, 1, 4, { "007", "002", "000", "000" },
            true },
        { "interval 3", FieldType::Text, "!1!", 1, 3, 7, { "1", "1", "1", "2", "2", "2", "3" }, false },
        { "increment 10", FieldType::Text, "N!0001!", 10, 1, 3, { "N0001", "N0011", "N0021" }, false },
        { "single mark is no serial", FieldType::Text, "A!B", 1, 1, 2, { "A!B", "A!B" }, false },
        { "empty marks are no serial", FieldType::Text, "A!!B", 1, 1, 2, { "A!!B", "A!!B" }, false },
        { "letters are no serial", FieldType::Text, "!AB!", 1, 1, 2, { "!AB!", "!AB!" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SerialFixture fx;
        pFastRec f = makeField(c.type, c.data, fx.context, {}, c.incBy, c.incEvery);
        EXPECT_EQ(printRun(f, c.labels, fx.context), c.expected);
        const auto numbers = fx.rec.presenter.numbers();
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), kMsgSerialNegative), c.message86 ? 1 : 0);
    }
}

TEST(Serials, NegativeMessageShownOnlyOncePerProgramRun)
{
    // Both fields go below zero in one context, yet message 86 is recorded only once.
    SerialFixture fx;
    pFastRec a = makeField(FieldType::Text, "!3!", fx.context, {}, -5);
    pFastRec b = makeField(FieldType::Text, "!2!", fx.context, {}, -5);
    advanceSerial(a, fx.context);
    advanceSerial(b, fx.context);
    EXPECT_EQ(fx.rec.presenter.numbers(), std::vector<int> { kMsgSerialNegative });
    // The one-digit marker !2! stops at 0.
    EXPECT_EQ(textForOutput(b, fx.context), "0");
}

struct OutputCase {
    const char* name;
    FieldType type;
    const char* data;
    std::vector<Attribute> attrs;
    const char* expected;
};

TEST(Serials, TextForOutput)
{
    // On text, zero suppression removes the leading zeros. On UPC/EAN and journal fields it turns
    // them into spaces and keeps the width of 4. With a serial present, suppression starts at the
    // serial, so 00X stays and 007 becomes 7. Time wins over date, and long date wins over short
    // date.
    const std::vector<OutputCase> cases = {
        { "zero suppress on text", FieldType::Text, "!0042!", { ZeroSup }, "42" },
        { "zero suppress on UPC/EAN keeps width", FieldType::UpcEan, "!0042!", { ZeroSup }, "  42" },
        { "zero suppress on journal keeps width", FieldType::Journal, "!0042!", { ZeroSup }, "  42" },
        { "zero suppress starts at the serial", FieldType::Code128, "00X!007!", { ZeroSup }, "00X7" },
        { "zero suppress without serial from the start", FieldType::Text, "0012", { ZeroSup }, "12" },
        { "import allowed keeps marks", FieldType::Text, "!12!", { NotFixed }, "!12!" },
        { "short date", FieldType::Text, "x", { Date }, "3/7/24" },
        { "long date", FieldType::Text, "x", { LongDate }, "March 7, 2024" },
        { "time over date", FieldType::Text, "x", { Date, Time }, "2:05:09 PM" },
        { "long date over short date", FieldType::Text, "x", { Date, LongDate }, "March 7, 2024" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SerialFixture fx;
        const pFastRec f = makeField(c.type, c.data, fx.context, c.attrs);
        EXPECT_EQ(textForOutput(f, fx.context), c.expected);
    }
}

TEST(Serials, DateTakenFromTheClockForEveryLabel)
{
    SerialFixture fx;
    const pFastRec f = makeField(FieldType::Text, "", fx.context, { Date });
    EXPECT_EQ(textForOutput(f, fx.context), "3/7/24");
    // The clock is read at every textForOutput call, so changing it changes the next label's text.
    fx.clock.set(QDateTime(QDate(2025, 12, 31), QTime(0, 0)));
    EXPECT_EQ(textForOutput(f, fx.context), "12/31/25");
}

TEST(Serials, PreparedFieldWithoutValidMarkerHasNoSerial)
{
    SerialFixture fx;
    pFastRec f = makeField(FieldType::Text, "!1234567890!", fx.context);
    ASSERT_TRUE(f.attr.autoInc.hasSerial()); // parsing accepts up to 11 characters
    // prepareSerialForPrint drops the ten-digit serial. After that, the field prints with its
    // marks and never steps.
    prepareSerialForPrint(f);
    EXPECT_FALSE(f.attr.autoInc.hasSerial());
    EXPECT_EQ(printRun(f, 2, fx.context), (Texts { "!1234567890!", "!1234567890!" }));
}

// Two print runs of 5 labels over working copies, keeping serials afterwards.
Texts twoRuns(bool autoIncReset)
{
    SerialFixture fx;
    FieldList templ;
    templ.addField(FieldType::Text);
    if (autoIncReset)
        templ.at(1).attr.set(AutoIncReset);
    setFieldData(templ.at(1), "!001!", fx.context);
    Texts printed;
    for (int run = 0; run < 2; ++run) {
        // Each run prints from a fresh copy of the template. keepSerials then carries the stepped
        // serials back to the template, except for an AutoIncReset field, which starts the next
        // run at 001 again.
        FieldList work = templ;
        for (int label = 0; label < 5; ++label) {
            printed.push_back(textForOutput(work.at(1), fx.context));
            AdvanceSerials(work, fx.context);
        }
        keepSerials(work, templ);
    }
    return printed;
}

TEST(Serials, AutoIncResetOverTwoRuns)
{
    EXPECT_EQ(
        twoRuns(true), (Texts { "001", "002", "003", "004", "005", "001", "002", "003", "004", "005" }));
    EXPECT_EQ(
        twoRuns(false), (Texts { "001", "002", "003", "004", "005", "006", "007", "008", "009", "010" }));
}

struct MasterFixture : SerialFixture {
    QTemporaryDir dir;
    std::string file(const char* name) const { return dir.path().toStdString() + "/" + name; }
};

TEST(MasterSerial, SharedFileAdvancesAndIsWrittenWithoutLineEnd)
{
    MasterFixture fx;
    const std::string ser = fx.file("lot.ser");
    test::writeFile(ser, "0041\r\n");
    FieldList fields;
    // Both fields name the same file, and both start from its number 0041, read without the CR LF.
    for (int i = 0; i < 2; ++i) {
        fields.addField(FieldType::Text);
        fields.at(i + 1).attr.set(MasterSer);
        fields.at(i + 1).attr.autoInc.masterSerial = true;
        fields.at(i + 1).attr.autoInc.masterFile = ser;
        setFieldData(fields.at(i + 1), "", fx.context);
    }
    EXPECT_EQ(textForOutput(fields.at(1), fx.context), "0041");
    // Two fields of one label (say the text and the barcode of one number) print the same
    // value and step it together; the next label takes the next number.
    AdvanceSerials(fields, fx.context);
    EXPECT_EQ(test::readFile(ser), "0042");
    EXPECT_EQ(fields.at(2).data, "!0042!");
    EXPECT_EQ(textForOutput(fields.at(2), fx.context), "0042");
    AdvanceSerials(fields, fx.context);
    EXPECT_EQ(test::readFile(ser), "0043");
    EXPECT_TRUE(fx.rec.presenter.shown.empty());
}

// Another template (or program) stepped the shared file since this field last read it: the step
// goes on from the file, in the file's width, not from the field's own copy of the number.
TEST(MasterSerial, StepGoesOnFromTheFileNotFromTheFieldsCopy)
{
    MasterFixture fx;
    const std::string ser = fx.file("lot.ser");
    test::writeFile(ser, "0041");
    FieldList fields;
    pFastRec& f = fields.at(fields.addField(FieldType::Text));
    f.attr.set(MasterSer);
    f.attr.autoInc.masterFile = ser;
    setFieldData(f, "", fx.context);
    // The file now holds a six-digit number, unlike the 0041 the field read.
    test::writeFile(ser, "000760");
    EXPECT_FALSE(AdvanceSerials(fields, fx.context));
    // Stepping 000760 by one keeps the six-digit width: 000761.
    EXPECT_EQ(test::readFile(ser), "000761");
    EXPECT_EQ(textForOutput(fields.at(1), fx.context), "000761");
}

TEST(MasterSerial, PreviewNeverTouchesTheFile)
{
    MasterFixture fx;
    const std::string ser = fx.file("p.ser");
    test::writeFile(ser, "5");
    // In a preview, the field's own copy steps from 5 to 6 while the file keeps 5.
    fx.context.buildingPreview = true;
    pFastRec f;
    f.type = FieldType::Text;
    f.attr.set(MasterSer);
    f.attr.autoInc.masterFile = ser;
    setFieldData(f, "!5!", fx.context);
    advanceSerial(f, fx.context);
    EXPECT_EQ(textForOutput(f, fx.context), "6");
    EXPECT_EQ(test::readFile(ser), "5");
}

struct SafeWriteCase {
    const char* name;
    const char* existing; // nullptr: no file
    MasterWrite result;
    const char* after;
};

TEST(MasterSerial, RewrittenOnlyWhenNewOrHoldingASerial)
{
    // An existing file is replaced only when its first line is a number of up to nine digits, even
    // if notes follow on later lines. A missing file is created. Ten digits, other text, or an
    // empty file leave the file untouched.
    const std::vector<SafeWriteCase> cases = {
        { "new file", nullptr, MasterWrite::Written, "0123" },
        { "nine digits", "999999999\r\nnotes", MasterWrite::Written, "0123" },
        { "ten digits", "1234567890", MasterWrite::NotASerialFile, "1234567890" },
        { "unrelated text", "#!/bin/sh\nrm -rf /\n", MasterWrite::NotASerialFile, "#!/bin/sh\nrm -rf /\n" },
        { "empty file", "", MasterWrite::NotASerialFile, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MasterFixture fx;
        const std::string ser = fx.file("m.ser");
        if (c.existing)
            test::writeFile(ser, c.existing);
        EXPECT_EQ(writeMasterSerialFile(ser, "0123"), c.result);
        EXPECT_EQ(test::readFile(ser), c.after);
        // Only the target file remains, so the write left no temporary file in the directory.
        EXPECT_EQ(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
    }
}

TEST(MasterSerial, UnrelatedFileNamedByTemplateIsReportedNotOverwritten)
{
    MasterFixture fx;
    const std::string other = fx.file("notes.txt");
    test::writeFile(other, "meeting at ten\n");
    pFastRec f;
    f.type = FieldType::Text;
    f.attr.set(MasterSer);
    f.attr.autoInc.masterFile = other;
    setFieldData(f, "", fx.context);
    // Advancing a field whose file holds no serial leaves that file as it was and shows
    // kMsgMasterSerialBad.
    advanceSerial(f, fx.context);
    EXPECT_EQ(test::readFile(other), "meeting at ten\n");
    EXPECT_TRUE(fx.rec.presenter.showed(kMsgMasterSerialBad));
}

TEST(MasterSerial, EditDialogLogic)
{
    MasterFixture fx;
    const std::string ser = fx.file("e.ser");
    // A missing file edits as "0". Text that is not a number is refused and writes nothing, while
    // a number is written and read back as typed.
    EXPECT_EQ(masterSerialEditText(ser), "0");
    EXPECT_EQ(saveMasterSerialEdit(ser, "12a"), MasterWrite::NotASerialFile);
    EXPECT_EQ(saveMasterSerialEdit(ser, "500"), MasterWrite::Written);
    EXPECT_EQ(masterSerialEditText(ser), "500");
    EXPECT_EQ(test::readFile(ser), "500");
}

} // namespace
} // namespace sk
