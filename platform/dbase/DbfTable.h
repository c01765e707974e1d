#pragma once
// A small dBASE table engine: .dbf data, .dbt memo and production .mdx index files that other
// dBASE tools read.
//
// Reading: dBASE III (0x03, 0x83 with a .dbt of 512-byte blocks) and dBASE IV (0x8B, .dbt with
// its own block size and 8-byte block headers). Writing: everything this engine creates is
// dBASE IV (0x03 without memo, 0x8B with memo, .dbt blocks of 512 bytes, .mdx of 1024-byte
// blocks). Text is Windows-1252 bytes, never converted.
//
// Engine rules: deleted records are hidden from navigation; a table is opened shared (any
// number of handles, in any process) or exclusive (refused while any other handle holds it,
// enforced by OS file locks); posting a record takes a record lock with 5 attempts; dates read
// and written as "MM/DD/CCYY", two-digit years fall in 1915..2014. Companion files (.dbt, .mdx)
// are found whatever the case of their extension and written lower-case.
//
// Every operation that can fail returns a DbfStatus with a clear message; nothing throws and
// corrupt files never crash, hang or make the engine allocate by a number read from the file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sk::dbf {

// The result of an operation: ok, or a message saying what went wrong.
class DbfStatus {
public:
    DbfStatus() = default;
    static DbfStatus failure(std::string message) { return DbfStatus(std::move(message)); }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& message() const { return message_; }

private:
    explicit DbfStatus(std::string message)
        : failed_(true)
        , message_(std::move(message))
    {
    }
    bool failed_ = false;
    std::string message_;
};

// Column kinds: 'C' character, 'N' numeric, 'F' float (read like numeric), 'L' logical,
// 'D' date (8 bytes CCYYMMDD), 'M' memo (a block number into the .dbt).
struct ColumnDef {
    std::string name; // at most 10 characters
    char type = 'C';
    int length = 10; // bytes in the record (C: 1..254, N/F: 1..20, L: 1, D: 8, M: 10)
    int decimals = 0; // N/F only
    bool tagged = false; // a production index tag is built on this column (read back from files)

    static ColumnDef character(std::string name, int length) { return { std::move(name), 'C', length, 0 }; }
    static ColumnDef numeric(std::string name, int length, int decimals = 0)
    {
        return { std::move(name), 'N', length, decimals };
    }
    static ColumnDef logical(std::string name) { return { std::move(name), 'L', 1, 0 }; }
    static ColumnDef date(std::string name) { return { std::move(name), 'D', 8, 0 }; }
    static ColumnDef memo(std::string name) { return { std::move(name), 'M', 10, 0 }; }
};

enum class OpenMode { Shared, Exclusive };

// File version byte found in an opened table.
enum class DbfFormat { DBase3, DBase3Memo, DBase4, DBase4Memo };

class DbfTable {
public:
    DbfTable();
    ~DbfTable(); // posts a pending change, then closes
    DbfTable(DbfTable&&) noexcept;
    DbfTable& operator=(DbfTable&&) noexcept;
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // ---- whole files ----
    // Creates (replacing) `path` (a .dbf; a .dbt is made when a memo column exists) with no rows.
    // Any index file of that name is deleted. Column names are kept as given.
    static DbfStatus create(const std::filesystem::path& path, const std::vector<ColumnDef>& columns);
    // Deletes the .dbf and its companions (.dbt, .mdx in any case). Missing files are fine.
    static DbfStatus remove(const std::filesystem::path& path);
    // Copies the .dbf and its .dbt (and .mdx when `withIndex`) to `to` (companions lower-case).
    // The copy is written beside `to` and replaces its files only when complete; a failure
    // leaves the table that was at `to` as it was.
    static DbfStatus copy(
        const std::filesystem::path& from, const std::filesystem::path& to, bool withIndex = true);
    // Puts table `from` (with its companions) in the place of table `to` in one step, as copy
    // does; `from` is gone afterwards. Both must be in the same directory.
    static DbfStatus move(const std::filesystem::path& from, const std::filesystem::path& to);
    // The companion file of `dbf` with extension `ext` ("dbt", "mdx"), whatever its case on disk;
    // nullopt when none exists.
    static std::optional<std::filesystem::path> companion(
        const std::filesystem::path& dbf, std::string_view ext);

    // ---- open and close ----
    DbfStatus open(const std::filesystem::path& path, OpenMode mode = OpenMode::Shared);
    DbfStatus close(); // posts a pending change first
    bool isOpen() const;
    bool isExclusive() const;
    const std::filesystem::path& path() const;
    DbfFormat format() const;

    // ---- structure ----
    const std::vector<ColumnDef>& columns() const;
    int columnCount() const;
    int columnIndex(std::string_view name) const; // case-insensitive; -1 when absent
    bool hasMemo() const;

    // ---- records and navigation (deleted records are skipped) ----
    uint32_t recordCount() const; // records not marked deleted
    uint32_t fileRecordCount() const; // records in the file, deleted ones included
    uint32_t recno() const; // 1-based; 0 when there is no current record
    bool first(); // false when the table (or order) shows no record
    bool next(); // false at the end
    bool eof() const; // no current record
    DbfStatus go(uint32_t recno); // any record, also a deleted one
    bool isDeleted() const;

    // ---- reading the current record (from the record buffer) ----
    std::string raw(int column) const; // stored bytes as they stand (memo: the block number)
    std::string text(int column) const; // C: trailing blanks cut; N: trimmed; L: "T"/"F"/"";
                                        // D: "MM/DD/CCYY" or ""; M: the memo text
    double number(int column) const; // N/F; 0 for blank or not a number
    int64_t integer(int column) const; // number rounded
    bool boolean(int column) const; // L: T, t, Y, y
    std::string memo(int column) const; // M: memo text (empty on a bad pointer; see lastError)
    // M: the memo text, or why it cannot be read (a pointer past the end of the memo file).
    DbfStatus readMemo(int column, std::string& text) const;
    // The same by column name (case-insensitive); a missing name reads as empty/0/false.
    std::string text(std::string_view name) const;
    double number(std::string_view name) const;
    bool boolean(std::string_view name) const;

    // ---- changing ----
    // Setters change the record buffer of the current (or appended) record; post() writes it.
    // Moving to another record or closing posts a pending change.
    DbfStatus setText(int column, std::string_view value); // C: cut/padded; N: parsed; L; D:
                                                           // "MM/DD/CCYY", "MM/DD/YY" or CCYYMMDD;
                                                           // M: the memo text
    DbfStatus setNumber(int column, double value);
    DbfStatus setBoolean(int column, bool value);
    DbfStatus setText(std::string_view name, std::string_view value);
    DbfStatus setNumber(std::string_view name, double value);
    DbfStatus setBoolean(std::string_view name, bool value);
    DbfStatus append(); // a new blank record becomes current; post() adds it to the file
    DbfStatus post(); // writes the pending record under a record lock (5 attempts)
    DbfStatus deleteRecord(); // marks the current record deleted (written at once)
    DbfStatus recall(); // clears the deleted mark of the current record
    bool pending() const;

    // ---- exclusive-only operations ----
    DbfStatus zap(); // removes every record, empties the memo file, empties the index
    // Removes deleted records, compacts the memo file, rebuilds the index. The packed table is
    // written beside the old one and replaces it whole, so a failure leaves the old table.
    DbfStatus pack();

    // ---- production index (.mdx), one character column per tag ----
    // Creates the production index (replacing one that exists) with one tag named `tag` on the
    // character column `column`; exclusive use. Sets the table's MDX flag and the column's flag.
    DbfStatus createIndex(std::string_view tag, std::string_view column);
    std::vector<std::string> tags() const;
    // Navigation follows tag `tag` in key order (empty: record order).
    DbfStatus setOrder(std::string_view tag);
    // Goes to the first record whose key is at or after `key` (in the current order); false at
    // the end.
    bool seek(std::string_view key);

    // The last error of an operation that does not return a status (navigation, reading).
    const std::string& lastError() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

// Two-digit years: 00..14 are 2000..2014, 15..99 are 1915..1999.
int expandYear(int twoDigitYear);

} // namespace sk::dbf
