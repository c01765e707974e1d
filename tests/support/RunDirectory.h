#pragma once
// A program directory of a run's own, like the one a user's installation has: the build's
// shipped files, kov3_32 and its libraries, the bundled samples and a settings file; and
// kov3_32 started in it as a process of its own, without a display.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <string_view>

namespace sk::test {

class RunDirectory {
public:
    // `settings`: what its KO3_32.INI holds.
    explicit RunDirectory(std::string_view settings = "[PROGRAM]\r\n");

    std::filesystem::path path() const { return dir_.path().toStdString(); }
    QString pathText() const { return dir_.path(); }
    QString file(const std::string& name) const;
    void writeSettings(std::string_view settings) const;

    // The environment of a run: the user's configuration and home inside the directory, no
    // display, and the print server at `cupsServer` (by default a socket that does not exist:
    // no print queue at all).
    QProcessEnvironment environment(const QString& cupsServer = {}) const;

    // kov3_32 with `args`, working in `workDir` (the directory itself when empty).
    void start(QProcess& p, const QStringList& args, const std::filesystem::path& workDir = {}) const;

    struct Ended {
        int exitCode = -1; // -1 when it crashed or did not end in time
        std::string err;
    };
    // kov3_32 with `args`, waited for at most `seconds`.
    Ended run(const QStringList& args, int seconds = 120) const;

private:
    QTemporaryDir dir_;
};

} // namespace sk::test
