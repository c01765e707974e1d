/*
 * Tests IniFile, which reads and writes named values in the sections of a plain text settings
 * file. A read gives the caller's default whenever the file, section or key is missing or the
 * value cannot be parsed, and reading never creates the file. A write changes only the line it
 * concerns and adds a missing section or key at the end. Comments, odd lines and line endings stay
 * as they were. A failed write returns false and leaves the old file in place, with no temporary
 * files behind. The fixture points one IniFile at a file that does not yet exist in a fresh
 * temporary directory.
 */
#include "platform/IniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;
using sk::IniFile;
using sk::test::readFile;
using sk::test::writeFile;

namespace {

struct IniFixture : ::testing::Test {
    QTemporaryDir dir;
    fs::path file = fs::path(dir.path().toStdString()) / "KO3_32.INI";
    // Built from the path only; nothing is created until the first write.
    IniFile ini { file };
};

} // namespace

TEST_F(IniFixture, MissingFileSectionOrKeyGivesTheDefault)
{
    EXPECT_EQ(ini.readString("PROGRAM", "template", "none"), "none");
    EXPECT_EQ(ini.readInteger("PROGRAM", "width", 77), 77);
    EXPECT_TRUE(ini.readBool("PROGRAM", "ToolBarVis", true));
    EXPECT_FALSE(fs::exists(file)) << "reading never creates the file";

    // The file now exists but has neither a RULER section nor a kotop key.
    writeFile(file, "[PROGRAM]\nkoleft=5\n");
    EXPECT_EQ(ini.readInteger("RULER", "color", 0x808080), 0x808080);
    EXPECT_EQ(ini.readInteger("PROGRAM", "kotop", 50), 50);
    // Section and key names match without regard to case.
    EXPECT_EQ(ini.readInteger("program", "KOLEFT", 50), 5) << "names ignore case";
}

TEST_F(IniFixture, FirstWriteCreatesTheFileAndValuesRoundTrip)
{
    ASSERT_TRUE(ini.writeString("PROGRAM", "template", "/home/u/labels/ship.lbz"));
    ASSERT_TRUE(ini.writeBool("BARCODE OPTIONS", "UPCA", true));
    ASSERT_TRUE(ini.writeBool("BARCODE OPTIONS", "NOSUP", false));
    // Written as signed decimal, so this bit pattern is stored as -2147483633 and reads back as
    // the same int.
    ASSERT_TRUE(ini.writeInteger("PROGRAM", "color", int(0x8000000F)));
    ASSERT_TRUE(ini.writeInteger("PROGRAM", "koleft", -20));

    // A new file lists sections in the order they were first written and keys in write order, with
    // a blank line between sections and booleans stored as 1 and 0.
    EXPECT_EQ(readFile(file),
        "[PROGRAM]\ntemplate=/home/u/labels/ship.lbz\ncolor=-2147483633\nkoleft=-20\n\n"
        "[BARCODE OPTIONS]\nUPCA=1\nNOSUP=0\n");
    EXPECT_EQ(ini.readString("PROGRAM", "template", ""), "/home/u/labels/ship.lbz");
    EXPECT_TRUE(ini.readBool("BARCODE OPTIONS", "UPCA", false));
    EXPECT_FALSE(ini.readBool("BARCODE OPTIONS", "NOSUP", true));
    EXPECT_EQ(ini.readInteger("PROGRAM", "color", 0), int(0x8000000F));
    EXPECT_EQ(ini.readInteger("PROGRAM", "koleft", 0), -20);
}

TEST_F(IniFixture, IntegerForms)
{
    struct Case {
        const char* text;
        int expected;
    };
    // Accepted forms are decimal with an optional sign and surrounding blanks, hex with a $ or 0x
    // prefix, and unsigned values up to 32 bits, which wrap: 2147483663 gives the same int as
    // $8000000F. Anything else gives the default 99, including trailing text, a bare prefix, a
    // value beyond 32 bits, a double sign or a fraction.
    const Case cases[] = {
        { "12", 12 },
        { " 12 ", 12 },
        { "-7", -7 },
        { "+3", 3 },
        { "$FF", 255 },
        { "0x808080", 0x808080 },
        { "$8000000F", int(0x8000000F) },
        { "2147483663", int(0x8000000F) },
        { "-2147483648", int(0x80000000) },
        { "", 99 },
        { "abc", 99 },
        { "12abc", 99 },
        { "$", 99 },
        { "99999999999", 99 },
        { "0x", 99 },
        { "--1", 99 },
        { "1.5", 99 },
    };
    for (const Case& c : cases) {
        // Each case rewrites the whole file, so no read sees an earlier case.
        writeFile(file, std::string("[S]\nk=") + c.text + "\n");
        EXPECT_EQ(ini.readInteger("S", "k", 99), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(IniFixture, BooleanForms)
{
    struct Case {
        const char* text;
        bool def;
        bool expected;
    };
    // A digit string is true unless it is zero, and true or false match in any case. Any other
    // text, such as yes, and an empty value both give the default.
    const Case cases[]
        = { { "1", false, true }, { "0", true, false }, { "5", false, true }, { "true", false, true },
              { "False", true, false }, { "yes", true, true }, { "yes", false, false }, { "", true, true } };
    for (const Case& c : cases) {
        writeFile(file, std::string("[S]\nk=") + c.text + "\n");
        EXPECT_EQ(ini.readBool("S", "k", c.def), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(IniFixture, WriteKeepsEverythingElseInPlace)
{
    // A hand-written layout with comments and blank lines between sections; the writes below must
    // leave all of it as it was.
    const std::string before = "; settings of the designer\n"
                               "[PROGRAM]\n"
                               "template=a.lbz\n"
                               "; window\n"
                               "width=800\n"
                               "\n"
                               "[BARCODE OPTIONS]\n"
                               "hriC39=1\n"
                               "\n"
                               "[TOOLBAR]\n"
                               "rows=2\n";
    writeFile(file, before);
    // The existing key is found although both names differ in case; it is rewritten in place and
    // keeps its stored spelling.
    ASSERT_TRUE(ini.writeInteger("program", "WIDTH", 900));
    // A new key goes after the last key of its section, before the blank line that ends the
    // section.
    ASSERT_TRUE(ini.writeBool("BARCODE OPTIONS", "hri128", true));
    ASSERT_TRUE(ini.writeBool("TOOLBAR", "float", false));
    EXPECT_EQ(readFile(file),
        "; settings of the designer\n"
        "[PROGRAM]\n"
        "template=a.lbz\n"
        "; window\n"
        "width=900\n"
        "\n"
        "[BARCODE OPTIONS]\n"
        "hriC39=1\n"
        "hri128=1\n"
        "\n"
        "[TOOLBAR]\n"
        "rows=2\n"
        "float=0\n");
    // Undoing every change must give back the exact original bytes.
    ASSERT_TRUE(ini.deleteKey("BARCODE OPTIONS", "hri128"));
    ASSERT_TRUE(ini.writeInteger("program", "WIDTH", 800));
    ASSERT_TRUE(ini.deleteKey("TOOLBAR", "float"));
    EXPECT_EQ(readFile(file), before);
    // The section listing gives key names as stored, in file order, and leaves out comments.
    EXPECT_EQ(ini.readSection("program"), (std::vector<std::string> { "template", "width" }));
}

TEST_F(IniFixture, CrlfFilesReadAndStayCrlf)
{
    // Blanks around the = and at both ends of the value are trimmed on reading.
    writeFile(file, "[PROGRAM]\r\ntemplate = C:\\labels\\a.lbz \r\nkoleft=3\r\n");
    EXPECT_EQ(ini.readString("PROGRAM", "template", ""), "C:\\labels\\a.lbz");
    EXPECT_EQ(ini.readInteger("PROGRAM", "koleft", 0), 3);
    ASSERT_TRUE(ini.writeInteger("PROGRAM", "kotop", 4));
    // A key added to a CRLF file is written with CRLF as well.
    EXPECT_EQ(readFile(file), "[PROGRAM]\r\ntemplate = C:\\labels\\a.lbz \r\nkoleft=3\r\nkotop=4\r\n");
}

TEST_F(IniFixture, GarbageLinesAreSkippedAndSurviveWrites)
{
    // The file has a byte-order mark, a key before any section, an unclosed header, a key with no
    // name, lines without =, control bytes and a repeated key. The second [PROGRAM] line is the
    // real header. The spaced header and the quoted value show that names are trimmed and quotes
    // are removed on reading.
    const std::string garbage = std::string("\xEF\xBB\xBF")
        + "no section=1\n"
          "[PROGRAM\n"
          "=orphan value\n"
          "[PROGRAM]\n"
          "just words\n"
          "\x01\x02\xFF\n"
          "width=1\n"
          "width=2\n"
          "[ PICKLIST ]\n"
          "1=\"quoted path.lbz\"\n";
    writeFile(file, garbage);
    EXPECT_EQ(ini.readInteger("PROGRAM", "width", 0), 1) << "the first of two equal keys counts";
    EXPECT_EQ(ini.readString("", "no section", "d"), "d");
    EXPECT_EQ(ini.readString("PICKLIST", "1", ""), "quoted path.lbz");
    // The new key is appended after every line of the section, garbage lines included.
    ASSERT_TRUE(ini.writeInteger("PROGRAM", "height", 5));
    const std::string after = readFile(file);
    EXPECT_NE(after.find("just words\n\x01\x02\xFF\nwidth=1\nwidth=2\nheight=5\n"), std::string::npos)
        << after;
    // The file still starts with its first 40 bytes unchanged, byte-order mark included.
    EXPECT_EQ(after.rfind(garbage.substr(0, 40), 0), 0u);
}

TEST_F(IniFixture, ValuesCannotBreakTheFile)
{
    // Line breaks in a value become spaces, so a value cannot start a new line or a new section.
    ASSERT_TRUE(ini.writeString("PROGRAM", "template", "a\r\nb\n[X]"));
    EXPECT_EQ(ini.readString("PROGRAM", "template", ""), "a  b [X]");
    EXPECT_FALSE(ini.sectionExists("X"));
    // A key containing =, a section name containing ] and an empty key are each refused and not
    // written.
    EXPECT_FALSE(ini.writeString("PROGRAM", "a=b", "1"));
    EXPECT_FALSE(ini.writeString("A]B", "k", "1"));
    EXPECT_FALSE(ini.writeString("PROGRAM", "", "1"));
}

TEST_F(IniFixture, FailedWriteLeavesTheOldFile)
{
    writeFile(file, "[PROGRAM]\nwidth=1\n");
    // Makes the directory read-only, so no new file can be created in it.
    fs::permissions(dir.path().toStdString(), fs::perms::owner_read | fs::perms::owner_exec);
    // A process running as root can still write, so the result is only checked when access reports
    // no write permission.
    const bool canStillWrite = ::access(dir.path().toLocal8Bit().constData(), W_OK) == 0; // root
    const bool ok = ini.writeInteger("PROGRAM", "width", 2);
    // Restored before any check, so the temporary directory can still be removed.
    fs::permissions(dir.path().toStdString(), fs::perms::owner_all);
    if (!canStillWrite) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(readFile(file), "[PROGRAM]\nwidth=1\n");
    }
    // Only the settings file is left in the directory: no temporary leftovers.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path().toStdString()))
        ++entries;
    // This holds whether or not the write went through: only the settings file is left.
    EXPECT_EQ(entries, 1);
}

TEST_F(IniFixture, UnreadableFileIsNotReplaced)
{
    // A path that exists but cannot be read as a file must make the write fail, and the path must
    // not be replaced.
    fs::create_directory(file); // a directory where the file should be: cannot be read as a file
    EXPECT_FALSE(ini.writeInteger("PROGRAM", "width", 2));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(ini.readInteger("PROGRAM", "width", 7), 7);
}

TEST_F(IniFixture, FileInAMissingDirectory)
{
    // The parent directory does not exist: the write fails without creating it, and the read gives
    // the default.
    const IniFile lost(file.parent_path() / "gone" / "KO3_32.INI");
    EXPECT_FALSE(lost.writeBool("PROGRAM", "initd", true));
    EXPECT_TRUE(lost.readBool("PROGRAM", "initd", true));
    EXPECT_FALSE(fs::exists(file.parent_path() / "gone"));
}

TEST_F(IniFixture, RandomFilesNeverBreakReadsOrWrites)
{
    // Files made of the characters that matter to the syntax, plus bytes that do not.
    const std::string alphabet = std::string("[]=;# \t\r\nSkvx") + '\0' + "\xff\x80";
    std::uint32_t seed = 12345;
    // A fixed-seed linear congruential generator, so every run builds the same 300 files and a
    // failing round can be repeated.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int length = int(next() % 200);
        for (int i = 0; i < length; ++i)
            bytes += alphabet[(next() >> 8) % alphabet.size()];
        writeFile(file, bytes);
        (void)ini.readString("S", "k", "");
        (void)ini.readSection("S");
        // Whatever the file holds, the write must succeed and its value must read back.
        ASSERT_TRUE(ini.writeString("S", "k", "value")) << round;
        EXPECT_EQ(ini.readString("S", "k", ""), "value") << round;
        const std::string once = readFile(file);
        // A second write of the same value must leave the bytes unchanged.
        ASSERT_TRUE(ini.writeString("S", "k", "value"));
        EXPECT_EQ(readFile(file), once) << "writing the same value again changes nothing, round " << round;
        // A section name with a space goes into the same file and must not disturb S.k.
        ASSERT_TRUE(ini.writeBool("x y", "v", true));
        EXPECT_EQ(ini.readString("S", "k", ""), "value") << round;
    }
}
