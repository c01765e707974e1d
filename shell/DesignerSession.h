#pragma once
// The designer's open template, free of widgets: the working set of tables, the template file
// controller, the field list of the current view (label or overlay), the view state and the
// recent-files list. The main window's file and view commands call these; each writes the field
// list back to its table before a save or a view change, as every command must.
#include "model/BDEDataUnit.h"
#include "model/FieldList.h"
#include "model/Filectl.h"
#include "shell/DesignerState.h"

#include <functional>
#include <optional>
#include <string>

namespace sk {

struct ProgramContext;

class DesignerSession final : public FilectlHost {
public:
    // What the session needs from its window (each may be left empty).
    struct Hooks {
        std::function<void(const std::string& caption)> caption;
        std::function<void(bool busy)> busy;
        std::function<std::optional<std::string>()> askSavePath;
        std::function<void(const std::string& topic)> helpTopic;
    };

    explicit DesignerSession(ProgramContext& context, Hooks hooks = {}, FilectlOptions options = {});
    DesignerSession(const DesignerSession&) = delete;
    DesignerSession& operator=(const DesignerSession&) = delete;

    // The start-up load: the recent-files list, PROGRAM template (or the empty template) and
    // the label field list in label view. Geometry and colours are the window's.
    void StartupLoad();

    // The Open command once a file was chosen. On success the label view shows the new
    // template's label fields; on failure the previous template stays as it was.
    bool OpenChosen(const std::string& path);
    // New: both field tables emptied, label view, the empty template.
    void NewTemplate();
    // Writes the field list back and saves to the current file (asking for one through the
    // hook when there is none); "Modified" is cleared when the archive was written.
    bool Save();
    // Writes the field list back and saves under `path`.
    bool SaveAs(const std::string& path);

    // Writes the field list back to the table of the current view.
    bool WriteBack();
    // Label or overlay: the list is written back first, then the other table is loaded.
    bool SwitchView(ViewMode mode);
    // Reloads the list of the current view from its table (after a dialog changed the table).
    bool ReloadFields();

    // Unsaved changes: an edit since the last open, New or save, in either view.
    bool modified() const { return modified_ || fields_->modified(); }
    void setModified(bool on);

    // The field list of the current view: the session's own, or the one the canvas edits.
    FieldList& fields() { return *fields_; }
    const FieldList& fields() const { return *fields_; }
    void useFieldList(FieldList& list);
    DesignerView& view() { return view_; }
    const DesignerView& view() const { return view_; }
    RecentFiles& recent() { return recent_; }
    const RecentFiles& recent() const { return recent_; }
    TFileCtlForm& files() { return files_; }
    const std::string& templatePath() const { return files_.CurrentTemplatePath(); }
    bool recordTableExists() const { return recordTableExists_; }
    // The label size of the form setup (inches).
    double labelWidth() const;
    double labelHeight() const;
    // The label and the page of the form setup, inches (a page of unknown size: 8 x 10.5).
    struct FormGeometry {
        double labelWidth = 0, labelHeight = 0, pageWidth = 8.0, pageHeight = 10.5;
    };
    FormGeometry formGeometry() const;
    // The display unit of the form setup; setting it writes the form-data record.
    bool formUnitsCentimetres() const;
    bool setFormUnitsCentimetres(bool on);
    // The menu inputs that follow from the template and its current field.
    MenuInputs menuInputs(bool canUndo) const;
    ProgramContext& context() { return ctx_; }

    // FilectlHost
    void setBusy(bool busy) override;
    void setCaption(const std::string& caption) override;
    void addToPickList(const std::string& path) override { recent_.add(path); }
    void openHelpTopic(const std::string& topic) override;
    void setRecordDatabaseEditEnabled(bool enabled) override { recordTableExists_ = enabled; }
    std::optional<std::string> askTemplateSavePath() override;

private:
    bool loadFieldTable();
    std::string fieldTableName() const;

    ProgramContext& ctx_;
    Hooks hooks_;
    BDEDataUnit tables_;
    WorkingSetTables templateTables_;
    TFileCtlForm files_;
    FieldList ownFields_;
    FieldList* fields_ = &ownFields_;
    DesignerView view_;
    RecentFiles recent_;
    bool modified_ = false;
    bool recordTableExists_ = false;
};

} // namespace sk
