/*
 * Opens, edits and maintains a .dbf table together with its .dbt memo file and .mdx index file.
 * DbfTable forwards to Impl, which holds the parsed header, one current record buffer with its
 * as-read copy, a 64 KiB read buffer and the index tags in memory. Setters change only the buffer
 * and mark it dirty; post(), which navigation, append and close run first, writes it under the
 * append lock (plus the record lock for an existing record) and then updates the tags. Shared
 * handles re-read the record count and reload the index when its file stamp changes, while an
 * exclusive handle keeps index changes until close(). copy, move and pack build their result under
 * TableReplacement's temporary names and commit it in place.
 */
#include "platform/dbase/DbfTable.h"

#include "platform/dbase/DbfFile.h"
#include "platform/dbase/DbfHeader.h"
#include "platform/dbase/DbfValues.h"
#include "platform/dbase/DbtMemo.h"
#include "platform/dbase/MdxIndex.h"
#include "platform/dbase/TableReplacement.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace sk::dbf {

namespace {
// Size of the read-ahead buffer that readRecord fills on sequential reads, and of the slices
// recordCount reads delete flags in.
constexpr size_t kCacheBytes = 64 * 1024;

// Compares byte by byte after std::toupper, so "NAME" matches "name"; strings of different length
// never match, so "NAME" does not match "NAME ".
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An upper-cased copy, used to compare extensions and to store tag names.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Adds ".dbf" only when the path has no extension at all: "people" becomes "people.dbf", while
// "people.txt" is kept as given.
fs::path withDbfExtension(const fs::path& p)
{
    if (p.has_extension())
        return p;
    fs::path q = p;
    q += ".dbf";
    return q;
}

// The companion path with a lower-case extension, e.g. "T.DBF" with "mdx" gives "T.mdx"; it is the
// name looked for first and the name new companions get.
fs::path lowerCompanion(const fs::path& dbf, std::string_view ext)
{
    fs::path p = dbf;
    p.replace_extension(std::string(".") + std::string(ext));
    return p;
}

// Deletes each file companion() finds, one per pass, so every case spelling goes; a failed removal
// ends the loop, since companion() would keep returning the same file.
void removeCompanions(const fs::path& dbf, std::string_view ext)
{
    while (auto c = DbfTable::companion(dbf, ext)) {
        std::error_code ec;
        if (!fs::remove(*c, ec))
            break;
    }
}

// Inode, size and modification time: the index is rewritten into a new file and renamed into
// place, so every write gives it a new identity.
std::string fileStamp(const fs::path& p)
{
    struct stat st { };
    // When the file cannot be stat'ed the stamp is empty.
    if (::stat(p.c_str(), &st) != 0)
        return {};
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":"
        + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// Every error message from this file starts with the table's file name, e.g. "t.dbf: the table is
// read-only".
DbfStatus fail(const std::string& table, const std::string& what)
{
    return DbfStatus::failure(table + ": " + what);
}
} // namespace

// State of one open table; every DbfTable member works through it. The file, memo, header and
// index members stay in step only between a successful open() and close().
struct DbfTable::Impl {
    fs::path path;
    std::string name; // file name, for messages
    DbfFile file;
    DbtMemo memo;
    bool exclusive = false;
    DbfHeader hdr;
    std::string fixed; // the 32 fixed header bytes

    // 0 means no current record: end of file, or a new record that has not been posted yet.
    uint32_t recno = 0;
    std::string rec; // record buffer
    std::string original; // the record as read (for index upkeep)
    // Set by each setter; post() writes only when it is set and clears it only after a successful
    // write.
    bool dirty = false;
    // The buffer holds a new record with no number yet; post() appends it after the last record.
    bool appending = false;
    // Memo text set on the current record, by column; it reaches the .dbt only when the record is
    // posted, which also fills in the block numbers.
    std::map<int, std::string> pendingMemo;

    // File bytes starting at offset cacheAt; readRecord serves any record lying wholly inside
    // them.
    std::string cache;
    uint64_t cacheAt = 0;

    fs::path mdxPath;
    std::vector<MdxTag> tags;
    std::vector<int> tagColumns; // column of each tag, -1 when the engine cannot maintain it
    std::string mdxStamp; // identity of the index file last read or written
    // Position in `tags` of the tag giving the navigation order, or -1 for record order; orderPos
    // is the position within that tag's entries.
    int order = -1;
    size_t orderPos = 0;
    bool indexDirty = false; // an exclusive handle writes its index once, when it closes

    // Mutable so const readers such as memo() can record why they returned nothing.
    mutable std::string lastError;

    // ---- reading ----
    void dropCache() { cache.clear(); }

    // Copies record n (1-based, n at least 1) into `into` through the read buffer. Its offset is
    // headerLength + (n-1)·recordLength: with a 161-byte header and 50-byte records, record 3
    // starts at byte 261.
    bool readRecord(uint32_t n, std::string& into)
    {
        const uint64_t at = uint64_t(hdr.headerLength) + uint64_t(n - 1) * hdr.recordLength;
        if (at < cacheAt || at + hdr.recordLength > cacheAt + cache.size()) {
            // Reading on from the buffer (or starting afresh) fills a whole buffer; a jump
            // elsewhere (key order) reads just the record.
            const bool onward
                = cache.empty() || (at >= cacheAt && at <= cacheAt + cache.size() + kCacheBytes);
            // A record no more than one buffer past the end of the current one counts as onward,
            // so a forward scan keeps refilling 64 KiB (or one record, when records are longer);
            // anything else reads just the record.
            const size_t want = onward ? std::max<size_t>(kCacheBytes, hdr.recordLength) : hdr.recordLength;
            cache = file.read(at, want);
            cacheAt = at;
            // A short read, as at end of file, keeps no partial buffer and reports the record as
            // unreadable.
            if (cache.size() < hdr.recordLength) {
                dropCache();
                lastError = name + ": record " + std::to_string(n) + " cannot be read";
                return false;
            }
        }
        into.assign(cache, size_t(at - cacheAt), hdr.recordLength);
        return true;
    }

    // Keeps the read buffer in step with bytes this handle just wrote for record n; when the
    // record is not wholly inside the buffer, the buffer is dropped rather than partly updated.
    void patchCache(uint32_t n, const std::string& bytes)
    {
        const uint64_t at = uint64_t(hdr.headerLength) + uint64_t(n - 1) * hdr.recordLength;
        if (at >= cacheAt && at + bytes.size() <= cacheAt + cache.size())
            std::memcpy(cache.data() + (at - cacheAt), bytes.data(), bytes.size());
        else
            dropCache();
    }

    // Re-reads the record count another handle may have changed.
    void refreshCount()
    {
        // Only the four count bytes at offset 4 are read; if that read fails, the known count
        // stays.
        char b[8];
        if (!file.readExact(4, b, 4))
            return;
        const uint32_t count = readLe32(b);
        const uint64_t size = file.size();
        // Clamps the count to the whole records the file really holds, so a count written ahead of
        // the data cannot send reads past the end: a 1161-byte file with a 161-byte header and
        // 50-byte records has room for 20, so a stored 25 becomes 20.
        const uint64_t room = size > hdr.headerLength ? (size - hdr.headerLength) / hdr.recordLength : 0;
        hdr.recordCount = uint32_t(std::min<uint64_t>(count, room));
    }

    // Makes record n current and copies it into `original`, which post() compares against to see
    // whether index keys changed; an n out of range or unreadable leaves no current record.
    bool load(uint32_t n)
    {
        if (n == 0 || n > hdr.recordCount || !readRecord(n, rec)) {
            recno = 0;
            return false;
        }
        original = rec;
        recno = n;
        return true;
    }

    // The first byte of a record is its delete flag; '*' marks it deleted.
    bool deletedAt(uint32_t n, std::string& buf) { return readRecord(n, buf) && buf[0] == '*'; }

    // ---- index ----
    DbfStatus loadIndex()
    {
        // Everything is cleared first, so a table without the index flag, or whose .mdx is
        // missing, ends with no tags and is read in record order.
        tags.clear();
        tagColumns.clear();
        mdxPath.clear();
        if (!hdr.hasMdx)
            return {};
        auto p = DbfTable::companion(path, "mdx");
        if (!p)
            return {}; // a copy without its index: read in record order
        mdxPath = *p;
        DbfFile f;
        if (auto e = f.open(mdxPath); !e.empty())
            return fail(name, "cannot open the index file: " + e);
        std::error_code ec;
        // The stamp is taken when the file is read, so a later write by another handle shows up as
        // a changed stamp.
        mdxStamp = fileStamp(mdxPath);
        const std::string bytes = f.read(0, size_t(f.size()));
        if (auto s = parseMdx(bytes, tags); !s)
            return fail(name, "the index file is damaged: " + s.message());
        // A tag is tied to a column only when its expression names a character column (in any
        // case) whose width equals the tag's key length and the tag holds character keys; every
        // other tag gets -1, which turns off upkeep of the whole index.
        for (const auto& t : tags) {
            int col = -1;
            for (size_t c = 0; c < hdr.columns.size(); ++c)
                if (sameName(hdr.columns[c].name, t.expression) && hdr.columns[c].type == 'C'
                    && hdr.columns[c].length == t.keyLength && t.keyType == 'C')
                    col = int(c);
            tagColumns.push_back(col);
        }
        return {};
    }

    // Shared handles only: re-reads the index when its file stamp differs from the one last read
    // or written, keeping the chosen order if a tag still exists at that position and falling back
    // to record order otherwise. An exclusive handle skips the check.
    void reloadIndexIfChanged()
    {
        if (exclusive || mdxPath.empty())
            return;
        if (fileStamp(mdxPath) == mdxStamp)
            return;
        const int keep = order;
        // A failed reload is kept in lastError; navigation then uses whatever loadIndex left,
        // possibly no tags.
        if (auto st = loadIndex(); !st)
            lastError = st.message();
        order = keep < int(tags.size()) ? keep : -1;
    }

    // Tags are updated only when there is at least one tag and every tag is tied to a column; a
    // single unmapped tag stops upkeep of all of them.
    bool indexMaintainable() const
    {
        return !tags.empty()
            && std::all_of(tagColumns.begin(), tagColumns.end(), [](int c) { return c >= 0; });
    }

    // The key of a column in a record buffer at the column's full width, padding included; the
    // column must be valid, which every entry of tagColumns is whenever indexMaintainable() holds.
    std::string keyOf(const std::string& record, int column) const
    {
        return record.substr(hdr.offsets[size_t(column)], size_t(hdr.columns[size_t(column)].length));
    }

    // Removes record n from every tag. The entry is found by binary search on the key from
    // `record`; if no entry has that key and number, every entry for n is removed by a linear scan
    // instead.
    void indexRemove(uint32_t n, const std::string& record)
    {
        for (size_t t = 0; t < tags.size(); ++t) {
            MdxEntry probe { keyOf(record, tagColumns[t]), n };
            auto& e = tags[t].entries;
            auto it = std::lower_bound(e.begin(), e.end(), probe, entryLess);
            if (it != e.end() && it->recno == n && it->key == probe.key)
                e.erase(it);
            else
                e.erase(std::remove_if(e.begin(), e.end(), [n](const MdxEntry& x) { return x.recno == n; }),
                    e.end());
        }
    }

    // Inserts record n into each tag after all entries that compare equal, keeping each tag sorted
    // by entryLess.
    void indexInsert(uint32_t n, const std::string& record)
    {
        for (size_t t = 0; t < tags.size(); ++t) {
            MdxEntry entry { keyOf(record, tagColumns[t]), n };
            auto& e = tags[t].entries;
            e.insert(std::upper_bound(e.begin(), e.end(), entry, entryLess), std::move(entry));
        }
    }

    // Writes all tags to a temporary file beside the index and renames it over the index, so a
    // handle reading the index sees either the old file or the new one, never a half-written one.
    // A table without an index file gets the lower-case companion name.
    DbfStatus writeIndex()
    {
        if (mdxPath.empty())
            mdxPath = lowerCompanion(path, "mdx");
        const std::string bytes = buildMdx(tags, path.stem().string());
        fs::path tmp = mdxPath;
        tmp += ".tmp";
        {
            // The inner block ends f's lifetime before the rename.
            DbfFile f;
            if (auto e = f.open(tmp, true); !e.empty())
                return fail(name, "cannot write the index file: " + e);
            if (!f.write(0, bytes))
                return fail(name, "cannot write the index file");
        }
        std::error_code ec;
        fs::rename(tmp, mdxPath, ec);
        if (ec)
            return fail(name, "cannot write the index file: " + ec.message());
        // Recording the new stamp keeps this handle from taking its own write for another handle's
        // change.
        mdxStamp = fileStamp(mdxPath);
        indexDirty = false;
        return {};
    }

    // Other handles read the index file: a shared handle writes it at once.
    DbfStatus indexChanged()
    {
        // Marks the index changed; a shared handle writes it now, an exclusive one leaves it for
        // flushIndex at close.
        indexDirty = true;
        return exclusive ? DbfStatus() : writeIndex();
    }

    // Writes the index only when a change is still unwritten.
    DbfStatus flushIndex() { return indexDirty ? writeIndex() : DbfStatus(); }

    // ---- writing ----
    DbfStatus writeHeaderCount()
    {
        // stampHeader puts the count and date into the cached fixed bytes; only the first 8 bytes
        // go to disk, which include the count at offset 4 that refreshCount reads, so the rest of
        // the header on disk is left alone.
        stampHeader(fixed, hdr.recordCount);
        if (!file.write(0, std::string_view(fixed.data(), 8)))
            return fail(name, "cannot write the header");
        return {};
    }

    // Appends each pending memo to the .dbt and stores its block number right-aligned in the
    // 10-byte field, e.g. block 42 becomes "        42"; block 0 leaves the field blank. post()
    // runs this before writing the record, so the numbers are written with it.
    DbfStatus writePendingMemos()
    {
        for (auto& [col, text] : pendingMemo) {
            uint32_t block = 0;
            if (auto s = memo.append(text, block); !s)
                return s;
            std::string field(10, ' ');
            if (block != 0) {
                const std::string digits = std::to_string(block);
                field.replace(10 - digits.size(), digits.size(), digits);
            }
            rec.replace(hdr.offsets[size_t(col)], 10, field);
        }
        pendingMemo.clear();
        return {};
    }

    // True when any tag column differs between the buffer and the record as read; it needs every
    // tag tied to a column, so post() calls it only when the index is maintainable.
    bool keyChanged() const
    {
        for (int c : tagColumns)
            if (keyOf(rec, c) != keyOf(original, c))
                return true;
        return false;
    }

    // Writes the current record when it has unsaved changes. The append lock, taken by every post,
    // is held until return by the Unlock guard, so posts from different handles run one at a time;
    // an update also holds that record's lock. On any failure dirty stays set and a later post
    // tries again.
    DbfStatus post()
    {
        if (!dirty)
            return {};
        if (!file.writable())
            return fail(name, "the table is read-only");
        if (!file.lockExclusive(kAppendLock, kLockAttempts))
            return fail(name, "the table is locked by another user");
        struct Unlock {
            DbfFile& f;
            uint64_t at;
            ~Unlock() { f.unlock(at); }
        } unlockAppend { file, kAppendLock };

        reloadIndexIfChanged(); // another handle may have written the index meanwhile
        const bool maintain = indexMaintainable();
        if (appending) {
            // Another handle may have appended meanwhile, so the new number comes from the count
            // on disk: with 20 records there, the new one becomes 21.
            refreshCount();
            const uint32_t n = hdr.recordCount + 1;
            if (auto s = writePendingMemos(); !s)
                return s;
            const uint64_t at = uint64_t(hdr.headerLength) + uint64_t(n - 1) * hdr.recordLength;
            // The record goes where the end-of-file marker 0x1A stood, and a new marker is written
            // after it.
            if (!file.write(at, rec) || !file.write(at + hdr.recordLength, "\x1A"))
                return fail(name, "cannot append the record");
            hdr.recordCount = n;
            // The header count is raised only after the record and marker are written.
            if (auto s = writeHeaderCount(); !s)
                return s;
            recno = n;
            // The buffer may hold the old end of the file, so it is dropped.
            dropCache();
            if (maintain) {
                indexInsert(n, rec);
                if (auto s = indexChanged(); !s)
                    return s;
            }
        } else {
            if (!file.lockExclusive(kRecordLockBase + recno, kLockAttempts))
                return fail(name, "record " + std::to_string(recno) + " is locked by another user");
            struct UnlockRecord {
                DbfFile& f;
                uint64_t at;
                ~UnlockRecord() { f.unlock(at); }
            } unlockRecord { file, kRecordLockBase + recno };
            if (auto s = writePendingMemos(); !s)
                return s;
            const uint64_t at = uint64_t(hdr.headerLength) + uint64_t(recno - 1) * hdr.recordLength;
            if (!file.write(at, rec))
                return fail(name, "cannot write record " + std::to_string(recno));
            patchCache(recno, rec);
            // Entries move only when a key column changed: the record is removed under its old key
            // and inserted under the new one.
            if (maintain && keyChanged()) {
                indexRemove(recno, original);
                indexInsert(recno, rec);
                if (auto s = indexChanged(); !s)
                    return s;
            }
        }
        // The written record becomes the baseline for the next key comparison.
        original = rec;
        dirty = false;
        appending = false;
        return {};
    }

    // For the bool-returning navigation calls: a failed post is kept in lastError instead of being
    // lost.
    DbfStatus postOrRemember()
    {
        auto s = post();
        if (!s)
            lastError = s.message();
        return s;
    }

    // ---- navigation ----
    bool settle(bool forward)
    {
        // Moves from the current position to the nearest live record: in key order through the
        // tag's entries from orderPos, skipping entries whose record is deleted or beyond the
        // count; in record order upward from recno. Finding none leaves no current record and
        // returns false.
        std::string buf;
        if (order >= 0) {
            const auto& e = tags[size_t(order)].entries;
            while (orderPos < e.size()) {
                const uint32_t n = e[orderPos].recno;
                if (n >= 1 && n <= hdr.recordCount && !deletedAt(n, buf))
                    return load(n);
                // Settling backward stops at the first unusable entry instead of skipping it.
                if (!forward)
                    break;
                ++orderPos;
            }
            recno = 0;
            return false;
        }
        for (uint32_t n = recno; n >= 1 && n <= hdr.recordCount; ++n)
            if (!deletedAt(n, buf))
                return load(n);
        recno = 0;
        return false;
    }

    DbfStatus requireExclusive(const char* what)
    {
        if (!file.isOpen())
            return fail(name, "the table is not open");
        if (!exclusive)
            return DbfStatus::failure(name + " must be opened exclusively to " + what + " it.");
        return {};
    }

    // The first column whose name matches ignoring case, or -1.
    int columnOf(std::string_view n) const
    {
        for (size_t i = 0; i < hdr.columns.size(); ++i)
            if (sameName(hdr.columns[i].name, n))
                return int(i);
        return -1;
    }

    bool validColumn(int c) const { return c >= 0 && size_t(c) < hdr.columns.size(); }
    // A new, unposted record counts as current although its recno is still 0.
    bool hasRecord() const { return recno != 0 || appending; }
};

// ---------------------------------------------------------------------------------------------

DbfTable::DbfTable()
    : d_(std::make_unique<Impl>())
{
}
// A moved-from table has no Impl; any other is closed, which posts its pending record.
DbfTable::~DbfTable()
{
    if (d_)
        close();
}
DbfTable::DbfTable(DbfTable&&) noexcept = default;
// Closes this table first, posting its pending record, before taking over the other's state; the
// other is left without an Impl.
DbfTable& DbfTable::operator=(DbfTable&& other) noexcept
{
    if (this != &other) {
        if (d_)
            close();
        d_ = std::move(other.d_);
    }
    return *this;
}

// Looks for the lower-case companion name first, then for any file in the same directory with the
// same stem (case must match) and the extension in any case: "DATA.dbf" with "dbt" tries
// "DATA.dbt" and then finds "DATA.DBT". A directory that cannot be read ends the search with
// nothing.
std::optional<fs::path> DbfTable::companion(const fs::path& dbf, std::string_view ext)
{
    std::error_code ec;
    const fs::path lower = lowerCompanion(dbf, ext);
    if (fs::is_regular_file(lower, ec))
        return lower;
    const fs::path dir = dbf.has_parent_path() ? dbf.parent_path() : fs::path(".");
    const std::string stem = dbf.stem().string();
    const std::string wanted = upper(std::string(".") + std::string(ext));
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.stem().string() == stem && upper(p.extension().string()) == wanted && it->is_regular_file(ec))
            return p;
    }
    return std::nullopt;
}

// Creates a table with these columns, or replaces an existing one. An existing file is opened
// rather than recreated so the use lock can be taken on it first, and a table another handle has
// open is left untouched. Tag flags are cleared because the new table has no index.
DbfStatus DbfTable::create(const fs::path& given, const std::vector<ColumnDef>& columns)
{
    const fs::path path = withDbfExtension(given);
    const std::string name = path.filename().string();
    if (auto s = validateColumns(columns); !s)
        return fail(name, s.message());
    std::vector<ColumnDef> cols = columns;
    bool memo = false;
    for (auto& c : cols) {
        c.tagged = false;
        memo = memo || c.type == 'M';
    }
    DbfFile f;
    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    if (auto e = f.open(path, !existed); !e.empty())
        return fail(name, "cannot create the table: " + e);
    if (!f.lockExclusive(kUseLock))
        return fail(name, "the table is in use and cannot be replaced");
    // Old index and memo files, in any case spelling, are removed so none of them describe the new
    // table.
    removeCompanions(path, "mdx");
    removeCompanions(path, "dbt");
    std::string bytes = buildHeader(cols, false);
    bytes += '\x1A';
    // Truncating first drops whatever the old file held beyond the new, shorter contents.
    if (!f.truncate(0) || !f.write(0, bytes))
        return fail(name, "cannot write the table");
    // A memo file is made only when some column has type 'M'.
    if (memo)
        if (auto s = DbtMemo::create(lowerCompanion(path, "dbt")); !s)
            return s;
    return {};
}

// Deletes the table, then its memo and index files. std::filesystem::remove reports no error for a
// missing path, so removing a missing table succeeds; failures on the companions are ignored.
DbfStatus DbfTable::remove(const fs::path& given)
{
    const fs::path path = withDbfExtension(given);
    std::error_code ec;
    fs::remove(path, ec);
    if (ec)
        return fail(path.filename().string(), "cannot delete: " + ec.message());
    removeCompanions(path, "dbt");
    removeCompanions(path, "mdx");
    return {};
}

DbfStatus DbfTable::copy(const fs::path& fromGiven, const fs::path& toGiven, bool withIndex)
{
    const fs::path from = withDbfExtension(fromGiven), to = withDbfExtension(toGiven);
    const std::string name = from.filename().string();
    std::error_code ec;
    if (!fs::is_regular_file(from, ec))
        return fail(name, "the table does not exist");
    // std::filesystem::equivalent also fails when the target does not exist yet, and then the copy
    // goes ahead.
    if (fs::equivalent(from, to, ec))
        return fail(name, "cannot copy a table onto itself");
    // The copy is made beside the target and put in place whole: a failure half way leaves
    // whatever table was there before.
    TableReplacement replacement(to);
    if (!replacement.valid())
        return replacement.error();
    // Each file is copied over the temporary name TableReplacement gives it; the first failure
    // returns before commit, so no table is replaced.
    const auto copyOne = [&](const fs::path& source, const fs::path& target, const char* what) {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        return ec ? fail(name,
                   std::string("cannot copy ") + what + " to " + to.filename().string() + ": " + ec.message())
                  : DbfStatus();
    };
    if (auto s = copyOne(from, replacement.tempDbf(), "the table"); !s)
        return s;
    if (auto memo = companion(from, "dbt"))
        if (auto s = copyOne(*memo, replacement.tempCompanion("dbt"), "the memo file"); !s)
            return s;
    auto index = companion(from, "mdx");
    if (withIndex && index) {
        if (auto s = copyOne(*index, replacement.tempCompanion("mdx"), "the index file"); !s)
            return s;
    } else {
        // Without its index the copy must not claim one.
        DbfFile f;
        // If the copy cannot be opened or its header parsed, its flags are left as they are.
        if (f.open(replacement.tempDbf()).empty()) {
            const std::string fixed = f.read(0, kFixedHeaderSize);
            DbfHeader h;
            if (parseFixedHeader(fixed, f.size(), h).ok() && h.hasMdx) {
                // Clears the index flag at byte 28 and the tag flag at byte 31 of each 32-byte
                // column descriptor; the loop covers each whole slot after the fixed bytes, so a
                // 97-byte header gives the slots at 32 and 64.
                bool ok = f.write(28, std::string_view("\0", 1));
                for (uint64_t at = 32; ok && at + 32 <= h.headerLength; at += 32)
                    ok = f.write(at + 31, std::string_view("\0", 1));
                if (!ok)
                    return fail(name, "cannot write the copy " + to.filename().string());
            }
        }
    }
    return replacement.commit();
}

// Renames the memo and index files, then the table, onto TableReplacement's temporary names and
// commits them into place under the new name.
DbfStatus DbfTable::move(const fs::path& fromGiven, const fs::path& toGiven)
{
    const fs::path from = withDbfExtension(fromGiven), to = withDbfExtension(toGiven);
    const std::string name = from.filename().string();
    std::error_code ec;
    if (!fs::is_regular_file(from, ec))
        return fail(name, "the table does not exist");
    TableReplacement replacement(to);
    if (!replacement.valid())
        return replacement.error();
    const auto moveOne = [&](const fs::path& source, const fs::path& target) {
        fs::rename(source, target, ec);
        return ec ? fail(name, "cannot move it to " + to.filename().string() + ": " + ec.message())
                  : DbfStatus();
    };
    for (const char* ext : { "dbt", "mdx" })
        if (auto c = companion(from, ext))
            if (auto s = moveOne(*c, replacement.tempCompanion(ext)); !s)
                return s;
    if (auto s = moveOne(from, replacement.tempDbf()); !s)
        return s;
    return replacement.commit();
}

// Closes any table already open (posting its record) and resets every member. Exclusive use needs
// a writable file and takes the use lock exclusively; shared use takes it shared. The header is
// parsed in two steps: the fixed 32 bytes are checked against the file size, then the full
// headerLength bytes give the descriptors.
DbfStatus DbfTable::open(const fs::path& given, OpenMode mode)
{
    close();
    Impl& d = *d_;
    d = Impl {};
    d.path = withDbfExtension(given);
    d.name = d.path.filename().string();
    // Every failure after the table file is opened goes through bad, so a failed open leaves
    // neither file open.
    auto bad = [&](const DbfStatus& s) {
        d.file.close();
        d.memo.close();
        return s;
    };
    if (auto e = d.file.open(d.path); !e.empty())
        return fail(d.name, "cannot open the table: " + e);
    if (mode == OpenMode::Exclusive) {
        if (!d.file.writable())
            return bad(fail(d.name, "the table is read-only and cannot be opened exclusively"));
        if (!d.file.lockExclusive(kUseLock))
            return bad(fail(d.name, "the table is in use by another user and cannot be opened exclusively"));
        d.exclusive = true;
    } else if (!d.file.lockShared(kUseLock)) {
        return bad(fail(d.name, "the table is opened exclusively by another user"));
    }
    const uint64_t size = d.file.size();
    d.fixed = d.file.read(0, kFixedHeaderSize);
    if (auto s = parseFixedHeader(d.fixed, size, d.hdr); !s)
        return bad(fail(d.name, s.message()));
    if (auto s = parseDescriptors(d.file.read(0, d.hdr.headerLength), d.hdr); !s)
        return bad(fail(d.name, s.message()));
    // A table with memo columns cannot be opened without its .dbt file.
    if (hasMemo()) {
        auto memoPath = companion(d.path, "dbt");
        if (!memoPath)
            return bad(fail(d.name, "the memo file (.dbt) is missing"));
        if (auto s = d.memo.open(*memoPath, d.hdr.version != kVersion4Memo); !s)
            return bad(s);
    }
    if (auto s = d.loadIndex(); !s)
        return bad(s);
    return {};
}

// Posts the pending record and writes any index change an exclusive handle held back; the first
// error is returned, but the files are closed and the record and tag state cleared either way.
DbfStatus DbfTable::close()
{
    if (!d_ || !d_->file.isOpen())
        return {};
    DbfStatus s = d_->post();
    if (auto i = d_->flushIndex(); !i && s)
        s = i;
    d_->indexDirty = false;
    d_->memo.close();
    d_->file.close();
    d_->recno = 0;
    d_->appending = false;
    d_->dirty = false;
    d_->pendingMemo.clear();
    d_->tags.clear();
    d_->tagColumns.clear();
    d_->order = -1;
    return s;
}

bool DbfTable::isOpen() const
{
    return d_->file.isOpen();
}
bool DbfTable::isExclusive() const
{
    return d_->file.isOpen() && d_->exclusive;
}
const fs::path& DbfTable::path() const
{
    return d_->path;
}

// Any version byte other than the two memo versions is reported as DBase3.
DbfFormat DbfTable::format() const
{
    switch (d_->hdr.version) {
    case kVersion3Memo:
        return DbfFormat::DBase3Memo;
    case kVersion4Memo:
        return DbfFormat::DBase4Memo;
    default:
        return DbfFormat::DBase3;
    }
}

const std::vector<ColumnDef>& DbfTable::columns() const
{
    return d_->hdr.columns;
}
int DbfTable::columnCount() const
{
    return int(d_->hdr.columns.size());
}
int DbfTable::columnIndex(std::string_view name) const
{
    return d_->columnOf(name);
}

bool DbfTable::hasMemo() const
{
    return std::any_of(
        d_->hdr.columns.begin(), d_->hdr.columns.end(), [](const ColumnDef& c) { return c.type == 'M'; });
}

// A shared handle re-reads the count from disk because other handles may append; an exclusive
// handle trusts its own count.
uint32_t DbfTable::fileRecordCount() const
{
    if (d_->file.isOpen() && !d_->exclusive)
        d_->refreshCount();
    return d_->hdr.recordCount;
}

// Counts records whose delete flag is not '*', reading the file in slices of whole records: with
// 50-byte records a slice holds 1310 records (65536 / 50), and a record longer than 64 KiB is read
// one per slice. An empty read ends the count.
uint32_t DbfTable::recordCount() const
{
    const Impl& d = *d_;
    const uint32_t total = fileRecordCount();
    if (!d.file.isOpen() || d.hdr.recordLength == 0)
        return total;
    // Only the delete flags are looked at, a slice of the file at a time.
    const uint32_t perSlice = uint32_t(std::max<size_t>(1, kCacheBytes / d.hdr.recordLength));
    uint32_t live = 0;
    for (uint32_t n = 1; n <= total;) {
        const uint32_t count = std::min(perSlice, total - n + 1);
        const std::string bytes
            = d.file.read(uint64_t(d.hdr.headerLength) + uint64_t(n - 1) * d.hdr.recordLength,
                size_t(count) * d.hdr.recordLength);
        if (bytes.empty())
            break;
        for (size_t at = 0; at < bytes.size(); at += d.hdr.recordLength)
            if (bytes[at] != '*')
                ++live;
        n += count;
    }
    return live;
}

uint32_t DbfTable::recno() const
{
    return d_->recno;
}

// Posts the current record (a failure goes to lastError), gives up an unposted new record, and
// refreshes the buffer, count and index from disk so other handles' changes are seen, then settles
// on the first live record in the current order.
bool DbfTable::first()
{
    Impl& d = *d_;
    if (!d.file.isOpen())
        return false;
    d.postOrRemember();
    d.appending = false;
    d.dropCache();
    d.refreshCount();
    d.reloadIndexIfChanged();
    d.orderPos = 0;
    d.recno = 1;
    return d.settle(true);
}

// Needs a current record. In key order it steps to the next tag entry; in record order to the next
// number, re-reading the count after passing the end so records appended elsewhere are reached.
// settle skips deleted records.
bool DbfTable::next()
{
    Impl& d = *d_;
    if (!d.file.isOpen() || d.recno == 0)
        return false;
    d.postOrRemember();
    if (d.order >= 0) {
        ++d.orderPos;
    } else {
        ++d.recno;
        if (d.recno > d.hdr.recordCount)
            d.refreshCount();
    }
    return d.settle(true);
}

bool DbfTable::eof() const
{
    return d_->recno == 0 && !d_->appending;
}

// Unlike first and next, a failed post stops the move, and the target may be a deleted record. In
// key order orderPos is set to the record's entry, or to the end when the tag has none, so a
// following next() ends.
DbfStatus DbfTable::go(uint32_t n)
{
    Impl& d = *d_;
    if (!d.file.isOpen())
        return fail(d.name, "the table is not open");
    if (auto s = d.postOrRemember(); !s)
        return s;
    d.appending = false;
    d.dropCache();
    d.refreshCount();
    if (!d.load(n))
        return fail(d.name, "there is no record " + std::to_string(n));
    if (d.order >= 0) {
        const auto& e = d.tags[size_t(d.order)].entries;
        d.orderPos = size_t(
            std::find_if(e.begin(), e.end(), [n](const MdxEntry& x) { return x.recno == n; }) - e.begin());
    }
    return {};
}

bool DbfTable::isDeleted() const
{
    return d_->hasRecord() && !d_->rec.empty() && d_->rec[0] == '*';
}

// The stored bytes of a field at full width, or empty when there is no current record or no such
// column.
std::string DbfTable::raw(int c) const
{
    const Impl& d = *d_;
    if (!d.hasRecord() || !d.validColumn(c))
        return {};
    return d.rec.substr(d.hdr.offsets[size_t(c)], size_t(d.hdr.columns[size_t(c)].length));
}

std::string DbfTable::memo(int c) const
{
    std::string text;
    if (auto s = readMemo(c, text); !s) {
        d_->lastError = s.message();
        return {};
    }
    return text;
}

// Text set on the current record but not yet posted wins over the file. Otherwise the field holds
// a block number such as "        42"; a blank, zero, negative or out-of-range number means no
// memo and gives empty text without error.
DbfStatus DbfTable::readMemo(int c, std::string& text) const
{
    const Impl& d = *d_;
    text.clear();
    if (!d.hasRecord() || !d.validColumn(c) || d.hdr.columns[size_t(c)].type != 'M')
        return {};
    if (auto it = d.pendingMemo.find(c); it != d.pendingMemo.end()) {
        text = it->second;
        return {};
    }
    const auto n = parseNumber(raw(c));
    if (!n || *n <= 0 || *n > 4294967295.0)
        return {};
    return d.memo.read(uint32_t(*n), text);
}

std::string DbfTable::text(int c) const
{
    if (!d_->validColumn(c))
        return {};
    const std::string r = raw(c);
    switch (d_->hdr.columns[size_t(c)].type) {
    case 'N':
    case 'F':
        return std::string(trimmed(r));
    case 'L': {
        const auto t = trimmed(r);
        // A blank or '?' logical field has no value and gives empty text.
        if (t.empty() || t[0] == '?')
            return {};
        return parseLogical(t) ? "T" : "F";
    }
    case 'D':
        return dateText(r);
    case 'M':
        return memo(c);
    default:
        // Character and other types lose only trailing padding; leading spaces stay.
        return std::string(trimmedRight(r));
    }
}

// A field that does not parse as a number reads as 0.
double DbfTable::number(int c) const
{
    return parseNumber(raw(c)).value_or(0.0);
}

// Rounds half away from zero, e.g. 2.5 gives 3 and -2.5 gives -3; a value beyond about ±9.2e18,
// outside the int64_t range, gives 0.
int64_t DbfTable::integer(int c) const
{
    const double v = number(c);
    if (v >= 9.2e18 || v <= -9.2e18)
        return 0;
    return int64_t(v < 0 ? v - 0.5 : v + 0.5);
}

bool DbfTable::boolean(int c) const
{
    return parseLogical(raw(c));
}

std::string DbfTable::text(std::string_view name) const
{
    return text(columnIndex(name));
}
double DbfTable::number(std::string_view name) const
{
    return number(columnIndex(name));
}
bool DbfTable::boolean(std::string_view name) const
{
    return boolean(columnIndex(name));
}

// Converts text to the stored form of the column type in the record buffer; nothing reaches the
// file until post(). Numbers and logicals go through setNumber and setBoolean, and memo text waits
// in pendingMemo.
DbfStatus DbfTable::setText(int c, std::string_view value)
{
    Impl& d = *d_;
    if (!d.file.isOpen())
        return fail(d.name, "the table is not open");
    if (!d.hasRecord())
        return fail(d.name, "there is no current record");
    if (!d.validColumn(c))
        return fail(d.name, "there is no column " + std::to_string(c));
    const ColumnDef& col = d.hdr.columns[size_t(c)];
    const size_t at = d.hdr.offsets[size_t(c)];
    const size_t width = size_t(col.length);
    std::string field;
    switch (col.type) {
    case 'N':
    case 'F': {
        // A blank value clears a numeric field to spaces.
        if (trimmed(value).empty()) {
            field.assign(width, ' ');
            break;
        }
        const auto v = parseNumber(value);
        if (!v)
            return fail(d.name, "\"" + std::string(value) + "\" is not a number for " + col.name);
        return setNumber(c, *v);
    }
    case 'L':
        return setBoolean(c, parseLogical(value));
    case 'D': {
        const auto s = storedDate(value);
        if (!s)
            return fail(d.name, "\"" + std::string(value) + "\" is not a date for " + col.name);
        field = *s;
        field.resize(width, ' ');
        break;
    }
    case 'M':
        d.pendingMemo[c] = std::string(value);
        d.dirty = true;
        return {};
    default:
        // Other types are cut to the width and padded with spaces: with width 5, "abcdefg" becomes
        // "abcde" and "ab" becomes "ab   ".
        field.assign(value.substr(0, std::min(value.size(), width)));
        field.resize(width, ' ');
        break;
    }
    d.rec.replace(at, width, field);
    d.dirty = true;
    return {};
}

// A numeric column gets the value formatted to its width and decimals, failing when it does not
// fit. Any other column gets the number as text, formatted to at most 20 characters with the
// column's decimals and trimmed; a value that cannot be formatted is passed on as empty text.
DbfStatus DbfTable::setNumber(int c, double value)
{
    Impl& d = *d_;
    if (!d.validColumn(c))
        return fail(d.name, "there is no column " + std::to_string(c));
    const ColumnDef& col = d.hdr.columns[size_t(c)];
    if (col.type != 'N' && col.type != 'F') {
        auto f = formatNumber(value, 20, col.decimals);
        return setText(c, f ? trimmed(*f) : std::string_view());
    }
    if (!d.hasRecord())
        return fail(d.name, "there is no current record");
    const auto f = formatNumber(value, col.length, col.decimals);
    if (!f)
        return fail(d.name, "the value " + std::to_string(value) + " does not fit column " + col.name);
    d.rec.replace(d.hdr.offsets[size_t(c)], size_t(col.length), *f);
    d.dirty = true;
    return {};
}

// A logical field stores one byte, 'T' or 'F'; other column types receive "T" or "F" as text.
DbfStatus DbfTable::setBoolean(int c, bool value)
{
    Impl& d = *d_;
    if (!d.validColumn(c))
        return fail(d.name, "there is no column " + std::to_string(c));
    if (!d.hasRecord())
        return fail(d.name, "there is no current record");
    const ColumnDef& col = d.hdr.columns[size_t(c)];
    if (col.type != 'L')
        return setText(c, value ? "T" : "F");
    d.rec[d.hdr.offsets[size_t(c)]] = value ? 'T' : 'F';
    d.dirty = true;
    return {};
}

namespace {
DbfStatus missing(const DbfTable& t, std::string_view name)
{
    return DbfStatus::failure(t.path().filename().string() + ": there is no column " + std::string(name));
}
} // namespace

DbfStatus DbfTable::setText(std::string_view name, std::string_view value)
{
    const int c = columnIndex(name);
    return c < 0 ? missing(*this, name) : setText(c, value);
}
DbfStatus DbfTable::setNumber(std::string_view name, double value)
{
    const int c = columnIndex(name);
    return c < 0 ? missing(*this, name) : setNumber(c, value);
}
DbfStatus DbfTable::setBoolean(std::string_view name, bool value)
{
    const int c = columnIndex(name);
    return c < 0 ? missing(*this, name) : setBoolean(c, value);
}

// Posts the current record first; if that fails, nothing changes. The new record is all spaces, so
// its delete flag is clear and every field blank, and it is marked dirty so post() writes it even
// when no field is set. It gets its number only when posted.
DbfStatus DbfTable::append()
{
    Impl& d = *d_;
    if (!d.file.isOpen())
        return fail(d.name, "the table is not open");
    if (auto s = d.post(); !s)
        return s;
    d.rec.assign(d.hdr.recordLength, ' ');
    d.original = d.rec;
    d.pendingMemo.clear();
    d.appending = true;
    d.dirty = true;
    d.recno = 0;
    return {};
}

DbfStatus DbfTable::post()
{
    if (!d_->file.isOpen())
        return fail(d_->name, "the table is not open");
    return d_->post();
}

bool DbfTable::pending() const
{
    return d_->dirty;
}

// An unposted new record is simply dropped. Otherwise pending edits are posted first, then only
// the flag byte is written, under the record's lock. Index entries stay; navigation skips deleted
// records.
DbfStatus DbfTable::deleteRecord()
{
    Impl& d = *d_;
    if (!d.file.isOpen())
        return fail(d.name, "the table is not open");
    if (d.appending) { // never written: just dropped
        d.appending = false;
        d.dirty = false;
        d.pendingMemo.clear();
        return {};
    }
    if (d.recno == 0)
        return fail(d.name, "there is no current record");
    if (auto s = d.post(); !s)
        return s;
    if (!d.file.lockExclusive(kRecordLockBase + d.recno, kLockAttempts))
        return fail(d.name, "record " + std::to_string(d.recno) + " is locked by another user");
    d.rec[0] = '*';
    const bool ok
        = d.file.write(uint64_t(d.hdr.headerLength) + uint64_t(d.recno - 1) * d.hdr.recordLength, "*");
    d.file.unlock(kRecordLockBase + d.recno);
    d.patchCache(d.recno, d.rec);
    // The buffer and its as-read copy both carry the flag, matching the file.
    d.original = d.rec;
    return ok ? DbfStatus() : fail(d.name, "cannot delete record " + std::to_string(d.recno));
}

// Clears the flag through the normal post path, which writes the whole record under its lock.
DbfStatus DbfTable::recall()
{
    Impl& d = *d_;
    if (!d.file.isOpen() || d.recno == 0)
        return fail(d.name, "there is no current record");
    d.rec[0] = ' ';
    d.dirty = true;
    return d.post();
}

// Drops pending changes, cuts the file back to its header plus the end-of-file marker and writes a
// count of 0; the memo file and a maintainable index are emptied too.
DbfStatus DbfTable::zap()
{
    Impl& d = *d_;
    if (auto s = d.requireExclusive("zap"); !s)
        return s;
    d.pendingMemo.clear();
    d.dirty = d.appending = false;
    d.recno = 0;
    d.hdr.recordCount = 0;
    if (!d.file.truncate(d.hdr.headerLength) || !d.file.write(d.hdr.headerLength, "\x1A")
        || !d.writeHeaderCount())
        return DbfStatus::failure(d.name + ": Zap failed.");
    d.dropCache();
    if (d.memo.isOpen())
        if (auto s = d.memo.clear(); !s)
            return s;
    if (d.indexMaintainable()) {
        for (auto& t : d.tags)
            t.entries.clear();
        if (auto s = d.writeIndex(); !s)
            return s;
    }
    return {};
}

// Rewrites the table without its deleted records and with a compacted memo file. The packed
// records and memo blocks are built in memory, written to TableReplacement's temporary files and
// committed, and the handle then carries on with the new files. Kept records are renumbered from
// 1, so a maintainable index is rebuilt from scratch.
DbfStatus DbfTable::pack()
{
    Impl& d = *d_;
    if (auto s = d.requireExclusive("pack"); !s)
        return s;
    if (auto s = d.post(); !s)
        return s;
    d.recno = 0;
    d.dropCache();
    d.refreshCount();
    std::vector<int> memoColumns;
    for (size_t c = 0; c < d.hdr.columns.size(); ++c)
        if (d.hdr.columns[c].type == 'M')
            memoColumns.push_back(int(c));
    std::string records, blocks, buf, text;
    uint32_t kept = 0;
    // Memo blocks in the new file are numbered from 1 in the order the memos are met.
    uint32_t nextBlock = 1;
    for (uint32_t n = 1; n <= d.hdr.recordCount; ++n) {
        if (!d.readRecord(n, buf))
            return DbfStatus::failure(d.name + ": Pack failed.");
        if (buf[0] == '*')
            continue;
        // Each memo is read from the old file and laid out again at nextBlock: a first memo whose
        // run takes 2 blocks gets "         1" and the next one starts at 3. Empty memos and
        // fields without a usable block number become blank.
        for (int c : memoColumns) {
            const size_t at = d.hdr.offsets[size_t(c)];
            const auto block = parseNumber(std::string_view(buf).substr(at, 10));
            std::string field(10, ' ');
            if (block && *block > 0 && *block <= 4294967295.0 && d.memo.isOpen()) {
                if (auto s = d.memo.read(uint32_t(*block), text); !s)
                    return DbfStatus::failure(d.name + ": Memo compress failed. " + s.message());
                if (!text.empty()) {
                    const std::string run = DbtMemo::layout(text, d.memo.isDBase3());
                    const std::string digits = std::to_string(nextBlock);
                    field.replace(10 - digits.size(), digits.size(), digits);
                    blocks += run;
                    nextBlock += uint32_t(run.size() / kMemoBlockSize);
                }
            }
            buf.replace(at, 10, field);
        }
        records += buf;
        ++kept;
    }

    // The packed table is written beside the old one and replaces it whole.
    TableReplacement replacement(d.path);
    if (!replacement.valid())
        return DbfStatus::failure(d.name + ": Pack failed. " + replacement.error().message());
    // The old header is reused with the kept count and the date stamped in.
    std::string header = d.file.read(0, d.hdr.headerLength);
    if (header.size() != d.hdr.headerLength)
        return DbfStatus::failure(d.name + ": Pack failed.");
    stampHeader(header, kept);
    DbfFile packed;
    // The packed file takes the exclusive use lock at once, so the handle still holds the table
    // alone after the commit.
    if (!packed.open(replacement.tempDbf()).empty() || !packed.lockExclusive(kUseLock)
        || !packed.write(0, header + records + '\x1A'))
        return DbfStatus::failure(d.name + ": Pack failed.");
    if (d.memo.isOpen()) {
        DbtMemo memo;
        if (auto s = DbtMemo::create(replacement.tempCompanion("dbt")); !s)
            return DbfStatus::failure(d.name + ": Memo compress failed. " + s.message());
        if (auto s = memo.open(replacement.tempCompanion("dbt"), d.memo.isDBase3()); !s)
            return DbfStatus::failure(d.name + ": Memo compress failed. " + s.message());
        if (auto s = memo.rewrite(blocks, nextBlock); !s)
            return s;
    }
    // The new tags are copies of the old ones with their entries emptied, refilled with the
    // renumbered records in sorted order.
    const bool rebuildIndex = d.indexMaintainable();
    std::vector<MdxTag> tags = d.tags;
    if (rebuildIndex) {
        for (auto& t : tags)
            t.entries.clear();
        for (uint32_t n = 1; n <= kept; ++n) {
            const std::string record = records.substr(size_t(n - 1) * d.hdr.recordLength, d.hdr.recordLength);
            for (size_t t = 0; t < tags.size(); ++t) {
                MdxEntry entry { d.keyOf(record, d.tagColumns[t]), n };
                auto& e = tags[t].entries;
                e.insert(std::upper_bound(e.begin(), e.end(), entry, entryLess), std::move(entry));
            }
        }
        DbfFile index;
        if (!index.open(replacement.tempCompanion("mdx"), true).empty()
            || !index.write(0, buildMdx(tags, d.path.stem().string())))
            return DbfStatus::failure(d.name + ": Pack failed.");
    }
    // An index the engine cannot maintain stays as it is.
    if (auto s = replacement.commit(false); !s)
        return DbfStatus::failure(d.name + ": Pack failed. " + s.message());

    // Carry on with the packed files; the exclusive lock came with them.
    d.file = std::move(packed);
    // From here the handle reads the packed file; the fixed bytes, count and read buffer are reset
    // to match it.
    d.fixed = header.substr(0, kFixedHeaderSize);
    d.hdr.recordCount = kept;
    d.dropCache();
    if (d.memo.isOpen()) {
        d.memo.close();
        // The memo file is reopened under its committed name, found in any case spelling.
        if (auto s = d.memo.open(companion(d.path, "dbt").value_or(lowerCompanion(d.path, "dbt")),
                d.hdr.version != kVersion4Memo);
            !s)
            return s;
    }
    if (rebuildIndex) {
        d.tags = std::move(tags);
        d.mdxPath = companion(d.path, "mdx").value_or(lowerCompanion(d.path, "mdx"));
        d.mdxStamp = fileStamp(d.mdxPath);
        d.indexDirty = false;
    }
    return {};
}

// Builds one tag over a character column and makes it the table's only index, discarding all
// existing tags and index files; the handle must be exclusive and the tag name is stored
// upper-case. Every record, deleted or not, gets an entry, and the stable sort keeps record order
// among entries entryLess treats as equal.
DbfStatus DbfTable::createIndex(std::string_view tag, std::string_view column)
{
    Impl& d = *d_;
    if (auto s = d.requireExclusive("index"); !s)
        return s;
    if (tag.empty() || tag.size() > 10)
        return fail(d.name, "a tag name must have 1 to 10 characters");
    const int c = d.columnOf(column);
    if (c < 0)
        return fail(d.name, "there is no column " + std::string(column) + " to index");
    if (d.hdr.columns[size_t(c)].type != 'C')
        return fail(d.name, "only character columns can be indexed");
    if (auto s = d.post(); !s)
        return s;
    MdxTag t;
    t.name = upper(tag);
    t.expression = d.hdr.columns[size_t(c)].name;
    t.keyLength = uint16_t(d.hdr.columns[size_t(c)].length);
    d.dropCache();
    d.refreshCount();
    std::string buf;
    for (uint32_t n = 1; n <= d.hdr.recordCount; ++n) {
        if (!d.readRecord(n, buf))
            return fail(d.name, "cannot read record " + std::to_string(n));
        t.entries.push_back({ d.keyOf(buf, c), n });
    }
    std::stable_sort(t.entries.begin(), t.entries.end(), entryLess);
    d.tags = { std::move(t) };
    d.tagColumns = { c };
    // Record order is restored, since any earlier order pointed into the discarded tags.
    d.order = -1;
    removeCompanions(d.path, "mdx");
    d.mdxPath.clear();
    if (auto s = d.writeIndex(); !s)
        return s;
    // The MDX flag in the header and the tag flag of the column.
    d.hdr.hasMdx = true;
    // The index flag is byte 28 of the header; each column descriptor's tag flag is its byte 31,
    // set only for the indexed column: for column 2 that is byte 32 + 64 + 31 = 127.
    d.fixed[28] = 0x01;
    bool ok = d.file.write(28, "\x01");
    for (size_t i = 0; i < d.hdr.columns.size(); ++i) {
        d.hdr.columns[i].tagged = int(i) == c;
        ok = ok && d.file.write(32 + 32 * i + 31, std::string_view(int(i) == c ? "\x01" : "\0", 1));
    }
    return ok ? DbfStatus() : fail(d.name, "cannot mark the table as indexed");
}

std::vector<std::string> DbfTable::tags() const
{
    std::vector<std::string> out;
    for (const auto& t : d_->tags)
        out.push_back(t.name);
    return out;
}

// An empty name returns to record order. A tag is matched by name ignoring case and must hold
// character keys; choosing it resets the position to the start of the tag but leaves the current
// record where it is.
DbfStatus DbfTable::setOrder(std::string_view tag)
{
    Impl& d = *d_;
    if (tag.empty()) {
        d.order = -1;
        return {};
    }
    for (size_t t = 0; t < d.tags.size(); ++t)
        if (sameName(d.tags[t].name, tag)) {
            if (d.tags[t].keyType != 'C')
                return fail(d.name, "tag " + d.tags[t].name + " does not hold character keys");
            d.order = int(t);
            d.orderPos = 0;
            return {};
        }
    return fail(d.name, "there is no index tag " + std::string(tag));
}

// Finds the first entry whose key is not below `key`, comparing the bytes both share and ranking a
// prefix below the longer key, so "SMITH" reaches "SMITH     " in a 10-wide column. settle then
// takes the first live record from there; the result says whether a record was found, not whether
// its key matches.
bool DbfTable::seek(std::string_view key)
{
    Impl& d = *d_;
    if (!d.file.isOpen() || d.order < 0)
        return false;
    d.postOrRemember();
    d.appending = false;
    d.dropCache();
    d.refreshCount();
    d.reloadIndexIfChanged();
    // The reload may have dropped the order when its tag is gone.
    if (d.order < 0)
        return false;
    const auto& e = d.tags[size_t(d.order)].entries;
    auto it = std::lower_bound(e.begin(), e.end(), key, [](const MdxEntry& x, std::string_view k) {
        const int c = std::memcmp(x.key.data(), k.data(), std::min(x.key.size(), k.size()));
        return c != 0 ? c < 0 : x.key.size() < k.size();
    });
    d.orderPos = size_t(it - e.begin());
    return d.settle(true);
}

const std::string& DbfTable::lastError() const
{
    return d_->lastError;
}

} // namespace sk::dbf
