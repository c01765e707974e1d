#pragma once
// The rules of the Form Setup dialog without its widgets: what each edit box shows and
// accepts, the auto-fitting check, what OK stores, what Cancel puts back, New, the units and
// the form-layout file commands. Both axes are the form rulers' own (the dialog passes its
// rulers' axes; tests pass plain ones), so rulers, edit boxes and record never disagree.
#include "print/FormLayout.h"
#include "render/FmRulcpt32.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sk {

class FieldList;
class Reporter;
class Settings;
class TFileCtlForm;
class TSysPrinter;
struct pFastRec;

inline constexpr int kMsgFieldTooWide = 84;
inline constexpr int kMsgFieldTooHigh = 85;
inline constexpr int kMsgMarginLegend = 124;
inline constexpr int kMsgLabelLegend = 125;
inline constexpr int kMsgVerticalOffsetLegend = 126;
inline constexpr int kMsgHorizontalOffsetLegend = 127;

inline constexpr const char* kFormBackupFile = "__tdform.sav";
inline constexpr const char* kFormDataFile = "formdata.dbf";
inline constexpr const char* kFormSetupHelpTopic = "Form_Layout_Dialog";
// The Open command lists every stock format it reads (all are read the same way).
inline constexpr const char* kFormLayoutOpenFilter = "All Files (*.*)|*.*|Form Layouts (*.FMZ)|*.FMZ|"
                                                     "Tarlow Data (*.TDF)|*.TDF|Ardon (*.ABF)|*.ABF|"
                                                     "Avery (*.AVY)|*.AVY";

// What the dialog works with; everything but the program directory may be absent.
struct FormSetupEnv {
    std::filesystem::path programDir;
    Reporter* reporter = nullptr;
    Settings* settings = nullptr; // PROGRAM FormErrCtl (auto fitting)
    TSysPrinter* printer = nullptr; // page size and minimum margins; none: Letter, no margins
    const FieldList* labelFields = nullptr; // the label layer, for the auto-fitting check
    TFileCtlForm* files = nullptr; // the form-layout file commands
    bool* centimetres = nullptr; // the program-wide display unit
    // Asks for a form-layout path (`save`: Save As); empty when cancelled. Unset: a file dialog.
    std::function<std::optional<std::string>(bool save)> askLayoutPath;
    std::function<void(const std::string& topic)> openHelp;
};

// The eight numeric edit boxes.
enum class FormBox { Columns, Rows, ColumnOffset, RowOffset, LabelWidth, LabelHeight, LeftMargin, TopMargin };

// The page of the current printer: lengths and minimum margins in inches.
struct PrinterPage {
    double width = 8.5;
    double height = 11.0;
    MinimumMargins minimum;
};
PrinterPage CurrentPrinterPage(TSysPrinter* printer);

// The decimal value of the longest convertible start of `text` (0 for none).
double ParseFormNumber(std::string_view text);
// Whether a numeric edit box takes the key (digits, "." and backspace).
bool FormBoxAcceptsKey(char key);
// The number as the edit boxes show it: three decimals.
std::string FormatFormNumber(double value);

// 0 when every field fits the label, else the message of the first one that does not: 84 for
// its width, 85 for its height. A line reaches left + length x cos(angle) across.
int FieldFitFailure(const FieldList& fields, double labelWidth, double labelHeight);

class FormSetup {
public:
    FormSetup(FormSetupEnv& env, FormRulerAxis& across, FormRulerAxis& down);

    // A showing: both axes from the record, the printer's page, the units; once per showing
    // the values are captured and formdata.dbf is copied to __tdform.sav.
    void show();
    // The dialog went away: the next showing captures again.
    void hidden() { captured_.reset(); }

    FormRulerAxis& across() { return across_; }
    FormRulerAxis& down() { return down_; }

    // ---- edit boxes ----
    std::string text(FormBox box) const;
    bool enabled(FormBox box) const; // an offset box needs two labels or more on its axis
    void setText(FormBox box, std::string_view text);
    // The text an edit box shows while its marker is dragged to `inches`.
    std::string dragText(double inches) const { return FormatFormNumber(inches * factor()); }

    // ---- units and fitting ----
    bool centimetres() const { return centimetres_; }
    void setCentimetres(bool on);
    bool autoFitting() const { return across_.autoFit(); }
    void setAutoFitting(bool on);
    // "Unprintable-Area (Minimum-Margin)": two decimals in inches, three in centimetres.
    std::string minimumMarginText(FormRulerOrientation axis) const;
    const PrinterPage& page() const { return page_; }

    // ---- commands ----
    // True when the dialog may close (the check passed). The axes are written either way.
    bool ok();
    void cancel();
    void newLayout();
    bool openLayout(const std::string& path);
    // Save to the current layout file; false when there is none (the caller asks Save As).
    bool saveLayout();
    bool saveLayoutAs(const std::string& path);

    // The sheet as the diagram draws it (inches from the paper edge).
    SheetLayout sheet() const;

private:
    double factor() const { return centimetres_ ? 2.54 : 1.0; }
    FormRulerAxis& axisOf(FormBox box);
    const FormRulerAxis& axisOf(FormBox box) const;
    void loadAxes();
    bool saveAxes();
    void setCount(FormRulerAxis& axis, int value, int most);
    void report(int message) const;

    struct Captured {
        bool autoFit;
        double acrossValues[4];
        double downValues[4];
    };

    FormSetupEnv& env_;
    FormRulerAxis& across_;
    FormRulerAxis& down_;
    PrinterPage page_;
    bool centimetres_ = false;
    std::optional<Captured> captured_;
};

} // namespace sk
