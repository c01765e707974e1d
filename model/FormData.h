#pragma once
// The form-data record: the one row of formdata.dbf (label stock and the printer settings that
// travel with a template). Every accessor opens the table, goes to the first row, reads or
// edits and posts one column, and closes the table again. Lengths are inches.
#include "model/MessageNumbers.h"
#include "platform/dbase/DbfTable.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sk {

class Reporter;

inline constexpr int kDefaultPaperSource = 7; // automatic selection
inline constexpr int kDefaultCorrection = 0;

// Column positions of the form-data record (position 10 is carried, never interpreted).
enum FormDataColumn : int {
    FdLabelHt = 0,
    FdLabelWd,
    FdPageCopies,
    FdColumns,
    FdColOffset,
    FdRows,
    FdRowOffset,
    FdTopMargin,
    FdLeftMargin,
    FdLabelCount,
    FdSpare,
    FdUnits,
    FdClassOvr,
    FdPrnClass,
    FdDrvOvr,
    FdPrnDriver,
    FdPrnDevice,
    FdPrnPort,
    FdOrient,
    FdPaperSize,
    FdPaperWd,
    FdPaperHt,
    FdTrueType,
    kPositionalFormDataColumns // 23
};

inline constexpr const char* kPprSrcColumn = "PprSrc";
inline constexpr const char* kCorrectionColumn = "Correction";

// Columns a new formdata table is created with (positions 0..22, then PprSrc and Correction).
std::vector<dbf::ColumnDef> formDataColumns();
dbf::ColumnDef pprSrcColumnDef();
dbf::ColumnDef correctionColumnDef();

class FormData {
public:
    // `bitmapBarcodes`: the program-wide flag that the TrueType setter sets to its negation.
    FormData(std::filesystem::path dbfPath, Reporter* reporter, bool* bitmapBarcodes = nullptr);

    const std::filesystem::path& path() const { return path_; }

    // Label stock.
    double labelHeight() const; // message 235 and 0 when the record cannot be read
    double labelWidth() const; // message 235 and 0 when the record cannot be read
    double columnOffset() const;
    double rowOffset() const;
    double topMargin() const;
    double leftMargin() const;
    int columns() const;
    int rows() const;
    int pageCopies() const;
    int labelCount() const;
    bool setLabelHeight(double inches);
    bool setLabelWidth(double inches);
    bool setColumnOffset(double inches);
    bool setRowOffset(double inches);
    bool setTopMargin(double inches);
    bool setLeftMargin(double inches);
    bool setColumns(int n);
    bool setRows(int n);
    bool setPageCopies(int n);
    bool setLabelCount(int n);

    // Display units: "cm" or "inch".
    std::string units() const;
    bool unitsAreCentimetres() const; // the stored text differs from "inch"
    bool setUnits(bool centimetres);

    // Printer class: the stored class (low 7 bits) when the class override is on, else
    // `detectedClass` (the current printer's).
    int printerClass(int detectedClass) const;
    int storedPrinterClass() const; // low 7 bits of PrnClass
    bool setPrinterClass(int printerClass);
    bool classOverride() const; // message 235 and false when the record cannot be read
    bool setClassOverride(bool on);

    // Printer that travels with the template.
    bool printerOverride() const;
    bool setPrinterOverride(bool on);
    std::string printerDriver() const;
    std::string printerDevice() const;
    std::string printerPort() const;
    bool setPrinterDriver(const std::string& s);
    bool setPrinterDevice(const std::string& s);
    bool setPrinterPort(const std::string& s);
    std::string orientation() const; // "L" or "P" as stored
    bool landscape() const;
    bool setOrientation(const std::string& text); // "L" when the text holds "l" or "L", else "P"
    int paperSize() const;
    int paperWidth() const; // tenths of a millimetre
    int paperLength() const; // tenths of a millimetre
    bool setPaperSize(int code);
    bool setPaperWidth(int tenthsMm);
    bool setPaperLength(int tenthsMm);

    // Bar codes drawn with TrueType fonts (false: Bitmap bars).
    bool trueType() const; // message 235 and false when the record cannot be read
    bool setTrueType(bool on); // also sets the program-wide bitmap flag to !on

    // Columns added on demand with their defaults (7 and 0).
    int paperSource() const;
    bool setPaperSource(int bin);
    int correction() const;
    bool setCorrection(int pixels);

private:
    std::optional<double> readNumber(int column) const;
    std::optional<std::string> readText(int column) const;
    std::optional<bool> readBool(int column) const;
    bool write(int column, const std::function<void(dbf::DbfTable&)>& set) const;
    bool writeNumber(int column, double value) const;
    bool ensureColumn(const dbf::ColumnDef& column, double defaultValue) const;
    std::optional<double> readNamed(const dbf::ColumnDef& column, double defaultValue) const;
    bool writeNamed(const dbf::ColumnDef& column, double defaultValue, double value) const;
    void reportReadFailure() const;

    std::filesystem::path path_;
    Reporter* reporter_;
    bool* bitmapBarcodes_;
};

// Rebuilds formdata.dbf with `column` appended: the file is copied to _scratch.dbf beside it,
// deleted and re-created with the copy's columns plus the new one, the single record's values
// are copied by position and the new column gets `defaultValue`. Returns false (leaving the
// original in place) on failure.
bool addFormDataColumn(const std::filesystem::path& formDataDbf, const dbf::ColumnDef& column,
    double defaultValue, std::string* error = nullptr);

} // namespace sk
