#include "model/WorkingSetLock.h"

#include "model/Reporter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sk {
namespace {

// The locks this process holds: lock file -> descriptor and how many holders share it.
struct HeldLock {
    int fd = -1;
    int holders = 0;
};

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::string, HeldLock>& registry()
{
    static std::map<std::string, HeldLock> held;
    return held;
}

std::string lockKey(const fs::path& programDir)
{
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(fs::absolute(programDir, ec), ec);
    return (dir / kWorkingSetLockFile).string();
}

// The process that holds the lock wrote its id into the file.
std::string holderText(int fd)
{
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    const std::string pid = n > 0 ? std::string(buffer, size_t(n)) : std::string();
    return pid.empty() ? std::string("another run") : "another run (process " + pid + ")";
}

bool sameFile(int fd, const std::string& path)
{
    struct stat open { };
    struct stat named { };
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

void recordHolder(int fd)
{
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Only the waiting message names the holder; nothing depends on it.
    }
}

} // namespace

WorkingSetLock::WorkingSetLock(const fs::path& programDir, const WorkingSetWait& wait)
    : key_(lockKey(programDir))
{
    {
        std::lock_guard<std::mutex> guard(registryMutex());
        auto it = registry().find(key_);
        if (it != registry().end()) {
            ++it->second.holders;
            held_ = true;
            return;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    bool noticed = false;
    int fd = -1;
    for (;;) {
        if (fd < 0)
            fd = ::open(key_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            error_ = "The template tables cannot be locked: " + key_ + ": " + std::strerror(errno);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before removed the file as it let go: lock the file that is there now.
            if (sameFile(fd, key_))
                break;
            ::close(fd);
            fd = -1;
            continue;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = "The template tables cannot be locked: " + key_ + ": " + std::strerror(errno);
            ::close(fd);
            return;
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        const std::string where = programDir.string();
        if (waited >= wait.limit) {
            error_ = "The template tables in " + where + " are still in use by " + holderText(fd)
                + "; nothing was done";
            ::close(fd);
            return;
        }
        if (!noticed && waited >= wait.notice) {
            noticed = true;
            if (wait.onNotice)
                wait.onNotice(
                    "Waiting for " + holderText(fd) + " to finish with the template tables in " + where);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    recordHolder(fd);
    std::lock_guard<std::mutex> guard(registryMutex());
    registry()[key_] = HeldLock { fd, 1 };
    held_ = true;
}

WorkingSetLock::~WorkingSetLock()
{
    if (!held_)
        return;
    std::lock_guard<std::mutex> guard(registryMutex());
    auto it = registry().find(key_);
    if (it == registry().end() || --it->second.holders > 0)
        return;
    // The file goes while still locked, so the program directory holds it only during a run;
    // a waiter that locks the removed file sees that and tries again.
    ::unlink(key_.c_str());
    ::flock(it->second.fd, LOCK_UN);
    ::close(it->second.fd);
    registry().erase(it);
}

WorkingSetWait ReportedWorkingSetWait(Reporter* reporter)
{
    WorkingSetWait wait;
    if (reporter)
        wait.onNotice = [reporter](const std::string& text) { reporter->ShowText(text); };
    return wait;
}

} // namespace sk
