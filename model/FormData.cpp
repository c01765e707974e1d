/*
 * Reads and writes the single record of formdata.dbf one column at a time, with no caching: each
 * getter reopens the table through openFirstRecord and falls back to 0, false or an empty string
 * when the table cannot be opened, has no row or lacks the column. Setters go through write, which
 * opens the table, runs a lambda on the first record, then posts and closes. PprSrc and Correction
 * are found by name rather than position and are added on first use by addFormDataColumn, which
 * rebuilds the table beside the original. So each call sees what the last successful write stored.
 */
#include "model/FormData.h"

#include "model/Reporter.h"

#include <cmath>

namespace sk {

using dbf::ColumnDef;
using dbf::DbfTable;

namespace {

// Keeps the low 7 bits of the stored class, e.g. a stored 130 reads as 130 & 127 = 2.
constexpr int kPrinterClassBits = 0x7F;

// The table opened shared and on its first record, or nothing.
std::optional<DbfTable> openFirstRecord(const std::filesystem::path& path)
{
    DbfTable table;
    // A table without any record counts as unreadable, the same as one that cannot be opened.
    if (!table.open(path).ok() || !table.first())
        return std::nullopt;
    // The table is handed back still open and positioned on the first record, so the caller can
    // read or edit and post it.
    return table;
}

int rounded(double v)
{
    // Halves round away from zero (2.5 gives 3, -2.5 gives -3), and a stored 3.999999 reads as 4.
    return int(std::lround(v));
}

} // namespace

std::vector<ColumnDef> formDataColumns()
{
    // The order must match FormDataColumn, because the accessors reach these columns by position;
    // the two named columns come last, at positions 23 and 24.
    return {
        ColumnDef::numeric("LabelHt", 12, 6),
        ColumnDef::numeric("LabelWd", 12, 6),
        ColumnDef::numeric("PageCopies", 5),
        ColumnDef::numeric("Columns", 3),
        ColumnDef::numeric("ColOffset", 12, 6),
        ColumnDef::numeric("Rows", 4),
        ColumnDef::numeric("RowOffset", 12, 6),
        ColumnDef::numeric("TopMargin", 12, 6),
        ColumnDef::numeric("LeftMargin", 12, 6),
        ColumnDef::numeric("LabelCount", 9),
        ColumnDef::character("Spare", 10),
        ColumnDef::character("Units", 4),
        ColumnDef::logical("ClassOvr"),
        ColumnDef::numeric("PrnClass", 4),
        ColumnDef::logical("DrvOvr"),
        ColumnDef::character("PrnDriver", 80),
        ColumnDef::character("PrnDevice", 80),
        ColumnDef::character("PrnPort", 80),
        ColumnDef::character("Orient", 1),
        ColumnDef::numeric("PaperSize", 5),
        ColumnDef::numeric("PaperWd", 6),
        ColumnDef::numeric("PaperHt", 6),
        ColumnDef::logical("TrueType"),
        pprSrcColumnDef(),
        correctionColumnDef(),
    };
}

ColumnDef pprSrcColumnDef()
{
    return ColumnDef::numeric(kPprSrcColumn, 5);
}
ColumnDef correctionColumnDef()
{
    return ColumnDef::numeric(kCorrectionColumn, 5);
}

bool addFormDataColumn(const std::filesystem::path& formDataDbf, const ColumnDef& column, double defaultValue,
    std::string* error)
{
    const auto fail = [&](const std::string& message) {
        if (error)
            *error = message;
        return false;
    };
    const std::filesystem::path dir = formDataDbf.parent_path();
    const std::filesystem::path scratch = dir / "_scratch.dbf";
    const std::filesystem::path rebuilt = dir / "_fdbuild.dbf";
    // The scratch copy is the source the values are read from while the original is replaced.
    if (auto s = DbfTable::copy(formDataDbf, scratch, false); !s.ok())
        return fail(s.message());

    DbfTable copy;
    if (auto s = copy.open(scratch); !s.ok())
        return fail(s.message());
    // An existing column means nothing is rebuilt and the call succeeds.
    if (copy.columnIndex(column.name) >= 0)
        return true; // already there
    std::vector<ColumnDef> columns = copy.columns();
    for (ColumnDef& c : columns)
        c.tagged = false;
    // Appended last, so the new column's index is columns.size() - 1, which the row loop below
    // relies on.
    columns.push_back(column);

    // The new table is built beside the old one and only then put in its place, so a failure
    // never leaves the template without its form data.
    if (auto s = DbfTable::create(rebuilt, columns); !s.ok())
        return fail(s.message());
    {
        DbfTable table;
        if (auto s = table.open(rebuilt); !s.ok())
            return fail(s.message());
        // Every record is copied value by value as text at the same position. For example, with 23
        // old columns and PprSrc added, each row also gets setNumber(23, 7).
        for (bool more = copy.first(); more; more = copy.next()) {
            table.append();
            for (int i = 0; i < copy.columnCount(); ++i)
                table.setText(i, copy.text(i));
            table.setNumber(int(columns.size()) - 1, defaultValue);
            if (auto s = table.post(); !s.ok())
                return fail(s.message());
        }
        // The rebuilt table is closed before the original is removed and the rebuilt file is
        // copied over it.
        table.close();
    }
    copy.close();
    if (auto s = DbfTable::remove(formDataDbf); !s.ok())
        return fail(s.message());
    // By this point the original has already been removed, so the message points to the scratch
    // copy, which still holds the old values.
    if (auto s = DbfTable::copy(rebuilt, formDataDbf, false); !s.ok())
        return fail(s.message() + " (the previous form data is in " + scratch.string() + ")");
    // The result of removing the build file does not affect the outcome; the data is already in
    // place.
    DbfTable::remove(rebuilt);
    return true;
}

FormData::FormData(std::filesystem::path dbfPath, Reporter* reporter, bool* bitmapBarcodes)
    : path_(std::move(dbfPath))
    , reporter_(reporter)
    , bitmapBarcodes_(bitmapBarcodes)
{
}

void FormData::reportReadFailure() const
{
    // Without a reporter, a read failure is silent and only the fallback value shows it.
    if (reporter_)
        reporter_->ShowMessageBox(kMsgFormDataReadFailed, path_.filename().string());
}

std::optional<double> FormData::readNumber(int column) const
{
    auto t = openFirstRecord(path_);
    // The column is checked only against the column count, so an older table missing a later
    // positional column reads as nothing.
    if (!t || column >= t->columnCount())
        return std::nullopt;
    return t->number(column);
}

std::optional<std::string> FormData::readText(int column) const
{
    auto t = openFirstRecord(path_);
    if (!t || column >= t->columnCount())
        return std::nullopt;
    return t->text(column);
}

std::optional<bool> FormData::readBool(int column) const
{
    auto t = openFirstRecord(path_);
    if (!t || column >= t->columnCount())
        return std::nullopt;
    return t->boolean(column);
}

bool FormData::write(int column, const std::function<void(DbfTable&)>& set) const
{
    auto t = openFirstRecord(path_);
    // The lambda chooses which column to set; `column` only guards that the table has that many
    // columns.
    if (!t || column >= t->columnCount())
        return false;
    set(*t);
    // The call succeeds only if both the post and the close succeed.
    return t->post().ok() && t->close().ok();
}

bool FormData::ensureColumn(const ColumnDef& column, double defaultValue) const
{
    {
        // The table is opened in an inner scope so it is out of scope before addFormDataColumn
        // rebuilds the file.
        DbfTable t;
        if (!t.open(path_).ok())
            return false;
        if (t.columnIndex(column.name) >= 0)
            return true;
    }
    return addFormDataColumn(path_, column, defaultValue);
}

std::optional<double> FormData::readNamed(const ColumnDef& column, double defaultValue) const
{
    // For a template whose table lacks the column, the first read adds it with the default, so
    // paperSource then returns 7.
    if (!ensureColumn(column, defaultValue))
        return std::nullopt;
    auto t = openFirstRecord(path_);
    if (!t)
        return std::nullopt;
    // The value is read by name because the added column's position depends on how many columns
    // the table already had.
    return t->number(column.name);
}

bool FormData::writeNamed(const ColumnDef& column, double defaultValue, double value) const
{
    // A write also adds a missing column first, so the value always has a column to go into.
    if (!ensureColumn(column, defaultValue))
        return false;
    auto t = openFirstRecord(path_);
    if (!t || !t->setNumber(column.name, value).ok())
        return false;
    return t->post().ok() && t->close().ok();
}

// ---- label stock ----

double FormData::labelHeight() const
{
    // Label height and width, the class override and the TrueType flag are the only getters that
    // report a read failure; the others fall back silently.
    const auto v = readNumber(FdLabelHt);
    if (!v)
        reportReadFailure();
    return v.value_or(0);
}

double FormData::labelWidth() const
{
    const auto v = readNumber(FdLabelWd);
    if (!v)
        reportReadFailure();
    return v.value_or(0);
}

double FormData::columnOffset() const
{
    return readNumber(FdColOffset).value_or(0);
}
double FormData::rowOffset() const
{
    return readNumber(FdRowOffset).value_or(0);
}
double FormData::topMargin() const
{
    return readNumber(FdTopMargin).value_or(0);
}
double FormData::leftMargin() const
{
    return readNumber(FdLeftMargin).value_or(0);
}
int FormData::columns() const
{
    // Counts are stored as numbers and rounded on reading, e.g. 2.6 gives 3.
    return rounded(readNumber(FdColumns).value_or(0));
}
int FormData::rows() const
{
    return rounded(readNumber(FdRows).value_or(0));
}
int FormData::pageCopies() const
{
    return rounded(readNumber(FdPageCopies).value_or(0));
}
int FormData::labelCount() const
{
    return rounded(readNumber(FdLabelCount).value_or(0));
}

bool FormData::writeNumber(int column, double value) const
{
    // Integer setters pass through here as well, so counts are stored as numbers.
    return write(column, [&](DbfTable& t) { t.setNumber(column, value); });
}

bool FormData::setLabelHeight(double v)
{
    return writeNumber(FdLabelHt, v);
}
bool FormData::setLabelWidth(double v)
{
    return writeNumber(FdLabelWd, v);
}
bool FormData::setColumnOffset(double v)
{
    return writeNumber(FdColOffset, v);
}
bool FormData::setRowOffset(double v)
{
    return writeNumber(FdRowOffset, v);
}
bool FormData::setTopMargin(double v)
{
    return writeNumber(FdTopMargin, v);
}
bool FormData::setLeftMargin(double v)
{
    return writeNumber(FdLeftMargin, v);
}
bool FormData::setColumns(int v)
{
    return writeNumber(FdColumns, v);
}
bool FormData::setRows(int v)
{
    return writeNumber(FdRows, v);
}
bool FormData::setPageCopies(int v)
{
    return writeNumber(FdPageCopies, v);
}
bool FormData::setLabelCount(int v)
{
    return writeNumber(FdLabelCount, v);
}
bool FormData::setPaperSize(int v)
{
    return writeNumber(FdPaperSize, v);
}
bool FormData::setPaperWidth(int v)
{
    return writeNumber(FdPaperWd, v);
}
bool FormData::setPaperLength(int v)
{
    return writeNumber(FdPaperHt, v);
}

// ---- units ----

std::string FormData::units() const
{
    return readText(FdUnits).value_or(std::string());
}
bool FormData::unitsAreCentimetres() const
{
    // Any text other than exactly "inch", including the empty string returned on a read failure,
    // counts as centimetres.
    return units() != "inch";
}

bool FormData::setUnits(bool centimetres)
{
    return write(FdUnits, [&](DbfTable& t) { t.setText(FdUnits, centimetres ? "cm" : "inch"); });
}

// ---- printer class ----

int FormData::storedPrinterClass() const
{
    // A failed read gives 0, which the mask leaves as 0.
    return rounded(readNumber(FdPrnClass).value_or(0)) & kPrinterClassBits;
}

int FormData::printerClass(int detectedClass) const
{
    // The override is read first; if the record cannot be read, message 235 is shown and the
    // detected class is used.
    return classOverride() ? storedPrinterClass() : detectedClass;
}

bool FormData::setPrinterClass(int printerClass)
{
    return write(FdPrnClass, [&](DbfTable& t) { t.setNumber(FdPrnClass, printerClass); });
}

bool FormData::classOverride() const
{
    const auto v = readBool(FdClassOvr);
    if (!v)
        reportReadFailure();
    return v.value_or(false);
}

bool FormData::setClassOverride(bool on)
{
    return write(FdClassOvr, [&](DbfTable& t) { t.setBoolean(FdClassOvr, on); });
}

// ---- printer ----

bool FormData::printerOverride() const
{
    return readBool(FdDrvOvr).value_or(false);
}

bool FormData::setPrinterOverride(bool on)
{
    return write(FdDrvOvr, [&](DbfTable& t) { t.setBoolean(FdDrvOvr, on); });
}

std::string FormData::printerDriver() const
{
    return readText(FdPrnDriver).value_or(std::string());
}
std::string FormData::printerDevice() const
{
    return readText(FdPrnDevice).value_or(std::string());
}
std::string FormData::printerPort() const
{
    return readText(FdPrnPort).value_or(std::string());
}

bool FormData::setPrinterDriver(const std::string& s)
{
    return write(FdPrnDriver, [&](DbfTable& t) { t.setText(FdPrnDriver, s); });
}

bool FormData::setPrinterDevice(const std::string& s)
{
    return write(FdPrnDevice, [&](DbfTable& t) { t.setText(FdPrnDevice, s); });
}

bool FormData::setPrinterPort(const std::string& s)
{
    return write(FdPrnPort, [&](DbfTable& t) { t.setText(FdPrnPort, s); });
}

std::string FormData::orientation() const
{
    return readText(FdOrient).value_or(std::string());
}
bool FormData::landscape() const
{
    // Only an exact "L" is landscape; an empty or unreadable value counts as portrait.
    return orientation() == "L";
}

bool FormData::setOrientation(const std::string& text)
{
    // The letter can be anywhere in the text, e.g. "landscape" stores "L" and "Portrait" stores
    // "P".
    const bool landscapeText = text.find_first_of("lL") != std::string::npos;
    return write(FdOrient, [&](DbfTable& t) { t.setText(FdOrient, landscapeText ? "L" : "P"); });
}

int FormData::paperSize() const
{
    return rounded(readNumber(FdPaperSize).value_or(0));
}
int FormData::paperWidth() const
{
    return rounded(readNumber(FdPaperWd).value_or(0));
}
int FormData::paperLength() const
{
    return rounded(readNumber(FdPaperHt).value_or(0));
}

// ---- bar-code mode ----

bool FormData::trueType() const
{
    const auto v = readBool(FdTrueType);
    if (!v)
        reportReadFailure();
    return v.value_or(false);
}

bool FormData::setTrueType(bool on)
{
    // The program-wide flag changes before the write and stays changed even if the write fails.
    if (bitmapBarcodes_)
        *bitmapBarcodes_ = !on;
    return write(FdTrueType, [&](DbfTable& t) { t.setBoolean(FdTrueType, on); });
}

// ---- columns added on demand ----

int FormData::paperSource() const
{
    // If the column can be neither added nor read, the default 7 is returned.
    return rounded(readNamed(pprSrcColumnDef(), kDefaultPaperSource).value_or(kDefaultPaperSource));
}

bool FormData::setPaperSource(int bin)
{
    return writeNamed(pprSrcColumnDef(), kDefaultPaperSource, bin);
}

int FormData::correction() const
{
    return rounded(readNamed(correctionColumnDef(), kDefaultCorrection).value_or(kDefaultCorrection));
}

bool FormData::setCorrection(int pixels)
{
    // Stores the pixel count in the Correction column, adding the column with default 0 first when
    // it is missing.
    return writeNamed(correctionColumnDef(), kDefaultCorrection, pixels);
}

} // namespace sk
