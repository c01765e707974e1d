#pragma once
// Variable text of a template's fields during a print run.
#include "print/PrintJob.h"
#include "render/FieldContents.h"

namespace sk {

// The print engine's view of field contents: serials checked at the start of a run, contents
// refreshed before each label, serials advanced after it.
class TemplateFieldPreparer final : public FieldPreparer {
public:
    explicit TemplateFieldPreparer(const VarDataContext& context)
        : context_(context)
        , contents_(context)
    {
    }
    void startRun(FieldList& fields) override;
    std::optional<std::string> takeSerials(FieldList& fields) override;
    void refresh(FieldList& fields) override { contents_.refresh(fields); }
    void advance(FieldList& fields) override;

private:
    const VarDataContext& context_;
    FieldContents contents_;
};

} // namespace sk
