#pragma once
// The designer main window's state and rules, free of widgets: the view state, the recent-files
// list, the caption, where the window goes on the screen, which menu entries are enabled, what
// the closing question decides and when "Save As TIF" is refused. The window binds its widgets
// to these; tests drive them directly.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

class Reporter;
class Settings;

inline constexpr int kMsgAskSaveChanges = 7; // the template was modified: save it?

inline constexpr int kMsgNoTemplateForLedgra = 69; // record table wanted without a template
inline constexpr int kMsgLabelTooLargeForTif = 206; // Save As TIF of a label over 5 inches

enum class ViewMode { Label = 0, Overlay = 1, Preview = 2 };

// The zoom factors the View menu offers (300 % exists, hidden).
inline constexpr std::array<double, 4> kZoomFactors { 1.0, 1.5, 2.0, 3.0 };

// View mode, zoom, display unit and the two display-number switches.
class DesignerView {
public:
    ViewMode mode() const { return mode_; }
    void setMode(ViewMode mode) { mode_ = mode; }
    // "LBL", "OVL" or "PRE".
    std::string modeLabel() const;

    double zoom() const { return zoom_; }
    // Only the factors of kZoomFactors are taken; false leaves the zoom as it was.
    bool setZoom(double zoom);

    bool centimetres() const { return centimetres_; }
    void setCentimetres(bool on) { centimetres_ = on; }
    // "inch" or "cm".
    std::string unitLabel() const { return centimetres_ ? "cm" : "inch"; }
    // Display units per inch.
    double unitFactor() const { return centimetres_ ? 2.54 : 1.0; }

    bool displayAllFieldNumbers() const { return allNumbers_; }
    void setDisplayAllFieldNumbers(bool on) { allNumbers_ = on; }
    bool displayImportFieldNumbers() const { return importNumbers_; }
    void setDisplayImportFieldNumbers(bool on) { importNumbers_ = on; }
    // "Display Fld #s for Import Allowed" can be changed only while all numbers are off.
    bool importNumbersSwitchEnabled() const { return !allNumbers_; }

    // Set once the start-up load has run.
    bool shown() const { return shown_; }
    void setShown() { shown_ = true; }

private:
    ViewMode mode_ = ViewMode::Label;
    double zoom_ = 1.0;
    bool centimetres_ = false;
    bool allNumbers_ = false;
    bool importNumbers_ = false;
    bool shown_ = false;
};

// The five most recently used templates, newest first (PICKLIST "1" to "5").
class RecentFiles {
public:
    static constexpr int kSize = 5;

    const std::vector<std::string>& paths() const { return paths_; }
    // Moves `path` to the front; the oldest entry goes when five are held. Empty paths and the
    // name of a template without a file ("noname") are not kept.
    void add(const std::string& path);
    // Reads PICKLIST "1".."5" (empty keys skipped, duplicates kept once).
    void load(const Settings& settings);
    // Writes all five keys (empty ones for unused places).
    bool save(const Settings& settings) const;

private:
    std::vector<std::string> paths_;
};

// "KOV - " followed by the template path.
std::string CaptionFor(std::string_view templatePath);

// The caption of the status line's field button: "Fld:" with the current field number, nothing
// after it when no field is current, "GRP" while a group is selected.
std::string FieldButtonCaption(int currentField, bool group);

struct FieldFont;
struct pFastRec;
// A font as the field line describes it: name, height value and style words ("Arial 13 Bold").
std::string FontDescription(const FieldFont& font);
// The field line's description of a field's font: the font of text and journal fields, the
// symbology and density of a barcode ("Code 39 Medium"), the kind of a picture or graphic.
std::string FieldFontDescription(const pFastRec& field);

// ---- window geometry ------------------------------------------------------------------------

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// The smallest window size taken from the settings; anything smaller gets the default size.
inline constexpr int kMinimumWindowSide = 200;
inline constexpr int kDefaultWindowPosition = 50;

// Where the window restored from `stored` goes on `screen`: width and height at most the
// screen's less one pixel (a size below kMinimumWindowSide gets the screen less 100); a position
// that would leave part of the window off the screen moves it back on, so a position stored on a
// larger screen, or an absurd one, still gives a window the user can see and reach.
Rect RestoredGeometry(const Rect& stored, const Rect& screen);

// The geometry stored in PROGRAM koleft, kotop, width and height (the size is not limited here).
Rect StoredGeometry(const Settings& settings);
bool StoreGeometry(const Settings& settings, const Rect& geometry);

// ---- menu enabling --------------------------------------------------------------------------

struct MenuInputs {
    ViewMode view = ViewMode::Label;
    bool hasCurrentField = false;
    bool currentFieldHasSerial = false; // its data holds a valid serial marker
    bool recordTableExists = false; // the prompt base names an existing record table
    bool canUndo = false;
    bool displayAllFieldNumbers = false;
    bool importConnected = false; // the template names an import data file
};

struct MenuEnabling {
    bool zoom = true;
    bool font = false;
    bool attribs = false;
    bool ledgraEdit = false;
    bool masterSerial = false;
    bool undo = false;
    bool displayImportNumbers = true;
    bool importDataFile = false; // Edit "&Import Data File" and the tool bar's "Edit Import Data"
    bool operator==(const MenuEnabling&) const = default;
};

MenuEnabling MenuEnablingFor(const MenuInputs& inputs);

// ---- questions and refusals ----------------------------------------------------------------

enum class CloseOutcome { Close, SaveAndClose, KeepOpen };

// The closing question: nothing is asked for an unmodified template; otherwise message 7 as a
// three-way box: OK saves and closes, Cancel closes without saving, the third button keeps the
// window open.
CloseOutcome AskBeforeClosing(Reporter& reporter, bool modified);

// New on a modified template asks message 7 (OK/Cancel): true when the template is to be saved
// first.
bool AskSaveBeforeNew(Reporter& reporter, bool modified);

// Before New or Open replaces a modified template: message 7 (OK/Cancel), OK runs `save`.
// False when the user asked for the save and it failed: the template must stay, edits and all.
bool ReadyToReplaceTemplate(Reporter& reporter, bool modified, const std::function<bool()>& save);

// The label sizes "Save As TIF" accepts: width + height at most 5 inches.
inline constexpr double kMaxTifLabelInches = 5.0;
// False (after message 206 as an OK box) when the label is too large for a TIF.
bool CheckTifLabelSize(Reporter& reporter, double labelWidth, double labelHeight);

// The prompt editor needs fields (message 22); a record table needs a template (message 69).
bool CheckPromptEditor(Reporter& reporter, int fieldCount);
bool CheckRecordTableCreation(Reporter& reporter, std::string_view templatePath);

} // namespace sk
