/*
 * Implements the operations behind the exports over three dBASE tables: the prompt base in
 * promptDir_, the record table at recordPath_ and the import query. The field-data lists first_
 * and second_, counted by count_, are filled through AddFldData and read by InitLedgra,
 * AppendPromptData, AppendLBLData and SetIndex, so a caller fills them before those calls.
 * InitImport opens a file for reading through GetField and SeekNext. When the file's columns do
 * not fit, it builds an adapted copy, saves the user's file as kBackupName and replaces it.
 * restoreAdapted puts the backup back at the next import of that file or at ExitDLL.
 */
#include "tddb32/TddbLibrary.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace sk::tddb {

namespace fs = std::filesystem;
using dbf::ColumnDef;
using dbf::DbfStatus;
using dbf::DbfTable;
using dbf::OpenMode;

namespace {

// Only the first "%s" is replaced; "The table could not be viewed: %s" with "x" gives "The table
// could not be viewed: x".
std::string formatted(std::string_view pattern, const std::string& detail)
{
    std::string out(pattern);
    if (const size_t at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, detail);
    return out;
}

} // namespace

Library::Library(fs::path promptDir)
    : promptDir_(std::move(promptDir))
{
}

Library::~Library() = default;

// "labels" becomes "labels.dbf"; a name that already has any extension, such as "a.b", stays as it
// is.
fs::path Library::tablePath(const std::string& name)
{
    fs::path p(name);
    if (!p.has_extension())
        p += ".dbf";
    return p;
}

std::string Library::failure(const std::string& what) const
{
    return formatted(kMsgViewFailed, what.empty() ? std::string("Unknown error") : what);
}

// An empty result means success. Once ExitDLL has run, unloaded_ stays set and every later call
// returns kMsgUnloaded.
std::string Library::UseDLL(bool sameProcess)
{
    if (unloaded_)
        return std::string(kMsgUnloaded);
    if (!sameProcess)
        return std::string(kMsgInUse);
    listsAllocated_ = true;
    ClearFldData();
    return {};
}

void Library::message(const std::string& text)
{
    // Nobody can answer a box in an unattended run or without a display.
    if (ui_ && !unattended_)
        ui_->message(text);
    else
        std::fprintf(stderr, "Tddb32: %s\n", text.c_str());
}

// Returns true when there is nothing to restore. Both tables are closed first because the copy
// overwrites the original file. If the copy fails, the adaptation stays recorded so a later call
// tries again.
bool Library::restoreAdapted()
{
    if (!adapted_ || adaptedOriginal_.empty())
        return true;
    query_.close();
    record_.close();
    const fs::path backup = adaptedOriginal_.parent_path() / std::string(kBackupName);
    const bool ok = static_cast<bool>(DbfTable::copy(backup, adaptedOriginal_));
    if (ok) {
        adapted_ = false;
        adaptedOriginal_.clear();
    }
    return ok;
}

void Library::ExitDLL()
{
    restoreAdapted(); // errors during release are ignored
    CloseDataBases();
    promptBase_.close();
    ClearFldData();
    listsAllocated_ = false;
    // From now on UseDLL refuses to start again.
    unloaded_ = true;
}

std::string Library::ViewTable(const std::string& name)
{
    // recordPath_ changes even when viewing then fails; without a UI the result is the failure
    // text with "Unknown error".
    recordPath_ = tablePath(name);
    record_.close();
    if (!ui_)
        return failure({});
    std::string error;
    if (!ui_->viewTable(recordPath_, *this, error))
        return failure(error);
    return {};
}

void Library::AddFldData(const std::string& first, const std::string& second)
{
    // Each text is cut to 100 bytes.
    if (count_ >= kFieldDataCapacity)
        return; // the lists hold 107 entries; more are dropped
    first_[size_t(count_)] = first.substr(0, kFieldDataTextMax);
    second_[size_t(count_)] = second.substr(0, kFieldDataTextMax);
    ++count_;
}

void Library::ClearFldData()
{
    count_ = 0;
    first_.fill({});
    second_.fill({});
}

void Library::InitPromptBase()
{
    promptBase_.close();
    // Layout: four fixed columns, OPT1 to OPT3, F1 to F100 (80 wide) and M1 to M100 (8 wide), 207
    // columns in all. An existing file is removed first, so each call starts with an empty base.
    std::vector<ColumnDef> columns
        = { ColumnDef::character("TEMPLATE", 100), ColumnDef::character("LGTABLE", 100),
              ColumnDef::numeric("FIELDS", 11), ColumnDef::numeric("INDEX", 11) };
    for (int i = 1; i <= 3; ++i)
        columns.push_back(ColumnDef::character("OPT" + std::to_string(i), 80));
    for (int i = 1; i <= kPromptFields; ++i)
        columns.push_back(ColumnDef::character("F" + std::to_string(i), 80));
    for (int i = 1; i <= kPromptFields; ++i)
        columns.push_back(ColumnDef::character("M" + std::to_string(i), 8));
    DbfTable::remove(promptBasePath());
    DbfTable::create(promptBasePath(), columns);
    endOfData_ = false;
}

bool Library::acceptableTableName(const std::string& name) const
{
    // A name of exactly 79 bytes passes; one of 80 is refused.
    if (name.size() <= kTableNameMax)
        return true;
    // Cut short it would name another file: refuse it instead.
    if (ui_)
        ui_->message(std::string(kMsgTableNameTooLong) + name);
    return false;
}

void Library::InitLedgra(const std::string& name)
{
    if (!acceptableTableName(name))
        return;
    record_.close();
    recordPath_ = tablePath(name);
    std::vector<ColumnDef> columns = controlColumns();
    // After controlColumns(), one F column per list entry, as wide as that entry's first text. An
    // empty entry gives width 1; entries are at most 100 bytes, so the width stays within 100.
    for (int i = 1; i <= count_; ++i) {
        const int width = std::clamp(int(first_[size_t(i - 1)].size()), 1, 254);
        columns.push_back(ColumnDef::character("F" + std::to_string(i), width));
    }
    DbfTable::remove(recordPath_);
    DbfTable::create(recordPath_, columns);
    endOfData_ = false;
}

void Library::SetLedgra(const std::string& name)
{
    if (!acceptableTableName(name))
        return;
    const fs::path path = tablePath(name);
    std::error_code ec;
    // An existing file is reused unchanged; anything else, including a failed check, creates a new
    // table as InitLedgra does.
    if (fs::is_regular_file(path, ec)) {
        record_.close();
        recordPath_ = path;
    } else {
        InitLedgra(name);
    }
}

void Library::AppendPromptData()
{
    DbfTable base;
    if (!base.open(promptBasePath(), OpenMode::Shared) || !base.append())
        return;
    // Entries are 1-based and read as empty beyond count_. Entries 1 and 2 fill TEMPLATE and
    // LGTABLE, and 5 to 7 fill OPT1 to OPT3; entries 3 and 4 are not written.
    const auto entry = [&](int i) { return i <= count_ ? first_[size_t(i - 1)] : std::string(); };
    base.setText("TEMPLATE", entry(1));
    base.setText("LGTABLE", entry(2));
    // With 12 entries FIELDS is 5, and F1 to F5 and M1 to M5 come from entries 8 to 12. With fewer
    // than 8 entries no F or M column is written.
    base.setNumber("FIELDS", count_ - 7);
    base.setNumber("INDEX", index_);
    for (int i = 1; i <= 3; ++i)
        base.setText("OPT" + std::to_string(i), entry(4 + i));
    // The limit of 100 pairs matches kFieldDataCapacity: entry 107 fills F100.
    for (int m = 8; m <= count_ && m - 7 <= kPromptFields; ++m) {
        base.setText("F" + std::to_string(m - 7), first_[size_t(m - 1)]);
        base.setText("M" + std::to_string(m - 7), second_[size_t(m - 1)]);
    }
    base.post();
    base.close();
}

int Library::SetIndex()
{
    // The same count as FIELDS: 10 entries give 3. AppendPromptData stores whatever index_ holds
    // at its call.
    index_ = count_ - 7;
    return index_;
}

bool Library::openRecordTable(OpenMode mode)
{
    // An open table is kept when shared access is asked for or it is already exclusive. A shared
    // table asked for exclusive access is reopened, and an empty recordPath_ gives false.
    if (record_.isOpen() && (mode == OpenMode::Shared || record_.isExclusive()))
        return true;
    record_.close();
    return !recordPath_.empty() && static_cast<bool>(record_.open(recordPath_, mode));
}

void Library::CreateIndex(const std::string& tag, const std::string& name)
{
    if (tag == "F0")
        return;
    record_.close();
    recordPath_ = tablePath(name);
    if (!openRecordTable(OpenMode::Exclusive))
        return;
    // Closed right after, so later shared opens reopen it.
    record_.createIndex(tag, tag);
    record_.close();
}

void Library::AppendLBLData(const std::string& command)
{
    if (!openRecordTable() || !record_.append())
        return;
    // Columns 0 to 3 get false, 1, 1, 1 and column 4 the command. List entries follow from column
    // 5 up to the table's last column, so an 8-column table takes entries 1 to 3.
    record_.setBoolean(0, false);
    record_.setNumber(1, 1);
    record_.setNumber(2, 1);
    record_.setNumber(3, 1);
    record_.setText(4, command);
    for (int i = 1; i <= count_ && 4 + i < record_.columnCount(); ++i)
        record_.setText(4 + i, first_[size_t(i - 1)]);
    record_.post();
    record_.close();
}

bool Library::openQuery(const fs::path& path, int index)
{
    query_.close();
    // queryPath_ is set even when opening fails.
    queryPath_ = path;
    if (!query_.open(path, OpenMode::Shared))
        return false;
    // Index n orders by tag "Fn" only if the file has that tag; otherwise the natural order stays.
    if (index > 0) {
        const std::string tag = "F" + std::to_string(index);
        for (const auto& t : query_.tags())
            if (t == tag)
                query_.setOrder(tag);
    }
    query_.first();
    return true;
}

bool Library::printableAsIs(int expected) const
{
    const auto& cols = query_.columns();
    // Accepted unchanged only with exactly expected + 5 columns, the first four named as
    // controlNameMatches allows; expected 10 needs 15 columns.
    if (int(cols.size()) != expected + 5)
        return false;
    return controlNameMatches(cols[0].name, "PRINT", "Print")
        && controlNameMatches(cols[1].name, "COPIES", "Copies")
        && controlNameMatches(cols[2].name, "INCSTEP", "IncStep")
        && controlNameMatches(cols[3].name, "INCVAL", "IncVal");
}

std::string Library::InitImport(const std::string& name, int expected, bool unattended)
{
    unattended_ = unattended;
    // The index field of the prompt base's first record orders the query.
    int index = 0;
    {
        DbfTable base;
        // Without a prompt base or any record in it, index stays 0 and the query keeps its natural
        // order.
        if (base.open(promptBasePath(), OpenMode::Shared) && base.first())
            index = int(base.number("INDEX"));
    }
    const fs::path path = tablePath(name);
    if (!openQuery(path, index))
        return failure(query_.lastError().empty() ? "cannot open " + path.string() : query_.lastError());
    if (printableAsIs(expected)) {
        endOfData_ = false;
        return {};
    }
    // A new conversion of a file adapted earlier starts from the user's own data, not from
    // the adapted copy.
    if (adapted_ && adaptedOriginal_ == path) {
        if (!restoreAdapted())
            return failure("Cannot create file " + path.string());
        if (!openQuery(path, index))
            return failure(query_.lastError());
        if (printableAsIs(expected)) {
            endOfData_ = false;
            return {};
        }
    }
    const AdaptRequest request { path, expected, query_.columnCount(),
        adaptModeFor(query_.columnCount(), expected) };
    std::optional<int> start;
    // An unattended run goes on alone only in JustRight mode, from column 1; any other mode needs
    // the dialog. Without a UI the message gives both counts, for example "x.dbf has 12 fields,
    // the template needs 10".
    if (unattended && request.mode == AdaptMode::JustRight)
        start = 1;
    else if (ui_)
        start = ui_->adapt(request, *this);
    else
        return std::string(kMsgPrintCancelled) + ": " + path.filename().string() + " has "
            + std::to_string(request.actual) + " fields, the template needs " + std::to_string(expected)
            + ", and the \"Adapt DBF\" dialog cannot be shown without a display";
    if (!start) {
        // An earlier conversion stays recorded, so its original still comes back at exit.
        openQuery(path, index);
        return std::string(kMsgPrintCancelled);
    }
    query_.close();
    // An earlier adapted file goes back first, so its backup is never overwritten.
    if (adapted_ && !restoreAdapted())
        return failure("Cannot create file " + std::string(kBackupName));
    const fs::path folder = path.parent_path();
    const fs::path scratch = folder / std::string(kScratchName);
    const fs::path backup = folder / std::string(kBackupName);
    // The copy is built in the scratch file first, so a failure here leaves the user's file
    // untouched. If saving the backup fails, adapted_ stays false, so exit never copies a missing
    // backup over the file.
    if (auto s = buildAdaptedTable(request, *start, scratch); !s)
        return failure(s.message());
    if (auto s = DbfTable::copy(path, backup); !s)
        return failure("Cannot create file " + backup.string() + ": " + s.message());
    // From here the backup holds the user's data: whatever happens next, it comes back at exit.
    adapted_ = true;
    adaptedOriginal_ = path;
    if (auto s = DbfTable::copy(scratch, path); !s)
        return failure("Cannot create file " + path.string() + ": " + s.message());
    if (!openQuery(path, index))
        return failure(query_.lastError());
    endOfData_ = false;
    return {};
}

void Library::SetFirstRecord()
{
    if (openRecordTable())
        record_.first();
}

void Library::SetNextRecord()
{
    if (!openRecordTable())
        return;
    record_.next();
    endOfData_ = record_.eof();
}

std::string Library::GetField(const std::string& name, int column)
{
    // A name reopens the query on that file in natural order at its first record.
    if (!name.empty())
        openQuery(tablePath(name), 0);
    const int count = query_.isOpen() ? query_.columnCount() : 0;
    // Columns are 1-based. Column 0 or below gives kMsgBeyondList and column count + 1 or above
    // gives kMsgListRange. Both set endOfData_, so EOFxBASE then reports the end.
    if (column - 1 < 0 || column - 1 >= count) {
        message(std::string(column - 1 < 0 ? kMsgBeyondList : kMsgListRange));
        endOfData_ = true;
        return std::string(kGetFieldErrorValue);
    }
    if (query_.eof())
        return {};
    // Cut to 255 bytes to fit the boundary buffer.
    return columnText(query_, column - 1).substr(0, 255);
}

bool Library::EOFxBASE() const
{
    // Also true with no query open, so a read loop ends at once.
    return !query_.isOpen() || query_.eof() || endOfData_;
}

void Library::PurgePromptBase()
{
    DbfTable base;
    if (!base.open(promptBasePath(), OpenMode::Shared))
        return;
    const std::string own = promptBasePath().filename().string();
    // Deletes the records whose TEMPLATE equals the prompt base's own file name, "ledgras.dbf".
    for (bool more = base.first(); more; more = base.next())
        if (base.text("TEMPLATE") == own)
            base.deleteRecord();
    base.close();
}

void Library::CloseDataBases()
{
    record_.close();
    query_.close();
}

int Library::RecordCount()
{
    // The record table is opened shared if needed; 0 when it cannot be.
    return openRecordTable() ? int(record_.recordCount()) : 0;
}

int Library::FieldCount()
{
    return openRecordTable() ? record_.columnCount() : 0;
}

bool Library::SeekFirst()
{
    return query_.isOpen() && query_.first();
}

bool Library::SeekNext()
{
    if (!query_.isOpen())
        return false;
    // On the last record eof is false, so this call moves past it and returns true; the next call
    // returns false.
    const bool wasNotAtEnd = !query_.eof();
    query_.next();
    return wasNotAtEnd;
}

} // namespace sk::tddb
