// Tables this engine writes are read by other dBASE readers (Perl XBase, LibreOffice), and
// tables another writer makes (python3-dbf, dBASE III with memo) are read by this engine.
#include "platform/dbase/DbfTable.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace fs = std::filesystem;
using namespace sk::dbf;
using sk::test::readFile;

namespace {

// Checks that tables interoperate, in both directions, by running outside programs: Perl XBase and
// LibreOffice read tables this engine writes, and this engine reads (and edits) a table that
// python3-dbf writes. Each test first looks for its tool and returns through
// sk::test::missingDependency when the tool is absent. Otherwise run() starts the tool with
// QProcess, waits for it and captures its exit code, stdout and stderr in a ToolRun, which keeps
// started false and exitCode -1 when the program never starts. writeSample builds the shared
// fixture, whose contents the Perl XBase and LibreOffice tests compare against.
struct ToolRun {
    bool started = false;
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A non-empty home replaces HOME for the child process only. The wait is up to 10 s for the start
// and timeoutMs for the finish; the exit code and output are read after that wait whether or not
// the program finished in time.
ToolRun run(const QString& program, const QStringList& args, const QString& home = {}, int timeoutMs = 120000)
{
    QProcess p;
    if (!home.isEmpty()) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    ToolRun r;
    r.started = p.waitForStarted(10000);
    if (!r.started)
        return r;
    p.waitForFinished(timeoutMs);
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

bool haveTool(const char* name)
{
    // findExecutable searches PATH, so a tool installed elsewhere counts as missing.
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// A table with every column kind, memos in several sizes, a deleted row and an index.
void writeSample(const fs::path& path)
{
    ASSERT_TRUE(DbfTable::create(path,
        { ColumnDef::character("NAME", 12), ColumnDef::numeric("QTY", 8, 2), ColumnDef::logical("OK"),
            ColumnDef::date("WHEN"), ColumnDef::memo("NOTES") }));
    DbfTable t;
    ASSERT_TRUE(t.open(path, OpenMode::Exclusive));
    struct Row {
        const char* name;
        double qty;
        bool ok;
        const char* when;
        std::string notes;
    };
    // "01/02/14" is read as 2014, "gone" becomes record 3 and is deleted below, and the empty date
    // and empty memo cover blank values.
    const std::vector<Row> rows = {
        { "pear", 1.5, true, "12/31/1999", "short memo" },
        { "apple", -20, false, "01/02/14", std::string(1500, 'm') },
        { "gone", 3, true, "", "deleted row" },
        { "caf\xE9", 0, false, "02/29/2000", "" },
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.setText("NAME", r.name));
        ASSERT_TRUE(t.setNumber("QTY", r.qty));
        ASSERT_TRUE(t.setBoolean("OK", r.ok));
        ASSERT_TRUE(t.setText("WHEN", r.when));
        ASSERT_TRUE(t.setText("NOTES", r.notes));
        ASSERT_TRUE(t.post());
    }
    ASSERT_TRUE(t.go(3));
    ASSERT_TRUE(t.deleteRecord());
    // The index is built after the rows and covers all four records, the deleted one included.
    ASSERT_TRUE(t.createIndex("NAME", "NAME"));
}

} // namespace

TEST(IndependentReaders, PerlXBaseReadsOurTableMemoAndIndex)
{
    if (!haveTool("dbf_dump") || !haveTool("index_dump"))
        return sk::test::missingDependency("Perl XBase (libdbd-xbase-perl: dbf_dump, index_dump)");
    QTemporaryDir tmp;
    const fs::path path = fs::path(tmp.path().toStdString()) / "sample.dbf";
    writeSample(path);

    // "--fs |" makes dbf_dump separate fields with '|', as the expected lines below do.
    const ToolRun dump = run("dbf_dump", { "--fs", "|", QString::fromStdString(path.string()) });
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // dbf_dump leaves deleted rows out and shows dates as CCYYMMDD.
    const std::string expected = "pear|1.5|1|19991231|short memo\n"
                                 "apple|-20|0|20140102|"
        + std::string(1500, 'm')
        + "\n"
          "caf\xE9|0|0|20000229|\n";
    EXPECT_EQ(dump.out, expected);

    const ToolRun tags
        = run("index_dump", { QString::fromStdString((path.parent_path() / "sample.mdx").string()) });
    ASSERT_EQ(tags.exitCode, 0) << tags.err;
    EXPECT_EQ(tags.out, "NAME\n");
    const ToolRun keys
        = run("index_dump", { QString::fromStdString((path.parent_path() / "sample.mdx").string()), "NAME" });
    ASSERT_EQ(keys.exitCode, 0) << keys.err;
    // Each line is NAME padded to 12 characters, then the record number. The deleted record 3
    // keeps its key in the index even though dbf_dump leaves out its row.
    EXPECT_EQ(keys.out, "apple        2\ncaf\xE9         4\ngone         3\npear         1\n");
}

TEST(IndependentReaders, PerlXBaseWalksAManyLevelIndex)
{
    if (!haveTool("index_dump"))
        return sk::test::missingDependency("Perl XBase (libdbd-xbase-perl: index_dump)");
    QTemporaryDir tmp;
    const fs::path path = fs::path(tmp.path().toStdString()) / "LB.DBF";
    ASSERT_TRUE(DbfTable::create(path, { ColumnDef::logical("PRINT"), ColumnDef::character("F2", 60) }));
    DbfTable t;
    ASSERT_TRUE(t.open(path, OpenMode::Exclusive));
    // The tag is created before any rows, so every key is added by incremental index upkeep.
    ASSERT_TRUE(t.createIndex("F2", "F2"));
    const int n = 1200; // 15 keys of 60 bytes per page: three levels
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
        // 7 and 1200 share no factor, so key0 to key1199 are all distinct and arrive out of order.
        keys.push_back("key" + std::to_string((i * 7) % n));
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.setText("F2", keys.back()));
    }
    ASSERT_TRUE(t.post());
    ASSERT_TRUE(t.close());
    const auto mdx = QString::fromStdString((path.parent_path() / "LB.mdx").string());
    const ToolRun all = run("index_dump", { mdx, "F2" });
    ASSERT_EQ(all.exitCode, 0) << all.err;
    std::vector<std::string> seen;
    std::istringstream lines(all.out);
    for (std::string line; std::getline(lines, line);)
        seen.push_back(line.substr(0, line.find(' ')));
    // std::sort uses plain byte order (key0, key1, key10, key100, ...), the order expected from
    // the index.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(seen, keys);
    // Its keyed search lands where ours does.
    const ToolRun from = run("index_dump", { "--start", "key5", mdx, "F2" });
    ASSERT_EQ(from.exitCode, 0) << from.err;
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.setOrder("F2"));
    ASSERT_TRUE(t.seek("key5"));
    EXPECT_EQ(from.out.substr(0, from.out.find(' ')), t.text("F2"));
}

TEST(IndependentReaders, LibreOfficeReadsOurTables)
{
    if (!haveTool("soffice"))
        return sk::test::missingDependency("LibreOffice (libreoffice-calc: soffice)");
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    writeSample(dir / "sample.dbf");
    // A second table without memo, converted in the same call.
    ASSERT_TRUE(
        DbfTable::create(dir / "plain.dbf", { ColumnDef::character("A", 5), ColumnDef::numeric("B", 4) }));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(dir / "plain.dbf"));
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.setText("A", "x\xFCy"));
        ASSERT_TRUE(t.setNumber("B", 42));
        ASSERT_TRUE(t.post());
    }
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "home");
    // The dBase:1252 input filter reads the tables' bytes as Windows-1252, which turns \xE9 and
    // \xFC into the UTF-8 pairs checked below. HOME points at a fresh directory so the converter
    // keeps its per-user files under the temporary directory.
    const ToolRun r = run("soffice",
        { "--headless", "--norestore", "--convert-to",
            "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false", "--infilter=dBase:1252",
            "--outdir", QString::fromStdString((dir / "out").string()),
            QString::fromStdString((dir / "sample.dbf").string()),
            QString::fromStdString((dir / "plain.dbf").string()) },
        QString::fromStdString((dir / "home").string()), 240000);
    // Success is judged by the output files and their contents, not by the exit code.
    ASSERT_TRUE(r.started);
    ASSERT_TRUE(fs::exists(dir / "out" / "sample.csv")) << r.out << r.err;
    // Text is written as UTF-8 (76); the deleted row is left out.
    const std::string csv = readFile(dir / "out" / "sample.csv");
    EXPECT_NE(csv.find("\"NAME,C,12\",\"QTY,N,8,2\",\"OK,L\",\"WHEN,D\",\"NOTES,M\""), std::string::npos)
        << csv;
    EXPECT_NE(csv.find("pear,1.5,TRUE,12/31/1999,short memo"), std::string::npos) << csv;
    EXPECT_NE(csv.find("short memo"), std::string::npos) << csv;
    EXPECT_NE(csv.find("apple,-20,FALSE,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(std::string(1500, 'm')), std::string::npos) << csv;
    EXPECT_NE(csv.find("caf\xC3\xA9,0,FALSE,02/29/2000,"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("deleted row"), std::string::npos) << csv;
    const std::string plain = readFile(dir / "out" / "plain.csv");
    EXPECT_NE(plain.find("x\xC3\xBCy,42"), std::string::npos) << plain;
}

TEST(IndependentReaders, WeReadTablesPythonDbfWrites)
{
    const QString python = "/usr/bin/python3";
    if (!fs::exists(python.toStdString()) || run(python, { "-c", "import dbf" }).exitCode != 0)
        return sk::test::missingDependency("python3-dbf (for /usr/bin/python3)");
    QTemporaryDir tmp;
    const fs::path path = fs::path(tmp.path().toStdString()) / "py.dbf";
    // A dBASE III table with a memo, in cp1252. It gets three rows, and the second ("two") is
    // marked deleted.
    const QString script = QString(R"(
import dbf, datetime, sys
t = dbf.Table(sys.argv[1], 'NAME C(20); QTY N(8,2); OK L; WHEN D; NOTES M', dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append(('caf\u00e9', 1.5, True, datetime.date(1999, 12, 31), 'memo text ' * 100))
t.append(('two', 2, False, None, ''))
t.append(('three', 3, True, datetime.date(2014, 1, 2), 'third'))
dbf.delete(t[1])
t.close()
)");
    const ToolRun r = run(python, { "-c", script, QString::fromStdString(path.string()) });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    DbfTable t;
    auto s = t.open(path);
    ASSERT_TRUE(s) << s.message();
    EXPECT_EQ(t.format(), DbfFormat::DBase3Memo);
    EXPECT_EQ(t.fileRecordCount(), 3u);
    EXPECT_EQ(t.recordCount(), 2u) << "the deleted record is not counted";
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.text("NAME"), "caf\xE9");
    EXPECT_DOUBLE_EQ(t.number("QTY"), 1.5);
    EXPECT_TRUE(t.boolean("OK"));
    EXPECT_EQ(t.text("WHEN"), "12/31/1999");
    // The memo is "memo text " repeated 100 times, 1000 characters; only its prefix and a lower
    // bound of 990 characters are checked.
    EXPECT_EQ(t.text("NOTES").substr(0, 20), "memo text memo text ");
    EXPECT_GE(t.text("NOTES").size(), 990u);
    ASSERT_TRUE(t.next()); // the deleted second row is skipped
    EXPECT_EQ(t.text("NAME"), "three");
    EXPECT_EQ(t.text("WHEN"), "01/02/2014");
    EXPECT_EQ(t.text("NOTES"), "third");
    EXPECT_FALSE(t.next());
    // And our edits to its table keep its memo style readable by it.
    ASSERT_TRUE(t.close());
    // Reopened to edit the first record's memo, after which python3-dbf reads that memo back.
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.first());
    ASSERT_TRUE(t.setText("NOTES", "changed by us"));
    ASSERT_TRUE(t.post());
    ASSERT_TRUE(t.close());
    // t[0] is the first record; strip() drops any padding around the memo before it is printed.
    const ToolRun back = run(python,
        { "-c",
            "import dbf,sys\nt=dbf.Table(sys.argv[1], "
            "codepage='cp1252')\nt.open()\nprint(t[0].notes.strip())",
            QString::fromStdString(path.string()) });
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.out, "changed by us\n");
}
