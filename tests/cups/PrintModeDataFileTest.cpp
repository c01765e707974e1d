// kov3_32 in print mode with a data file it cannot use: it ends with a failure status and says
// why on standard error once (the message box is that line), and prints nothing.
#include "PrivateCups.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace sk;

namespace {

// A program directory of the run's own: the build's shipped files, the program and its
// libraries, the samples and a settings file.
class RunDirectory {
public:
    RunDirectory()
    {
        const fs::path from = test::builtProgramDir();
        const fs::path to = dir_.path().toStdString();
        for (const auto& e : fs::directory_iterator(from)) {
            if (!e.is_regular_file())
                continue;
            const std::string name = e.path().filename().string();
            const bool executable = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
            if (!executable || name == "kov3_32" || name.find(".so") != std::string::npos)
                fs::copy_file(e.path(), to / name, fs::copy_options::overwrite_existing);
        }
        fs::copy(from / "samples", to / "samples", fs::copy_options::recursive);
        test::writeFile(to / "KO3_32.INI", "[PROGRAM]\r\nPdfOutput=" + file("out.pdf").toStdString() + "\r\n");
    }
    QString file(const QString& name) const { return dir_.filePath(name); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(PrintModeDataFile, MissingOrEmptyDataFileFailsWithItsMessageOnce)
{
    struct Case {
        const char* data;          // file name in the run directory; nullptr: not created
        const char* name;
        const char* messageStart;  // the catalogue text
    };
    const Case cases[] = {
        {nullptr, "absent.txt", "The data file cannot be opened: "},
        {"", "empty.txt", "The data file holds no records: "},
        {"\r\n  \n\n", "blank.txt", "The data file holds no records: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunDirectory run;
        const QString data = run.file(QString::fromLatin1(c.name));
        if (c.data)
            test::writeFile(data.toStdString(), c.data);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.file(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), run.path());
        env.insert(QStringLiteral("CUPS_SERVER"), run.file(QStringLiteral("no-cups.sock")));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        const auto printed = test::runCommand(run.file(QStringLiteral("kov3_32")),
                                              {run.file(QStringLiteral("samples/address-sheet.lbz")) + "/" + data},
                                              60, run.path(), &env);
        const std::string err = printed.err.toStdString();
        EXPECT_NE(printed.exitCode, 0) << err;
        EXPECT_EQ(occurrences(err, std::string(c.messageStart) + data.toStdString()), 1) << err;
        EXPECT_FALSE(QFileInfo::exists(run.file(QStringLiteral("out.pdf"))));
    }
}
