// The main window's "Form Setup": Form "&Setup", the tool bar's "FormSetup" and the context menus'
// "Form" open the dialog on the open template's form-data record; after OK the canvas takes the
// new label size and the rulers are laid out again.
#include "shell/ui/KovControl.h"

#include "model/FieldRow.h"
#include "model/ProgramContext.h"
#include "print/FormSetup.h"
#include "print/ui/FormSetupDlg.h"
#include "render/ui/FieldsForm.h"

#include <fstream>
#include <iterator>

namespace sk {
namespace {

std::string fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

void TKOVcontrol::FormSetupClick()
{
    // The fitting check measures the label layer: the canvas' list in label view, else the table.
    session_->WriteBack();
    FieldList tableLabels;
    const FieldList* labels = &session_->fields();
    if (session_->view().mode() != ViewMode::Label) {
        dbf::DbfTable table;
        if (table.open(ctx_.file("savelbl.dbf")))
            LoadTableIntoFieldList(table, tableLabels, nullptr);
        labels = &tableLabels;
    }
    bool centimetres = session_->view().centimetres();
    FormSetupEnv env;
    env.programDir = ctx_.programDir;
    env.reporter = ctx_.reporter;
    env.settings = ctx_.settings;
    env.printer = &printer();
    env.labelFields = labels;
    env.files = &session_->files();
    env.centimetres = &centimetres;
    env.openHelp = [this](const std::string& topic) { showHelpTopic(QString::fromStdString(topic)); };
    const std::string before = fileBytes(ctx_.file("formdata.dbf"));
    bool ok = false;
    runModal([&] { ok = ShowFormSetup(env, this); });
    session_->view().setCentimetres(centimetres);
    // The stock travels with the template: a changed record is an unsaved change.
    if (ok && fileBytes(ctx_.file("formdata.dbf")) != before)
        session_->setModified(true);
    syncCanvas();
    refresh();
}

} // namespace sk
