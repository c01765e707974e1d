/*
 * Tests how ProcessCommandLine turns command-line tokens into RunFlags, how a stored command line
 * is split into tokens, and how the template named on the command line is recorded in the
 * settings. The fixture builds a temporary working directory holding a template, a data file and a
 * subfolder, with a program directory beside it. It makes the working directory current, so
 * relative tokens resolve against it. The run helper starts from a default RunFlags on every call,
 * so the cases do not affect each other.
 */
#include "shell/CommandLine.h"
#include "model/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace fs = std::filesystem;
using namespace sk;

namespace {

// A working directory with a template and a data file, and a program directory beside it.
struct CommandLineFixture : ::testing::Test {
    // Removed with its contents when the fixture is destroyed; every path below is built from it,
    // so no test touches real folders.
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
    fs::path work = root / "work";
    fs::path programDir = root / "prog";
    // Captured at construction, before SetUp changes the current directory, so TearDown can
    // restore it for the tests that follow.
    std::string savedCwd = fs::current_path().string();

    void SetUp() override
    {
        fs::create_directories(work / "sub");
        fs::create_directories(programDir);
        sk::test::writeFile(work / "ship.lbz", "t");
        sk::test::writeFile(work / "data.txt", "d");
        // An upper-case extension in a folder with a space, used to show that a relative path with
        // a folder part is kept as written.
        sk::test::writeFile(work / "sub" / "Mixed Case.LBZ", "t");
        sk::test::writeFile(programDir / "local.lbz", "t");
        // A plain file named like the /NL switch, so the Switches test can show that the token is
        // still read as a switch and not as a template.
        sk::test::writeFile(programDir / "NL", "not a switch");
        // Relative tokens such as ship.lbz resolve against this directory.
        fs::current_path(work);
    }
    void TearDown() override { fs::current_path(savedCwd); }

    RunFlags run(const std::vector<std::string>& tokens)
    {
        RunFlags flags;
        ProcessCommandLine(tokens, programDir, flags);
        return flags;
    }
    // Expected paths are compared in lexically normal form, so a doubled separator or a dot
    // segment left by joining does not make equal paths differ.
    std::string at(const fs::path& p) const { return p.lexically_normal().string(); }
};

} // namespace

TEST_F(CommandLineFixture, TemplateTokens)
{
    struct Case {
        std::vector<std::string> tokens;
        bool printMode;
        std::string templateName;
        std::string importFile;
    };
    const std::string abs = at(work / "ship.lbz");
    const std::string data = at(work / "data.txt");
    // Each case gives the tokens and the expected print mode, template and data file override. A
    // token of the form template/data is split after the template: ship.lbz/data.txt gives
    // work/ship.lbz and work/data.txt. When the data part does not exist it is kept as written,
    // here elsewhere/none.txt. A template missing at its own path is looked up by bare name in the
    // program directory, but only when the token has a folder part.
    const Case cases[] = {
        { { abs }, true, abs, "" }, { { "ship.lbz" }, true, abs, "" }, // relative, recorded absolute
        { { "SHIP.LBZ" }, false, "", "" }, // case matters on this system
        { { "sub/Mixed Case.LBZ" }, true, at(work / "sub/Mixed Case.LBZ"), "" }, // never upper-cased
        { { "ship.lbz/data.txt" }, true, abs, data },
        { { abs + "/" + data }, true, abs, data }, // "/home/u/t.lbz//home/u/data.txt"
        { { "ship.lbz/elsewhere/none.txt" }, true, abs,
            "elsewhere/none.txt" }, // data found later by bare name
        { { "/gone/away/local.lbz" }, true, at(programDir / "local.lbz"), "" }, // bare name in program dir
        { { "local.lbz" }, false, "", "" }, // no folder part: not looked up there
        { { "/gone/ship.lbz" }, false, "", "" }, { { "missing.lbz/data.txt" }, false, "", "" },
        { { "sub" }, false, "", "" }, // a directory is no template
        { { "ship.lbz", "/gone/away/local.lbz" }, true, at(programDir / "local.lbz"), "" }, // last one wins
    };
    // Failures are tagged with the first token, which identifies the case.
    for (const Case& c : cases) {
        const RunFlags f = run(c.tokens);
        EXPECT_EQ(f.printMode, c.printMode) << c.tokens[0];
        EXPECT_EQ(f.templateName, c.templateName) << c.tokens[0];
        EXPECT_EQ(f.importFileOverride, c.importFile) << c.tokens[0];
    }
}

TEST_F(CommandLineFixture, Switches)
{
    RunFlags defaults;
    defaults.respool = false;
    // Both the - and / prefixes are accepted, in any case.
    EXPECT_TRUE(run({ "-embedding" }).automationMode);
    EXPECT_TRUE(run({ "/Embedding" }).automationMode);
    EXPECT_FALSE(run({ "/nl" }).loadBarcodeFonts);
    EXPECT_FALSE(run({ "/NL" }).printMode) << "a switch, though a file NL is in the program directory";
    EXPECT_TRUE(run({ "/PMT" }).crOnlyDataFiles);
    EXPECT_FALSE(run({ "/pmt" }).crOnlyDataFiles) << "tokens beginning with /p keep their case";
    EXPECT_FALSE(run({ "/Pmt" }).crOnlyDataFiles);
    EXPECT_TRUE(run({ "/d" }).crOnlyDataFiles);
    EXPECT_TRUE(run({ "/w" }).showTiming);
    EXPECT_TRUE(run({ "/RESPOOL" }).respool);
    // With two spooling switches the later token decides, in either order.
    EXPECT_FALSE(run({ "/RESPOOL", "/normalspool" }).respool);
    EXPECT_TRUE(run({ "/normalspool", "/respool" }).respool);
    // /F and /loadcheck set none of the other flags; barcode fonts stay on, because only /nl turns
    // them off.
    const RunFlags quiet = run({ "/F", "/loadcheck" });
    EXPECT_FALSE(quiet.printMode || quiet.automationMode || quiet.showTiming || quiet.crOnlyDataFiles);
    EXPECT_TRUE(quiet.loadBarcodeFonts);
}

TEST_F(CommandLineFixture, LabelCount)
{
    struct Case {
        const char* token;
        int count;
    };
    // Only a whole ##n## token holding a plain decimal number that fits an int sets the count, and
    // 0 or a negative number is taken as written. A trailing part, a space, letters, an extra ##
    // or an overflowing number leave the count at 0.
    for (const Case& c :
        { Case { "##25##", 25 }, Case { "##1##", 1 }, Case { "##0##", 0 }, Case { "##-3##", -3 },
            Case { "##25", 0 }, Case { "##", 0 }, Case { "####", 0 }, Case { "##x##", 0 },
            Case { "##1##2##", 0 }, Case { "##99999999999999##", 0 }, Case { "## 5##", 0 } })
        EXPECT_EQ(run({ c.token }).labelCountOverride, c.count) << c.token;
    // A count token beside a template keeps both print mode and the count.
    const RunFlags f = run({ "ship.lbz", "##25##" });
    EXPECT_TRUE(f.printMode);
    EXPECT_EQ(f.labelCountOverride, 25);
}

TEST_F(CommandLineFixture, AbsurdTokensAreIgnored)
{
    // Empty and blank tokens, bare separators, Windows-style paths, very long paths, invalid
    // UTF-8, lookalike switches and shell or format strings must name no template, data file or
    // count, and must change no mode.
    const std::vector<std::string> tokens = { "", " ", "/", "//", "///", "..", "/..", "\\\\server\\share",
        "C:\\labels\\x.lbz", std::string(5000, 'a'), "/" + std::string(5000, 'b') + "/c",
        std::string("\xff\xfe/\x80"), "-", "/EMBEDDINGX", "##\xff##", "%s%n", "$(rm -rf /)" };
    const RunFlags f = run(tokens);
    const RunFlags none;
    EXPECT_EQ(f.printMode, none.printMode);
    EXPECT_EQ(f.automationMode, none.automationMode);
    EXPECT_EQ(f.labelCountOverride, 0);
    EXPECT_EQ(f.templateName, "");
    EXPECT_EQ(f.importFileOverride, "");
}

TEST_F(CommandLineFixture, StoredCommandLineRunsLastWordFirst)
{
    // Runs of blanks separate the words, and the words come back in reverse order.
    EXPECT_EQ(StoredCommandLineTokens("  ship.lbz   ##5##  /W "),
        (std::vector<std::string> { "/W", "##5##", "ship.lbz" }));
    EXPECT_TRUE(StoredCommandLineTokens("").empty());
    EXPECT_TRUE(StoredCommandLineTokens("     ").empty());
    // Last word first: the earlier template wins.
    const RunFlags f = run(StoredCommandLineTokens("ship.lbz /gone/away/local.lbz"));
    EXPECT_EQ(f.templateName, at(work / "ship.lbz"));

    // Only a word with a switch prefix counts; here the switch is found as the second token.
    EXPECT_TRUE(HasEmbeddingSwitch({ "x", "-Embedding" }));
    EXPECT_FALSE(HasEmbeddingSwitch({ "x", "EMBEDDING" }));
}

TEST_F(CommandLineFixture, PrintModeRecordsTheTemplate)
{
    Settings settings(programDir);
    RunFlags interactive = run({ "/W" });
    // Outside print mode the recording call still succeeds but writes nothing, so the settings
    // file is never created.
    ASSERT_TRUE(RecordCommandLineTemplate(interactive, settings));
    EXPECT_FALSE(fs::exists(programDir / "KO3_32.INI"));

    // In print mode only the template part is recorded, as an absolute path; the data file part is
    // not stored.
    const RunFlags printing = run({ "ship.lbz/data.txt", "##3##" });
    ASSERT_TRUE(RecordCommandLineTemplate(printing, settings));
    EXPECT_EQ(settings.get(setting::program::templatePath), at(work / "ship.lbz"));
}
