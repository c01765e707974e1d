#include "vardata/ImportReader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace sk {
namespace {

struct ReadAll {
    std::vector<std::string> values;
    std::vector<int> lines; // line number after each value
    std::vector<bool> bad;
    bool eof = false;
};

class ReaderFile {
public:
    explicit ReaderFile(std::string_view bytes) : path_(dir_.path().toStdString() + "/data.dat")
    {
        test::writeFile(path_, bytes);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    QTemporaryDir dir_;
    std::filesystem::path path_;
};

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
        {"quoted quotes", "a,\"b \"\"x\"\"\",c\r\n", ImportValueMode::Comma, {"a", "b \"x\"", "c"}},
        {"empty between commas", "a,,c\r\n", ImportValueMode::Comma, {"a", "", "c"}},
        {"line mode keeps commas", "a,b\r\nc\"d\r\n", ImportValueMode::Line, {"a,b", "c\"d"}},
        {"escape", "x(#65)y,(#13)\r\n", ImportValueMode::Comma, {"xAy", "\r"}},
        {"escape not a number", "(#ab),(#1234)\r\n", ImportValueMode::Comma, {"(#ab)", "(#1234)"}},
        {"line feeds ignored", "a\n,\nb\r\n", ImportValueMode::Comma, {"a", "b"}},
        {"blank after closing quote", "\"a\"  ,b\r\n", ImportValueMode::Comma, {"a", "b"}},
        {"quoted comma", "\"a,b\",c\r\n", ImportValueMode::Comma, {"a,b", "c"}},
        {"quoted CR ends", "\"a\rb\r\n", ImportValueMode::Comma, {"a", "b"}},
        {"no final line end", "a,b", ImportValueMode::Comma, {"a", "b"}},
        {"eof char at start", "a\r\n\x1a" "b\r\n", ImportValueMode::Comma, {"a", "", "b"}},
        {"final eof char", "a\r\n\x1a", ImportValueMode::Comma, {"a"}},
        {"lone quote at end", "a,\"", ImportValueMode::Comma, {"a", ""}},
        {"empty file", "", ImportValueMode::Comma, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadAll r = readAll(c.bytes, c.mode);
        EXPECT_EQ(r.values, c.values);
        EXPECT_TRUE(r.eof);
    }
}

TEST(ImportReader, CountsLinesAtCarriageReturns)
{
    const ReadAll r = readAll("a,b\r\nc\r\n\"d\"\r\n");
    EXPECT_EQ(r.values, (V{"a", "b", "c", "d"}));
    EXPECT_EQ(r.lines, (std::vector<int>{1, 2, 3, 4}));
}

TEST(ImportReader, ByteAfterClosingQuoteMarksValueBad)
{
    const ReadAll r = readAll("\"ab\"c,d\r\n");
    ASSERT_GE(r.values.size(), 2u);
    EXPECT_EQ(r.values[0], "ab");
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
    EXPECT_EQ(r.percentRead(), 100);
}

TEST(ImportReader, SkipLineSkipsRestOfLineOnly)
{
    ReaderFile f(":SKIPLINE:,x,y\r\na\r\n:SKIPLINE:\r\nb\r\n");
    ImportReader r;
    ASSERT_TRUE(r.open(f.path()));
    std::string v;
    ASSERT_TRUE(r.readValue(v));
    r.skipLine();
    ASSERT_TRUE(r.readValue(v));
    EXPECT_EQ(v, "a");
    ASSERT_TRUE(r.readValue(v));
    r.skipLine(); // the command ended its own line: nothing more is skipped
    ASSERT_TRUE(r.readValue(v));
    EXPECT_EQ(v, "b");
    EXPECT_EQ(r.lineNumber(), 5);
}

TEST(ImportReader, ValuesAcrossBlockBoundaries)
{
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; bytes.size() < ImportReader::kBlockSize * 2 + 100; ++i) {
        std::string v = "\"v" + std::to_string(i) + " \"\"q\"\"\"";
        bytes += v + (i % 5 == 4 ? "\r\n" : ",");
        expected.push_back("v" + std::to_string(i) + " \"q\"");
    }
    const ReadAll r = readAll(bytes);
    EXPECT_EQ(r.values, expected);
}

// Inputs found by fuzzing, each read as it stands and again behind line feeds (which no mode
// gives any meaning) that put byte `atBlockEnd` on the last byte of the reader's first block.
struct BlockEndCase {
    std::string_view bytes;
    size_t atBlockEnd;
    ImportValueMode mode;
};

TEST(ImportReader, BlockEndChangesNoValue)
{
    const BlockEndCase cases[] = {
        {"a,\x1a" "b", 2, ImportValueMode::Comma}, // a 26 ending the block, more data after it
        {"a,\x1a" "b\r\nc", 2, ImportValueMode::Comma},
        {"a\r\x1a" "b", 2, ImportValueMode::Line},
        {"a,\x1a", 2, ImportValueMode::Comma},     // a final 26 ending the block
    };
    for (const BlockEndCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        const ReadAll plain = readAll(c.bytes, c.mode);
        const std::string feeds(ImportReader::kBlockSize - 1 - c.atBlockEnd, '\n');
        const ReadAll shifted = readAll(feeds + std::string(c.bytes), c.mode);
        EXPECT_EQ(shifted.values, plain.values);
        EXPECT_EQ(shifted.lines, plain.lines);
        EXPECT_EQ(shifted.bad, plain.bad);
        EXPECT_TRUE(shifted.eof);
    }
}

TEST(ImportReader, Utf8FileIsConverted)
{
    const ReadAll r = readAll("Stra\xc3\x9f" "e,\xe2\x82\xac" "5,\xe4\xb8\xad\r\n");
    EXPECT_EQ(r.values, (V{"Stra\xdf" "e", "\x80" "5", "?"}));

    ReaderFile f("\xe4\xb8\xad\r\n");
    ImportReader reader;
    ASSERT_TRUE(reader.open(f.path()));
    std::string v;
    reader.readValue(v);
    EXPECT_TRUE(reader.convertsUtf8());
    EXPECT_EQ(reader.unmappable(), "U+4E2D");
}

TEST(ImportReader, Cp1252FileIsTakenAsItStands)
{
    const ReadAll r = readAll("caf\xe9,\x80\r\n");
    EXPECT_EQ(r.values, (V{"caf\xe9", "\x80"}));
}

TEST(ImportReader, BadInputNeverHangs)
{
    std::string garbage;
    uint32_t x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245 + 12345;
        garbage.push_back(char(x >> 16));
    }
    const ReadAll g = readAll(garbage);
    EXPECT_TRUE(g.eof);

    const std::string longLine(10 * 1024 * 1024, 'x');
    const ReadAll l = readAll(longLine + "\r\n", ImportValueMode::Line);
    ASSERT_EQ(l.values.size(), 1u);
    EXPECT_EQ(l.values[0].size(), longLine.size());
}

TEST(ImportReader, MissingFileDoesNotOpen)
{
    ImportReader r;
    EXPECT_FALSE(r.open("/nonexistent/dir/file.dat"));
    std::string v;
    EXPECT_FALSE(r.readValue(v));
}

} // namespace
} // namespace sk
