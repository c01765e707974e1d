/*
 * Runs a private cupsd for tests. The constructor builds the server's directories and two
 * configuration files inside a temporary directory, sets CUPS_SERVER to the socket path, starts
 * cupsd and waits until lpstat reports it running. Any failure ends construction early with a
 * reason in startError_, so callers check startError() before using the server. The queue and job
 * helpers call the CUPS command-line tools through runCommand; with no environment given, those
 * inherit the CUPS_SERVER set here. The destructor stops cupsd and puts CUPS_SERVER back as it
 * was.
 */
#include "PrivateCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdlib>

namespace sk::test {
namespace {

// Succeeds only when every UTF-8 byte was written, so a short write counts as failure. Truncate
// drops any older content past the new end.
bool writeText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text.toUtf8()) == text.toUtf8().size();
}

// Splits on newlines, trims each line and drops lines that end up empty. "a\r\n  \nb" gives {"a",
// "b"}, so the count of the list is the count of lpstat lines.
QStringList lines(const QString& text)
{
    QStringList out = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : out)
        l = l.trimmed();
    out.removeAll(QString());
    return out;
}

} // namespace

// exitCode stays -1 when the program does not start, runs past `seconds` or crashes, so ok() is
// false in each of these cases.
CommandResult runCommand(const QString& program, const QStringList& args, int seconds,
    const QString& workingDir, const QProcessEnvironment* env)
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    if (env)
        p.setProcessEnvironment(*env);
    p.start(program, args);
    CommandResult r;
    // The start wait is a fixed 5 s and does not depend on `seconds`.
    if (!p.waitForStarted(5000)) {
        r.err = program + QStringLiteral(" did not start");
        return r;
    }
    // On timeout the process is killed and briefly waited for, so it is not left running. out
    // stays empty and err holds the timeout text.
    if (!p.waitForFinished(seconds * 1000)) {
        p.kill();
        p.waitForFinished(2000);
        r.err = program + QStringLiteral(" did not finish in time");
        return r;
    }
    // A crash maps to -1 rather than to whatever exit code Qt reports for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

PrivateCups::PrivateCups()
{
    if (!dir_.isValid()) {
        startError_ = QStringLiteral("no temporary directory");
        return;
    }
    const QString root = dir_.path();
    // Creates the directories that the configuration below points the spool, cache, state and logs
    // into.
    for (const char* sub : { "spool", "cache", "state", "logs", "out" })
        QDir(root).mkpath(QString::fromLatin1(sub));
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/spool\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "AccessLog %1/logs/access_log\n"
                                         "ErrorLog %1/logs/error_log\n"
                                         "PageLog %1/logs/page_log\n"
                                         "FileDevice Yes\n")
                              .arg(root);
    // Listen takes the socket path, so cupsd listens on a unix socket inside the temporary
    // directory. The allow-all location and policy let the test's lpadmin and lpstat calls
    // through.
    const QString server
        = QStringLiteral("Listen %1\n"
                         "Browsing No\n"
                         "WebInterface No\n"
                         "LogLevel warn\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                         "  </Limit>\n</Policy>\n")
              .arg(socket());
    if (!writeText(root + QStringLiteral("/cups-files.conf"), files)
        || !writeText(root + QStringLiteral("/cupsd.conf"), server)) {
        startError_ = QStringLiteral("cannot write the server configuration");
        return;
    }

    // Keeps the earlier value, and whether there was one, so the destructor can tell "was unset"
    // from "was set".
    const char* previous = std::getenv("CUPS_SERVER");
    hadPreviousServer_ = previous != nullptr;
    if (previous)
        previousServer_ = previous;
    // Set before cupsd or any client starts, so every program started after this inherits it.
    qputenv("CUPS_SERVER", socket().toLocal8Bit());

    // cupsd's stderr shows up in the test's own output; stdout is not read.
    cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -f keeps cupsd in the foreground, so cupsd_ tracks the server itself and the destructor can
    // stop it.
    cupsd_.start(QStringLiteral("cupsd"),
        { QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
            QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf") });
    if (!cupsd_.waitForStarted(5000)) {
        startError_ = QStringLiteral("cupsd did not start (is the cups package installed?)");
        return;
    }
    // The error log tail is appended so the failure explains itself.
    if (!waitUntilAnswering(15))
        startError_ = QStringLiteral("cupsd does not answer on its socket\n") + errorLog();
}

// Asks cupsd to stop and waits 5 s, then kills it if it is still running.
PrivateCups::~PrivateCups()
{
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(5000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(2000);
        }
    }
    if (hadPreviousServer_)
        qputenv("CUPS_SERVER", previousServer_);
    else
        qunsetenv("CUPS_SERVER");
}

// Polls every 100 ms. It gives up at once if cupsd has exited. The socket file existing is not
// enough, so lpstat -r must also say "is running". Each lpstat call may take up to 5 s, so the
// total wait can run past `seconds` by that much.
bool PrivateCups::waitUntilAnswering(int seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000LL) {
        if (cupsd_.state() == QProcess::NotRunning)
            return false;
        if (QFile::exists(socket())
            && runCommand(QStringLiteral("lpstat"), { QStringLiteral("-r") }, 5)
                   .out.contains(QStringLiteral("is running")))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// The default is set only after the queue was created. The result is that of the last lpadmin run.
CommandResult PrivateCups::addQueue(
    const QString& name, const QString& model, const QString& deviceFile, bool makeDefault)
{
    CommandResult r = runCommand(QStringLiteral("lpadmin"),
        { QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
            QStringLiteral("file://") + deviceFile, QStringLiteral("-m"), model });
    if (r.ok() && makeDefault)
        r = runCommand(QStringLiteral("lpadmin"), { QStringLiteral("-d"), name });
    return r;
}

QStringList PrivateCups::pendingJobs(const QString& queue) const
{
    // A failing lpstat leaves out empty, which gives the same empty list as a queue with no jobs.
    return lines(runCommand(QStringLiteral("lpstat"), { QStringLiteral("-o"), queue }).out);
}

QStringList PrivateCups::completedJobs(const QString& queue) const
{
    return lines(runCommand(QStringLiteral("lpstat"),
        { QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), queue })
                     .out);
}

// Returns only the last 4000 bytes, or empty text when the log cannot be opened.
QString PrivateCups::errorLog() const
{
    QFile f(dir_.filePath(QStringLiteral("logs/error_log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    return QString::fromLocal8Bit(all.right(4000));
}

} // namespace sk::test
