#pragma once
// Serial numbers, master serials, dates and times of text and barcode fields: the text a field
// shows and prints, the step after each label, and keeping the advanced serials after a run.
#include "model/FieldList.h"
#include "model/MessageNumbers.h"
#include "vardata/VarDataContext.h"

#include <optional>
#include <string>
#include <string_view>

namespace sk {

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

// A master serial field takes a fresh number from its file at the first label of a print run:
// its interval count starts again at 0.
void startMasterSerial(pFastRec& field);

// Before a label (or the overlay) of a print run is drawn: every master serial field of the list
// that begins a new value (interval count 0) takes the number its file holds, under the file's
// lock, and the file steps on to the next; fields that name the same file take the same number.
// So the number on the label is one no other run can print. Returns the message text when a
// number cannot be taken (message 39 or 244 was shown with the file name); the label must then
// not be printed. Nothing happens while a preview is built.
std::optional<std::string> takeMasterSerials(FieldList& fields, const VarDataContext& context);

// How the step after a label treats master serial fields.
enum class MasterStep {
    StepFile, // step the file under its lock and hold its new number
    TakenBeforeLabel // the number was taken before the label (takeMasterSerials): count only
};

// One step of every serial of the list, in list order (after each label, or each page for the
// overlay fields); fields of one pass that name the same master file step it once. Returns the
// message text when a master file could not be stepped (message shown).
std::optional<std::string> AdvanceSerials(
    FieldList& fields, const VarDataContext& context, MasterStep masters = MasterStep::StepFile);
// One step of one field; true when its data text changed.
bool advanceSerial(pFastRec& field, const VarDataContext& context);

// After a print run: for every text or barcode field (types 1 to 9) of the working copy that
// has a serial and not "Auto-Inc Reset", the data text and serial record go back to the
// template's field of the same number. Returns whether any field was copied.
bool keepSerials(const FieldList& printed, FieldList& templateFields);

} // namespace sk
