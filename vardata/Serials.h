#pragma once
// Serial numbers, master serials, dates and times of text and barcode fields: the text a field
// shows and prints, the step after each label, and keeping the advanced serials after a run.
#include "model/FieldList.h"
#include "vardata/VarDataContext.h"

#include <string>
#include <string_view>

namespace sk {

inline constexpr int kMsgSerialNegative = 86;   // a serial would become negative (once per run)
inline constexpr int kMsgMasterFileMissing = 181;

// Sets a field's data text and parses its serial record again (marks, or the master file).
void setFieldData(pFastRec& field, std::string_view data, const VarDataContext& context);

// Prepares a field for printing: a field without a valid serial marker (1 to 9 digits between
// the first "!" and the next) that is not a master serial gets the record without serial.
void prepareSerialForPrint(pFastRec& field);

// The text to show or print for the field's current data text: marks removed (or the master
// file's text), zero suppression, then the date and time options.
std::string textForOutput(const pFastRec& field, const VarDataContext& context);

// `value` right-aligned in `width` characters with leading zeros; only the rightmost `width`
// digits of a longer number are kept (999 + 1 in three digits gives "000").
std::string formatSerial(int64_t value, int width);

// One step of every serial of the list, in list order (after each label, or each page for the
// overlay fields).
void AdvanceSerials(FieldList& fields, const VarDataContext& context);
// One step of one field; true when its data text changed.
bool advanceSerial(pFastRec& field, const VarDataContext& context);

// After a print run: for every text or barcode field (types 1 to 9) of the working copy that
// has a serial and not "Auto-Inc Reset", the data text and serial record go back to the
// template's field of the same number. Returns whether any field was copied.
bool keepSerials(const FieldList& printed, FieldList& templateFields);

} // namespace sk
