#pragma once
// Reading and writing one field table row, and loading and saving a whole field list.
#include "model/FieldList.h"
#include "model/FieldRec.h"
#include "model/FieldRecordLayout.h"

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
void readFieldRow(dbf::DbfTable& table, pFastRec& field, Reporter* reporter,
                  bool moveDataToLongData = false);

// Writes `field` into the table's current row (not posted), numbered `fieldNum`.
void writeFieldRow(dbf::DbfTable& table, const pFastRec& field, int fieldNum, Reporter* reporter);

// Scans the table from its first row for the row numbered `fieldNum` and reads it into the
// working field; false (nothing loaded) when there is none.
bool ReadRecordIntoWorkingField(dbf::DbfTable& table, tWorkingField& field, int fieldNum,
                                Reporter* reporter);

// Writes the working field into the row numbered `fieldNum` (0: `currentField`), appending the
// row when absent, and posts it. A number of 0 after that shows "fldnum is 0!" and writes
// nothing. Returns whether the row was written and posted.
bool WriteWorkingFieldIntoRecord(dbf::DbfTable& table, const tWorkingField& field, int fieldNum,
                                 int currentField, Reporter* reporter);

// Empties `list` and creates one entry per row, in row order.
void LoadTableIntoFieldList(dbf::DbfTable& table, FieldList& list, Reporter* reporter);

// Deletes every row of the table (a zap when it is open exclusively, else each row is marked
// deleted) and writes one row per entry, in list order; the list is then unchanged-marked and
// its current field kept. Returns false with the engine's message in `error` on a failure.
bool SaveFieldListIntoTable(FieldList& list, dbf::DbfTable& table, Reporter* reporter,
                            std::string* error = nullptr);

} // namespace sk
