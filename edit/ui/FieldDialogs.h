#pragma once
// The field dialogs of the designer, created once and reused, and the one command per dialog
// that the menus, the tool bar, the canvas's right button, the tools, tests and the automation
// service call to open it.
#include "edit/FieldDialogContext.h"
#include "edit/Fldctl.h"
#include "edit/Grpctl.h"
#include "edit/ui/FldCtlForm.h"
#include "edit/ui/GrpCtlForm.h"
#include "edit/ui/TextFontDlg.h"
#include "edit/ui/ToolDlg.h"

#include <functional>
#include <optional>

class QWidget;

namespace sk {

class Reporter;
class Settings;

// The dialogs are members with `parent` as their parent window: keep FieldDialogs a member of
// that window (members go before the window deletes its children).
class FieldDialogs {
public:
    FieldDialogs(Reporter& reporter, const Settings* settings, QWidget* parent = nullptr);

    TToolDlg& attributes() { return attributes_; }
    TFldCtlForm& fieldControl() { return fieldControl_; }
    TGrpCtlForm& groupControl() { return groupControl_; }
    TTextFontDlg& textFont() { return textFont_; }
    Reporter& reporter() { return reporter_; }

    // Called with true before a dialog opens modally and false after it closed (the main window
    // clears the drag layer, hides cross hairs and the palette meanwhile).
    std::function<void(bool opening)> aroundModal;

private:
    Reporter& reporter_;
    const Settings* settings_;
    TToolDlg attributes_;
    TFldCtlForm fieldControl_;
    TGrpCtlForm groupControl_;
    TTextFontDlg textFont_;
};

// "Active Tool Options": the Attributes dialog (caption catalogue 112) on a tool's defaults.
bool ShowActiveToolOptions(FieldDialogs& dialogs, tAttrCtl& toolBlock, AttributesPage page);

// The Attributes dialog (caption catalogue 90, field mode) on field `number`'s block; on OK the
// field takes the block and its data is refreshed.
bool ShowFieldAttributes(FieldDialogs& dialogs, const FieldDialogContext& context, int number);

// "Field Control" on field `number` (the creating tools pass newField). OK (1) or Cancel (2);
// after OK the dialog's x(), y() and pictureFile() hold the position and picture file.
FieldControlResult ShowFieldControl(
    FieldDialogs& dialogs, const FieldDialogContext& context, int number, bool newField = false);

// "Group Control" on the selected fields: Done (1), Cancel (2) or Delete (3). On Delete the
// caller deletes the selected fields.
GroupControlResult ShowGroupControl(FieldDialogs& dialogs, const FieldDialogContext& context);

// "Text Font": the font chosen with its rotation, none when cancelled.
std::optional<FieldFont> ShowTextFont(FieldDialogs& dialogs, const FieldFont& font);

} // namespace sk
