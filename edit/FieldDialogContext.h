#pragma once
// What the field dialogs need from the main window: the field list of the shown view and the
// undo history, the display unit and the area fields keep to, the tab stops of the rulers, and
// the hooks that redraw the canvas or open the barcode selection. The main window fills one and
// passes it to every command that opens a field dialog.
#include "edit/Undo.h"
#include "model/FieldList.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sk {

class Clock;
class Reporter;
class Settings;

struct FieldDialogContext {
    FieldList* list = nullptr;
    tUndo* undo = nullptr;
    Reporter* reporter = nullptr;
    const Settings* settings = nullptr; // UpdateWhileEdit, EnableNav
    double unitFactor = 1.0; // 1 inch, 2.54 cm
    double areaWidth = 4.0; // the label (overlay view: the printable page)
    double areaHeight = 2.0;
    bool dataRefresh = true;
    FieldType currentFieldType = FieldType::Blank;
    bool bitmapBars = false; // bar-code mode is Bitmap bars

    // Tab tables of the rulers (tabhorz.dbf, tabvert.dbf); used when the hooks below are unset.
    std::filesystem::path horizontalTabTable;
    std::filesystem::path verticalTabTable;
    std::function<std::vector<double>()> horizontalTabs;
    std::function<std::vector<double>()> verticalTabs;

    std::function<void(int mode)> updateCanvas;
    // "Select Bar Code" on a barcode field: the field as chosen, none when cancelled.
    std::function<std::optional<pFastRec>(const pFastRec& field)> chooseBarcode;
    // TrueType mode: loads the face a barcode field needs (false: it cannot be loaded).
    std::function<bool(const pFastRec& field)> loadBarcodeFont;
    std::function<void()> switchToBitmap;
    // The date or time a Date/LongDate/Time field shows in its data box; unset: the system's
    // formats at the clock's time (or now).
    std::function<std::string(const pFastRec& field)> dateText;
    const Clock* clock = nullptr;
};

// The short date, long date or time a field with Date, LongDate or Time shows; empty otherwise.
std::string FieldDateText(const pFastRec& field, const Clock* clock);

// The tab stops of one axis: the hook when set, else the tab table, else none.
std::vector<double> contextTabs(const FieldDialogContext& context, bool horizontal);

} // namespace sk
