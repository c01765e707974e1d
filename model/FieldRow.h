#pragma once
// Reading and writing one field table row, and loading and saving a whole field list.
#include "model/FieldList.h"
#include "model/FieldRec.h"
#include "model/FieldRecordLayout.h"
#include "model/MessageNumbers.h"

namespace sk {

class Reporter;

// Fixed texts of internal conditions.
inline constexpr const char* kTextNoHriSize = "Cannot Find HRISize!";
inline constexpr const char* kTextNoHriName = "Cannot Find HRIName!";
inline constexpr const char* kTextNoHriSizeToWrite = "Cannot Find HRISize to write";
inline constexpr const char* kTextNoHriNameToWrite = "Cannot Find HRIName to write";
inline constexpr const char* kTextFieldNumIsZero = "fldnum is 0!";

// Reads the table's current row into `field`. An unknown type or density name leaves the
// previous value; missing HRI columns show their text and give 10 and "Arial". With
// `moveDataToLongData` (a list being loaded), a PDF417 or JRNL row with an empty `LongData`
// takes its data from `Data`, and the row is rewritten with that data in `LongData` and
// `Data` cleared.
// Fails (the rest of the row still read) when the memo data cannot be read.
dbf::DbfStatus readFieldRow(
    dbf::DbfTable& table, pFastRec& field, Reporter* reporter, bool moveDataToLongData = false);

// Writes `field` into the table's current row (not posted), numbered `fieldNum`; the first
// value the table refuses is the failure.
dbf::DbfStatus writeFieldRow(dbf::DbfTable& table, const pFastRec& field, int fieldNum, Reporter* reporter);

// Scans the table from its first row for the row numbered `fieldNum` and reads it into the
// working field; false (nothing loaded) when there is none.
bool ReadRecordIntoWorkingField(dbf::DbfTable& table, tWorkingField& field, int fieldNum, Reporter* reporter);

// Writes the working field into the row numbered `fieldNum` (0: `currentField`), appending the
// row when absent, and posts it. A number of 0 after that shows "fldnum is 0!" and writes
// nothing. Returns whether the row was written and posted.
bool WriteWorkingFieldIntoRecord(
    dbf::DbfTable& table, const tWorkingField& field, int fieldNum, int currentField, Reporter* reporter);

// Empties `list` and creates one entry per row, in row order, numbered 1..N in that order: a
// table whose numbers are not shows message 180 once with the first missing number and the
// list is renumbered (and marked changed), link markers following their fields. A row whose data cannot be
// read (a damaged memo file) shows the engine's message, leaves the list empty and returns false.
bool LoadTableIntoFieldList(dbf::DbfTable& table, FieldList& list, Reporter* reporter);

// Replaces the rows of the open table by one row per entry, in list order: the rows are
// written into a new table beside it, which takes the old one's place only when complete, so
// no deleted rows are left behind and a failure leaves the old table as it was. `table` is
// reopened the way it was open. The list is then unchanged-marked and its current field kept.
// Returns false with the engine's message in `error` on a failure.
bool SaveFieldListIntoTable(
    FieldList& list, dbf::DbfTable& table, Reporter* reporter, std::string* error = nullptr);

} // namespace sk
