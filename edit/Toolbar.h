#pragma once
// The designer's tools: one active tool at a time, created when chosen and destroyed when
// another is chosen. A tool reads its defaults (an attribute block and, for the bar code tool,
// an option set) from its settings section when it is created and writes them back when it is
// destroyed. The canvas calls the active tool by its kind (render/CanvasTool.h); the tools
// never draw: they change fields through the canvas operations, which record the undo steps,
// and ask for a refresh through a hook.
#include "edit/Toolsdlg.h" // kMsgActiveToolOptions, the title of the tool's attribute dialog
#include "model/FieldList.h"
#include "render/CanvasTool.h"
#include "render/LabelCanvas.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

class Reporter;
class Settings;

inline constexpr int kMsgConfirmDeleteField = 35; // "Delete this field?"
inline constexpr int kPictureMinimumPx = 50; // a picture or journal band is at least this big
inline constexpr int kBarcodeToolRatio = 20; // the bar code tool's width value (PDF417 ratio)
inline constexpr int kNewTextHeight = 16; // 96-dpi pixels (12 pt) of a new text or journal
inline constexpr int kNewBarcodeSize = 20; // points of a new barcode
inline constexpr int kNewHriSize = 10;
inline constexpr const char* kNewHriFontName = "Arial";

// What the main window remembers for the creating tools: the last text font, and the barcode
// type, font and density last chosen in "Select Bar Code"; none means the tool's own default.
struct ToolMemory {
    std::optional<FieldFont> lastTextFont;
    std::optional<FieldType> barcodeType;
    std::optional<Density> barcodeDensity;
    std::optional<FieldFont> barcodeFont;
    std::optional<AttributeSet> pictureAttributes; // attribute flags of new pictures
};

// What the tools need from the windows around them; every hook may be empty.
struct ToolHooks {
    // "Field Control" in new-field mode on a copy of the new field: true on OK, the copy then
    // holding what the dialog took (position, data, fonts, the picture file).
    std::function<bool(pFastRec& field)> fieldControl;
    // Whether a barcode field's data passes the field dialog's validation.
    std::function<bool(const pFastRec& field)> barcodeDataValid;
    // The Attributes dialog on a tool's attribute block (tab strip hidden) with its title:
    // true on OK.
    std::function<bool(tAttrCtl& attributes, tOptsCtl& options, const std::string& title)> attributesDialog;
    std::function<void()> refreshFieldsData; // print data and readable text of all fields
    std::function<void(int mode)> updateCanvas; // the canvas' single refresh entry
    std::function<void()> barcodeStateChanged; // the main window's barcode state
    std::function<void(int captionMessage)> toolOptionsCaption; // the tool bar's pop-up entry
    std::function<void()> toolStateChanged; // menu checks and the canvas cursor
};

struct ToolEnv {
    LabelCanvas* canvas = nullptr;
    const Settings* settings = nullptr;
    Reporter* reporter = nullptr;
    ToolMemory memory;
    ToolHooks hooks;
    std::function<void()> returnToEdit; // set by the tool box
};

// ---- settings of the tools ---------------------------------------------------------------------

// Where one key of a tool section lands in the tool.
enum class ToolSlot {
    Flag, // a boolean attribute
    SelectMode, // true: SelectClick, false: SelectDrag
    Width,
    FillColor,
    LineColor,
    FillBrush,
    FontName,
    FontStyle,
    IncBy,
    IncEvery,
    TypeCode,
    Density
};
struct ToolKey {
    std::string_view key;
    ToolSlot slot;
    Attribute attribute = Center; // for Flag and SelectMode
};

// The settings section of a tool kind ("" for Help) and its keys.
std::string_view ToolSection(int kind);
std::vector<ToolKey> ToolKeys(int kind);
// Reads a tool's attribute block (and the bar code tool's options) from its section.
void ReadToolSettings(const Settings& settings, int kind, tAttrCtl& attributes, tOptsCtl& options);
void WriteToolSettings(
    const Settings& settings, int kind, const tAttrCtl& attributes, const tOptsCtl& options);

// Catalogue message of the "Tool Options" caption for a kind (0 when it has none).
int ToolOptionsMessage(int kind);
// The Zoom tool's cursor for a zoom and the zoom before it.
int ZoomCursor(double zoom, double previousZoom);

// ---- the creation rules ---------------------------------------------------------------------

// A line from a band: start, length, whole-degree angle (0..359) and the end point computed
// back from them. With `constrain` the end is first snapped horizontal (|dy| < |dx|) or vertical.
struct LineGeometry {
    double left = 0, top = 0, right = 0, bottom = 0, length = 0;
    int angle = 0;
};
LineGeometry LineFromBand(QPointF start, QPointF end, bool constrain);

// The band of a picture or journal in canvas pixels: its far corner at least 50 pixels right of
// and below the start.
QRect MinimumBand(QPoint start, QPoint end);

// Numbering check after a creation: while a number 1..N is missing, message 180 with the number
// and every entry renumbered in list order. Returns how many times it renumbered.
int CheckFieldNumbering(FieldList& fields, Reporter* reporter);

class tTool;

// Each returns the new field's number.
int CreateTextField(ToolEnv& env, const tTool& tool, QPointF at);
int CreateBarcodeField(ToolEnv& env, const tTool& tool, QPointF at);
int CreateLineField(ToolEnv& env, const tTool& tool, QPointF start, QPointF end);
// BOX, FILLBOX, CIRCLE or FILLCIRCLE over the band (inches, any two corners).
int CreateShapeField(ToolEnv& env, const tTool& tool, FieldType type, QRectF band);
int CreatePictureField(ToolEnv& env, const tTool& tool, QRectF band);
int CreateJournalField(ToolEnv& env, const tTool& tool, QRectF band);
// The Delete tool on the field under `at`: asks message 35 first when `confirm`. Returns whether
// a field was deleted.
bool DeleteFieldAt(ToolEnv& env, QPointF at, bool confirm);

// ---- the tools ----------------------------------------------------------------------------------

class tTool : public CanvasTool {
public:
    tTool(ToolEnv& env, int kind, std::array<int, 3> cursors, bool createsFields);
    ~tTool() override = default;

    // Writes the tool's settings to its section.
    virtual void destroy();
    // The tool bar's "Tool Options" caption, the main window's tool state; clears the canvas
    // selection and current field.
    virtual void activate();

    int kind() const override { return kind_; }
    int cursor(CursorState state) const override;
    // Root behaviour: back to the Edit tool when ReturnAfterNew is set.
    void act(const ToolGesture& gesture) override;
    bool beginBand(const ToolGesture&) override { return false; }
    BandStyle bandStyle() const override;

    bool createsFields() const { return createsFields_; }
    tAttrCtl& attributes() { return attr_; }
    const tAttrCtl& attributes() const { return attr_; }
    tOptsCtl& options() { return opts_; }
    const tOptsCtl& options() const { return opts_; }

protected:
    // Creation done: numbering check, data refresh, refresh in `mode`, then the root act.
    void finishCreation(const ToolGesture& gesture, int mode);
    void update(int mode) const;

    ToolEnv& env_;
    int kind_;
    std::array<int, 3> cursors_;
    bool createsFields_;
    tAttrCtl attr_;
    tOptsCtl opts_;
};

// The tools that work on the canvas, and the one that does not.
class tCreateTool : public tTool {
public:
    tCreateTool(ToolEnv& env, int kind, std::array<int, 3> cursors);
};
class tActionTool : public tTool {
public:
    tActionTool(ToolEnv& env, int kind, std::array<int, 3> cursors);
};

class tArrowTool final : public tCreateTool {
public:
    explicit tArrowTool(ToolEnv& env);
    bool beginBand(const ToolGesture&) override { return true; }
};

class tSelectTool final : public tCreateTool {
public:
    explicit tSelectTool(ToolEnv& env);
    bool selectsByClick() const { return attr_.has(SelectClick); }
    void act(const ToolGesture& gesture) override;
    bool beginBand(const ToolGesture& gesture) override;
};

class tDeleteTool final : public tCreateTool {
public:
    explicit tDeleteTool(ToolEnv& env);
    void act(const ToolGesture& gesture) override;
};

class tZoomTool final : public tCreateTool {
public:
    explicit tZoomTool(ToolEnv& env);
    int cursor(CursorState state) const override;
};

class tBarCodeTool final : public tCreateTool {
public:
    explicit tBarCodeTool(ToolEnv& env);
    void act(const ToolGesture& gesture) override;
};

class tTextTool final : public tCreateTool {
public:
    explicit tTextTool(ToolEnv& env);
    void act(const ToolGesture& gesture) override;
};

// The shape tools: a band from press to release.
class tBandTool : public tCreateTool {
public:
    tBandTool(ToolEnv& env, int kind, std::array<int, 3> cursors);
    bool beginBand(const ToolGesture&) override { return true; }
};

class tLineTool final : public tBandTool {
public:
    explicit tLineTool(ToolEnv& env);
    void act(const ToolGesture& gesture) override;
};

class tBoxTool : public tBandTool {
public:
    explicit tBoxTool(ToolEnv& env, int kind = toolkind::kBox);
    void act(const ToolGesture& gesture) override;
};
class tFillBoxTool final : public tBoxTool {
public:
    explicit tFillBoxTool(ToolEnv& env);
};
class tCircleTool final : public tBoxTool {
public:
    explicit tCircleTool(ToolEnv& env);
};
class tFillCircleTool final : public tBoxTool {
public:
    explicit tFillCircleTool(ToolEnv& env);
};

class tImageTool final : public tBandTool {
public:
    explicit tImageTool(ToolEnv& env);
    void act(const ToolGesture& gesture) override;
};

class tJournalTool final : public tBandTool {
public:
    explicit tJournalTool(ToolEnv& env);
    void act(const ToolGesture& gesture) override;
};

class tHelpTool final : public tActionTool {
public:
    explicit tHelpTool(ToolEnv& env);
};

// A new tool of a kind (null for an unknown kind).
std::unique_ptr<tTool> MakeTool(ToolEnv& env, int kind);

// Keeps the one running tool: choosing a tool destroys the running one (its settings are
// written), constructs the new one and activates it. A tool replaced from inside its own act
// stays alive until the next choice, so the caller's stack never holds a freed tool.
class ToolBox {
public:
    // Creates the Edit tool (the tool bar's first tool), without activating it.
    explicit ToolBox(ToolEnv env);
    ~ToolBox(); // destroys the running tool: its settings are written
    ToolBox(const ToolBox&) = delete;
    ToolBox& operator=(const ToolBox&) = delete;

    ToolEnv& env() { return env_; }
    tTool& current() { return *current_; }
    const tTool& current() const { return *current_; }

    // Choose tool: every tool button and Tools-menu entry. Help is constructed, not activated.
    void choose(int kind);
    // Called after every choice (the tool bar presses the tool's button, the canvas takes it).
    void addChosenHandler(std::function<void(tTool&)> handler) { chosen_.push_back(std::move(handler)); }

    // "Active Tool Options": the Attributes dialog on the running tool's block; OK writes the
    // result into the tool and refreshes the canvas (mode 3). Returns whether it was taken.
    bool showActiveToolOptions();

private:
    ToolEnv env_;
    std::unique_ptr<tTool> current_;
    std::unique_ptr<tTool> retired_;
    std::vector<std::function<void(tTool&)>> chosen_;
};

} // namespace sk
