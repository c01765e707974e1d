#pragma once
// An exclusive lock on a master serial file, held while its number is read and replaced, so that
// programs printing from one file at the same time never take the same number.
//
// The lock is the operating system's advisory lock on the open file (flock), which every program
// of the system takes before it reads a number it will replace. A master file is replaced by
// renaming a new file over it, so a lock that was granted on a file replaced while waiting is let
// go and taken again on the file that now has the name.
#include <QByteArray>

#include <optional>
#include <string>

namespace sk {

class MasterFileLock {
public:
    enum class State { Locked, Missing, Failed };

    // Waits at most `timeoutMs` for the lock on the regular file at `nativePath`.
    explicit MasterFileLock(const QByteArray& nativePath, int timeoutMs = 30000);
    ~MasterFileLock();
    MasterFileLock(const MasterFileLock&) = delete;
    MasterFileLock& operator=(const MasterFileLock&) = delete;

    State state() const { return state_; }
    // The first line of the locked file, without its line end (at most 4096 bytes are read);
    // nullopt when it cannot be read.
    std::optional<std::string> firstLine() const;

private:
    int fd_ = -1;
    State state_ = State::Failed;
};

} // namespace sk
