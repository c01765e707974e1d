#pragma once
// Refreshing what fields print: the variable-data substitution (serials, dates, links), then
// check characters and the font string of every text and barcode field, and the human-readable
// text of barcodes.
#include "barcode/Encodation.h"
#include "model/FieldList.h"
#include "vardata/VarDataContext.h"

namespace sk {

// Dates and times for the encoder, from the variable-data context.
class ContextDateTimes final : public DateTimeTexts {
public:
    explicit ContextDateTimes(const VarDataContext& context)
        : context_(context)
    {
    }
    std::string shortDate() const override;
    std::string longDate() const override;
    std::string time() const override;

private:
    const VarDataContext& context_;
};

class FieldContents {
public:
    explicit FieldContents(const VarDataContext& context)
        : context_(context)
        , dates_(context)
    {
    }

    // Every field of the list.
    void refresh(FieldList& fields);
    // The encoding of one field whose working data is already substituted.
    void encode(pFastRec& field);

    CodabarMemory& codabar() { return codabar_; }

private:
    const VarDataContext& context_;
    ContextDateTimes dates_;
    CodabarMemory codabar_; // kept for the whole program run
    std::string scratch_;
    std::string hriBase_;
};

} // namespace sk
