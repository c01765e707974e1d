/*
 * Puts a new table in place of an old one. The constructor reserves a unique temporary .dbf beside
 * the target, and the companions take its name with other extensions. commit syncs each new file
 * and keeps a backup of each old one, then renames in the order dbt, mdx, dbf; on the first error
 * it undoes every step already done, in reverse order. The destructor removes the temporary files
 * and any backups left unless commit succeeded.
 */
#include "platform/dbase/TableReplacement.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sk::dbf {

namespace {

fs::path withExtension(const fs::path& p, std::string_view ext)
{
    fs::path q = p;
    q.replace_extension(std::string(".") + std::string(ext));
    return q;
}

// An empty path stands for the current directory. Syncing a directory is what makes a rename in it
// durable.
bool syncPath(const fs::path& p, bool directory = false)
{
    const int fd
        = ::open(p.empty() ? "." : p.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A second name for `file` that survives its replacement: a hard link, or a copy where the
// file system has no links.
bool keepBackup(const fs::path& file, const fs::path& backup)
{
    std::error_code ec;
    // A stale backup is removed first, since link fails when its name already exists.
    fs::remove(backup, ec);
    if (::link(file.c_str(), backup.c_str()) == 0)
        return true;
    fs::copy_file(file, backup, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

// One file of the table: the new file to put at `to` (none: the old one is to go), and the
// old file with its backup.
struct Step {
    std::optional<fs::path> from;
    fs::path to;
    std::optional<fs::path> old;
    fs::path backup;
    bool done = false;
};

// Only steps that ran are undone. The new file at `to` is removed unless it sits at the old file's
// own name, where renaming the backup back replaces it anyway.
void undo(Step& s)
{
    std::error_code ec;
    if (!s.done)
        return;
    if (s.from && (!s.old || *s.old != s.to))
        fs::remove(s.to, ec);
    if (s.old)
        fs::rename(s.backup, *s.old, ec);
    s.done = false;
}

} // namespace

TableReplacement::TableReplacement(fs::path target)
    : target_(std::move(target))
{
    const fs::path dir = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    // A hidden name in the target's own directory, so the final renames stay on one file system.
    // mkstemps keeps the 4-character ".dbf" suffix and fills in the Xs.
    std::string pattern = (dir / ("." + target_.stem().string() + "-XXXXXX.dbf")).string();
    const int fd = ::mkstemps(pattern.data(), 4);
    // On failure tempDbf_ stays empty, so valid() is false and commit returns this error.
    if (fd < 0) {
        error_ = DbfStatus::failure(
            target_.filename().string() + ": cannot create a new table beside it: " + std::strerror(errno));
        return;
    }
    ::close(fd);
    tempDbf_ = pattern;
}

TableReplacement::~TableReplacement()
{
    if (committed_ || tempDbf_.empty())
        return;
    std::error_code ec;
    // Covers the new companions and the backups that commit names after the temporary .dbf.
    for (const char* ext : { "dbt", "mdx", "old-dbt", "old-mdx", "old-dbf" })
        fs::remove(withExtension(tempDbf_, ext), ec);
    fs::remove(tempDbf_, ec);
}

fs::path TableReplacement::tempCompanion(std::string_view ext) const
{
    return withExtension(tempDbf_, ext);
}

DbfStatus TableReplacement::commit(bool dropMissingCompanions)
{
    if (!valid())
        return error_;
    const std::string name = target_.filename().string();
    std::error_code ec;
    // Companions first, the .dbf last: the .dbf is what makes the new table the table.
    std::vector<Step> steps;
    for (const char* ext : { "dbt", "mdx", "dbf" }) {
        const bool isDbf = std::string_view(ext) == "dbf";
        const fs::path fresh = isDbf ? tempDbf_ : tempCompanion(ext);
        std::optional<fs::path> old;
        if (isDbf) {
            if (fs::exists(target_, ec))
                old = target_;
        } else {
            // The companion found may be spelled differently from `s.to`; the rename loop handles
            // that case.
            old = DbfTable::companion(target_, ext);
        }
        Step s;
        s.to = isDbf ? target_ : withExtension(target_, ext);
        // With no new file, a step exists only to remove the old companion; without one, or when
        // dropping is not asked for, the file is left alone.
        if (fs::exists(fresh, ec)) {
            // Synced before any rename, so the data is on disk before the name switches over.
            if (!syncPath(fresh))
                return DbfStatus::failure(
                    name + ": cannot write the new " + ext + " file: " + std::strerror(errno));
            s.from = fresh;
        } else if (!old || !dropMissingCompanions) {
            continue;
        }
        if (old) {
            s.old = old;
            s.backup = tempCompanion(std::string("old-") + ext);
            // This return comes before any rename, so the old table is untouched; backups already
            // made are removed by the destructor.
            if (!keepBackup(*old, s.backup))
                return DbfStatus::failure(name + ": cannot keep the old " + ext + " file while replacing it");
        }
        steps.push_back(std::move(s));
    }
    for (Step& s : steps) {
        if (s.from) {
            fs::rename(*s.from, s.to, ec);
            if (!ec && s.old && *s.old != s.to)
                fs::remove(*s.old, ec); // the same file under another spelling
        } else {
            fs::remove(*s.old, ec);
        }
        if (ec) {
            const std::string why = ec.message();
            // The failed step counts as done so that undo also restores its backup.
            s.done = true;
            for (auto it = steps.rbegin(); it != steps.rend(); ++it)
                undo(*it);
            return DbfStatus::failure(name + ": cannot put the new table in place: " + why);
        }
        s.done = true;
    }
    // Set before the backups are removed; failures to remove them, and the directory sync's
    // result, are ignored.
    committed_ = true;
    for (const Step& s : steps)
        if (s.old)
            fs::remove(s.backup, ec);
    syncPath(target_.has_parent_path() ? target_.parent_path() : fs::path("."), true);
    return {};
}

} // namespace sk::dbf
