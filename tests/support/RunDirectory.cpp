/*
 * Builds a program directory for one run inside a temporary folder and starts kov3_32 from it. The
 * constructor copies the build's program directory and its samples, then writes the settings file.
 * environment() moves configuration, home and the print server into that folder and drops every
 * display variable. start() launches with that environment, and run() builds on start() to wait
 * for the process and collect its exit code and standard error.
 */
#include "support/RunDirectory.h"

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace sk::test {

RunDirectory::RunDirectory(std::string_view settings)
{
    const fs::path from = builtProgramDir();
    const fs::path to = path();
    for (const auto& e : fs::directory_iterator(from)) {
        if (!e.is_regular_file())
            continue;
        const std::string name = e.path().filename().string();
        const bool executable = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
        // Data files are copied, and so are kov3_32 and any name containing ".so", so a versioned
        // library such as libX.so.1 is included. Every other executable of the build directory is
        // left out.
        if (!executable || name == "kov3_32" || name.find(".so") != std::string::npos)
            fs::copy_file(e.path(), to / name, fs::copy_options::overwrite_existing);
    }
    fs::copy(from / "samples", to / "samples", fs::copy_options::recursive);
    writeSettings(settings);
}

QString RunDirectory::file(const std::string& name) const
{
    return QString::fromStdString((path() / name).string());
}

void RunDirectory::writeSettings(std::string_view settings) const
{
    writeFile(path() / "KO3_32.INI", settings);
}

QProcessEnvironment RunDirectory::environment(const QString& cupsServer) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), file("config"));
    env.insert(QStringLiteral("HOME"), pathText()); // no personal default printer (~/.cups/lpoptions)
    env.insert(
        QStringLiteral("CUPS_SERVER"), cupsServer.isEmpty() ? file("no-print-server.sock") : cupsServer);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

void RunDirectory::start(QProcess& p, const QStringList& args, const fs::path& workDir) const
{
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(workDir.empty() ? pathText() : QString::fromStdString(workDir.string()));
    p.start(file("kov3_32"), args);
}

RunDirectory::Ended RunDirectory::run(const QStringList& args, int seconds) const
{
    QProcess p;
    start(p, args);
    Ended e;
    // On a timeout the process is killed and waited for again before returning, so the local
    // QProcess is not destroyed while still running. exitCode keeps its default of -1.
    if (!p.waitForFinished(seconds * 1000)) {
        p.kill();
        p.waitForFinished();
        e.err = "did not end in time";
        return e;
    }
    // After a crash, exitCode() is only meaningful for a normal exit, so a crash is reported as
    // -1, the same as a timeout.
    e.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.err = p.readAllStandardError().toStdString();
    return e;
}

} // namespace sk::test
