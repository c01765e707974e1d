/*
 * Tests the start-up steps that pick the program directory and check its settings file.
 * findProgramDirectory uses the directory recorded in the Registry store only when it is absolute,
 * exists and holds the designer executable. Otherwise it uses the executable's own directory and
 * writes that back to the store. Problems are shown through a RecordingReporter, so a test can
 * check that nothing, or exactly one message, was shown. Two further tests start the built program
 * as a child process with no display and check its exit code, its standard error and the files it
 * leaves.
 */
#include "model/ProgramDirectory.h"
#include "model/Registry.h"
#include "model/Settings.h"
#include "platform/dbase/DbfTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace fs = std::filesystem;
using namespace sk;

namespace {

struct ProgramDirFixture : ::testing::Test {
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
    // Each test's store lives inside the temporary directory, so the user's real configuration is
    // neither read nor written.
    QString storeFile = dir.filePath("user/KOV3.conf");
    fs::path exeDir = root / "bin";
    fs::path installed = root / "installed";
    sk::test::RecordingReporter rec;

    void SetUp() override
    {
        fs::create_directories(exeDir);
        fs::create_directories(installed);
        // Empty files with the executable's name mark both directories as holding the designer.
        sk::test::writeFile(exeDir / "kov3_32", "");
        sk::test::writeFile(installed / "kov3_32", "");
    }
};

} // namespace

TEST_F(ProgramDirFixture, RecordedDirectoryIsUsedOnlyWhenItHoldsTheDesigner)
{
    struct Case {
        std::string recorded; // "" = no value
        fs::path expected;
        bool writtenBack;
    };
    // Each case gives the recorded value, the directory expected back and whether the executable
    // directory is written to the store. A trailing separator on the recorded value is accepted,
    // and the result comes back without it.
    const Case cases[] = {
        { "", exeDir, true }, { installed.string(), installed, false },
        { installed.string() + "/", installed, false }, { (root / "nowhere").string(), exeDir, true },
        { root.string(), exeDir, true }, // exists, but holds no designer
        { "installed", exeDir, true }, // relative
        { std::string(300, 'x'), exeDir, true }, // absurd
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store.
        fs::remove_all(root / "user");
        {
            // Recorded through a Registry that is closed before the lookup, so the lookup reads
            // the value from the file.
            Registry reg(storeFile);
            ASSERT_TRUE(reg.isOpen());
            if (!c.recorded.empty())
                reg.setProgDir(c.recorded);
        }
        Registry reg(storeFile);
        // The executable directory is passed with a trailing separator; the expected value has
        // none.
        EXPECT_EQ(findProgramDirectory(exeDir.string() + "/", reg, rec.reporter), c.expected) << c.recorded;
        // Read back through a fresh Registry, to see what was actually stored.
        EXPECT_EQ(*Registry(storeFile).progDir(), c.writtenBack ? exeDir : fs::path(c.recorded))
            << c.recorded;
    }
    EXPECT_TRUE(rec.presenter.shown.empty());
}

TEST_F(ProgramDirFixture, UnopenableStoreIsReportedAndTheExecutableDirectoryUsed)
{
    // A directory in place of the store file makes the store fail to open.
    fs::create_directories(root / "user" / "KOV3.conf"); // a directory where the store should be
    Registry reg(storeFile);
    EXPECT_FALSE(reg.isOpen());
    EXPECT_FALSE(reg.progDir());
    // The executable directory is still returned, and exactly one message reports the failure.
    EXPECT_EQ(findProgramDirectory(exeDir, reg, rec.reporter), exeDir);
    ASSERT_EQ(rec.presenter.shown.size(), 1u);
    EXPECT_EQ(rec.presenter.shown[0].text, "Exception Opening Registry");
}

TEST_F(ProgramDirFixture, VersionRoundTripsAndTheDefaultStoreIsNamedForTheMaker)
{
    Registry reg(storeFile);
    EXPECT_FALSE(reg.version());
    ASSERT_TRUE(reg.setVersion("3.46.8"));
    EXPECT_EQ(*Registry(storeFile).version(), "3.46.8");

    // Redirects the default per-user store into the temporary directory before the
    // default-constructed Registry opens it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("home"));
    Registry user;
    ASSERT_TRUE(user.isOpen());
    ASSERT_TRUE(user.setVersion("3.46.8"));
    EXPECT_TRUE(fs::exists(root / "home" / "Tarlow Data" / "KOV3.conf"));
}

TEST_F(ProgramDirFixture, InitdIsSetAtEveryStart)
{
    Settings settings(exeDir);
    // Returns the flag's earlier value, false on the first start and true after it; the flag is
    // written to the settings file each time.
    EXPECT_FALSE(markInitialised(settings));
    EXPECT_TRUE(markInitialised(settings));
    EXPECT_NE(sk::test::readFile(exeDir / "KO3_32.INI").find("[PROGRAM]\ninitd=1\n"), std::string::npos);
    EXPECT_EQ(helpFile(exeDir), exeDir / "help" / "index.html");
    EXPECT_EQ(withoutTrailingSeparator("/opt/kov3/"), fs::path("/opt/kov3"));
    // The root keeps its only separator.
    EXPECT_EQ(withoutTrailingSeparator("/"), fs::path("/"));
}

TEST_F(ProgramDirFixture, AnUnusableSettingsFileIsNamedWithWhatIsWrong)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string problem; // empty: usable
    };
    // A missing file is usable because the first write creates it; a directory in its place is
    // not.
    const std::vector<Case> cases = {
        { "missing (created by the first write)", [](const fs::path&) {}, "" },
        { "ordinary file", [](const fs::path& f) { sk::test::writeFile(f, "[PROGRAM]\n"); }, "" },
        { "directory", [](const fs::path& f) { fs::create_directories(f); }, "it is a directory" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir program;
        const fs::path dir = program.path().toStdString();
        c.make(dir / "KO3_32.INI");
        sk::test::RecordingReporter r;
        const Settings settings(dir);
        EXPECT_EQ(settings.fileProblem(), c.problem);
        // checkSettingsFile returns false and reports the problem with the full path; a usable
        // file shows no message.
        EXPECT_EQ(checkSettingsFile(settings, r.reporter), c.problem.empty());
        if (c.problem.empty())
            EXPECT_TRUE(r.presenter.shown.empty());
        else
            EXPECT_TRUE(r.presenter.showedText(
                "The settings file " + (dir / "KO3_32.INI").string() + " cannot be used: " + c.problem));
    }
}

// The designer run from a command line to print, with its settings file made a directory: it
// stops and says which file is wrong and why, instead of looking for a template without a name.
TEST(PrintModeStart, SettingsFileThatIsADirectoryIsNamed)
{
    QTemporaryDir run;
    const fs::path dir = run.path().toStdString();
    // Only the executable, its message file and one shared library are copied.
    for (const char* name : { "kov3_32", "KOV3.MSG", "libTddb32.so" })
        fs::copy_file(sk::test::builtProgramDir() / name, dir / name);
    // A directory takes the settings file's path.
    fs::create_directories(dir / "KO3_32.INI");
    sk::test::writeFile(dir / "label.lbz", "");

    QProcess designer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), run.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.filePath(QStringLiteral("config")));
    // The child gets no display, so it cannot show any window.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    designer.setProcessEnvironment(env);
    designer.setWorkingDirectory(run.path());
    designer.start(run.filePath(QStringLiteral("kov3_32")), { run.filePath(QStringLiteral("label.lbz")) });
    // The process has up to sixty seconds to finish.
    ASSERT_TRUE(designer.waitForFinished(60000));
    const std::string err = designer.readAllStandardError().toStdString();
    EXPECT_NE(designer.exitCode(), 0);
    EXPECT_NE(
        err.find((dir / "KO3_32.INI").string() + " cannot be used: it is a directory"), std::string::npos)
        << err;
    // The run must stop at the settings problem, before it looks for the template.
    EXPECT_EQ(err.find("does not exist"), std::string::npos) << err;
}

// Printing from the command line with a dBASE data file that lacks the control columns: the
// data-access library adapts the user's file for the run, and the end of the run puts it back.
TEST(PrintModeStart, AnAdaptedDataFileIsPutBackAtTheEnd)
{
    QTemporaryDir run;
    const fs::path dir = run.path().toStdString();
    const fs::path built = sk::test::builtProgramDir();
    for (const auto& e : fs::directory_iterator(built)) {
        const std::string name = e.path().filename().string();
        // Copies every regular file from the build directory except the test executables.
        if (e.is_regular_file() && name.rfind("test_", 0) != 0)
            fs::copy_file(e.path(), dir / name);
    }
    fs::copy_file(built / "samples" / "address-sheet.lbz", dir / "address-sheet.lbz");
    // The settings file names the PDF output, so a successful run leaves out.pdf behind.
    sk::test::writeFile(dir / "KO3_32.INI", "[PROGRAM]\r\nPdfOutput=" + (dir / "out.pdf").string() + "\r\n");
    // The sample's four importable fields, as a plain table of four columns.
    const fs::path data = dir / "data.dbf";
    ASSERT_TRUE(dbf::DbfTable::create(data,
        { dbf::ColumnDef::character("NUM", 20), dbf::ColumnDef::character("NAME", 20),
            dbf::ColumnDef::character("STREET", 20), dbf::ColumnDef::character("CITY", 20) }));
    {
        dbf::DbfTable t;
        ASSERT_TRUE(t.open(data, dbf::OpenMode::Exclusive));
        // Two rows are added, with only the first column set.
        for (const char* number : { "C7001", "C7002" }) {
            t.append();
            t.setText(0, number);
            t.post();
        }
    }
    // The data file's bytes before the run, compared after it.
    const std::string original = sk::test::readFile(data);

    QProcess designer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), run.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    designer.setProcessEnvironment(env);
    designer.setWorkingDirectory(run.path());
    designer.start(run.filePath(QStringLiteral("kov3_32")),
        { QString::fromStdString((dir / "address-sheet.lbz").string() + "/" + data.string()) });
    ASSERT_TRUE(designer.waitForFinished(120000));
    const std::string err = designer.readAllStandardError().toStdString();
    ASSERT_EQ(designer.exitCode(), 0) << err;
    EXPECT_TRUE(fs::exists(dir / "out.pdf"));
    // After the run the data file must be byte for byte what it was before.
    EXPECT_EQ(sk::test::readFile(data), original) << "the user's data file stays adapted";
}
