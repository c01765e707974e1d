#pragma once
// Binding the shared library Tddb32 at run time the way the printing programs do: load it from
// the program directory and take each function by its ordinal. Texts are converted to and from
// the 256-byte length-prefixed buffers of the boundary.
#include <cstdint>
#include <filesystem>
#include <string>

namespace sk::tddb {

class TddbBinding {
public:
    TddbBinding() = default;
    ~TddbBinding();
    TddbBinding(const TddbBinding&) = delete;
    TddbBinding& operator=(const TddbBinding&) = delete;

    // Loads the library file; false (with error()) when it or one of its exports is missing.
    bool load(const std::filesystem::path& libraryFile);
    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    std::string UseDLL();
    void ExitDLL();
    std::string ViewTable(const std::string& name);
    void AddFldData(const std::string& first, const std::string& second);
    void ClearFldData();
    void InitPromptBase();
    void InitLedgra(const std::string& name);
    void AppendPromptData();
    void CreateIndex(const std::string& tag, const std::string& name);
    int SetIndex();
    int GetIndex();
    void AppendLBLData(const std::string& command);
    std::string InitImport(const std::string& name, int expected, bool unattended);
    void SetFirstRecord();
    void SetNextRecord();
    std::string GetField(const std::string& name, int column);
    bool EOFxBASE();
    void PurgePromptBase();
    void CloseDataBases();
    int RecordCount();
    int FieldCount();
    bool SeekFirst();
    bool SeekNext();
    void SetLedgra(const std::string& name);

private:
    void* fn(int ordinal) const;
    void* handle_ = nullptr;
    void* table_[29] = {};
    std::string error_;
};

} // namespace sk::tddb
