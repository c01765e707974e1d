#include "render/FieldContents.h"

#include "barcode/CheckChars.h"
#include "barcode/HumanReadable.h"
#include "vardata/Links.h"
#include "vardata/Serials.h"

#include <algorithm>

namespace sk {
namespace {

bool takesVariableText(FieldType t)
{
    return t == FieldType::Text || isLinearBarcodeType(t) || t == FieldType::Pdf417
        || t == FieldType::Journal;
}

} // namespace

std::string ContextDateTimes::shortDate() const
{
    return shortDateText(context_.now(), context_.formats);
}
std::string ContextDateTimes::longDate() const
{
    return longDateText(context_.now(), context_.formats);
}
std::string ContextDateTimes::time() const
{
    return timeText(context_.now(), context_.formats);
}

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
        // Zero Suppress left blanks in a UPC/EAN field's text: its bars and check digit are
        // made of the zeros themselves, and the blanks come back in the digits shown below.
        if (f.type == FieldType::UpcEan)
            std::replace(scratch_.begin(), scratch_.end(), ' ', '0');
        hriBase_.clear();
        AddCheckCharacters(scratch_, hriBase_, f.type, CheckForm::Symbol, f.options, f.attr.attributes);
        EncodeEnvironment env { codabar_, &dates_ };
        EncodeForFont(scratch_, f.attr.autoInc, f.type, f.mainFont.name, f.options, f.attr.attributes, env,
            f.printData);
        if (f.type == FieldType::UpcEan) // the digits under the bars, in the order of their codes
            UpcEanReadableDigits(
                scratch_, f.attr.autoInc, f.options, f.attr.attributes, &dates_, f.shownText);
        else
            f.shownText = isLinearBarcodeType(f.type) ? BuildHumanReadableText(hriBase_, f.type, f.options)
                                                      : f.printData;
        return;
    }
    f.printData = f.workData;
    f.shownText = f.workData;
}

} // namespace sk
