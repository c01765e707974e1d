/*
 * Takes an exclusive flock on a regular master serial file within a time limit, then reads its
 * first line through the held descriptor. The constructor retries when the file under the name was
 * replaced while it waited, so Locked means the lock covers the file the name points to now. The
 * destructor unlocks and closes.
 */
#include "vardata/MasterFileLock.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sk {
namespace {

// Polls for the lock so that a program that never lets go cannot hang a print run.
bool lockWithin(int fd, const QElapsedTimer& timer, int timeoutMs)
{
    // The pause doubles from 1 ms and caps at 20 ms: 1, 2, 4, 8, 16, 20, 20 and so on.
    unsigned long pauseMs = 1;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // Any error other than contention fails at once; contention fails only once the timeout
        // has passed.
        if (errno != EWOULDBLOCK || timer.hasExpired(timeoutMs))
            return false;
        QThread::msleep(pauseMs);
        pauseMs = std::min(pauseMs * 2, 20UL);
    }
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

MasterFileLock::MasterFileLock(const QByteArray& nativePath, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Non-blocking open: a FIFO under the name must not hang the run.
        const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            // Only a missing file is told apart from the other open errors.
            state_ = errno == ENOENT ? State::Missing : State::Failed;
            return;
        }
        struct stat held { };
        // A directory, device or FIFO under the name fails without waiting for a lock.
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || !lockWithin(fd, timer, timeoutMs)) {
            ::close(fd);
            state_ = State::Failed;
            return;
        }
        struct stat named { };
        if (::stat(nativePath.constData(), &named) == 0 && sameFile(held, named)) {
            fd_ = fd;
            state_ = State::Locked;
            return;
        }
        ::close(fd); // replaced (or removed) while we waited: lock the file that has the name now
        // One timer covers every attempt, so repeated replacement cannot keep the constructor
        // looping past timeoutMs.
        if (timer.hasExpired(timeoutMs)) {
            state_ = State::Failed;
            return;
        }
    }
}

MasterFileLock::~MasterFileLock()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

std::optional<std::string> MasterFileLock::firstLine() const
{
    if (fd_ < 0)
        return std::nullopt;
    char buffer[4096];
    size_t length = 0;
    // Reads at most 4096 bytes from offset 0 with pread, so the descriptor's position does not
    // matter; a longer first line is cut at that size.
    while (length < sizeof buffer) {
        const ssize_t n = ::pread(fd_, buffer + length, sizeof buffer - length, off_t(length));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        length += size_t(n);
    }
    std::string line(buffer, length);
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos)
        line.resize(end);
    return line;
}

} // namespace sk
