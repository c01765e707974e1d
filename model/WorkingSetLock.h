#pragma once
// The working set of template tables in the program directory is shared by every run started
// from that directory (two operators, or a script and a person). A run holds this lock for the
// whole of an open, a print or a save, so a second run waits until the first is done and never
// draws or saves the other run's template.
//
// The lock is an advisory lock (flock) on the file "workset.lck" in the program directory; the
// system drops it when its holder ends, however it ends, and the holder removes the file as it
// lets go. Taken again in the process that holds it (an open inside a print run) it is the same
// lock, released by the outermost holder.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace sk {

class Reporter;

inline constexpr const char* kWorkingSetLockFile = "workset.lck";

struct WorkingSetWait {
    // How long to wait for another run before giving up.
    std::chrono::milliseconds limit = std::chrono::minutes(10);
    // When to say that this run is waiting (once).
    std::chrono::milliseconds notice = std::chrono::seconds(3);
    // Told once the wait passes `notice`, with the text to show.
    std::function<void(const std::string& text)> onNotice;
};

class WorkingSetLock {
public:
    WorkingSetLock(const std::filesystem::path& programDir, const WorkingSetWait& wait = {});
    ~WorkingSetLock();
    WorkingSetLock(const WorkingSetLock&) = delete;
    WorkingSetLock& operator=(const WorkingSetLock&) = delete;

    bool held() const { return held_; }
    // Why the lock is not held: another run kept it past the limit, or the lock file cannot be
    // made. Empty while held.
    const std::string& error() const { return error_; }

private:
    std::string key_;
    bool held_ = false;
    std::string error_;
};

// The usual wait of a run: after a few seconds the reporter tells who is waiting for what.
WorkingSetWait ReportedWorkingSetWait(Reporter* reporter);

} // namespace sk
