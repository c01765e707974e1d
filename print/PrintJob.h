#pragma once
// The parameters of one print run and the seams through which the engine reaches the open
// template, the variable data and whoever watches the run.
#include "model/FieldList.h"
#include "print/FormLayout.h"
#include "vardata/ImportJob.h"

#include <optional>
#include <string>

namespace sk {

struct PrintJob {
    int labelsToPrint = 1; // 1..9999999
    int pageCopies = 1;
    int startLabel = 1;
    int startRecord = 1; // import only
    int useRecords = 0; // import only; 0 continues to the end of the data
    bool scanFirst = true; // import only
};

// The open template as the print engine needs it: its sheet layout and its field tables, which
// a run copies to work tables first and draws from those.
class PrintTemplate {
public:
    virtual ~PrintTemplate() = default;
    virtual SheetLayout sheet() = 0;
    virtual int printerClass() = 0;
    // Copies the save tables to the work tables.
    virtual void prepareWorkTables() = 0;
    virtual FieldList loadLabelFields() = 0; // from the label work table
    virtual FieldList loadOverlayFields() = 0; // from the overlay work table
    virtual void storeWorkFields(const FieldList& labels, const FieldList& overlay) = 0;
    // Copies the advanced serials back into the template's tables (unless "Auto-Inc Reset") and
    // saves the template file.
    virtual void keepSerials(const FieldList& labels, const FieldList& overlay) = 0;
    // Why the last keepSerials did not reach the template file; empty when it did.
    virtual std::string keepSerialsError() const { return {}; }
    // Why serials a run advances could not be kept (the template file cannot be written);
    // empty when they can, or when the template has no serial to keep. Asked before the first
    // label, so a run never prints numbers it cannot record.
    virtual std::string serialsCannotBeKept() { return {}; }
    // Switches auto fitting of the form setup; returns whether it was on.
    virtual bool setAutoFitting(bool on) = 0;
};

// Variable text of the fields: prepared before drawing, advanced after each label.
class FieldPreparer {
public:
    virtual ~FieldPreparer() = default;
    // Serial records checked for printing (once per run, after loading).
    virtual void startRun(FieldList& fields) = 0;
    // Fills every field's print data and shown text (serials, dates, links, check characters,
    // font strings).
    virtual void refresh(FieldList& fields) = 0;
    // Before the fields of a printing run are drawn: takes the numbers no other run may print
    // (master serials). Returns the message text when one cannot be taken (the message was
    // shown); the run then stops without drawing them.
    virtual std::optional<std::string> takeSerials(FieldList& /*fields*/) { return std::nullopt; }
    // One step of every serial.
    virtual void advance(FieldList& fields) = 0;
};

// Whoever watches a run: the progress window, the message pump, the stop button.
class PrintMonitor {
public:
    virtual ~PrintMonitor() = default;
    virtual void started(const std::string& printerName) { }
    virtual void labelPrinted(int labelsPrinted) { }
    // The label just drawn, by sheet position.
    virtual void labelDrawn(int row, int column) { }
    virtual void pageStarted(int pageCount) { }
    // Pumps pending window messages; true once the stop button was used.
    virtual bool stopRequested() { return false; }
    virtual void finished() { }
};

// The print/import status log and the scan gauge. Import problems arrive through statusAdd
// (catalogue number, detail, data line); the engine adds its own lines (scanning, printing,
// done, cancelled). The programs implement it over the system-support library's status
// window; a run with the log silenced (print mode, automation, preview) never calls it.
class PrintStatusLog : public ImportLog {
public:
    virtual void open() { }
    virtual void close() { }
    // The gauge of a scan pass, showing the percentage of the data file read.
    virtual void gaugeInit() { }
    // True when the user cancelled the gauge.
    virtual bool gaugeStep(int /*percent*/) { return false; }
    virtual void gaugeClose() { }
};

} // namespace sk
