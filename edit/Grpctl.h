#pragma once
// The rules of the "Group Control" dialog without its widgets: aligning the selected fields to
// the rulers' tab stops, centring and justifying them within the group, applying a font or an
// attribute block to all of them, and the group undo steps that "&Undo", "Cancel" and "Done"
// work on.
#include "edit/Undo.h"
#include "model/FieldList.h"

#include <functional>
#include <optional>
#include <vector>

namespace sk {

class Reporter;

enum class TabDirection { Left, Right, Up, Down };

// Where an edge at `edge` moves: Left/Up to the nearest tab strictly before it, or 0 when there
// is none; Right/Down to the nearest tab strictly after it, or nowhere when there is none.
std::optional<double> tabTarget(const std::vector<double>& tabs, double edge, TabDirection direction);

// Moves the fields `numbers` of `list` together so that their group's left (Left, Right) or top
// (Up, Down) edge lands on the tab `tabTarget` gives. Returns whether they moved.
bool alignFieldsToTab(FieldList& list, const std::vector<int>& numbers, const std::vector<double>& tabs,
    TabDirection direction);

enum class GroupControlResult { Done = 1, Cancel = 2, Delete = 3 };

struct GroupControlEnv {
    FieldList* list = nullptr;
    tUndo* undo = nullptr;
    Reporter* reporter = nullptr;
    std::function<void(int mode)> updateCanvas;
    std::function<std::vector<double>()> horizontalTabs; // inches, the horizontal ruler's tab stops
    std::function<std::vector<double>()> verticalTabs;
    // TrueType bar-code mode: loads the face a barcode needs; false when it cannot be loaded,
    // and the template then goes to Bitmap mode through `switchToBitmap`.
    std::function<bool(const pFastRec& field)> loadBarcodeFont;
    std::function<void()> switchToBitmap;
};

class GroupControlState {
public:
    explicit GroupControlState(GroupControlEnv env)
        : env_(std::move(env))
    {
    }

    // On show: records the group snapshot of the selected fields. False without a selection.
    bool begin();
    const std::vector<int>& selection() const { return selection_; }

    // "&Font": all selected fields are TXT, or all are barcodes (Code 39 to Zip).
    bool fontEnabled() const;
    bool textGroup() const;
    // "&Attribs": all selected fields have the same type.
    bool attribsEnabled() const;
    // "&Undo" has a step of this dialog to take back.
    bool undoEnabled() const { return env_.undo && env_.undo->canGroupUndo(); }

    bool alignToTab(TabDirection direction);
    void center();
    void leftJustify();
    void rightJustify();
    // The chosen font for every selected text field.
    void applyFont(const FieldFont& font);
    // The barcode choice (density, font size, font, rotation) for every selected barcode field.
    void applyBarcode(const pFastRec& chosen);
    // The Attributes dialog's result for every selected field; their data refreshed.
    void applyAttributes(const tAttrCtl& block);
    // The first selected field (the Attributes dialog opens on it).
    const pFastRec* firstSelected() const;

    bool undo();
    void cancel();
    GroupControlResult done();
    GroupControlResult deleteFields();

private:
    void record(int kind);
    std::vector<pFastRec> selectedEntries() const;
    void redraw();

    GroupControlEnv env_;
    std::vector<int> selection_;
};

} // namespace sk
