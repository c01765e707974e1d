#pragma once
// The state and operations of the data-access library: field-data lists, the prompt base, the
// record table (label base), the import query and the adaptation of foreign dBASE files. The
// exported functions are thin wrappers over one instance of this class.
#include "tddb32/AdaptDbf.h"

#include "platform/dbase/DbfTable.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace sk::tddb {

inline constexpr int kFieldDataCapacity = 107;
inline constexpr size_t kFieldDataTextMax = 100;
inline constexpr int kPromptFields = 100;
inline constexpr std::string_view kPromptBaseName = "ledgras.dbf";
inline constexpr std::string_view kBackupName = "kov_save.dbf";
inline constexpr std::string_view kScratchName = "_scratch.dbf";
inline constexpr std::string_view kGetFieldErrorValue = "GetFieldErrorTDS";
inline constexpr std::string_view kMsgUnloaded = "The DLL must first be unloaded before re-use";
inline constexpr std::string_view kMsgInUse = "The DLL is already in use by another application";
inline constexpr std::string_view kMsgViewFailed = "The table could not be viewed: %s";
inline constexpr std::string_view kMsgPrintCancelled = "Print Cancelled";
inline constexpr std::string_view kMsgListRange = "List range error detected";
inline constexpr std::string_view kMsgBeyondList = "GetField beyond list range!";
// Record table names passed to InitLedgra and SetLedgra are at most this long.
inline constexpr size_t kTableNameMax = 79;
inline constexpr std::string_view kMsgTableNameTooLong = "The table name is longer than 79 characters: ";

class Library;

// The windows of the library (the maintenance window, the "Adapt DBF" dialog, message boxes).
// Without one (no display) messages go to standard error and a file that needs the dialog is
// not imported.
class LibraryUi {
public:
    virtual ~LibraryUi() = default;
    virtual void message(const std::string& text) = 0;
    // Shows the "Adapt DBF" dialog; the chosen start column when "Go!" was pressed.
    virtual std::optional<int> adapt(const AdaptRequest& request, Library& library) = 0;
    // Shows the maintenance window modally on the record table; false and an error text when it
    // cannot.
    virtual bool viewTable(const std::filesystem::path& table, Library& library, std::string& error) = 0;
};

class Library {
public:
    // `promptDir` holds the prompt base; relative table names are taken from the current
    // directory.
    explicit Library(std::filesystem::path promptDir = std::filesystem::current_path());
    ~Library();

    void setUi(LibraryUi* ui) { ui_ = ui; }
    LibraryUi* ui() const { return ui_; }

    std::string UseDLL(bool sameProcess = true);
    void ExitDLL();
    std::string ViewTable(const std::string& name);
    void AddFldData(const std::string& first, const std::string& second);
    void ClearFldData();
    void InitPromptBase();
    void InitLedgra(const std::string& name);
    void AppendPromptData();
    void CreateIndex(const std::string& tag, const std::string& name);
    int SetIndex();
    int GetIndex() const { return index_; }
    void AppendLBLData(const std::string& command);
    std::string InitImport(const std::string& name, int expected, bool unattended);
    void SetFirstRecord();
    void SetNextRecord();
    std::string GetField(const std::string& name, int column);
    bool EOFxBASE() const;
    void PurgePromptBase();
    void CloseDataBases();
    int RecordCount();
    int FieldCount();
    bool SeekFirst();
    bool SeekNext();
    void SetLedgra(const std::string& name);

    // State, for the windows and the tests.
    int fieldDataCount() const { return count_; }
    const std::string& firstList(int entry) const { return first_[size_t(entry - 1)]; }
    bool adapted() const { return adapted_; }
    bool unloaded() const { return unloaded_; }
    bool endOfData() const { return endOfData_; }
    const std::filesystem::path& recordTablePath() const { return recordPath_; }
    std::filesystem::path promptBasePath() const { return promptDir_ / std::string(kPromptBaseName); }
    dbf::DbfTable& recordTable() { return record_; }

    // A table name as a path: "/" folders, ".dbf" added when it has no extension.
    static std::filesystem::path tablePath(const std::string& name);

private:
    // False, after a message, for a name longer than kTableNameMax.
    bool acceptableTableName(const std::string& name) const;
    bool openQuery(const std::filesystem::path& path, int index);
    bool openRecordTable(dbf::OpenMode mode = dbf::OpenMode::Shared);
    std::string failure(const std::string& what) const;
    bool restoreAdapted();
    bool printableAsIs(int expected) const;
    // A message box, or standard error when nobody can answer one.
    void message(const std::string& text);

    std::filesystem::path promptDir_;
    LibraryUi* ui_ = nullptr;
    std::array<std::string, kFieldDataCapacity> first_ {};
    std::array<std::string, kFieldDataCapacity> second_ {};
    int count_ = 0;
    int index_ = 0;
    bool endOfData_ = false;
    bool adapted_ = false;
    bool unattended_ = false; // the last import run was unattended
    bool unloaded_ = false;
    bool listsAllocated_ = false;
    std::filesystem::path recordPath_;
    std::filesystem::path queryPath_;
    std::filesystem::path adaptedOriginal_; // the user's file replaced by its adapted copy
    dbf::DbfTable promptBase_;
    dbf::DbfTable record_;
    dbf::DbfTable query_;
};

} // namespace sk::tddb
