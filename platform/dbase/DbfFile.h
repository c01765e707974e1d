#pragma once
// A file descriptor with positioned reads and writes and open-file-description locks (locks
// belong to one open handle, so two handles of one process exclude each other as two
// processes do). Internal to the dBASE engine.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sk::dbf {

class DbfFile {
public:
    DbfFile() = default;
    ~DbfFile();
    DbfFile(DbfFile&& other) noexcept
        : fd_(other.fd_)
    {
        other.fd_ = -1;
    }
    DbfFile& operator=(DbfFile&& other) noexcept;
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    // Opens read-write (or read-only when the file cannot be written); `create` makes or
    // truncates it. Returns an empty message on success.
    std::string open(const std::filesystem::path& path, bool create = false);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    bool writable() const { return writable_; }

    uint64_t size() const;
    // Reads up to `length` bytes at `offset`; the returned string is shorter at the end of file.
    std::string read(uint64_t offset, size_t length) const;
    bool readExact(uint64_t offset, void* into, size_t length) const;
    bool write(uint64_t offset, std::string_view bytes);
    bool truncate(uint64_t length);
    bool sync();

    // Locks on single bytes far beyond any real data. `wait` tries `attempts` times.
    bool lockShared(uint64_t at);
    bool lockExclusive(uint64_t at, int attempts = 1);
    void unlock(uint64_t at);

private:
    int fd_ = -1;
    bool writable_ = false;
};

// Lock positions.
inline constexpr uint64_t kUseLock = 0x7FFF'FFF0ull; // shared: a handle is open; exclusive: sole use
inline constexpr uint64_t kAppendLock = 0x7FFF'FFF1ull; // header, memo file and index updates
inline constexpr uint64_t kRecordLockBase = 0x4000'0000ull; // + record number
inline constexpr int kLockAttempts = 5;

} // namespace sk::dbf
