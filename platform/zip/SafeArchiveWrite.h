#pragma once
// Writing an archive so that the file it replaces survives any failure: the new archive goes
// into a temporary file beside the target, is flushed to the disk and only then renamed over
// the target. A crash, a full disk or a missing source file leaves the previous file intact.
#include "platform/zip/ZipArchive.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sk {

// A temporary file beside target that replaces target on commit() and is removed otherwise.
class PendingReplacement {
public:
    explicit PendingReplacement(std::filesystem::path target);
    ~PendingReplacement();
    PendingReplacement(const PendingReplacement&) = delete;
    PendingReplacement& operator=(const PendingReplacement&) = delete;

    // False when the temporary file could not be created (see error()).
    bool valid() const { return !temp_.empty(); }
    const std::filesystem::path& tempPath() const { return temp_; }
    const std::filesystem::path& target() const { return target_; }

    // Syncs the temporary file, gives it the target's permissions (or the usual ones for a new
    // file), renames it over the target and syncs the directory.
    ZipStatus commit();
    const ZipStatus& error() const { return error_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    ZipStatus error_;
    bool committed_ = false;
};

struct ArchiveItem {
    std::string memberName; // stored under its bare name
    std::filesystem::path source; // file of the disk
};

struct SafeWriteOptions {
    // Keep members of an archive already at the target that no item replaces (the archive is
    // updated rather than rebuilt); names are compared without regard to letter case. A target
    // that is not a readable archive is simply replaced.
    bool keepOtherMembers = false;
    // Called after the new archive is complete and synced, just before it replaces the target;
    // returning false abandons the write (the target stays as it was).
    std::function<bool()> beforeReplace;
};

// Why `target` cannot be replaced by a save: no file can be made beside it (read-only or missing
// folder, full disk) or the file itself refuses writing (read-only, immutable). Empty when it can.
// Nothing is changed.
std::string ReplacementProblem(const std::filesystem::path& target);

// Removes what saves of `target` that were killed before their rename left beside it (the
// temporary files of PendingReplacement). The caller makes sure no save of it is under way.
void RemoveStaleReplacements(const std::filesystem::path& target);

ZipStatus WriteArchiveSafely(const std::filesystem::path& target, const std::vector<ArchiveItem>& items,
    const SafeWriteOptions& options = {});

} // namespace sk
