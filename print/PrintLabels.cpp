/*
 * Holds the rules of the Print Labels dialog: the printer-class and barcode-mode texts it shows,
 * the clamped counts of its job, and what Print and Cancel write back to the form data and
 * settings.
 */
#include "print/PrintLabels.h"

#include "model/FormData.h"
#include "model/Settings.h"

#include <algorithm>

namespace sk {

std::string PrinterClassName(int printerClass)
{
    switch (printerClass) {
    case 0:
        return "600 dpi Laser";
    case 1:
        return "300 dpi Laser";
    case 2:
        return "300 dpi Ink Jet";
    case 3:
        return "9-pin Dot Matrix";
    case 4:
        return "24-pin Dot Matrix";
    case 5:
        return "1200 dpi Laser";
    default:
        return "Unknown";
    }
}

std::string BarcodeModeName(bool trueType)
{
    return trueType ? "TrueType" : "Bitmap";
}

PrintLabelsForm::PrintLabelsForm(
    const PrintLabelsSetting& setting, FormData* form, const Settings* settings, int startLabel)
    : setting_(setting)
    , form_(form)
    , settings_(settings)
{
    if (form_) {
        // Counts read from the form data pass through the setters, so a stored 0 becomes 1 and a
        // stored 12000000 becomes 9999999.
        setLabelsToPrint(form_->labelCount());
        setPageCopies(form_->pageCopies());
    }
    setStartLabel(startLabel);
    job_.scanFirst = settings_ ? settings_->get(setting::importing::scan) : true;
}

std::string PrintLabelsForm::importFileText() const
{
    return setting_.importFile.empty() ? std::string(kNoImportFile) : setting_.importFile;
}

int PrintLabelsForm::setLabelsToPrint(int n)
{
    return job_.labelsToPrint = std::clamp(n, 1, kMaxPrintCount);
}
int PrintLabelsForm::setPageCopies(int n)
{
    return job_.pageCopies = std::clamp(n, 1, kMaxPrintCount);
}
int PrintLabelsForm::setStartLabel(int n)
{
    return job_.startLabel = std::clamp(n, 1, kMaxPrintCount);
}
int PrintLabelsForm::setStartRecord(int n)
{
    return job_.startRecord = std::clamp(n, 1, kMaxPrintCount);
}
int PrintLabelsForm::setUseRecords(int n)
{
    return job_.useRecords = std::clamp(n, 0, kMaxPrintCount);
}

void PrintLabelsForm::storeCounts() const
{
    if (!form_)
        return;
    form_->setLabelCount(job_.labelsToPrint);
    form_->setPageCopies(job_.pageCopies);
}

PrintJob PrintLabelsForm::print() const
{
    storeCounts();
    // The scan choice is written to the settings only while the import block is enabled.
    if (settings_ && importEnabled())
        settings_->set(setting::importing::scan, job_.scanFirst);
    PrintJob job = job_;
    // Without a data file the returned copy resets the start record to 1 and use records to 0.
    // job_ itself keeps the values that were entered.
    if (!importEnabled()) {
        job.startRecord = 1;
        job.useRecords = 0;
    }
    return job;
}

void PrintLabelsForm::cancel() const
{
    storeCounts();
}

} // namespace sk
