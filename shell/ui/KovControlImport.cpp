// The main window's import commands: File "&Import" chooses the template's data file in
// "Select Data Import"; Edit "&Import Data File" (and the tool bar's "Edit Import Data", and
// "Edit" of "Print Labels") opens the connected ASCII file in the import data editor, or shows
// a dBASE file through the data-access library.
#include "shell/ui/KovControl.h"

#include "model/FieldRow.h"
#include "model/Filectl.h"
#include "model/MessageNumbers.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "print/ImportRun.h"
#include "print/PrintMode.h"
#include "vardata/Datactl.h"
#include "vardata/Impsel.h"
#include "vardata/ui/ImportEditorForm.h"
#include "vardata/ui/ImportSelectForm.h"

namespace sk {

namespace {

// Showing a file logs nothing.
class NoImportLog final : public ImportLog {
public:
    void statusAdd(int, const std::string&, int) override { }
};

} // namespace

const std::string& TKOVcontrol::importFile() const
{
    return session_->files().CurrentTemplateInfo().importFile;
}

TImportSelectForm& TKOVcontrol::importSelectForm()
{
    if (!importSelect_)
        importSelect_ = std::make_unique<TImportSelectForm>(this);
    return *importSelect_;
}

TImportEditorForm& TKOVcontrol::importEditor()
{
    if (importEditor_)
        return *importEditor_;
    importEditor_ = std::make_unique<TImportEditorForm>(ctx_.reporter, this);
    importEditor_->labelFields = [this] {
        if (session_->view().mode() == ViewMode::Label)
            return session_->fields();
        FieldList labels;
        dbf::DbfTable table;
        if (table.open(ctx_.programDir / "savelbl.dbf"))
            LoadTableIntoFieldList(table, labels, ctx_.reporter);
        return labels;
    };
    importEditor_->connectFile = [this](const std::string& file) { setImportFile(file); };
    importEditor_->viewDbase = [this](const std::string& file) { editImportFile(file, false); };
    return *importEditor_;
}

void TKOVcontrol::ImportClick()
{
    chooseImportFile();
}

void TKOVcontrol::ImportDataFileClick()
{
    if (!importFile().empty())
        editImportFile(importFile(), false);
}

std::optional<std::string> TKOVcontrol::chooseImportFile()
{
    const std::filesystem::path templateDir = std::filesystem::path(session_->templatePath()).parent_path();
    ImportSelection selection(importFile(), ctx_.programDir, ctx_.reporter, templateDir);
    std::optional<std::string> chosen;
    runModal([&] { chosen = importSelectForm().run(selection); });
    if (chosen)
        setImportFile(*chosen);
    return chosen;
}

void TKOVcontrol::setImportFile(const std::string& file)
{
    if (file == importFile())
        return;
    session_->files().SetImportFile(file);
    session_->setModified(true);
    refresh();
}

void TKOVcontrol::editImportFile(const std::string& file, bool modal)
{
    if (file.empty())
        return;
    NoImportLog log;
    Datactl data(ctx_, log);
    // Found where a print run finds it: as named, beside the template, in the program directory.
    data.connect(PrintModeImport(ctx_, file, session_->templatePath()).fileName);
    if (data.isDbase()) {
        TddbImportApi* tddb = printServices_->tddb;
        if (!tddb) {
            ctx_.reporter->ShowMessageBox(kMsgTableViewFailed, "the data-access library is not loaded");
            return;
        }
        runModal([&] { data.editDbase(*tddb); });
        return;
    }
    const std::optional<std::filesystem::path> found = data.resolveFileName();
    if (!found)
        return;
    TImportEditorForm& editor = importEditor();
    if (!editor.editFile(*found))
        return;
    if (modal) {
        editor.runModal();
        return;
    }
    editor.show();
    editor.raise();
    editor.activateWindow();
}

} // namespace sk
