/*
 * Holds one open template for the main window: the working set of tables, the file controller
 * files_, the view state and the field list of the current view. The list is read from and written
 * to savelbl.dbf or saveovl.dbf, chosen by view mode. StartupLoad, OpenChosen and NewTemplate load
 * a template, reload the label list and clear "Modified"; Save, SaveAs and SwitchView first write
 * the list back and stop when that fails. files_ calls back through the FilectlHost methods, which
 * reach the optional hooks, recent_ and recordTableExists_. Form-setup values are read afresh from
 * formdata.dbf on each call.
 */
#include "shell/DesignerSession.h"

#include "model/FieldRow.h"
#include "model/FormData.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/SerialMarker.h"
#include "model/Settings.h"

namespace sk {

// Members are built in declaration order: templateTables_ uses tables_, and files_ uses
// templateTables_ and this session as its host, so that order must stay.
DesignerSession::DesignerSession(ProgramContext& context, Hooks hooks, FilectlOptions options)
    : ctx_(context)
    , hooks_(std::move(hooks))
    , tables_(context.programDir, context.reporter)
    , templateTables_(tables_)
    , files_(context, templateTables_, *this, std::move(options))
{
}

std::string DesignerSession::fieldTableName() const
{
    // Overlay view uses saveovl.dbf; every other mode uses savelbl.dbf.
    return view_.mode() == ViewMode::Overlay ? "saveovl.dbf" : "savelbl.dbf";
}

bool DesignerSession::loadFieldTable()
{
    // The current field index is kept across the reload; when the table cannot be opened the list
    // stays empty and the index is not restored.
    const int current = fields_->currentField();
    fields_->clear();
    dbf::DbfTable table;
    if (const dbf::DbfStatus s = table.open(ctx_.file(fieldTableName())); !s) {
        if (ctx_.reporter)
            ctx_.reporter->ShowText(s.message());
        return false;
    }
    const bool ok = LoadTableIntoFieldList(table, *fields_, ctx_.reporter);
    // The index is restored even when loading reported an error.
    fields_->setCurrentField(current);
    return ok;
}

bool DesignerSession::WriteBack()
{
    dbf::DbfTable table;
    if (const dbf::DbfStatus s = table.open(ctx_.file(fieldTableName())); !s) {
        if (ctx_.reporter)
            ctx_.reporter->ShowText(s.message());
        return false;
    }
    // Writing back marks the list unchanged; the template stays modified until it is saved.
    modified_ = modified();
    std::string error;
    if (!SaveFieldListIntoTable(*fields_, table, ctx_.reporter, &error)) {
        if (ctx_.reporter && !error.empty())
            ctx_.reporter->ShowText(error);
        return false;
    }
    return true;
}

void DesignerSession::useFieldList(FieldList& list)
{
    // The current fields are copied into the caller's list, and later edits go to that list, so it
    // must outlive its use here.
    list = *fields_;
    fields_ = &list;
}

void DesignerSession::setModified(bool on)
{
    modified_ = on;
    fields_->setModified(on);
}

void DesignerSession::StartupLoad()
{
    if (ctx_.settings)
        recent_.load(*ctx_.settings);
    // Without settings the path is empty, the same empty path NewTemplate passes.
    const std::string path
        = ctx_.settings ? ctx_.settings->get(setting::program::templatePath) : std::string();
    files_.LoadStartupTemplate(path);
    view_.setMode(ViewMode::Label);
    // A load failure here is reported through the reporter only; start-up goes on.
    loadFieldTable();
    files_.ApplyVersionRules(*fields_);
    // Cleared after ApplyVersionRules, so changes those rules make do not count as edits.
    setModified(false);
    view_.setCentimetres(formUnitsCentimetres());
    view_.setShown();
}

bool DesignerSession::OpenChosen(const std::string& path)
{
    // On failure nothing else is touched, so view and fields stay on the previous template.
    if (!files_.OpenChosenTemplate(path))
        return false;
    view_.setMode(ViewMode::Label);
    fields_->setCurrentField(0);
    loadFieldTable();
    files_.ApplyVersionRules(*fields_);
    setModified(false);
    view_.setCentimetres(formUnitsCentimetres());
    return true;
}

void DesignerSession::NewTemplate()
{
    // Both field tables are emptied before the empty template is loaded, so the reload below finds
    // no fields.
    tables_.NewTemplateTables();
    view_.setMode(ViewMode::Label);
    fields_->setCurrentField(0);
    files_.LoadStartupTemplate(std::string());
    loadFieldTable();
    setModified(false);
    view_.setCentimetres(formUnitsCentimetres());
}

bool DesignerSession::Save()
{
    // The save runs only when the write-back succeeded; on either failure "Modified" is kept.
    if (!WriteBack() || !files_.SaveTemplate())
        return false;
    setModified(false);
    return true;
}

bool DesignerSession::SaveAs(const std::string& path)
{
    if (!WriteBack() || !files_.SaveTemplateAs(path))
        return false;
    setModified(false);
    return true;
}

bool DesignerSession::SwitchView(ViewMode mode)
{
    // Switching to the mode already shown writes nothing back.
    if (mode == view_.mode())
        return true;
    if (!WriteBack())
        return false;
    view_.setMode(mode);
    fields_->setCurrentField(0);
    return loadFieldTable();
}

bool DesignerSession::ReloadFields()
{
    return loadFieldTable();
}

double DesignerSession::labelWidth() const
{
    // Each call opens formdata.dbf anew; the size readers report through the reporter, while
    // formGeometry and the unit check pass no reporter.
    return FormData(ctx_.file("formdata.dbf"), ctx_.reporter).labelWidth();
}

double DesignerSession::labelHeight() const
{
    return FormData(ctx_.file("formdata.dbf"), ctx_.reporter).labelHeight();
}

DesignerSession::FormGeometry DesignerSession::formGeometry() const
{
    const FormData form(ctx_.file("formdata.dbf"), nullptr);
    FormGeometry g;
    g.labelWidth = form.labelWidth();
    g.labelHeight = form.labelHeight();
    // The paper is kept in tenths of a millimetre.
    if (form.paperWidth() > 0 && form.paperLength() > 0) {
        // Tenths of a millimetre divided by 254 give inches: 2100 becomes about 8.27. A zero or
        // negative size keeps the 8 x 10.5 default.
        g.pageWidth = form.paperWidth() / 254.0;
        g.pageHeight = form.paperLength() / 254.0;
    }
    return g;
}

bool DesignerSession::formUnitsCentimetres() const
{
    return FormData(ctx_.file("formdata.dbf"), nullptr).unitsAreCentimetres();
}

bool DesignerSession::setFormUnitsCentimetres(bool on)
{
    // The view's unit changes even when writing the form data then fails.
    view_.setCentimetres(on);
    return FormData(ctx_.file("formdata.dbf"), ctx_.reporter).setUnits(on);
}

MenuInputs DesignerSession::menuInputs(bool canUndo) const
{
    MenuInputs in;
    in.view = view_.mode();
    const pFastRec* current = fields_->find(fields_->currentField());
    in.hasCurrentField = current != nullptr;
    // The serial flag is checked only when there is a current field.
    in.currentFieldHasSerial = current && hasValidSerialMarker(current->data);
    in.recordTableExists = recordTableExists_;
    in.canUndo = canUndo;
    in.displayAllFieldNumbers = view_.displayAllFieldNumbers();
    // The import counts as connected when the current template names an import file.
    in.importConnected = !files_.CurrentTemplateInfo().importFile.empty();
    return in;
}

void DesignerSession::setBusy(bool busy)
{
    if (hooks_.busy)
        hooks_.busy(busy);
}

void DesignerSession::setCaption(const std::string& caption)
{
    if (hooks_.caption)
        hooks_.caption(caption);
}

void DesignerSession::openHelpTopic(const std::string& topic)
{
    if (hooks_.helpTopic)
        hooks_.helpTopic(topic);
}

std::optional<std::string> DesignerSession::askTemplateSavePath()
{
    // With no hook, no path is offered, the same as a cancelled choice.
    return hooks_.askSavePath ? hooks_.askSavePath() : std::nullopt;
}

} // namespace sk
