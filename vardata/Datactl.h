#pragma once
// The import data connection of a template and the record loop the print engine drives: which
// fields take imported values, reading one record (with its embedded commands) from an ASCII
// file or a dBASE label base, validation, percent read.
#include "model/FieldList.h"
#include "model/MessageNumbers.h"
#include "vardata/ImportCommands.h"
#include "vardata/ImportJob.h"
#include "vardata/ImportSource.h"
#include "vardata/RecordLoop.h"
#include "vardata/VarDataContext.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sk {

struct ProgramContext;

// Whether a name denotes a dBASE file (it holds ".DBF" or ".dbf").
bool isDbaseImportName(std::string_view fileName);

// Whether a field takes imported values (increment-value mode lets serial fields take them).
bool isImportableField(const pFastRec& field, bool incValMode);
// Number of importable fields of a list.
int importableFieldCount(const FieldList& fields, bool incValMode);

// The lines "&Create" of the import data editor appends; empty when no field is importable.
std::vector<std::string> exampleImportData(const FieldList& labelFields);

class Datactl {
public:
    Datactl(const ProgramContext& program, ImportLog& log)
        : program_(program)
        , log_(log)
    {
    }

    // Connection (the name belongs to the template).
    void connect(std::string fileName);
    void disconnect();
    bool connected() const { return connected_; }
    const std::string& fileName() const { return fileName_; }
    bool isDbase() const { return isDbaseImportName(fileName_); }

    // The file to open: the name as given, else its bare name in the program directory;
    // nothing (and message 31 with the name) when both are missing.
    std::optional<std::filesystem::path> resolveFileName() const;

    struct OpenOptions {
        ImportValueMode mode = ImportValueMode::Comma; // Line with DataFileCROnly, /PMT or /D
        bool unattended = false;
        TddbImportApi* tddb = nullptr; // required for dBASE files
    };
    // Opens the connected file for a run; false when it cannot be opened, or when it holds no
    // record (message 242 with the name: a table without records, a text file that is empty or
    // holds only line ends and blanks).
    bool open(const FieldList& labelFields, const OpenOptions& options);
    // The last open failed because the file holds no record.
    bool noRecords() const { return noRecords_; }
    // The name of the file the last open found (Windows-1252), as message 242 shows it.
    const std::string& foundName() const { return foundName_; }
    void close();

    // Importable fields of the label layer (in the mode found when opening).
    int fieldCount(const FieldList& labelFields) const { return importableFieldCount(labelFields, incVal_); }
    bool incValMode() const { return incVal_; }

    // Reads one value for each importable field of `fields` in list order, processing embedded
    // commands; `overlay` receives the record that an OVERLAY/HEADER command introduces.
    // Returns false when no record could be read (end of data or stop).
    bool readRecord(
        FieldList& fields, FieldList* overlay, bool scan, ImportJob& job, const VarDataContext& context);

    // "Edit" of a dBASE connection: closes the tables and shows the table through the library
    // (message 66 with the error when that fails). False for an ASCII connection, which the
    // caller opens in the import data editor.
    bool editDbase(TddbImportApi& tddb);

    int percentRead() const;
    bool moreRecords() const;
    bool endOfData() const { return !source_ || source_->endOfFile(); }
    bool recordIncomplete() const { return lastIncomplete_; }
    bool partialRecord() const { return partial_; }
    int lineNumber() const { return source_ ? source_->lineNumber() : 0; }

    // Called after the last importable field of a record was filled (refreshes the fields).
    std::function<void(FieldList&)> onRecordFilled;

private:
    bool openDbase(
        const std::filesystem::path& file, const FieldList& labelFields, const OpenOptions& options);
    bool readLayer(
        FieldList& fields, FieldList* overlay, bool scan, ImportJob& job, const VarDataContext& context);
    ValueStep handleValue(std::string& value, FieldList& fields, FieldList* overlay, bool scan,
        ImportJob& job, const VarDataContext& context, bool& content);
    ClassifiedValue formAsWritten(ClassifiedValue asRead) const;
    void applySerialSetting(FieldList& fields, const std::string& argument, bool interval);
    void storeValue(
        pFastRec& field, std::string& value, bool scan, ImportJob& job, const VarDataContext& context);

    const ProgramContext& program_;
    ImportLog& log_;
    std::string fileName_;
    std::string foundName_;
    bool connected_ = false;
    std::unique_ptr<ImportSource> source_;
    TddbImportApi* tddb_ = nullptr;
    bool incVal_ = false;
    bool lastIncomplete_ = false;
    bool partial_ = false;
    bool noRecords_ = false;
    int overlayDepth_ = 0;
};

} // namespace sk
