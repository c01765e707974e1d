/*
 * Runs the field editing dialogs modally. FieldDialogs owns one form of each kind and gives Field
 * Control and Group Control the same attribute editor and font chooser. Each Show function wraps
 * the modal run in a ModalScope, so aroundModal hears true before the dialog and false after it.
 * ShowFieldAttributes edits a copy of the attribute block and records an undo step only after OK,
 * just before it writes the block back.
 */
#include "edit/ui/FieldDialogs.h"

#include "model/Reporter.h"
#include "platform/Cp1252.h"

namespace sk {

namespace {

// Calls the hook with true on construction and with false on destruction, including early returns.
// It holds a reference, so the std::function must outlive the scope; the callers pass the
// FieldDialogs member.
class ModalScope {
public:
    explicit ModalScope(const std::function<void(bool)>& around)
        : around_(around)
    {
        if (around_)
            around_(true);
    }
    ~ModalScope()
    {
        if (around_)
            around_(false);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    const std::function<void(bool)>& around_;
};

QString caption(const Reporter& reporter, int number)
{
    return fromCp1252(reporter.GetMessageText(number));
}

// Gives none for a field type without a page (Blank) or when the dialog is cancelled. Only a copy
// of the block is edited, so the field is untouched until the caller stores the result.
std::optional<tAttrCtl> editFieldBlock(FieldDialogs& dialogs, const pFastRec& field)
{
    const std::optional<AttributesPage> page = attributesPageForField(field.type);
    if (!page)
        return std::nullopt;
    tAttrCtl block = field.attr;
    if (!ShowAttributes(dialogs.attributes(), block, *page, caption(dialogs.reporter(), kMsgFieldAttributes),
            true, field.type, field.data))
        return std::nullopt;
    return block;
}

} // namespace

FieldDialogs::FieldDialogs(Reporter& reporter, const Settings* settings, QWidget* parent)
    : reporter_(reporter)
    , settings_(settings)
    , attributes_(reporter, parent)
    , fieldControl_(parent)
    , groupControl_(parent)
    , textFont_(parent)
{
    attributes_.setSettings(settings_);
    // Both lambdas capture this. The forms that hold them are members of this object, so they
    // cannot outlive it.
    auto editBlock = [this](const pFastRec& field) { return editFieldBlock(*this, field); };
    auto chooseFont = [this](const FieldFont& font) { return textFont_.Execute(font); };
    fieldControl_.editAttributes = editBlock;
    fieldControl_.chooseTextFont = chooseFont;
    groupControl_.editAttributes = editBlock;
    groupControl_.chooseTextFont = chooseFont;
}

bool ShowActiveToolOptions(FieldDialogs& dialogs, tAttrCtl& toolBlock, AttributesPage page)
{
    const ModalScope scope(dialogs.aroundModal);
    // Opens the page outside field mode under caption 112. The function returns true only on OK,
    // when the tool block has been written.
    return ShowAttributes(
        dialogs.attributes(), toolBlock, page, caption(dialogs.reporter(), kMsgActiveToolOptions), false);
}

bool ShowFieldAttributes(FieldDialogs& dialogs, const FieldDialogContext& context, int number)
{
    // An unknown field number opens nothing and leaves aroundModal unnotified.
    if (!context.list || !context.list->contains(number))
        return false;
    const ModalScope scope(dialogs.aroundModal);
    const std::optional<tAttrCtl> block = editFieldBlock(dialogs, context.list->at(number));
    if (!block)
        return false;
    pFastRec& field = context.list->at(number);
    // Recording happens only after OK, so a cancelled dialog leaves the undo history untouched.
    // Class 0 lets tUndo derive the class from the field's type.
    if (context.undo)
        context.undo->Record(undo::kChange, 0, field.type, nullptr, &field, context.currentFieldType);
    field.attr = *block;
    // Refreshes the field's data after the new attributes are stored.
    RefreshFieldData(field, context.reporter);
    context.list->setModified();
    if (context.updateCanvas)
        context.updateCanvas(2);
    return true;
}

FieldControlResult ShowFieldControl(
    FieldDialogs& dialogs, const FieldDialogContext& context, int number, bool newField)
{
    TFldCtlForm& form = dialogs.fieldControl();
    // A form that refuses to begin is never shown, and the hook does not hear about it.
    if (!form.begin(context, number, newField))
        return FieldControlResult::Cancel;
    const ModalScope scope(dialogs.aroundModal);
    form.exec();
    return form.outcome();
}

GroupControlResult ShowGroupControl(FieldDialogs& dialogs, const FieldDialogContext& context)
{
    TGrpCtlForm& form = dialogs.groupControl();
    if (!form.begin(context))
        return GroupControlResult::Cancel;
    const ModalScope scope(dialogs.aroundModal);
    form.exec();
    return form.outcome();
}

std::optional<FieldFont> ShowTextFont(FieldDialogs& dialogs, const FieldFont& font)
{
    const ModalScope scope(dialogs.aroundModal);
    return dialogs.textFont().Execute(font);
}

} // namespace sk
