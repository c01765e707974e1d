#pragma once
// The "Attributes" dialog: one notebook page of check boxes, number boxes, colour buttons and
// choices over an attribute block, bound to AttributesState, which holds every rule.
#include "edit/Toolsdlg.h"

#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace sk {

class Reporter;
class Settings;

class TToolDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TToolDlg(Reporter& reporter, QWidget* parent = nullptr);

    // Callers switch field mode on for one use on a field (or group), off for tool defaults.
    void setFieldMode(bool on) { fieldMode_ = on; }
    bool fieldMode() const { return fieldMode_; }
    void setSettings(const Settings* settings) { settings_ = settings; }

    // Fills the page from `block` (for a field, with its type and stored data).
    void load(const tAttrCtl& block, AttributesPage page, FieldType fieldType = FieldType::Blank,
        std::string_view fieldData = {});
    // The block as OK stored it (the loaded block until then).
    const tAttrCtl& block() const { return block_; }

    // The notebook's tab strip: callers hide it (0) while the dialog is shown, restore 21.
    void setTabStripHeight(int height);
    QWidget* currentPage() const;
    AttributesState& state() { return state_; }

    // Replaceable for tests and for the prompted-printing program (where "File:" does nothing).
    std::function<std::optional<std::string>()> chooseMasterFile; // "Specify Master Serial File"
    std::function<void(const std::string& file)> editMasterFile; // "Edit Master Serial File"
    std::function<std::optional<Rgb>(Rgb current)> chooseColor; // the colour dialog
    MasterFileAccess files;

    void accept() override;

private:
    struct PageWidgets {
        std::map<AttrCheck, QCheckBox*> checks;
        std::map<AttrNumber, QLineEdit*> numbers;
        std::map<AttrButton, QPushButton*> buttons;
        std::map<AttrChoice, QButtonGroup*> choices;
        QFrame* lineSample = nullptr;
        QFrame* fillSample = nullptr;
        QLabel* masterFileLabel = nullptr;
    };

    void buildPage(AttributesPage page);
    void sync();
    void checkToggled(AttrCheck c, bool on);
    void buttonClicked(AttrButton b);
    void chooseFile();

    Reporter& reporter_;
    const Settings* settings_ = nullptr;
    bool fieldMode_ = false;
    AttributesState state_;
    tAttrCtl block_;
    QTabWidget* notebook_ = nullptr;
    std::map<AttributesPage, PageWidgets> pages_;
};

// Shows the Attributes dialog on `block` with `caption` (catalogue 112 for tool options, 90 for
// a field or group), the tab strip hidden meanwhile. On OK the block holds what was chosen and
// true is returned.
bool ShowAttributes(TToolDlg& dialog, tAttrCtl& block, AttributesPage page, const QString& caption,
    bool fieldMode = false, FieldType fieldType = FieldType::Blank, std::string_view fieldData = {});

} // namespace sk
