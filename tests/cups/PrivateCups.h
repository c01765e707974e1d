#pragma once
// A print server of the test's own: cupsd on a unix socket in a temporary directory, with its
// configuration, spool, state and logs all inside it. Clients of this process and of the programs
// it starts reach it through CUPS_SERVER. The server is stopped when the object goes.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace sk::test {

struct CommandResult {
    int exitCode = -1;
    QString out;
    QString err;
    bool ok() const { return exitCode == 0; }
};

// Runs a program with an argument vector and waits for it (at most `seconds`).
CommandResult runCommand(const QString& program, const QStringList& args, int seconds = 30,
    const QString& workingDir = {}, const QProcessEnvironment* env = nullptr);

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Empty when the server is up; otherwise what went wrong (the error log's tail included).
    const QString& startError() const { return startError_; }
    QString dir() const { return dir_.path(); }
    QString socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }

    // Adds an enabled queue with the driver `model` (an `lpinfo -m` name) whose file: device
    // writes to `deviceFile`; `makeDefault` makes it the server's default destination.
    CommandResult addQueue(
        const QString& name, const QString& model, const QString& deviceFile, bool makeDefault);
    // Jobs still queued on `queue` (lpstat -o), and the completed ones (lpstat -W completed -o).
    QStringList pendingJobs(const QString& queue) const;
    QStringList completedJobs(const QString& queue) const;

    QString errorLog() const;

private:
    bool waitUntilAnswering(int seconds);

    QTemporaryDir dir_;
    QProcess cupsd_;
    QString startError_;
    QByteArray previousServer_;
    bool hadPreviousServer_ = false;
};

} // namespace sk::test
