#pragma once
// The field chart ("Field Detail"): the fields ten rows at a time with position, attributes, font,
// type and data, and the edits made from it (Field Control, font, attributes, type, order, add,
// insert, delete). Also the rules of "Select Type", "Select Field By Number" and "Field Order".
// The dialogs the chart opens belong to other windows: it reaches them through hooks, which
// the main window wires (and tests replace).
#include "model/FieldList.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace sk {

class MessageCatalogue;
class Reporter;

inline constexpr int kChartRowCount = 10;
inline constexpr const char* kChartHelpTopic = "Chart_View_Dialog";

struct ChartRow {
    int field = 0; // 0: an empty row (its button shows nothing)
    std::string x, y, attributes, font, type, data;
};

// "Select Type": the choices in order and the types they stand for.
inline constexpr std::array<const char*, 9> kTypeChoiceCaptions = { "Text", "Bar Code", "Picture",
    "Wrapping Text", "Line", "Box", "Filled Box", "Circle", "Filled Circle" };
FieldType TypeOfChoice(int choice); // "Bar Code" is Code 39
int ChoiceOfType(FieldType type); // -1 for Blank and unknown types (nothing selected)
enum class SelectTypeMode { ChangeCurrent = 0, CreateNew = 2 };

// The catalogue entry describing a type in the chart.
int ChartTypeMessage(FieldType type);
// "Select Field By Number": "<n> (Text)", "<n> (Bar Code)", ...; just the number for other types.
std::vector<std::string> FieldByNumberEntries(const FieldList& list);
// Attribute and font descriptions of a row.
std::string AttributeDescription(const pFastRec& field);
std::string FontDescription(const pFastRec& field);

// What the chart asks of the rest of the designer.
struct DetailChartHooks {
    // "Field Control" for a field (its own loop: store, position, attributes, delete result).
    std::function<void(int number)> fieldControl;
    std::function<bool(pFastRec& field)> attributes; // the Attributes dialog in field mode
    std::function<bool(pFastRec& field)> textFont; // Text Font dialog (TXT)
    std::function<bool(pFastRec& field)> barcodeFont; // "Select Bar Code" with its font check
    std::function<bool(pFastRec& field)> plainFont; // the font dialog of other types
    // The creation path of the tool for `type` with canvas pixel (0, 0) as press and release
    // point; the number of the new field, or 0 when none was made.
    std::function<int(FieldType type)> createField;
    std::function<void(const FieldList& list)> saveTable; // to the label-fields table
    std::function<void(int mode)> updateCanvas;
    std::function<void()> markChanged;
    // A barcode field chosen by number: the Bar Code tool takes its font, type and density.
    std::function<void(const pFastRec& field)> rememberBarcode;
    bool liveUpdate = true;
};

class TDetailChart {
public:
    TDetailChart(
        FieldList& list, const MessageCatalogue& catalogue, DetailChartHooks hooks, bool centimetres = false);

    // Opening: the first row shows the current field (or field 1), row 1 is selected.
    void open();
    // The rows as shown now.
    std::array<ChartRow, kChartRowCount> rows() const;

    int firstRow() const { return first_; }
    int selectedRow() const { return selected_; }
    int scrollMaximum() const { return list_.count(); }
    void scrollTo(int firstRow);
    // Choosing a row makes its field current (an empty row selects nothing).
    void selectRow(int row);
    int selectedField() const; // 0 when the selected row is empty

    void setCentimetres(bool on) { centimetres_ = on; }

    // The buttons. Each returns whether it changed anything.
    bool fieldControl(); // "Field Coords" and "Data"
    bool font();
    bool attributes();
    bool changeType(FieldType type); // OK of "Select Type" in mode 0
    bool add(FieldType type); // OK of "Select Type" in mode 2
    bool insert();
    bool remove(Reporter& reporter);
    bool canOrder() const { return list_.count() >= 2; }
    bool swapWith(int other); // OK of "Field Order"
    void close(); // the whole list goes back to its table

    FieldList& list() { return list_; }

private:
    void saved(int canvasMode, bool changed);
    pFastRec* selectedEntry();

    FieldList& list_;
    const MessageCatalogue& catalogue_;
    DetailChartHooks hooks_;
    bool centimetres_;
    int first_ = 0;
    int selected_ = 0;
};

// "Field Order": swap the field shown with a number from 1 to the number of fields.
class TFieldOrder {
public:
    TFieldOrder(int field, int fieldCount)
        : field_(field)
        , count_(fieldCount)
    {
    }
    int field() const { return field_; }
    int minimum() const { return 1; }
    int maximum() const { return count_; }
    int with() const { return with_; }
    void setWith(int m) { with_ = std::clamp(m, 1, std::max(1, count_)); }
    // The number to swap with on OK, or 0 when it is the field itself.
    int result() const { return with_ == field_ ? 0 : with_; }

private:
    int field_, count_;
    int with_ = 1;
};

// "Select Field By Number": the field chosen becomes current, the canvas shows it, a barcode's
// font, type and density go to the Bar Code tool, and "Field Control" opens for it.
void ChooseFieldByNumber(FieldList& list, int number, const DetailChartHooks& hooks);

} // namespace sk
