#pragma once
// Help "Print Template Summary": what the summary window shows, page by page. The overlay's
// fields under "Page Overlay Template Field Summary", the label's under "Label Template Field
// Summary" (up to 20 fields a page), then the "Miscellaneous Data" page: template, version, data
// source, view, printer and form setup. Texts are Windows-1252, as the tables hold them.
#include "model/FieldList.h"
#include "shell/DesignerState.h"

#include <string>
#include <vector>

namespace sk {

class FormData;

inline constexpr int kSummaryFieldsPerPage = 20;
inline constexpr const char* kOverlaySummaryTitle = "Page Overlay Template Field Summary";
inline constexpr const char* kLabelSummaryTitle = "Label Template Field Summary";
inline constexpr const char* kMiscellaneousTitle = "Miscellaneous Data";

// One field in three columns: its number; font description over its data; attribute
// description over its X and Y position.
struct SummaryField {
    std::string number;
    std::string font;
    std::string data;
    std::string attributes;
    std::string position;
};

struct SummaryPage {
    std::string title;
    std::vector<SummaryField> fields; // a field page
    std::vector<std::string> lines; // the miscellaneous page
};

// The pages of one field list (a page with the title alone when the list is empty). Positions
// are shown in the display unit with three decimals.
std::vector<SummaryPage> FieldSummaryPages(
    const std::string& title, const FieldList& fields, bool centimetres);
SummaryField SummaryOf(int number, const pFastRec& field, bool centimetres);

// What the miscellaneous page tells beyond the form-data record.
struct SummaryState {
    std::string templatePath;
    std::string version;
    std::string importFile; // the template's data file; empty: none
    ViewMode view = ViewMode::Label;
    double zoom = 1.0;
    bool centimetres = false;
    int detectedClass = 0; // the current printer's class
    std::string printerDriver;
    std::string printerDevice;
    std::string printerPort;
    std::string printerOrientation;
};

// "600dpi Laser" ... "1200dpi Laser"; "Unknown" for other codes.
std::string BarCodeClassName(int printerClass);
// "   No Import", "   xBASE Import" or "   ASCII Import".
std::string ImportKindText(const std::string& importFile);

SummaryPage MiscellaneousPage(const SummaryState& state, const FormData& form);

} // namespace sk
