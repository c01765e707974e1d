/*
 * Adapts the template's working set of dBase tables in the program directory to the print engine's
 * PrintTemplate interface. The sheet layout and the printer class are read fresh from the formdata
 * table on every call. Field lists are loaded from and stored to the work tables. After a run,
 * keepSerials merges the printed fields into the savelbl and saveovl tables and then saves the
 * template through the callback; keepError_ records the first reason the serials did not stick. A
 * table that fails to open or save is reported through the reporter and treated as empty or not
 * stored.
 */
#include "print/TemplatePrinting.h"

#include "model/BDEDataUnit.h"
#include "model/FieldRow.h"
#include "model/FormData.h"
#include "model/Reporter.h"
#include "vardata/Serials.h"

namespace sk {

WorkingSetTemplate::WorkingSetTemplate(BDEDataUnit& tables, Reporter* reporter,
    std::function<int()> detectedClass, std::function<bool()> saveTemplate)
    : tables_(tables)
    , reporter_(reporter)
    , detectedClass_(std::move(detectedClass))
    , saveTemplate_(std::move(saveTemplate))
{
}

std::filesystem::path WorkingSetTemplate::table(const char* name) const
{
    // Each table name maps to "<name>.dbf" directly inside the program directory.
    return tables_.programDir() / (std::string(name) + ".dbf");
}

SheetLayout WorkingSetTemplate::sheet()
{
    const FormData form(table("formdata"), reporter_);
    SheetLayout s;
    s.columns = form.columns();
    s.rows = form.rows();
    s.colOffset = form.columnOffset();
    s.rowOffset = form.rowOffset();
    s.leftMargin = form.leftMargin();
    s.topMargin = form.topMargin();
    s.labelWidth = form.labelWidth();
    s.labelHeight = form.labelHeight();
    return s;
}

int WorkingSetTemplate::printerClass()
{
    const FormData form(table("formdata"), reporter_);
    // Without a detection callback, 0 is passed on as the detected class.
    return form.printerClass(detectedClass_ ? detectedClass_() : 0);
}

void WorkingSetTemplate::prepareWorkTables()
{
    tables_.CopyFieldTablesToWork();
}

FieldList WorkingSetTemplate::load(const char* name) const
{
    FieldList list;
    dbf::DbfTable t;
    // When the table will not open, the message is shown and an empty list is returned, so callers
    // get no fields rather than an error.
    if (const dbf::DbfStatus st = t.open(table(name)); !st) {
        if (reporter_)
            reporter_->ShowText(st.message());
        return list;
    }
    LoadTableIntoFieldList(t, list, reporter_);
    return list;
}

bool WorkingSetTemplate::store(const char* name, FieldList list) const
{
    dbf::DbfTable t;
    if (const dbf::DbfStatus st = t.open(table(name)); !st) {
        if (reporter_)
            reporter_->ShowText(st.message());
        return false;
    }
    std::string error;
    if (!SaveFieldListIntoTable(list, t, reporter_, &error)) {
        if (reporter_)
            reporter_->ShowText(error);
        return false;
    }
    return true;
}

FieldList WorkingSetTemplate::loadLabelFields()
{
    return load("worklbl");
}
FieldList WorkingSetTemplate::loadOverlayFields()
{
    return load("workovl");
}

void WorkingSetTemplate::storeWorkFields(const FieldList& labels, const FieldList& overlay)
{
    store("worklbl", labels);
    store("workovl", overlay);
}

void WorkingSetTemplate::keepSerials(const FieldList& labels, const FieldList& overlay)
{
    keepError_.clear();
    bool changed = false;
    for (const auto& [printed, name] :
        { std::pair { &labels, "savelbl" }, std::pair { &overlay, "saveovl" } }) {
        // A false result from sk::keepSerials means this table has nothing to update, so it is
        // neither stored nor counted as changed.
        FieldList kept = load(name);
        if (!sk::keepSerials(*printed, kept))
            continue;
        // When both tables fail, the message names the last table that failed.
        if (store(name, kept))
            changed = true;
        else
            keepError_ = std::string("The serials printed cannot be kept in ") + name + ".dbf";
    }
    // The template is saved only when a table actually changed. A failed save is recorded only
    // when no table error was recorded first.
    if (changed && saveTemplate_ && !saveTemplate_() && keepError_.empty())
        keepError_ = "The template file was not saved with the serials printed";
}

std::string WorkingSetTemplate::serialsCannotBeKept()
{
    bool anySerial = false;
    for (const char* name : { "savelbl", "saveovl" }) {
        const FieldList fields = load(name);
        FieldList copy = fields;
        // The call comes before the || so that both tables are always loaded and checked.
        anySerial = sk::keepSerials(fields, copy) || anySerial;
    }
    // Without any serial in the save tables, or without a save check, the run may go ahead.
    if (!anySerial || !saveCheck_)
        return {};
    return saveCheck_();
}

bool WorkingSetTemplate::setAutoFitting(bool on)
{
    // The previous setting is returned so that the caller can restore it afterwards.
    const bool was = autoFitting_;
    autoFitting_ = on;
    return was;
}

} // namespace sk
