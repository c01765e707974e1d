#pragma once
// Failing disks for tests that run as root (a read-only folder stops nobody there), and a
// picture of a folder to prove that a failure left it as it was.
#include "support/TestSupport.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>

namespace sk::test {

// While it lives, no file of this process can grow beyond `bytes`: a disk full at that size
// (0: every write fails).
class DiskFullAt {
public:
    explicit DiskFullAt(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFullAt()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    DiskFullAt(const DiskFullAt&) = delete;
    DiskFullAt& operator=(const DiskFullAt&) = delete;

private:
    rlimit saved_ {};
    void (*previous_)(int) = SIG_DFL;
};

// Every regular file of `dir` with its bytes.
inline std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file())
            files[e.path().filename().string()] = readFile(e.path());
    return files;
}

} // namespace sk::test
