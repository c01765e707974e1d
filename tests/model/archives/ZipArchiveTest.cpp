// The archive layer over libzip: bare member names, pattern matching, every way an archive can
// be broken, and writes that never damage the file they replace.
#include "platform/zip/ZipArchive.h"
#include "platform/zip/SafeArchiveWrite.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace sk;
using sk::test::readFile;
using sk::test::writeFile;

namespace {

// Builds an archive straight through libzip, with member names exactly as given (including the
// hostile ones our writer would never produce).
void makeRawArchive(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& members)
{
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // An ASSERT inside this void helper returns only from the helper, so a failing caller test
    // keeps running with whatever file was left behind.
    ASSERT_NE(z, nullptr);
    // libzip reads the buffers at close; `members` outlives it.
    for (const auto& [name, data] : members) {
        // A final argument of 0 means libzip does not free the buffer; the bytes stay owned by
        // `members` until zip_close copies them in.
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        // ZIP_FL_ENC_RAW stores the name bytes without any encoding conversion, so traversal and
        // drive-letter names reach the archive exactly as written.
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW), 0) << name;
    }
    // The archive is only written to disk here; a nonzero result means the file on disk is
    // incomplete or absent.
    ASSERT_EQ(zip_close(z), 0);
}

std::vector<std::string> bareNames(const ZipReader& r)
{
    // The names come out in entries() order, which the tests compare against the member indexes
    // used by read and extract.
    std::vector<std::string> names;
    for (const auto& e : r.entries())
        names.push_back(e.bareName);
    return names;
}

struct TempDir {
    QTemporaryDir dir;
    // This is initialised from `dir` and is declared after it, so the directory already exists
    // when the path is taken; the directory is removed when the struct goes out of scope.
    fs::path path { dir.path().toStdString() };
    // Lets the tests write `t / "a.zip"` for a file inside the temporary directory.
    fs::path operator/(const std::string& name) const { return path / name; }
};

} // namespace

TEST(ZipNames, MemberNamesReduceToBareNames)
{
    // Each pair is a raw member name and its expected bare name: only the text after the last `/`
    // or `\` and after any drive prefix survives, and a trailing separator or a `.`/`..` component
    // gives "".
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "savelbl.dbf", "savelbl.dbf" },
        { "../x", "x" },
        { "../../../../etc/passwd", "passwd" },
        { "/etc/x", "x" },
        { "C:\\x", "x" },
        { "C:x", "x" },
        { "c:\\TEMPLATES\\SAVELBL.DBF", "SAVELBL.DBF" },
        { "a\\b/c", "c" },
        { "dir/", "" },
        { "..", "" },
        { ".", "" },
        { "a/..", "" },
        { "", "" },
    };
    // The input is streamed so that a failure names the case it came from.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(BareName(in), out) << in;
}

TEST(ZipNames, PatternsMatchCaseInsensitively)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // `?` matches exactly one character and `*` matches any run, including none, over the whole
    // name: "tab.dbf" matches "tab*.db?" with an empty `*`, "xtabvert.dbf" fails because matching
    // starts at the first character, and "abcabd" ~ "*abd" needs the `*` to pass over the first
    // "ab".
    const Case cases[] = {
        { "savelbl.dbf", "savelbl.db?", true },
        { "SAVELBL.DBT", "savelbl.db?", true },
        { "savelbl.db", "savelbl.db?", false },
        { "savelbl.dbff", "savelbl.db?", false },
        { "tabvert.dbf", "tab*.db?", true },
        { "tab.dbf", "tab*.db?", true },
        { "tabhorz.mdx", "tab*.db?", false },
        { "xtabvert.dbf", "tab*.db?", false },
        { "ledgras.dbf", "ledgras.dbf", true },
        { "ledgras.dbt", "ledgras.dbf", false },
        { "a.b.c", "*.c", true },
        { "abcabd", "*abd", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(ZipReaderTest, ListsAndExtractsMembersUnderBareNames)
{
    TempDir t;
    // The directory member "sub/" is still listed, with an empty bare name, so "plain.dbf" is
    // index 4.
    makeRawArchive(t / "a.zip",
        { { "../evil.dbf", "E" }, { "/etc/abs.dbf", "A" }, { "C:\\win.dbf", "W" }, { "sub/", "" },
            { "plain.dbf", std::string(100000, 'p') } });
    ZipReader r;
    ASSERT_TRUE(r.open(t / "a.zip").ok());
    EXPECT_EQ(bareNames(r), (std::vector<std::string> { "evil.dbf", "abs.dbf", "win.dbf", "", "plain.dbf" }));
    std::string data;
    // Reading by index returns the whole 100000-byte member in one string.
    ASSERT_TRUE(r.read(4, data).ok());
    EXPECT_EQ(data, std::string(100000, 'p'));
    // Member 0 is stored as "../evil.dbf", but extract writes only to the caller's path and
    // ignores the stored name.
    ASSERT_TRUE(r.extract(0, t / "out.dbf").ok());
    EXPECT_EQ(readFile(t / "out.dbf"), "E");
}

TEST(ZipReaderTest, EachBrokenInputGivesItsOwnCondition)
{
    TempDir t;
    // A good archive to break in several ways.
    makeRawArchive(t / "good.zip", { { "savelbl.dbf", std::string(5000, 'x') + "end" } });
    // These bytes are used below to build a half-length copy of a valid archive.
    const std::string good = readFile(t / "good.zip");

    writeFile(t / "empty.lbz", "");
    writeFile(t / "text.lbz", "This is a 16-bit template, not an archive at all.\r\n");
    // Cutting the archive in half removes the central directory at the end of the zip, so the
    // reader rejects it as not an archive instead of failing later.
    writeFile(t / "truncated.lbz", good.substr(0, good.size() / 2));
    // A directory carrying an archive name is expected to give CannotOpen, which is kept apart
    // from the NotAnArchive cases.
    fs::create_directory(t / "adir.lbz");

    struct Case {
        std::string file;
        ZipError error;
    };
    const Case cases[] = {
        { "missing.lbz", ZipError::NoSuchFile },
        { "empty.lbz", ZipError::NotAnArchive },
        { "text.lbz", ZipError::NotAnArchive },
        { "truncated.lbz", ZipError::NotAnArchive },
        { "adir.lbz", ZipError::CannotOpen },
    };
    for (const auto& c : cases) {
        ZipReader r;
        const ZipStatus s = r.open(t / c.file);
        EXPECT_EQ(s.error, c.error) << c.file << ": " << s.text;
        // Every failure must carry message text as well as its condition code.
        EXPECT_FALSE(s.text.empty()) << c.file;
        // A failed open must leave the reader closed, not half-open.
        EXPECT_FALSE(r.isOpen());
    }
}

TEST(ZipReaderTest, CorruptMemberDataIsACrcErrorAndLeavesNoPartialFile)
{
    TempDir t;
    // Stored (uncompressed) so that flipping a data byte keeps the archive structure intact.
    {
        // Building the archive by hand lets the test force the stored method on this member.
        int err = 0;
        zip_t* z = zip_open((t / "stored.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        static const std::string data(4000, 'd');
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        const zip_int64_t i = zip_file_add(z, "savelbl.dbf", src, 0);
        // ZIP_CM_STORE keeps the 4000 data bytes verbatim in the file, so they can be found and
        // altered below.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    std::string bytes = readFile(t / "stored.zip");
    // A run of 100 'd' bytes can only be the member data, so this locates it inside the archive
    // bytes.
    const auto at = bytes.find(std::string(100, 'd'));
    ASSERT_NE(at, std::string::npos);
    // Position 50 lies well inside the 4000-byte data, so only the content changes and no longer
    // matches its stored CRC.
    bytes[at + 50] = 'X';
    writeFile(t / "stored.zip", bytes);

    ZipReader r;
    // The structure is intact, so open succeeds; only the extract decompression check sees the
    // damage.
    ASSERT_TRUE(r.open(t / "stored.zip").ok());
    const ZipStatus s = r.extract(0, t / "out.dbf");
    EXPECT_EQ(s.error, ZipError::Crc) << s.text;
    // A failed extract must not leave a truncated output file.
    EXPECT_FALSE(fs::exists(t / "out.dbf"));
}

TEST(ZipReaderTest, EveryLibzipCodeHasACondition)
{
    // Codes that a read or write can produce each map to a condition of their own.
    const int reachable[] = { ZIP_ER_NOZIP, ZIP_ER_NOENT, ZIP_ER_OPEN, ZIP_ER_READ, ZIP_ER_SEEK, ZIP_ER_TELL,
        ZIP_ER_EOF, ZIP_ER_INCONS, ZIP_ER_CRC, ZIP_ER_COMPNOTSUPP, ZIP_ER_ENCRNOTSUPP, ZIP_ER_NOPASSWD,
        ZIP_ER_WRONGPASSWD, ZIP_ER_ZLIB, ZIP_ER_COMPRESSED_DATA, ZIP_ER_MULTIDISK, ZIP_ER_MEMORY,
        ZIP_ER_WRITE, ZIP_ER_TMPOPEN, ZIP_ER_RENAME, ZIP_ER_CLOSE, ZIP_ER_REMOVE, ZIP_ER_OPNOTSUPP };
    // Collecting the conditions proves that no two reachable codes map to the same ZipError.
    std::set<ZipError> seen;
    for (int code : reachable) {
        const ZipError e = ErrorFromZipCode(code);
        EXPECT_NE(e, ZipError::Internal) << code;
        // insert().second is false when an earlier code already produced this condition.
        EXPECT_TRUE(seen.insert(e).second) << "code " << code << " shares a condition";
    }
    // These codes fall outside the reachable list and are all expected to fold into Internal.
    for (int code : { ZIP_ER_INVAL, ZIP_ER_INTERNAL, ZIP_ER_EXISTS, ZIP_ER_ZIPCLOSED, ZIP_ER_CHANGED,
             ZIP_ER_DELETED, ZIP_ER_RDONLY, ZIP_ER_INUSE, ZIP_ER_CANCELLED, 999 })
        EXPECT_EQ(ErrorFromZipCode(code), ZipError::Internal) << code;
    // Success maps to None, not to Internal.
    EXPECT_EQ(ErrorFromZipCode(ZIP_ER_OK), ZipError::None);
}

TEST(SafeWrite, WritesBareNamesThatUnzipReads)
{
    TempDir t;
    writeFile(t / "savelbl.dbf", "label table");
    writeFile(t / "formdata.dbf", "form data");
    // The second item's member name is a full path; the archive must still contain only
    // "formdata.dbf".
    ASSERT_TRUE(WriteArchiveSafely(t / "out.lbz",
        { { "savelbl.dbf", t / "savelbl.dbf" }, { (t / "formdata.dbf").string(), t / "formdata.dbf" } })
                    .ok());
    // An independent reader lists exactly the two bare names.
    QProcess unzip;
    // `unzip -Z1` prints one member name per line; this needs `unzip` on the PATH.
    unzip.start("unzip", { "-Z1", QString::fromStdString((t / "out.lbz").string()) });
    // This waits up to 10 s; it also fails if the process could not start.
    ASSERT_TRUE(unzip.waitForFinished(10000));
    // The names must appear in the order the items were given.
    EXPECT_EQ(unzip.readAllStandardOutput().toStdString(), "savelbl.dbf\nformdata.dbf\n");
    // No temporary file is left beside the target.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(t.path))
        ++files;
    // Three entries are the two sources plus the output archive, so a leftover temporary file
    // would raise the count.
    EXPECT_EQ(files, 3);
}

TEST(SafeWrite, KeepsOtherMembersWhenUpdating)
{
    TempDir t;
    makeRawArchive(t / "t.lbz", { { "savelbl.dbf", "old" }, { "notes.txt", "keep me" } });
    writeFile(t / "savelbl.dbf", "new");
    // keepOtherMembers carries members not named in the items over from the existing archive, and
    // an empty beforeReplace means no hook runs.
    ASSERT_TRUE(WriteArchiveSafely(t / "t.lbz", { { "savelbl.dbf", t / "savelbl.dbf" } },
        SafeWriteOptions { .keepOtherMembers = true,
            .beforeReplace
            = {} }).ok());
    ZipReader r;
    ASSERT_TRUE(r.open(t / "t.lbz").ok());
    std::map<std::string, std::string> content;
    // content[e.bareName] creates the map entry that read then fills.
    for (const auto& e : r.entries())
        ASSERT_TRUE(r.read(e.index, content[e.bareName]).ok());
    // The replaced member holds the new text while the untouched one keeps its old content.
    EXPECT_EQ(content,
        (std::map<std::string, std::string> { { "savelbl.dbf", "new" }, { "notes.txt", "keep me" } }));
}

TEST(SafeWrite, FailuresLeaveThePreviousFileIntact)
{
    TempDir t;
    makeRawArchive(t / "t.lbz", { { "savelbl.dbf", "previous" } });
    const std::string before = readFile(t / "t.lbz");
    writeFile(t / "savelbl.dbf", "next");

    // Interrupted just before the rename.
    SafeWriteOptions interrupted;
    // A hook that returns false stops the write before the new archive replaces the old one, and
    // the call reports failure.
    interrupted.beforeReplace = [] { return false; };
    EXPECT_FALSE(WriteArchiveSafely(t / "t.lbz", { { "savelbl.dbf", t / "savelbl.dbf" } }, interrupted).ok());
    EXPECT_EQ(readFile(t / "t.lbz"), before);

    // A source file that is missing.
    const ZipStatus missing = WriteArchiveSafely(t / "t.lbz", { { "saveovl.dbf", t / "saveovl.dbf" } });
    // A missing source file is reported as NoSuchFile, and the target archive is not touched.
    EXPECT_EQ(missing.error, ZipError::NoSuchFile);
    EXPECT_EQ(readFile(t / "t.lbz"), before);

    // Nothing but the archive and the source remain: no temporary files.
    std::vector<std::string> names;
    // Both failed writes must have removed their temporary files.
    for (const auto& e : fs::directory_iterator(t.path))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "savelbl.dbf", "t.lbz" }));
}

TEST(SafeWriteDeathTest, CrashOrFullDiskBeforeTheRenameKeepsThePreviousFile)
{
    // This selects gtest's threadsafe death-test style for the two EXPECT_EXIT calls below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir t;
    makeRawArchive(t / "t.lbz", { { "savelbl.dbf", "previous" } });
    const std::string before = readFile(t / "t.lbz");
    // Data that does not compress, so the archive outgrows the limit below.
    std::string noise(1 << 20, '\0');
    // Xorshift steps fill the 1 MiB with pseudo-random bytes that deflate cannot shrink, so the
    // new archive must exceed the 4096-byte limit set below.
    std::uint32_t x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        // Only the low byte of each state is kept.
        c = static_cast<char>(x);
    }
    writeFile(t / "savelbl.dbf", noise);
    const std::vector<ArchiveItem> items = { { "savelbl.dbf", t / "savelbl.dbf" } };

    // The process dies after the new archive is complete but before it replaces the old one.
    SafeWriteOptions crash;
    // std::_Exit ends the process at once, without destructors or atexit handlers, much as a crash
    // would; the return exists only to give the hook its bool type.
    crash.beforeReplace = [] {
        std::_Exit(7);
        return true;
    };
    // Exit code 7 shows that the hook ran, so the new archive was complete when the process died.
    EXPECT_EXIT(WriteArchiveSafely(t / "t.lbz", items, crash), ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(readFile(t / "t.lbz"), before);

    // The disk fills up while writing (a file size limit stands in for a full disk).
    auto writeWithFullDisk = [&] {
        // This runs inside the death-test child, so the size limit and the signal setting do not
        // reach the test process; ignoring SIGXFSZ makes writes past the limit fail with an error
        // instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are 4096 bytes per file.
        rlimit limit { 4096, 4096 };
        setrlimit(RLIMIT_FSIZE, &limit);
        const ZipStatus s = WriteArchiveSafely(t / "t.lbz", items);
        // Code 9 means the write reported failure; code 1 means it claimed success despite the
        // limit, which fails the expectation.
        std::_Exit(s.ok() ? 1 : 9);
    };
    EXPECT_EXIT(writeWithFullDisk(), ::testing::ExitedWithCode(9), "");
    EXPECT_EQ(readFile(t / "t.lbz"), before);
    ZipReader r;
    // The previous archive must still open as a valid archive, not just compare equal in bytes.
    EXPECT_TRUE(r.open(t / "t.lbz").ok());
}
