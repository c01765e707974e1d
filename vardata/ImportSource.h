#pragma once
// A stream of import values: the ASCII reader, or the columns of a dBASE table turned into the
// same value forms (commands for the control columns, field values after them).
#include "vardata/ImportReader.h"

#include <memory>
#include <string>

namespace sk {

class ImportSource {
public:
    virtual ~ImportSource() = default;
    // False when nothing was left to read.
    virtual bool readValue(std::string& value) = 0;
    virtual bool endOfFile() const = 0;
    virtual bool lastValueBad() const = 0;
    virtual int lineNumber() const = 0;
    virtual int percentRead() const = 0;
    virtual void skipLine() { }
    // Characters of the last value that Windows-1252 cannot hold ("U+XXXX" list).
    virtual std::string unmappable() const { return {}; }
    // The last value as the data holds it, when it had such characters (empty otherwise).
    virtual std::string_view valueAsWritten() const { return {}; }
};

class AsciiImportSource final : public ImportSource {
public:
    bool open(const std::filesystem::path& file, ImportValueMode mode) { return reader_.open(file, mode); }
    bool readValue(std::string& value) override { return reader_.readValue(value); }
    bool endOfFile() const override { return reader_.endOfFile(); }
    bool lastValueBad() const override { return reader_.lastValueBad(); }
    int lineNumber() const override { return reader_.lineNumber(); }
    int percentRead() const override { return reader_.percentRead(); }
    void skipLine() override { reader_.skipLine(); }
    std::string unmappable() const override { return reader_.unmappable(); }
    std::string_view valueAsWritten() const override { return reader_.valueAsWritten(); }
    // Something besides line ends and blanks is in the file.
    bool holdsData() const { return reader_.holdsData(); }

private:
    ImportReader reader_;
};

// The calls of the data-access library the import makes, in the order it makes them.
class TddbImportApi {
public:
    virtual ~TddbImportApi() = default;
    virtual void CloseDataBases() = 0;
    virtual std::string GetField(const std::string& tableName, int column) = 0;
    // The error text; empty on success.
    virtual std::string InitImport(const std::string& tableName, int expectedFields, bool unattended) = 0;
    virtual bool SeekFirst() = 0;
    virtual bool SeekNext() = 0;
    virtual bool EOFxBASE() = 0;
    // Shows the table in the library's maintenance window; the error text, empty on success.
    virtual std::string ViewTable(const std::string& tableName) { return {}; }
};

inline constexpr std::string_view kGetFieldError = "GetFieldErrorTDS";

// The records of a label base as import values: per record column 1 (print mark) and column 5
// (command) as comments, column 2 as ":COPIES:" (or ":DUPES:" without its "-" when it holds
// one), columns 3 and 4 as ":INCDUPES:" and ":INCSTEP:" in increment-value mode (comments
// otherwise), then the field columns from 6 on.
class DbaseImportSource final : public ImportSource {
public:
    DbaseImportSource(TddbImportApi& api, int fieldColumns, bool incValMode)
        : api_(api)
        , fieldColumns_(fieldColumns)
        , incVal_(incValMode)
    {
    }
    void setIncValMode(bool on) { incVal_ = on; }
    void setEndOfFile() { eof_ = true; }

    bool readValue(std::string& value) override;
    bool endOfFile() const override { return eof_; }
    bool lastValueBad() const override { return bad_; }
    int lineNumber() const override { return line_; }
    int percentRead() const override { return 0; }

private:
    TddbImportApi& api_;
    int fieldColumns_;
    bool incVal_;
    int column_ = 0; // last column read of the current record
    int line_ = 1;
    bool eof_ = false;
    bool bad_ = false;
};

} // namespace sk
