#include "print/FieldPreparation.h"

#include "vardata/Serials.h"

namespace sk {

void TemplateFieldPreparer::startRun(FieldList& fields)
{
    for (pFastRec& f : fields.entries()) {
        if (f.type == FieldType::Text || isLinearBarcodeType(f.type))
            prepareSerialForPrint(f);
        startMasterSerial(f);
    }
}

std::optional<std::string> TemplateFieldPreparer::takeSerials(FieldList& fields)
{
    return takeMasterSerials(fields, context_);
}

// Master serials took their numbers before the label (takeSerials); here they only count.
void TemplateFieldPreparer::advance(FieldList& fields)
{
    AdvanceSerials(fields, context_, MasterStep::TakenBeforeLabel);
}

} // namespace sk
