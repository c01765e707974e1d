#pragma once
// The open template (its working set of tables in the program directory) as the print engine
// sees it: sheet layout and printer class from the form-data record, field lists from the work
// copies of the field tables, and the serials kept in the template's own tables afterwards.
#include "print/PrintJob.h"

#include <filesystem>
#include <functional>
#include <string>

namespace sk {

class BDEDataUnit;
class Reporter;

class WorkingSetTemplate final : public PrintTemplate {
public:
    // `detectedClass`: the class of the current printer; `saveTemplate`: saves the template
    // archive after the serials were kept (may be empty).
    WorkingSetTemplate(BDEDataUnit& tables, Reporter* reporter, std::function<int()> detectedClass,
        std::function<bool()> saveTemplate);

    SheetLayout sheet() override;
    int printerClass() override;
    void prepareWorkTables() override;
    FieldList loadLabelFields() override;
    FieldList loadOverlayFields() override;
    void storeWorkFields(const FieldList& labels, const FieldList& overlay) override;
    void keepSerials(const FieldList& labels, const FieldList& overlay) override;
    std::string keepSerialsError() const override { return keepError_; }
    std::string serialsCannotBeKept() override;
    // Why the template file cannot be saved now (empty when it can); asked before a run that
    // advances serials.
    void setSaveCheck(std::function<std::string()> check) { saveCheck_ = std::move(check); }
    bool setAutoFitting(bool on) override;

private:
    std::filesystem::path table(const char* name) const;
    FieldList load(const char* name) const;
    bool store(const char* name, FieldList list) const;

    BDEDataUnit& tables_;
    Reporter* reporter_;
    std::function<int()> detectedClass_;
    std::function<bool()> saveTemplate_;
    std::function<std::string()> saveCheck_;
    std::string keepError_;
    bool autoFitting_ = true;
};

} // namespace sk
