/*
 * Drives ImportReader over files written into temporary directories and checks what each readValue
 * call yields, together with lineNumber, lastValueBad and endOfFile read right after it. readAll
 * gathers those per-value results into a ReadAll, and most tests compare tables of input bytes
 * against expected values in comma or line mode. The cases cover quoting, (#n) escapes, CR, LF and
 * CR LF line ends, byte 26, a leading byte order mark, and UTF-8 converted to single bytes. They
 * also cover values cut at a limit and inputs shifted so that a chosen byte falls on the last byte
 * of the reader's first block.
 */
#include "vardata/ImportReader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace sk {
namespace {

// The three vectors hold one entry per value at the same index. eof is read once, after the last
// value.
struct ReadAll {
    std::vector<std::string> values;
    std::vector<int> lines; // line number after each value
    std::vector<bool> bad;
    bool eof = false;
};

// Keeps the QTemporaryDir alive as long as the file is in use. dir_ is declared before path_, so
// it is built first, and path_'s initializer can call dir_.path().
class ReaderFile {
public:
    explicit ReaderFile(std::string_view bytes)
        : path_(dir_.path().toStdString() + "/data.dat")
    {
        test::writeFile(path_, bytes);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    QTemporaryDir dir_;
    std::filesystem::path path_;
};

// open is checked with EXPECT, not ASSERT, because gtest's ASSERT macros cannot be used in a
// function that returns a value. The guard ends the loop after ten million values, so a reader
// that never stops fails the test instead of hanging it.
ReadAll readAll(std::string_view bytes, ImportValueMode mode = ImportValueMode::Comma)
{
    ReaderFile f(bytes);
    ImportReader r;
    EXPECT_TRUE(r.open(f.path(), mode));
    ReadAll out;
    std::string v;
    for (int guard = 0; guard < 10000000 && r.readValue(v); ++guard) {
        out.values.push_back(v);
        out.lines.push_back(r.lineNumber());
        out.bad.push_back(r.lastValueBad());
    }
    out.eof = r.endOfFile();
    return out;
}

using V = std::vector<std::string>;

struct ValueCase {
    const char* name;
    std::string bytes;
    ImportValueMode mode;
    V values;
};

TEST(ImportReader, ValuesAsTabled)
{
    const std::vector<ValueCase> cases = {
        { "quoted quotes", "a,\"b \"\"x\"\"\",c\r\n", ImportValueMode::Comma, { "a", "b \"x\"", "c" } },
        { "empty between commas", "a,,c\r\n", ImportValueMode::Comma, { "a", "", "c" } },
        { "line mode keeps commas", "a,b\r\nc\"d\r\n", ImportValueMode::Line, { "a,b", "c\"d" } },
        { "escape", "x(#65)y,(#13)\r\n", ImportValueMode::Comma, { "xAy", "\r" } },
        { "escape not a number", "(#ab),(#1234)\r\n", ImportValueMode::Comma, { "(#ab)", "(#1234)" } },
        { "line feeds end lines", "a\n,\nb\r\n", ImportValueMode::Comma, { "a", "", "", "b" } },
        { "blank after closing quote", "\"a\"  ,b\r\n", ImportValueMode::Comma, { "a", "b" } },
        { "quoted comma", "\"a,b\",c\r\n", ImportValueMode::Comma, { "a,b", "c" } },
        { "quoted CR ends", "\"a\rb\r\n", ImportValueMode::Comma, { "a", "b" } },
        { "no final line end", "a,b", ImportValueMode::Comma, { "a", "b" } },
        { "eof char at start",
            "a\r\n\x1a"
            "b\r\n",
            ImportValueMode::Comma, { "a", "", "b" } },
        { "final eof char", "a\r\n\x1a", ImportValueMode::Comma, { "a" } },
        { "lone quote at end", "a,\"", ImportValueMode::Comma, { "a", "" } },
        { "empty file", "", ImportValueMode::Comma, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must also reach endOfFile by its last value, whatever the mode.
        const ReadAll r = readAll(c.bytes, c.mode);
        EXPECT_EQ(r.values, c.values);
        EXPECT_TRUE(r.eof);
    }
}

TEST(ImportReader, CountsLinesAtCarriageReturns)
{
    const ReadAll r = readAll("a,b\r\nc\r\n\"d\"\r\n");
    EXPECT_EQ(r.values, (V { "a", "b", "c", "d" }));
    // lineNumber counts the line ends read so far, starting at 1. After "a" it is still 1. Reading
    // "b" also takes the following CR LF, so it shows 2.
    EXPECT_EQ(r.lines, (std::vector<int> { 1, 2, 3, 4 }));
}

// A line ends at CR LF (Windows), LF (Linux) or CR alone: the same values, the same line count
// and the end of the file with the last value, whichever a file uses.
TEST(ImportReader, EveryKindOfLineEndEndsALine)
{
    struct Case {
        const char* name;
        std::string bytes;
        ImportValueMode mode;
        V values;
        std::vector<int> lines;
    };
    const std::vector<Case> cases = {
        { "one value per line, LF", "Alice\nBob\nCarol\n", ImportValueMode::Comma,
            { "Alice", "Bob", "Carol" }, { 2, 3, 4 } },
        { "one value per line, CR", "Alice\rBob\rCarol\r", ImportValueMode::Comma,
            { "Alice", "Bob", "Carol" }, { 2, 3, 4 } },
        { "one value per line, CR LF", "Alice\r\nBob\r\nCarol\r\n", ImportValueMode::Comma,
            { "Alice", "Bob", "Carol" }, { 2, 3, 4 } },
        { "two-field records, LF", "a,b\nc,d\n", ImportValueMode::Comma, { "a", "b", "c", "d" },
            { 1, 2, 2, 3 } },
        { "quoted values, LF", "\"a, x\",\"b\"\n\"c\"  \n", ImportValueMode::Comma, { "a, x", "b", "c" },
            { 1, 2, 3 } },
        { "quoted value cut by LF", "\"a\nb\n", ImportValueMode::Comma, { "a", "b" }, { 2, 3 } },
        { "empty line, LF", "a\n\nb\n", ImportValueMode::Comma, { "a", "", "b" }, { 2, 3, 4 } },
        { "empty line, CR LF", "a\r\n\r\nb\r\n", ImportValueMode::Comma, { "a", "", "b" }, { 2, 3, 4 } },
        { "mixed", "a\r\nb\nc\rd", ImportValueMode::Comma, { "a", "b", "c", "d" }, { 2, 3, 4, 4 } },
        { "line mode, LF", "a,b\nc\"d\n", ImportValueMode::Line, { "a,b", "c\"d" }, { 2, 3 } },
        { "line mode, CR", "a,b\rc\r", ImportValueMode::Line, { "a,b", "c" }, { 2, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadAll r = readAll(c.bytes, c.mode);
        EXPECT_EQ(r.values, c.values);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_TRUE(r.eof);
    }
}

// Line ends, blanks and end-of-file characters after the last line are no value: the file ends
// with the last value that holds anything, and a file of nothing else holds no data.
TEST(ImportReader, NothingAfterTheLastLineIsData)
{
    // Each tail is copied into a std::string so it can be appended. endOfFile must already be true
    // after "b", so the reader looks past trailing line ends, blanks and byte 26 before returning
    // the last value.
    for (const std::string tail : { "\n\n\n", "\r\n\r\n", "\r\n   \r\n\t\n", "\r\n\x1a", "\n \x1a\x1a\n" }) {
        SCOPED_TRACE(testing::PrintToString(tail));
        ReaderFile f("a,b" + tail);
        ImportReader r;
        ASSERT_TRUE(r.open(f.path()));
        EXPECT_TRUE(r.holdsData());
        std::string v;
        ASSERT_TRUE(r.readValue(v));
        EXPECT_FALSE(r.endOfFile());
        ASSERT_TRUE(r.readValue(v));
        EXPECT_EQ(v, "b");
        EXPECT_TRUE(r.endOfFile()) << "with the last value";
        EXPECT_FALSE(r.readValue(v));
    }
    // A file holding nothing but these bytes reports no data and end of file straight after open.
    for (const std::string bytes : { "", "\r\n", "\n\n  \t", "\xef\xbb\xbf", "\xef\xbb\xbf\r\n", "\x1a" }) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        ReaderFile f(bytes);
        ImportReader r;
        ASSERT_TRUE(r.open(f.path()));
        EXPECT_FALSE(r.holdsData());
        EXPECT_TRUE(r.endOfFile());
        std::string v;
        EXPECT_FALSE(r.readValue(v));
    }
    // A blank value after a comma is still a value.
    EXPECT_EQ(readAll("a,\n").values, (V { "a", "" }));
    // The blanks after the comma stay a value of two spaces, while a line of only blanks after the
    // last line, as in the tails above, does not count.
    EXPECT_EQ(readAll("a,  \n\n").values, (V { "a", "  " }));
}

TEST(ImportReader, ByteOrderMarkIsNotData)
{
    const std::string bom = "\xef\xbb\xbf";
    EXPECT_EQ(readAll(bom + "abc,d\r\n").values, (V { "abc", "d" }));
    // The mark is dropped, and the two-byte sequence becomes the single byte the expected value
    // shows.
    EXPECT_EQ(readAll(bom + "caf\xc3\xa9\r\n").values, (V { "caf\xe9" }));
    EXPECT_EQ(readAll(bom + "line\n", ImportValueMode::Line).values, (V { "line" }));
    // Only at the start of the file: elsewhere it is a character like any other.
    ReaderFile inside("a," + bom + "b\r\n");
    ImportReader reader;
    ASSERT_TRUE(reader.open(inside.path()));
    std::string value;
    // The second read gets "?b": a mark past the start is converted like other UTF-8, has no
    // single-byte form, and is listed as U+FEFF.
    reader.readValue(value);
    reader.readValue(value);
    EXPECT_EQ(value, "?b");
    EXPECT_EQ(reader.unmappable(), "U+FEFF");

    ReaderFile f(bom + "\"x\"\r\n");
    ImportReader r;
    ASSERT_TRUE(r.open(f.path()));
    std::string v;
    ASSERT_TRUE(r.readValue(v));
    EXPECT_EQ(v, "x");
    // A mark at the start is not listed, even though the file is read as UTF-8.
    EXPECT_TRUE(r.unmappable().empty());
    EXPECT_TRUE(r.endOfFile());
}

TEST(ImportReader, ByteAfterClosingQuoteMarksValueBad)
{
    const ReadAll r = readAll("\"ab\"c,d\r\n");
    ASSERT_GE(r.values.size(), 2u);
    EXPECT_EQ(r.values[0], "ab");
    // The bad flag belongs to one value: set for "ab", which has a byte after its closing quote,
    // and clear again for "d".
    EXPECT_TRUE(r.bad[0]);
    EXPECT_FALSE(r.bad[1]);
}

TEST(ImportReader, EndOfFileSetWithLastValueNotBefore)
{
    ReaderFile f("a,b\r\n");
    ImportReader r;
    ASSERT_TRUE(r.open(f.path()));
    std::string v;
    ASSERT_TRUE(r.readValue(v));
    EXPECT_FALSE(r.endOfFile());
    ASSERT_TRUE(r.readValue(v));
    EXPECT_EQ(v, "b");
    EXPECT_TRUE(r.endOfFile());
    EXPECT_FALSE(r.readValue(v));
    // percentRead shows 100 once the last value has been read.
    EXPECT_EQ(r.percentRead(), 100);
}

TEST(ImportReader, SkipLineSkipsRestOfLineOnly)
{
    ReaderFile f(":SKIPLINE:,x,y\r\na\r\n:SKIPLINE:\r\nb\r\n");
    ImportReader r;
    ASSERT_TRUE(r.open(f.path()));
    std::string v;
    ASSERT_TRUE(r.readValue(v));
    // The value just read was ":SKIPLINE:", and skipLine passes over ",x,y" up to and including
    // the line end.
    r.skipLine();
    ASSERT_TRUE(r.readValue(v));
    EXPECT_EQ(v, "a");
    ASSERT_TRUE(r.readValue(v));
    r.skipLine(); // the command ended its own line: nothing more is skipped
    ASSERT_TRUE(r.readValue(v));
    EXPECT_EQ(v, "b");
    // Four CR LF line ends have been read by the time "b" returns with its own, so the count is 1
    // + 4 = 5.
    EXPECT_EQ(r.lineNumber(), 5);
}

TEST(ImportReader, ValuesAcrossBlockBoundaries)
{
    std::string bytes;
    std::vector<std::string> expected;
    // The loop builds quoted values with doubled quotes until the bytes pass two blocks plus 100.
    // Values and their "" pairs therefore straddle at least two block boundaries, and every fifth
    // value ends a line.
    for (int i = 0; bytes.size() < ImportReader::kBlockSize * 2 + 100; ++i) {
        std::string v = "\"v" + std::to_string(i) + " \"\"q\"\"\"";
        bytes += v + (i % 5 == 4 ? "\r\n" : ",");
        expected.push_back("v" + std::to_string(i) + " \"q\"");
    }
    const ReadAll r = readAll(bytes);
    EXPECT_EQ(r.values, expected);
}

// Inputs (some found by fuzzing) each read as they stand and again behind a first line that puts
// byte `atBlockEnd` on the last byte of the reader's first block: the same values and lines.
struct BlockEndCase {
    std::string_view bytes;
    size_t atBlockEnd;
    ImportValueMode mode;
};

TEST(ImportReader, BlockEndChangesNoValue)
{
    const BlockEndCase cases[] = {
        { "a,\x1a"
          "b",
            2, ImportValueMode::Comma }, // a 26 ending the block, more data after it
        { "a,\x1a"
          "b\r\nc",
            2, ImportValueMode::Comma },
        { "a\r\x1a"
          "b",
            2, ImportValueMode::Line },
        { "a,\x1a", 2, ImportValueMode::Comma }, // a final 26 ending the block
        { "a\r\nb\r\n", 1, ImportValueMode::Comma }, // CR ends the block, its LF begins the next
        { "a\r\nb\r\n", 1, ImportValueMode::Line },
        { "a\r\nb", 2, ImportValueMode::Comma }, // LF ends the block
        { "\"a\"\r\nb", 3, ImportValueMode::Comma }, // CR after a closing quote ends the block
        { "\"a\"\nb", 3, ImportValueMode::Comma },
        { "a,b\n\n\n", 3, ImportValueMode::Comma }, // line ends after the last line, across blocks
        { "a,b\r\n  \r\n", 4, ImportValueMode::Comma },
        { ":SKIPLINE:,x\r\ny\n", 12, ImportValueMode::Comma },
    };
    for (const BlockEndCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)) + " at " + std::to_string(c.atBlockEnd));
        const ReadAll plain = readAll(c.bytes, c.mode);
        // The first line is kBlockSize − 2 − atBlockEnd 'p' bytes plus '\n', which is kBlockSize −
        // 1 − atBlockEnd bytes. So byte atBlockEnd of the case lands at offset kBlockSize − 1. For
        // example, with atBlockEnd 2 the line is kBlockSize − 3 bytes, and byte 2 of the case sits
        // on the block's last byte.
        const std::string firstLine = std::string(ImportReader::kBlockSize - 2 - c.atBlockEnd, 'p') + "\n";
        ReadAll shifted = readAll(firstLine + std::string(c.bytes), c.mode);
        ASSERT_FALSE(shifted.values.empty());
        EXPECT_EQ(shifted.values.front(), firstLine.substr(0, firstLine.size() - 1));
        // Dropping the 'p' value and lowering each line number by one undoes the extra line, so
        // the shifted read must match the plain one entry for entry.
        shifted.values.erase(shifted.values.begin());
        shifted.lines.erase(shifted.lines.begin());
        for (int& line : shifted.lines)
            --line;
        shifted.bad.erase(shifted.bad.begin());
        EXPECT_EQ(shifted.values, plain.values);
        EXPECT_EQ(shifted.lines, plain.lines);
        EXPECT_EQ(shifted.bad, plain.bad);
        EXPECT_TRUE(shifted.eof);
    }
}

TEST(ImportReader, Utf8FileIsConverted)
{
    // The literals are split after each hex escape because C++ would otherwise read the following
    // 'e' or '5' as more hex digits of that escape.
    const ReadAll r = readAll("Stra\xc3\x9f"
                              "e,\xe2\x82\xac"
                              "5,\xe4\xb8\xad\r\n");
    EXPECT_EQ(r.values,
        (V { "Stra\xdf"
             "e",
            "\x80"
            "5",
            "?" }));

    ReaderFile f("\xe4\xb8\xad\r\n");
    ImportReader reader;
    ASSERT_TRUE(reader.open(f.path()));
    std::string v;
    reader.readValue(v);
    // The two reads show a character with no single-byte form coming out as "?", while
    // convertsUtf8 still reports that the file was taken as UTF-8 and unmappable lists its code
    // point.
    EXPECT_TRUE(reader.convertsUtf8());
    EXPECT_EQ(reader.unmappable(), "U+4E2D");
}

// A value of characters Windows-1252 lacks comes out as stand-ins, listed, and as written.
TEST(ImportReader, UnmappableValueKeepsItsWrittenForm)
{
    // The value is four two-byte UTF-8 sequences, none with a single-byte form.
    ReaderFile f("\xce\xb1\xce\xb2\xce\xb3\xce\xb4,x\r\n");
    ImportReader r;
    ASSERT_TRUE(r.open(f.path()));
    std::string v;
    ASSERT_TRUE(r.readValue(v));
    EXPECT_EQ(v, "????");
    EXPECT_EQ(r.unmappable(), "U+03B1 U+03B2 U+03B3 U+03B4");
    // valueAsWritten returns the file's own bytes for the last value. It is empty for "x", which
    // converted fully.
    EXPECT_EQ(r.valueAsWritten(), "\xce\xb1\xce\xb2\xce\xb3\xce\xb4");
    ASSERT_TRUE(r.readValue(v));
    EXPECT_EQ(v, "x");
    EXPECT_TRUE(r.valueAsWritten().empty());
}

TEST(ImportReader, Cp1252FileIsTakenAsItStands)
{
    // "caf\xe9" is not valid UTF-8, so the file is not converted and every byte is kept as it
    // stands.
    const ReadAll r = readAll("caf\xe9,\x80\r\n");
    EXPECT_EQ(r.values, (V { "caf\xe9", "\x80" }));
}

TEST(ImportReader, BadInputNeverHangs)
{
    std::string garbage;
    uint32_t x = 12345;
    // A fixed seed makes the same pseudo-random bytes on every run. The only demand is that
    // reading them reaches end of file.
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245 + 12345;
        garbage.push_back(char(x >> 16));
    }
    const ReadAll g = readAll(garbage);
    EXPECT_TRUE(g.eof);

    const std::string longLine(10 * 1024 * 1024, 'x');
    // A 10 MiB line in line mode gives one value, cut to kDefaultValueLimit.
    const ReadAll l = readAll(longLine + "\r\n", ImportValueMode::Line);
    ASSERT_EQ(l.values.size(), 1u);
    EXPECT_EQ(l.values[0].size(), ImportReader::kDefaultValueLimit);
}

// A value longer than the limit is cut there and the rest of it is read past without being
// held; the values after it are whole.
TEST(ImportReader, LongValueIsCutAndReadPast)
{
    // The value is three blocks plus 17 bytes, so it spans several block reads, in quoted,
    // unquoted and line-mode form.
    const std::string huge(3 * ImportReader::kBlockSize + 17, 'q');
    const std::vector<std::pair<std::string, ImportValueMode>> files = {
        { "\"" + huge + "\",next\r\nlast\r\n", ImportValueMode::Comma },
        { huge + ",next\nlast\n", ImportValueMode::Comma },
        { huge + "\nnext\nlast\n", ImportValueMode::Line },
    };
    for (const auto& [bytes, mode] : files) {
        ReaderFile f(bytes);
        ImportReader r;
        ASSERT_TRUE(r.open(f.path(), mode));
        r.setValueLimit(1000);
        std::string v;
        ASSERT_TRUE(r.readValue(v));
        EXPECT_EQ(v, std::string(1000, 'q'));
        EXPECT_TRUE(r.lastValueCut());
        // A capacity under 4000 shows the reader never grew v toward the value's full length while
        // reading past the rest of it.
        EXPECT_LT(v.capacity(), 4000u) << "the value was never held whole";
        ASSERT_TRUE(r.readValue(v));
        EXPECT_EQ(v, "next");
        EXPECT_FALSE(r.lastValueCut());
        ASSERT_TRUE(r.readValue(v));
        EXPECT_EQ(v, "last");
        EXPECT_TRUE(r.endOfFile());
    }
}

TEST(ImportReader, MissingFileDoesNotOpen)
{
    ImportReader r;
    // The missing path makes open fail, and a later readValue returns false rather than yielding a
    // value.
    EXPECT_FALSE(r.open("/nonexistent/dir/file.dat"));
    std::string v;
    EXPECT_FALSE(r.readValue(v));
}

} // namespace
} // namespace sk
