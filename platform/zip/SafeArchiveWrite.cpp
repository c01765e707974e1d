/*
 * Replaces a file only once its successor is complete. PendingReplacement makes a temporary file
 * beside the target; commit() syncs it, copies the target's permissions, renames it over the
 * target and syncs the directory, and the destructor removes it otherwise. WriteArchiveSafely
 * builds the new archive at that temporary path with ZipWriter, optionally keeping members of the
 * old archive, then commits. ReplacementProblem tests beforehand whether a replacement can
 * succeed, and RemoveStaleReplacements clears temporary files left by interrupted saves.
 */
#include "platform/zip/SafeArchiveWrite.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sk {

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd)
        : fd_(fd)
    {
    }
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Gives up ownership so the caller can close the descriptor itself and check the result.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

mode_t newFileMode()
{
    // umask can only be read by setting it, so it is set to 0 and restored at once; with umask 022
    // the mode comes out as 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string lowerCase(std::string s)
{
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool syncDirectory(const fs::path& dir)
{
    // An empty parent means the current directory; syncing the directory makes the rename's new
    // entry durable.
    Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

// The temporary name pattern of a replacement of `target`: "." + its name + "." + 6 characters.
std::string tempPrefix(const fs::path& target)
{
    return "." + target.filename().string() + ".";
}

} // namespace

std::string ReplacementProblem(const fs::path& target)
{
    const fs::path dir = target.parent_path();
    std::string pattern = (dir / (tempPrefix(target) + "XXXXXX")).string();
    {
        // The probe is closed at the end of this block, before its name is unlinked.
        Fd probe(::mkstemp(pattern.data()));
        if (probe.get() < 0)
            return "no file can be created in " + (dir.empty() ? std::string(".") : dir.string()) + ": "
                + std::strerror(errno);
    }
    ::unlink(pattern.c_str());
    if (::access(target.c_str(), F_OK) == 0) {
        // Opened for writing without O_CREAT or O_TRUNC, so an existing target is tested but left
        // unchanged.
        Fd existing(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
        if (existing.get() < 0)
            return target.string() + ": " + std::strerror(errno);
    }
    return {};
}

namespace {

// Six characters as mkstemp (and the archive writer's own temporary file) make them.
bool randomPart(std::string_view s)
{
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

} // namespace

void RemoveStaleReplacements(const fs::path& target)
{
    const std::string prefix = tempPrefix(target);
    std::error_code ec;
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Any error from the listing, a type test or a removal sets ec and ends the scan.
        if (name.compare(0, prefix.size(), prefix) != 0 || !it->is_regular_file(ec))
            continue;
        // ".<name>.XXXXXX", or the archive writer's ".<name>.XXXXXX.XXXXXX" inside it.
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        // For a target a.zip, .a.zip.Ab3xY9 and .a.zip.Ab3xY9.q1W2e3 are removed, but .a.zip.bak
        // is not.
        if (randomPart(rest)
            || (rest.size() == 13 && randomPart(rest.substr(0, 6)) && rest[6] == '.'
                && randomPart(rest.substr(7))))
            fs::remove(it->path(), ec);
    }
}

PendingReplacement::PendingReplacement(fs::path target)
    : target_(std::move(target))
{
    const fs::path dir = target_.parent_path();
    std::string pattern = (dir / ("." + target_.filename().string() + ".XXXXXX")).string();
    Fd fd(::mkstemp(pattern.data()));
    if (fd.get() < 0) {
        error_ = ZipStatus::failure(
            ZipError::TempFile, "cannot create a temporary file beside " + target_.string(), errno);
        return;
    }
    // The descriptor closes at the end of the constructor; commit() reopens the file by name
    // because ZipWriter replaces it with a file of its own renamed to this path.
    temp_ = pattern;
}

PendingReplacement::~PendingReplacement()
{
    if (!committed_ && !temp_.empty()) {
        std::error_code ec;
        fs::remove(temp_, ec);
    }
}

ZipStatus PendingReplacement::commit()
{
    if (temp_.empty())
        return error_;
    Fd fd(::open(temp_.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0)
        return ZipStatus::failure(ZipError::CannotOpen, "cannot reopen " + temp_.string(), errno);
    struct stat st { };
    // An existing target keeps its permission, setuid, setgid and sticky bits; a new one gets the
    // mode umask allows, since mkstemp creates files for the owner only.
    const mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
    ::fchmod(fd.get(), mode);
    // The data reaches the disk before the target's name points to it, so a crash after the rename
    // cannot leave a truncated archive.
    if (::fsync(fd.get()) != 0)
        return ZipStatus::failure(ZipError::Write, "cannot flush " + temp_.string(), errno);
    if (::close(fd.release()) != 0)
        return ZipStatus::failure(ZipError::Close, "cannot close " + temp_.string(), errno);
    // The temporary file lies in the target's directory, so rename replaces the target in one
    // step; if it fails, the destructor removes the temporary file.
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        return ZipStatus::failure(ZipError::Rename, "cannot replace " + target_.string(), errno);
    committed_ = true;
    syncDirectory(target_.parent_path());
    return {};
}

ZipStatus WriteArchiveSafely(
    const fs::path& target, const std::vector<ArchiveItem>& items, const SafeWriteOptions& options)
{
    PendingReplacement pending(target);
    if (!pending.valid())
        return pending.error();

    // The previous archive must stay open until the new one is written (its members are
    // copied at close).
    ZipReader previous;
    // previous is declared before writer, so it is destroyed after it.
    ZipWriter writer;
    ZipStatus s = writer.create(pending.tempPath());
    if (!s.ok())
        return s;

    if (options.keepOtherMembers && previous.open(target).ok()) {
        // A member differing from a new one only in letter case is the same file written by
        // a system that ignores case: it goes too.
        std::set<std::string> replaced;
        for (const auto& item : items)
            replaced.insert(lowerCase(BareName(item.memberName)));
        for (const auto& entry : previous.entries()) {
            // Entries with no bare name, such as directories, are dropped; an item named Data.DB
            // drops both an old data.db and an old dir/DATA.db.
            if (entry.bareName.empty() || replaced.count(lowerCase(entry.bareName)))
                continue;
            if (!(s = writer.addFromArchive(previous, entry.index)).ok())
                return s;
        }
    }
    for (const auto& item : items)
        if (!(s = writer.addFile(item.memberName, item.source)).ok())
            return s;
    if (!(s = writer.close()).ok())
        return s;

    // Returning here, as at every earlier return, leaves pending uncommitted: its destructor
    // deletes the temporary file and the target stays untouched.
    if (options.beforeReplace && !options.beforeReplace())
        return ZipStatus::failure(
            ZipError::Write, "the save was interrupted before the archive was replaced");
    return pending.commit();
}

} // namespace sk
