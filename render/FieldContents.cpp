#include "render/FieldContents.h"

#include "barcode/CheckChars.h"
#include "barcode/HumanReadable.h"
#include "vardata/Links.h"
#include "vardata/Serials.h"

namespace sk {
namespace {

bool takesVariableText(FieldType t)
{
    return t == FieldType::Text || isLinearBarcodeType(t) || t == FieldType::Pdf417 || t == FieldType::Journal;
}

} // namespace

std::string ContextDateTimes::shortDate() const { return shortDateText(context_.now(), context_.formats); }
std::string ContextDateTimes::longDate() const { return longDateText(context_.now(), context_.formats); }
std::string ContextDateTimes::time() const { return timeText(context_.now(), context_.formats); }

void FieldContents::refresh(FieldList& fields)
{
    for (pFastRec& f : fields.entries()) {
        if (takesVariableText(f.type))
            f.workData = textForOutput(f, context_);
        else
            f.workData = f.data;
    }
    ResolveReferences(fields, context_);
    for (pFastRec& f : fields.entries())
        encode(f);
}

void FieldContents::encode(pFastRec& f)
{
    if (f.workData == kLinkErrorText && hasLinks(f)) {
        f.printData = f.shownText = f.workData;
        return;
    }
    if (f.type == FieldType::Text || isLinearBarcodeType(f.type)) {
        scratch_ = f.workData;
        hriBase_.clear();
        AddCheckCharacters(scratch_, hriBase_, f.type, CheckForm::Symbol, f.options, f.attr.attributes);
        EncodeEnvironment env{codabar_, &dates_};
        EncodeForFont(scratch_, f.attr.autoInc, f.type, f.mainFont.name, f.options, f.attr.attributes, env,
                      f.printData);
        f.shownText = isLinearBarcodeType(f.type) ? BuildHumanReadableText(hriBase_, f.type, f.options)
                                                  : f.printData;
        return;
    }
    f.printData = f.workData;
    f.shownText = f.workData;
}

} // namespace sk
