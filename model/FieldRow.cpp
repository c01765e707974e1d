#include "model/FieldRow.h"

#include "model/CodeEscape.h"
#include "model/Reporter.h"

#include <algorithm>
#include <cmath>

namespace sk {

namespace {

constexpr int kMaxRotationRead = 360;
constexpr int kMaxRotationWritten = 9999;

void showText(Reporter* reporter, const char* text)
{
    if (reporter)
        reporter->ShowText(text);
}

int intAt(const dbf::DbfTable& t, int column) { return int(t.integer(column)); }

int32_t int32At(const dbf::DbfTable& t, int column)
{
    const int64_t v = t.integer(column);
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

Rgb colorAt(const dbf::DbfTable& t, int column) { return Rgb(uint32_t(t.integer(column))); }

// Colours are written as the signed 32-bit number they are (system colours are negative).
double colorValue(Rgb c) { return double(int32_t(c)); }

// A name list that fits a character column: whole names only.
std::string fitNameList(const std::string& names)
{
    if (names.size() <= size_t(kMaxCharColumn))
        return names;
    const size_t lastComma = names.rfind(',', size_t(kMaxCharColumn) - 1);
    return lastComma == std::string::npos ? std::string() : names.substr(0, lastComma + 1);
}

// Stored data that fits a character column, never cutting an escape in two.
std::string fitStoredData(const std::string& stored)
{
    if (stored.size() <= size_t(kMaxCharColumn))
        return stored;
    size_t cut = size_t(kMaxCharColumn);
    const size_t open = stored.rfind("(#", cut - 1);
    if (open != std::string::npos && open + 6 > cut && stored.compare(open + 5, 1, ")") == 0)
        cut = open;
    return stored.substr(0, cut);
}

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

void readData(dbf::DbfTable& table, pFastRec& f, bool moveDataToLongData)
{
    if (usesLongData(f.type)) {
        std::string stored = table.memo(ColLongData);
        if (stored.empty() && moveDataToLongData) {
            stored = table.text(ColData);
            if (!stored.empty()) {
                // Keep the data in the row while moving it, so nothing is lost if the list is
                // never written back.
                table.setText(ColLongData, stored);
                table.setText(ColData, "");
                table.post();
            }
        }
        f.data = decodeCodeEscapes(stored);
    } else if (usesData(f.type)) {
        f.data = decodeCodeEscapes(table.text(ColData));
    } else {
        f.data.clear();
    }
}

void readSerial(const dbf::DbfTable& t, tAutoIncRec& s)
{
    s.serialStart = std::clamp(intAt(t, ColSerialStart), 0, 255);
    s.serialEnd = std::clamp(intAt(t, ColSerialEnd), 0, 255);
    s.serialValue = int32At(t, ColSerialValue);
    s.masterSerial = t.boolean(ColMasterSerial);
    s.masterFile = t.text(ColMasterFile);
    s.incCount = int32At(t, ColIncCount);
    s.incBy = int32At(t, ColIncBy);
    s.incEvery = int32At(t, ColIncEvery);
}

void writeSerial(dbf::DbfTable& t, const tAutoIncRec& s)
{
    t.setNumber(ColSerialStart, s.serialStart);
    t.setNumber(ColSerialEnd, s.serialEnd);
    t.setNumber(ColSerialValue, s.serialValue);
    t.setBoolean(ColMasterSerial, s.masterSerial);
    t.setText(ColMasterFile, s.masterFile);
    t.setNumber(ColIncCount, s.incCount);
    t.setNumber(ColIncBy, s.incBy);
    t.setNumber(ColIncEvery, s.incEvery);
}

bool noRotation(FieldType t) { return t == FieldType::Journal || t >= FieldType::Box; }

bool seekFieldNum(dbf::DbfTable& table, int fieldNum)
{
    for (bool more = table.first(); more; more = table.next())
        if (table.integer(ColFieldNum) == fieldNum)
            return true;
    return false;
}

bool emptyTable(dbf::DbfTable& table, std::string* error)
{
    dbf::DbfStatus status;
    if (table.isExclusive()) {
        status = table.zap();
    } else {
        for (bool more = table.first(); more && status.ok(); more = table.next())
            status = table.deleteRecord();
    }
    if (!status.ok() && error)
        *error = status.message();
    return status.ok();
}

} // namespace

void readFieldRow(dbf::DbfTable& table, pFastRec& f, Reporter* reporter, bool moveDataToLongData)
{
    if (const auto type = fieldTypeFromName(table.text(ColFieldType)))
        f.type = *type;
    if (const auto density = densityFromName(table.text(ColDensity)))
        f.density = *density;
    f.options = tOptsCtl::fromStoredText(table.text(ColOptions));
    f.attr.attributes = AttributeSet::fromStoredText(table.text(ColAttributes));

    f.mainFont.name = table.text(ColFontName);
    f.mainFont.height = intAt(table, ColFontSize);
    readHriColumns(table, f, reporter);

    readData(table, f, moveDataToLongData);

    f.fieldNum = intAt(table, ColFieldNum);
    f.left = table.number(ColLeft);
    f.top = table.number(ColTop);
    f.right = table.number(ColRight);
    f.bottom = table.number(ColBottom);
    if (isRectangleType(f.type)) {
        orderRectangle(f);
    } else {
        f.width = 0;
        f.height = 0;
    }

    FieldFont& styled = styleColumnsAreHri(f.type) ? f.hriFont : f.mainFont;
    styled.style = uint8_t(intAt(table, ColFontStyle) & 0x0F);
    styled.color = colorAt(table, ColFontColor);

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
}

void writeFieldRow(dbf::DbfTable& table, const pFastRec& f, int fieldNum, Reporter* reporter)
{
    table.setText(ColFieldType, fieldTypeName(f.type));
    table.setText(ColDensity, densityName(f.density));
    table.setText(ColOptions, fitNameList(f.options.toStoredText()));
    table.setText(ColAttributes, fitNameList(f.attr.attributes.toStoredText()));
    table.setText(ColFontName, f.mainFont.name);
    table.setNumber(ColFontSize, f.mainFont.height);

    // The column a type does not use is cleared, so a row never carries stale data that a
    // later load could take for the field's own.
    const std::string stored = encodeCodeEscapes(f.data);
    if (usesLongData(f.type)) {
        table.setText(ColLongData, stored);
        table.setText(ColData, "");
    } else {
        table.setText(ColData, usesData(f.type) ? fitStoredData(stored) : std::string());
        table.setText(ColLongData, "");
    }

    table.setNumber(ColFieldNum, fieldNum);
    double right = f.right;
    double bottom = f.bottom;
    if (isRectangleType(f.type)) {
        right = f.left + f.width;
        bottom = f.top + f.height;
    }
    table.setNumber(ColLeft, f.left);
    table.setNumber(ColTop, f.top);
    table.setNumber(ColRight, right);
    table.setNumber(ColBottom, bottom);
    table.setText(ColValidChars, f.validChars);

    const FieldFont& styled = styleColumnsAreHri(f.type) ? f.hriFont : f.mainFont;
    table.setNumber(ColFontStyle, styled.style);
    table.setNumber(ColFontColor, colorValue(styled.color));
    const int rotation = f.type == FieldType::Line
        ? f.rotation
        : std::clamp(f.mainFont.rotation, 0, kMaxRotationWritten);
    table.setNumber(ColRotation, rotation);

    table.setBoolean(ColHasLinks, f.attr.link.hasLinks);
    table.setNumber(ColLinkCount, f.attr.link.linkCount);
    writeSerial(table, f.attr.autoInc);
    table.setNumber(ColWidth, f.attr.width);
    table.setNumber(ColFillColor, colorValue(f.attr.fillColor));
    table.setNumber(ColFillBrush, f.attr.fillBrush);
    table.setNumber(ColLength, f.length);
    table.setNumber(ColColor, colorValue(f.attr.lineColor));
    table.setText(ColPrompt, f.prompt);

    if (table.columnIndex(kHriSizeColumn) < 0)
        showText(reporter, kTextNoHriSizeToWrite);
    else
        table.setNumber(kHriSizeColumn, f.hriFont.height);
    if (table.columnIndex(kHriNameColumn) < 0)
        showText(reporter, kTextNoHriNameToWrite);
    else
        table.setText(kHriNameColumn, f.hriFont.name);
}

bool ReadRecordIntoWorkingField(dbf::DbfTable& table, tWorkingField& field, int fieldNum,
                                Reporter* reporter)
{
    if (!seekFieldNum(table, fieldNum))
        return false;
    readFieldRow(table, field, reporter);
    return true;
}

bool WriteWorkingFieldIntoRecord(dbf::DbfTable& table, const tWorkingField& field, int fieldNum,
                                 int currentField, Reporter* reporter)
{
    const int number = fieldNum == 0 ? currentField : fieldNum;
    if (number == 0) {
        showText(reporter, kTextFieldNumIsZero);
        return false;
    }
    if (!seekFieldNum(table, number) && !table.append().ok())
        return false;
    writeFieldRow(table, field, number, reporter);
    return table.post().ok();
}

void LoadTableIntoFieldList(dbf::DbfTable& table, FieldList& list, Reporter* reporter)
{
    list.clear();
    for (bool more = table.first(); more; more = table.next()) {
        pFastRec entry;
        readFieldRow(table, entry, reporter, true);
        list.entries().push_back(std::move(entry));
    }
    list.setModified(false);
}

bool SaveFieldListIntoTable(FieldList& list, dbf::DbfTable& table, Reporter* reporter,
                            std::string* error)
{
    const int remembered = list.currentField();
    if (!emptyTable(table, error))
        return false;
    for (const pFastRec& entry : list.entries()) {
        if (entry.fieldNum == 0) {
            showText(reporter, kTextFieldNumIsZero);
            continue;
        }
        dbf::DbfStatus status = table.append();
        if (status.ok()) {
            table.setNumber(ColFieldNum, entry.fieldNum);
            status = table.post();
        }
        if (status.ok()) {
            list.setCurrentField(entry.fieldNum);
            writeFieldRow(table, entry, entry.fieldNum, reporter);
            status = table.post();
        }
        if (!status.ok()) {
            if (error)
                *error = status.message();
            list.setCurrentField(remembered);
            return false;
        }
    }
    list.setCurrentField(remembered);
    list.setModified(false);
    return true;
}

} // namespace sk
