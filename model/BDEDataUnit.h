#pragma once
// The working set of template tables in the program directory (savelbl, saveovl, formdata,
// tabhorz, tabvert, tmpldata, ledgras), their work and scratch copies, and the table-level
// operations the rest of the program relies on: open, close, empty, pack, add a column to an
// older table, and pointing a table of the external database at any file.
//
// Two databases exist: the program database (every template table, in the program directory)
// and the external database, whose directory follows the file it was last pointed at.
// Engine failures are shown through the reporter as the engine's own text and the operation
// stops (the function returns false).
#include "platform/dbase/DbfTable.h"

#include <filesystem>
#include <string>

namespace sk {

class Reporter;
struct AddedColumn;

// A table object: a name inside one of the two databases, an exclusivity wish and an engine
// handle while it is open.
class DataTable {
public:
    DataTable(std::string tableName, const std::filesystem::path* directory, bool external)
        : name_(std::move(tableName))
        , directory_(directory)
        , external_(external)
    {
    }

    const std::string& tableName() const { return name_; }
    void setTableName(std::string name) { name_ = std::move(name); }
    bool external() const { return external_; }
    std::filesystem::path filePath() const { return *directory_ / (name_ + ".dbf"); }

    bool exclusive() const { return exclusive_; }
    void setExclusive(bool on) { exclusive_ = on; }
    bool isOpen() const { return engine_.isOpen(); }
    dbf::DbfTable& engine() { return engine_; }

private:
    std::string name_;
    const std::filesystem::path* directory_;
    bool external_;
    bool exclusive_ = false;
    dbf::DbfTable engine_;
};

class BDEDataUnit {
public:
    BDEDataUnit(std::filesystem::path programDir, Reporter* reporter);
    BDEDataUnit(const BDEDataUnit&) = delete;
    BDEDataUnit& operator=(const BDEDataUnit&) = delete;

    const std::filesystem::path& programDir() const { return programDir_; }
    const std::filesystem::path& externalDir() const { return externalDir_; }

    // The field table object: savelbl in label view, saveovl in overlay view.
    DataTable& FieldTable() { return fieldTable_; }
    void SwitchFieldTable(bool overlayView);
    // Always saveovl (for the column upgrade).
    DataTable& OverlayTable() { return overlayTable_; }
    DataTable& FormDataTable() { return formData_; }
    DataTable& TabHorzTable() { return tabHorz_; }
    DataTable& TabVertTable() { return tabVert_; }
    DataTable& TemplateInfoTable() { return tmplData_; }
    DataTable& PromptBaseTable() { return promptBase_; }
    // A table of the external database (scratch copies, prompt data files, the field chart).
    DataTable& ExternalTable() { return external_; }

    // Opens shared (or exclusive when the table asks for it); false after a message.
    bool OpenTable(DataTable& table);
    bool CloseTable(DataTable& table);
    // Deletes every record under exclusive use and compacts the memo file, then restores the
    // table's previous state. Refused while another handle holds the table.
    bool EmptyTable(DataTable& table);
    // Removes deleted records under exclusive use, compacting the memo file.
    bool PackTable(DataTable& table);
    // Rebuilds a field table (savelbl or saveovl) with column `name` (HRISize, HRIName or
    // LocalMstr) appended; every row keeps its values and the new column gets its default.
    bool AddColumn(DataTable& fieldTable, const std::string& name);
    // The same for formdata with any column its upgrade knows (PprSrc, Correction, ImgSet, ...).
    bool AddFormDataColumn(const std::string& name);
    // After every template open: savelbl, then saveovl, gain HRISize and then HRIName when
    // missing.
    void EnsureFieldColumns();
    // Points `table` at the file `filePath`: its name becomes the bare name and, for the
    // external database, the database directory becomes the file's directory.
    void PointExternalTable(DataTable& table, const std::string& filePath);

    // The table steps of a new template: savelbl and saveovl emptied and packed.
    bool NewTemplateTables();
    // Copies savelbl and saveovl (with memo files) to worklbl and workovl for a print run.
    bool CopyFieldTablesToWork();

private:
    bool rebuildWithColumn(DataTable& table, const AddedColumn& added, bool packFirst);
    void report(const std::string& text) const;

    std::filesystem::path programDir_;
    std::filesystem::path externalDir_;
    Reporter* reporter_;
    DataTable fieldTable_;
    DataTable overlayTable_;
    DataTable formData_;
    DataTable tabHorz_;
    DataTable tabVert_;
    DataTable tmplData_;
    DataTable promptBase_;
    DataTable external_;
};

} // namespace sk
