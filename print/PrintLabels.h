#pragma once
// The rules of the "Print Labels" dialog: what it shows about the printer and the import data,
// the ranges of its counts, what Print and Cancel store in the form-data record, and the job a
// run is given.
#include "print/PrintJob.h"

#include <string>

namespace sk {

class FormData;
class Settings;

inline constexpr int kMaxPrintCount = 9999999;
inline constexpr const char* kNoImportFile = "NONE";

// The printer class as the dialogs show it; "Unknown" for a code no class has.
std::string PrinterClassName(int printerClass);
// "Bitmap" when the template's TrueType flag is off, else "TrueType".
std::string BarcodeModeName(bool trueType);

// What the dialog shows about the run it starts.
struct PrintLabelsSetting {
    std::string printerName;
    int printerClass = 0;
    bool trueType = false;
    std::string importFile; // Windows-1252; empty when no import file is connected
};

class PrintLabelsForm {
public:
    // Labels to print and page copies come from the form-data record; the scan choice from the
    // settings (section IMPORT, default on). `form` and `settings` may be null (nothing stored).
    PrintLabelsForm(
        const PrintLabelsSetting& setting, FormData* form, const Settings* settings, int startLabel = 1);

    std::string printerText() const { return setting_.printerName; }
    std::string classText() const { return PrinterClassName(setting_.printerClass); }
    std::string barcodeModeText() const { return BarcodeModeName(setting_.trueType); }
    std::string importFileText() const;
    // The import block (file, start record, use records, scan) works only with a data file.
    bool importEnabled() const { return !setting_.importFile.empty(); }
    // Browse chose another data file (empty: none).
    void setImportFile(const std::string& file) { setting_.importFile = file; }
    const std::string& importFile() const { return setting_.importFile; }

    // Each count is kept inside its range (1..9999999; use records 0..9999999, 0 continues to
    // the end of the data); returns the value kept.
    int setLabelsToPrint(int n);
    int setPageCopies(int n);
    int setStartLabel(int n);
    int setStartRecord(int n);
    int setUseRecords(int n);
    void setScanFirst(bool on) { job_.scanFirst = on; }

    const PrintJob& job() const { return job_; }

    // "&Print": stores labels to print and page copies (and the scan choice) and returns the
    // job to run. "&Cancel" stores the two counts as well.
    PrintJob print() const;
    void cancel() const;

private:
    void storeCounts() const;

    PrintLabelsSetting setting_;
    FormData* form_;
    const Settings* settings_;
    PrintJob job_;
};

} // namespace sk
