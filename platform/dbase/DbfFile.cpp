/*
 * Wraps a POSIX file descriptor for the dBASE engine. open picks read-write or read-only access,
 * and positioned reads and writes loop until they finish. Single-byte open-file-description locks
 * guard shared use. Each lock call returns at once, and lockExclusive retries after sleeping.
 * Moves hand over the descriptor and leave the source closed.
 */
#include "platform/dbase/DbfFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sk::dbf {

DbfFile::~DbfFile()
{
    close();
}

DbfFile& DbfFile::operator=(DbfFile&& other) noexcept
{
    if (this != &other) {
        // Closes this object's own descriptor before taking the other's, so the old one is not
        // leaked.
        close();
        fd_ = other.fd_;
        writable_ = other.writable_;
        other.fd_ = -1;
    }
    return *this;
}

std::string DbfFile::open(const std::filesystem::path& path, bool create)
{
    close();
    int flags = O_RDWR | O_CLOEXEC;
    if (create)
        flags |= O_CREAT | O_TRUNC;
    fd_ = ::open(path.c_str(), flags, 0666);
    writable_ = fd_ >= 0;
    // Without create, a file that cannot be opened for writing is opened read-only, and writable_
    // stays false.
    if (fd_ < 0 && !create && (errno == EACCES || errno == EROFS)) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ < 0)
        return std::strerror(errno);
    struct stat st { };
    // A directory or device may open, but it is closed again and rejected.
    if (::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode)) {
        close();
        return "not a regular file";
    }
    return {};
}

void DbfFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    writable_ = false;
}

uint64_t DbfFile::size() const
{
    struct stat st { };
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return 0;
    return uint64_t(st.st_size);
}

std::string DbfFile::read(uint64_t offset, size_t length) const
{
    // End of file stops the loop, EINTR retries, and the string is cut to the bytes actually read.
    std::string out(length, '\0');
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::pread(fd_, out.data() + done, length - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    out.resize(done);
    return out;
}

bool DbfFile::readExact(uint64_t offset, void* into, size_t length) const
{
    size_t done = 0;
    auto* p = static_cast<char*>(into);
    while (done < length) {
        ssize_t n = ::pread(fd_, p + done, length - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Unlike read, reaching end of file early counts as failure here.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool DbfFile::write(uint64_t offset, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool DbfFile::truncate(uint64_t length)
{
    return ::ftruncate(fd_, off_t(length)) == 0;
}

bool DbfFile::sync()
{
    return ::fdatasync(fd_) == 0;
}

namespace {
bool setLock(int fd, short type, uint64_t at)
{
    struct flock fl { };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(at);
    fl.l_len = 1;
    // Open-file-description locks require l_pid 0; F_OFD_SETLK fails at once when another handle
    // holds the byte.
    fl.l_pid = 0;
    int r;
    do {
        r = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}
} // namespace

bool DbfFile::lockShared(uint64_t at)
{
    return fd_ >= 0 && setLock(fd_, F_RDLCK, at);
}

bool DbfFile::lockExclusive(uint64_t at, int attempts)
{
    if (fd_ < 0)
        return false;
    for (int i = 0; i < attempts; ++i) {
        if (setLock(fd_, F_WRLCK, at))
            return true;
        // Sleeps 50 ms between attempts and none after the last, so five attempts wait at most 200
        // ms.
        if (i + 1 < attempts)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void DbfFile::unlock(uint64_t at)
{
    if (fd_ >= 0)
        setLock(fd_, F_UNLCK, at);
}

} // namespace sk::dbf
