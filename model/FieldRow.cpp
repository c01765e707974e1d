/*
 * Converts between one row of a field table and a pFastRec, and moves whole field lists into and
 * out of a table. readFieldRow and writeFieldRow address columns by FieldColumn position and the
 * HRI columns by name. The other entry points first position the table's current row, by scanning
 * for a field number, iterating, or appending, and then call one of them. Writes go through
 * FirstFailure, so every column is still set but the first refused value becomes the result.
 * Loading checks the numbering only after all rows are read, and saving builds a replacement table
 * so a failure leaves the old one unchanged.
 */
#include "model/FieldRow.h"

#include "model/CodeEscape.h"
#include "model/LinkMarker.h"
#include "model/Reporter.h"
#include "platform/dbase/TableReplacement.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sk {

namespace {

// A rotation read from a row is capped at 360 with no lower bound; a written rotation, other than
// a line's, is clamped to 0..9999.
constexpr int kMaxRotationRead = 360;
constexpr int kMaxRotationWritten = 9999;

void showText(Reporter* reporter, const char* text)
{
    if (reporter)
        reporter->ShowText(text);
}

// A plain int cast, unlike int32At, which clamps to the 32-bit range first.
int intAt(const dbf::DbfTable& t, int column)
{
    return int(t.integer(column));
}

int32_t int32At(const dbf::DbfTable& t, int column)
{
    const int64_t v = t.integer(column);
    // Clamping keeps an out-of-range stored value at the nearest limit instead of wrapping, e.g.
    // 5000000000 becomes 2147483647.
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

Rgb colorAt(const dbf::DbfTable& t, int column)
{
    // The stored signed number is cast to its unsigned 32-bit pattern before building the colour,
    // e.g. -1 gives 0xFFFFFFFF.
    return Rgb(uint32_t(t.integer(column)));
}

// Colours are written as the signed 32-bit number they are (system colours are negative).
double colorValue(Rgb c)
{
    return double(int32_t(c));
}

// A name list that fits a character column: whole names only.
std::string fitNameList(const std::string& names)
{
    if (names.size() <= size_t(kMaxCharColumn))
        return names;
    // Searches back from position 253 for the last comma, so the kept prefix ends with a comma and
    // is at most 254 characters; when the first name alone is longer than that, the result is
    // empty.
    const size_t lastComma = names.rfind(',', size_t(kMaxCharColumn) - 1);
    return lastComma == std::string::npos ? std::string() : names.substr(0, lastComma + 1);
}

// The length of the code escape ("(#" one to three digits ")") that starts at `at`; 0 when
// none does.
size_t escapeLengthAt(const std::string& stored, size_t at)
{
    // Example: in "ab(#12)c" at 2, j stops at 6 on ')' and the length is 5; "(#)", four digits, or
    // a missing ')' give 0.
    if (stored.compare(at, 2, "(#") != 0)
        return 0;
    size_t j = at + 2;
    while (j < stored.size() && j < at + 5 && stored[j] >= '0' && stored[j] <= '9')
        ++j;
    return j > at + 2 && j < stored.size() && stored[j] == ')' ? j + 1 - at : 0;
}

// Stored data that fits a character column, never cutting an escape in two.
std::string fitStoredData(const std::string& stored)
{
    if (stored.size() <= size_t(kMaxCharColumn))
        return stored;
    size_t cut = size_t(kMaxCharColumn);
    // Only the last "(#" that begins before position 254 can straddle the cut; if its escape ends
    // past 254, the cut moves back to where it opens, e.g. an escape of length 5 at 251 ends at
    // 256, so 251 characters are kept.
    const size_t open = stored.rfind("(#", cut - 1);
    if (open != std::string::npos && open + escapeLengthAt(stored, open) > cut)
        cut = open;
    return stored.substr(0, cut);
}

// Swaps corners stored in reverse order, then derives width and height from the ordered corners,
// so neither is negative.
void orderRectangle(pFastRec& f)
{
    if (f.right < f.left)
        std::swap(f.left, f.right);
    if (f.bottom < f.top)
        std::swap(f.top, f.bottom);
    f.width = f.right - f.left;
    f.height = f.bottom - f.top;
}

void readHriColumns(const dbf::DbfTable& table, pFastRec& f, Reporter* reporter)
{
    // columnIndex is negative when an older table lacks the column; the default is then used and
    // the reporter is told, once for every row read.
    const int size = table.columnIndex(kHriSizeColumn);
    if (size < 0) {
        showText(reporter, kTextNoHriSize);
        f.hriFont.height = kDefaultHriSize;
    } else {
        f.hriFont.height = intAt(table, size);
    }
    const int name = table.columnIndex(kHriNameColumn);
    if (name < 0) {
        showText(reporter, kTextNoHriName);
        f.hriFont.name = kDefaultHriName;
    } else {
        f.hriFont.name = table.text(name);
    }
}

dbf::DbfStatus readData(dbf::DbfTable& table, pFastRec& f, bool moveDataToLongData)
{
    if (usesLongData(f.type)) {
        std::string stored;
        if (auto s = table.readMemo(ColLongData, stored); !s)
            return s;
        // Only when loading a list: a long-data type whose memo is empty takes its text from the
        // Data column.
        if (stored.empty() && moveDataToLongData) {
            stored = table.text(ColData);
            if (!stored.empty()) {
                // Keep the data in the row while moving it, so nothing is lost if the list is
                // never written back.
                table.setText(ColLongData, stored);
                table.setText(ColData, "");
                // Posting writes the move into the row right away, during the read loop.
                table.post();
            }
        }
        // The stored text carries code escapes; the field holds the decoded form, and
        // writeFieldRow encodes it again.
        f.data = decodeCodeEscapes(stored);
    } else if (usesData(f.type)) {
        f.data = decodeCodeEscapes(table.text(ColData));
    } else {
        // Types that use neither column get empty data, whatever the row holds.
        f.data.clear();
    }
    return {};
}

void readSerial(const dbf::DbfTable& t, tAutoIncRec& s)
{
    // Serial start and end are kept in 0..255; the other counters are clamped to the 32-bit range.
    s.serialStart = std::clamp(intAt(t, ColSerialStart), 0, 255);
    s.serialEnd = std::clamp(intAt(t, ColSerialEnd), 0, 255);
    s.serialValue = int32At(t, ColSerialValue);
    s.masterSerial = t.boolean(ColMasterSerial);
    s.masterFile = t.text(ColMasterFile);
    s.incCount = int32At(t, ColIncCount);
    s.incBy = int32At(t, ColIncBy);
    s.incEvery = int32At(t, ColIncEvery);
}

// Keeps the first failure of a run of column writes.
class FirstFailure {
public:
    void operator()(const dbf::DbfStatus& s)
    {
        // Once a failure is held, later ones are dropped; readData returns a default status as
        // success, so status() stays ok when nothing failed.
        if (first_.ok() && !s.ok())
            first_ = s;
    }
    const dbf::DbfStatus& status() const { return first_; }

private:
    dbf::DbfStatus first_;
};

void writeSerial(dbf::DbfTable& t, const tAutoIncRec& s, FirstFailure& check)
{
    check(t.setNumber(ColSerialStart, s.serialStart));
    check(t.setNumber(ColSerialEnd, s.serialEnd));
    check(t.setNumber(ColSerialValue, s.serialValue));
    check(t.setBoolean(ColMasterSerial, s.masterSerial));
    check(t.setText(ColMasterFile, s.masterFile));
    check(t.setNumber(ColIncCount, s.incCount));
    check(t.setNumber(ColIncBy, s.incBy));
    check(t.setNumber(ColIncEvery, s.incEvery));
}

bool noRotation(FieldType t)
{
    // Journal fields and every type from Box onward read a rotation of 0, whatever the row stores.
    return t == FieldType::Journal || t >= FieldType::Box;
}

bool seekFieldNum(dbf::DbfTable& table, int fieldNum)
{
    // A linear scan from the first row that stops on the first match; with no match it returns
    // false after the last row.
    for (bool more = table.first(); more; more = table.next())
        if (table.integer(ColFieldNum) == fieldNum)
            return true;
    return false;
}

// The first field number 1..N that no entry carries; 0 when the list is numbered 1..N.
int firstMissingNumber(const FieldList& list)
{
    // Slot 0 is unused so that numbers index directly; numbers outside 1..N and duplicates are
    // skipped, e.g. 1,1,3 in a three-entry list marks 1 and 3, so 2 is returned.
    std::vector<bool> present(size_t(list.count()) + 1, false);
    for (const pFastRec& e : list.entries())
        if (e.fieldNum >= 1 && e.fieldNum <= list.count())
            present[size_t(e.fieldNum)] = true;
    for (int i = 1; i <= list.count(); ++i)
        if (!present[size_t(i)])
            return i;
    return 0;
}

// Renumbers the list 1..N in its order; when the old numbers were distinct, link markers that
// named a field by its old number name it by its new one.
void renumberInOrder(FieldList& list)
{
    // Maps each old number to its new position. emplace keeps the first mapping of a repeated
    // number, so the map is shorter than the list exactly when numbers repeat; markers are then
    // left alone, since an old number would name two fields.
    std::map<int, int> renumbered;
    int n = 0;
    for (const pFastRec& e : list.entries())
        renumbered.emplace(e.fieldNum, ++n);
    const bool distinct = renumbered.size() == list.entries().size();
    list.renumber();
    if (!distinct)
        return;
    for (pFastRec& e : list.entries()) {
        if (!typeCarriesLinks(e.type))
            continue;
        auto markers = findLinkMarkers(e.data, kMaxLinkMarkersChecked);
        // Replacing from the last marker backwards keeps the recorded positions of the earlier
        // markers valid when a new number has a different length, e.g. 9 becoming 10.
        for (auto m = markers.rbegin(); m != markers.rend(); ++m) {
            const auto to = renumbered.find(m->field);
            // A marker naming a number no entry had, or one whose number is unchanged, is kept as
            // it is.
            if (to == renumbered.end() || to->second == m->field)
                continue;
            const size_t at = m->pos, size = m->size;
            m->field = to->second;
            e.data.replace(at, size, formatLinkMarker(*m));
        }
    }
}

bool numberedInOrder(const FieldList& list)
{
    // True only when the i-th entry carries i; an empty list counts as ordered.
    int n = 0;
    for (const pFastRec& e : list.entries())
        if (e.fieldNum != ++n)
            return false;
    return true;
}

} // namespace

dbf::DbfStatus readFieldRow(dbf::DbfTable& table, pFastRec& f, Reporter* reporter, bool moveDataToLongData)
{
    // The type is settled first, because the choice of data column, the rectangle handling, the
    // style font and the rotation below all depend on it.
    if (const auto type = fieldTypeFromName(table.text(ColFieldType)))
        f.type = *type;
    if (const auto density = densityFromName(table.text(ColDensity)))
        f.density = *density;
    f.options = tOptsCtl::fromStoredText(table.text(ColOptions));
    f.attr.attributes = AttributeSet::fromStoredText(table.text(ColAttributes));

    f.mainFont.name = table.text(ColFontName);
    f.mainFont.height = intAt(table, ColFontSize);
    readHriColumns(table, f, reporter);

    // A memo failure is kept and returned at the end, so the rest of the row is still read.
    const dbf::DbfStatus data = readData(table, f, moveDataToLongData);

    f.fieldNum = intAt(table, ColFieldNum);
    f.left = table.number(ColLeft);
    f.top = table.number(ColTop);
    f.right = table.number(ColRight);
    f.bottom = table.number(ColBottom);
    // Only rectangle types have a size; other types get width and height 0 and keep their corners
    // exactly as stored.
    if (isRectangleType(f.type)) {
        orderRectangle(f);
    } else {
        f.width = 0;
        f.height = 0;
    }

    // The style and colour columns belong to the HRI font for linear barcodes, pictures, lines and
    // boxes, and to the main font otherwise; only the low four style bits are kept.
    FieldFont& styled = styleColumnsAreHri(f.type) ? f.hriFont : f.mainFont;
    styled.style = uint8_t(intAt(table, ColFontStyle) & 0x0F);
    styled.color = colorAt(table, ColFontColor);

    // std::min caps only the top, so a stored 400 reads as 360; both fonts get the field's angle.
    f.rotation = noRotation(f.type) ? 0 : std::min(kMaxRotationRead, intAt(table, ColRotation));
    f.mainFont.rotation = f.rotation;
    f.hriFont.rotation = f.rotation;

    f.attr.link.hasLinks = table.boolean(ColHasLinks);
    f.attr.link.linkCount = uint8_t(std::clamp(intAt(table, ColLinkCount), 0, 255));
    readSerial(table, f.attr.autoInc);
    f.attr.width = intAt(table, ColWidth);
    f.attr.lineColor = colorAt(table, ColColor);
    f.attr.fillColor = colorAt(table, ColFillColor);
    f.attr.fillBrush = intAt(table, ColFillBrush);
    f.length = table.number(ColLength);
    f.validChars = table.text(ColValidChars);
    f.prompt = table.text(ColPrompt);
    return data;
}

dbf::DbfStatus writeFieldRow(dbf::DbfTable& table, const pFastRec& f, int fieldNum, Reporter* reporter)
{
    // Every set call runs even after a failure, so as many columns as possible are written; only
    // the first failure is returned.
    FirstFailure check;
    check(table.setText(ColFieldType, fieldTypeName(f.type)));
    check(table.setText(ColDensity, densityName(f.density)));
    check(table.setText(ColOptions, fitNameList(f.options.toStoredText())));
    check(table.setText(ColAttributes, fitNameList(f.attr.attributes.toStoredText())));
    check(table.setText(ColFontName, f.mainFont.name));
    check(table.setNumber(ColFontSize, f.mainFont.height));

    // The column a type does not use is cleared, so a row never carries stale data that a
    // later load could take for the field's own.
    const std::string stored = encodeCodeEscapes(f.data);
    if (usesLongData(f.type)) {
        check(table.setText(ColLongData, stored));
        check(table.setText(ColData, ""));
    } else {
        // Data is cut to 254 characters without splitting an escape, while the LongData memo takes
        // the whole text.
        check(table.setText(ColData, usesData(f.type) ? fitStoredData(stored) : std::string()));
        check(table.setText(ColLongData, ""));
    }

    check(table.setNumber(ColFieldNum, fieldNum));
    double right = f.right;
    double bottom = f.bottom;
    // For rectangle types, right and bottom come from width and height rather than the stored
    // corners, and readFieldRow derives the size from them again.
    if (isRectangleType(f.type)) {
        right = f.left + f.width;
        bottom = f.top + f.height;
    }
    check(table.setNumber(ColLeft, f.left));
    check(table.setNumber(ColTop, f.top));
    check(table.setNumber(ColRight, right));
    check(table.setNumber(ColBottom, bottom));
    check(table.setText(ColValidChars, f.validChars));

    const FieldFont& styled = styleColumnsAreHri(f.type) ? f.hriFont : f.mainFont;
    check(table.setNumber(ColFontStyle, styled.style));
    check(table.setNumber(ColFontColor, colorValue(styled.color)));
    // A line writes f.rotation unclamped; any other type writes the main font's rotation clamped
    // to 0..9999.
    const int rotation
        = f.type == FieldType::Line ? f.rotation : std::clamp(f.mainFont.rotation, 0, kMaxRotationWritten);
    check(table.setNumber(ColRotation, rotation));

    check(table.setBoolean(ColHasLinks, f.attr.link.hasLinks));
    check(table.setNumber(ColLinkCount, f.attr.link.linkCount));
    writeSerial(table, f.attr.autoInc, check);
    check(table.setNumber(ColWidth, f.attr.width));
    check(table.setNumber(ColFillColor, colorValue(f.attr.fillColor)));
    check(table.setNumber(ColFillBrush, f.attr.fillBrush));
    check(table.setNumber(ColLength, f.length));
    check(table.setNumber(ColColor, colorValue(f.attr.lineColor)));
    check(table.setText(ColPrompt, f.prompt));

    // An older table without the HRI columns gets a message here, not a failure.
    if (table.columnIndex(kHriSizeColumn) < 0)
        showText(reporter, kTextNoHriSizeToWrite);
    else
        check(table.setNumber(kHriSizeColumn, f.hriFont.height));
    if (table.columnIndex(kHriNameColumn) < 0)
        showText(reporter, kTextNoHriNameToWrite);
    else
        check(table.setText(kHriNameColumn, f.hriFont.name));
    return check.status();
}

bool ReadRecordIntoWorkingField(dbf::DbfTable& table, tWorkingField& field, int fieldNum, Reporter* reporter)
{
    if (!seekFieldNum(table, fieldNum))
        return false;
    // The other columns have already been read into the field when a memo failure is reported.
    if (const dbf::DbfStatus s = readFieldRow(table, field, reporter); !s) {
        if (reporter)
            reporter->ShowText(s.message());
        return false;
    }
    return true;
}

bool WriteWorkingFieldIntoRecord(
    dbf::DbfTable& table, const tWorkingField& field, int fieldNum, int currentField, Reporter* reporter)
{
    // A zero fieldNum means the current field, e.g. (0, 4) writes row 4; when both are zero the
    // call is refused before the table moves.
    const int number = fieldNum == 0 ? currentField : fieldNum;
    if (number == 0) {
        showText(reporter, kTextFieldNumIsZero);
        return false;
    }
    // When no row carries the number, a new one is appended and becomes the current row.
    if (!seekFieldNum(table, number) && !table.append().ok())
        return false;
    // Every value the table takes is posted, as before; one it refused makes the write fail.
    const bool written = writeFieldRow(table, field, number, reporter).ok();
    return table.post().ok() && written;
}

bool LoadTableIntoFieldList(dbf::DbfTable& table, FieldList& list, Reporter* reporter)
{
    list.clear();
    for (bool more = table.first(); more; more = table.next()) {
        pFastRec entry;
        // Rows are read with the data move enabled, so each move is posted into the table during
        // the load.
        if (const dbf::DbfStatus s = readFieldRow(table, entry, reporter, true); !s) {
            // A field whose data cannot be read is never shown or printed without it.
            if (reporter)
                reporter->ShowText(s.message());
            list.clear();
            list.setModified(false);
            return false;
        }
        list.entries().push_back(std::move(entry));
    }
    // The list is marked unchanged before the numbering check, so only a renumbering marks it
    // changed.
    list.setModified(false);
    // Fields are found by their position: the numbers must be 1..N in table order.
    if (!numberedInOrder(list)) {
        // missing is 0 when every number 1..N is present but out of order, e.g. 2,1; the message
        // then reports 1.
        const int missing = firstMissingNumber(list);
        if (reporter)
            reporter->ShowMessageBox(kMsgFieldNumberMissing, std::to_string(missing != 0 ? missing : 1));
        // Must come after firstMissingNumber, which reads the old numbers.
        renumberInOrder(list);
        list.setModified(true);
    }
    return true;
}

bool SaveFieldListIntoTable(FieldList& list, dbf::DbfTable& table, Reporter* reporter, std::string* error)
{
    const auto failed = [&](const dbf::DbfStatus& s) {
        if (error)
            *error = s.message();
        return false;
    };
    if (!table.isOpen())
        return failed(dbf::DbfStatus::failure(table.path().filename().string() + ": the table is not open"));
    // The rows are written into a new table beside the old one, which replaces it only when
    // every row is written: a failure leaves the old table whole, and no deleted rows pile up.
    const std::filesystem::path path = table.path();
    // The mode is taken before anything changes, so the table can be reopened the same way after
    // the swap.
    const dbf::OpenMode mode = table.isExclusive() ? dbf::OpenMode::Exclusive : dbf::OpenMode::Shared;
    dbf::TableReplacement replacement(path);
    if (!replacement.valid())
        return failed(replacement.error());
    // The new table copies the old one's columns, including any by-name columns it has, so
    // positions match.
    if (auto s = dbf::DbfTable::create(replacement.tempDbf(), table.columns()); !s)
        return failed(s);
    {
        // The inner scope ends fresh's lifetime before commit replaces the files.
        dbf::DbfTable fresh;
        if (auto s = fresh.open(replacement.tempDbf(), dbf::OpenMode::Exclusive); !s)
            return failed(s);
        for (const pFastRec& entry : list.entries()) {
            // Entries numbered 0 are skipped with a message, so the saved table can have fewer
            // rows than the list.
            if (entry.fieldNum == 0) {
                showText(reporter, kTextFieldNumIsZero);
                continue;
            }
            dbf::DbfStatus status = fresh.append();
            if (status.ok())
                status = writeFieldRow(fresh, entry, entry.fieldNum, reporter);
            if (status.ok())
                status = fresh.post();
            // Any failure returns before commit, so the old table is not replaced.
            if (!status.ok())
                return failed(status);
        }
        if (auto s = fresh.close(); !s)
            return failed(s);
    }
    if (auto s = replacement.commit(); !s)
        return failed(s);
    // Our handle still shows the replaced files: open the new table the same way.
    table.close();
    if (auto s = table.open(path, mode); !s)
        return failed(s);
    // The list is marked unchanged only after the reopen succeeds; a reopen failure returns false
    // even though the rows were saved.
    list.setModified(false);
    return true;
}

} // namespace sk
