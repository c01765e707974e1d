// The designer's start before any window: usage and version texts, the display it needs, and a
// template named on the command line that is not there.
#include "model/ProgramContext.h"
#include "shell/StartupChecks.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sk {
namespace {

namespace fs = std::filesystem;

TEST(StartupChecks, InfoRequestsDisplayAndMissingTemplates)
{
    // An empty argument list asks for nothing, while a "--help" after another option is still
    // found as a help request.
    EXPECT_EQ(CommandLineInfoRequest({}), InfoRequest::None);
    EXPECT_EQ(CommandLineInfoRequest({ "/NL", "--help" }), InfoRequest::Help);
    // With "--version" ahead of "--help", the version request is the one reported.
    EXPECT_EQ(CommandLineInfoRequest({ "--version", "--help" }), InfoRequest::Version);
    // The single-dash and slash spellings of help are not recognised, so the result is None.
    EXPECT_EQ(CommandLineInfoRequest({ "-help", "/HELP" }), InfoRequest::None);

    // Default run flags need a display; each of automationMode and printMode alone turns that off,
    // and the flags are reset in between so each is tested alone.
    RunFlags flags;
    EXPECT_TRUE(NeedsDisplay(flags));
    flags.automationMode = true;
    EXPECT_FALSE(NeedsDisplay(flags));
    flags = {};
    flags.printMode = true;
    EXPECT_FALSE(NeedsDisplay(flags));

    test::TempProgramDir dir;
    // Only here.lbz is written; gone.LBZ never exists, and its upper-case extension still makes it
    // count as a template name.
    dir.write("here.lbz", "x");
    const std::string here = dir.file("here.lbz").string();
    const std::string gone = dir.file("gone.LBZ").string();
    EXPECT_EQ(MissingTemplateToken({ "/NL", here, "##5##" }), std::nullopt);
    // A token that continues past an existing template with a slash counts as present, so only the
    // part before the slash is looked up.
    EXPECT_EQ(MissingTemplateToken({ here + "/data.txt" }), std::nullopt);
    EXPECT_EQ(MissingTemplateToken({ "/NL", gone }), gone);
    // Here the part before the slash is the missing file, so it is reported even though the part
    // after it exists.
    EXPECT_EQ(MissingTemplateToken({ gone + "/" + here }), gone);
    // A bare directory has no template extension and is not checked.
    EXPECT_EQ(MissingTemplateToken({ dir.path().string() }), std::nullopt); // not a template name
    EXPECT_EQ(MissingTemplateToken({ ".lbz" }), std::nullopt);
}

// exitCode stays -1 when the run times out or does not end normally.
struct DesignerRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// kov3_32 from a copy of the program directory, with no display unless `platform` names one.
DesignerRun runDesigner(const QStringList& args, const char* platform = nullptr)
{
    // The temporary directory is the program's home and working directory and is deleted when the
    // function returns.
    QTemporaryDir home;
    const fs::path dir = home.path().toStdString();
    for (const char* name : { "kov3_32", "KOV3.MSG", "null.kov", "ledgras.new" })
        fs::copy_file(test::builtProgramDir() / name, dir / name);
    QProcess p;
    // HOME and the XDG paths point into the temporary directory so settings land there; the
    // display variables are removed so no display can be reached.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (platform)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    p.start(home.filePath(QStringLiteral("kov3_32")), args);
    DesignerRun r;
    // After 60000 ms (one minute) the process is killed and the result keeps -1 and empty output.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash is reported as -1, not as the exit code the process left.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// With the X11 platform named and no display, any application object would abort the program:
// the texts come before one exists.
TEST(DesignerStart, HelpAndVersionNeedNoDisplay)
{
    // Naming "xcb" makes the X11 platform load as soon as an application object exists, so a zero
    // exit proves the text was written without one.
    const DesignerRun help = runDesigner({ QStringLiteral("--help") }, "xcb");
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("kov3_32"), std::string::npos) << help.out;
    const DesignerRun version = runDesigner({ QStringLiteral("/NL"), QStringLiteral("--version") }, "xcb");
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_NE(version.out.find("3.46.8"), std::string::npos) << version.out;
    const DesignerRun plain = runDesigner({}, "xcb");
    EXPECT_NE(plain.exitCode, 0) << "without the texts the application object is made and fails";
}

TEST(DesignerStart, WithoutADisplayTheDesignerSaysSo)
{
    // With no platform named, the program finds there is no display and exits with 1 and its own
    // message.
    const DesignerRun plain = runDesigner({});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_NE(plain.err.find("needs a display"), std::string::npos) << plain.err;

    // Exit code 2 instead of 1 shows the missing template is reported before the missing display.
    const DesignerRun missing = runDesigner({ QStringLiteral("/tmp/no-such-folder/labels.lbz") });
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(
        missing.err.find("the template /tmp/no-such-folder/labels.lbz does not exist"), std::string::npos)
        << missing.err;
}

} // namespace
} // namespace sk
