#include "print/FieldPreparation.h"

#include "vardata/Serials.h"

namespace sk {

void TemplateFieldPreparer::startRun(FieldList& fields)
{
    for (pFastRec& f : fields.entries())
        if (f.type == FieldType::Text || isLinearBarcodeType(f.type))
            prepareSerialForPrint(f);
}

void TemplateFieldPreparer::advance(FieldList& fields) { AdvanceSerials(fields, context_); }

} // namespace sk
