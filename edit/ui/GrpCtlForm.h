#pragma once
// The "Group Control" dialog: aligns and restyles the selected fields, bound to
// GroupControlState, which holds every rule and the group undo steps.
#include "edit/FieldDialogContext.h"
#include "edit/Grpctl.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace sk {

class TGrpCtlForm final : public QDialog {
    Q_OBJECT
public:
    explicit TGrpCtlForm(QWidget* parent = nullptr);

    // Opens on the selected fields of the context's list; false without a selection.
    bool begin(const FieldDialogContext& context);
    GroupControlState* state() { return state_.get(); }
    // Done (1), Cancel (2) or Delete (3).
    GroupControlResult outcome() const { return outcome_; }

    // Set by the caller: the Attributes dialog (field mode) on the first selected field, and the
    // Text Font dialog.
    std::function<std::optional<tAttrCtl>(const pFastRec& field)> editAttributes;
    std::function<std::optional<FieldFont>(const FieldFont& font)> chooseTextFont;

    void reject() override;

private:
    void refreshButtons();
    void fontClicked();
    void attribsClicked();
    void finish(GroupControlResult result);

    FieldDialogContext context_;
    std::unique_ptr<GroupControlState> state_;
    GroupControlResult outcome_ = GroupControlResult::Cancel;
    QPushButton* font_ = nullptr;
    QPushButton* attribs_ = nullptr;
    QPushButton* undo_ = nullptr;
};

} // namespace sk
