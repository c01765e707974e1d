/*
 * Builds the field chart's rows and carries out its buttons on a FieldList. Dialogs and the canvas
 * are reached only through DetailChartHooks, and every hook is tested before it is called, so any
 * may be left unset. first_ is the zero-based offset of the top row and selected_ is a row from 0
 * to 9; together they name field first_ + selected_ + 1. Edits mark the list modified and call
 * markChanged. They then either save the table and redraw through saved(), or redraw directly.
 * Free helpers map Select Type choices, chart captions and Select Field By Number entries.
 */
#include "edit/Detail.h"

#include "edit/FieldOrder.h"
#include "model/MessageCatalogue.h"
#include "model/Reporter.h"

#include <cstdio>

namespace sk {
namespace {

// The order follows kTypeChoiceCaptions; index 1 is Code39, so "Bar Code" stands for Code 39.
constexpr FieldType kChoiceTypes[]
    = { FieldType::Text, FieldType::Code39, FieldType::Picture, FieldType::Journal, FieldType::Line,
          FieldType::Box, FieldType::FillBox, FieldType::Circle, FieldType::FillCircle };

std::string displayLength(double inches, bool centimetres)
{
    char text[32];
    // Positions are kept in inches; centimetres multiply by 2.54, e.g. 1.5 inches shows "3.810".
    std::snprintf(text, sizeof text, "%.3f", centimetres ? inches * 2.54 : inches);
    return text;
}

const char* typeWord(FieldType t)
{
    if (isBarcodeType(t))
        return "(Bar Code)";
    switch (t) {
    case FieldType::Text:
        return "(Text)";
    case FieldType::Picture:
        return "(Image)";
    case FieldType::Journal:
        return "(Journal Box)";
    case FieldType::Line:
        return "(Line)";
    case FieldType::Box:
    case FieldType::FillBox:
        return "(Box)";
    case FieldType::Circle:
    case FieldType::FillCircle:
        return "(Circle)";
    default:
        return "";
    }
}

} // namespace

FieldType TypeOfChoice(int choice)
{
    return choice >= 0 && choice < int(std::size(kChoiceTypes)) ? kChoiceTypes[choice] : FieldType::Blank;
}

int ChoiceOfType(FieldType type)
{
    // Every barcode type selects choice 1, not only Code 39.
    if (isBarcodeType(type))
        return 1;
    for (int i = 0; i < int(std::size(kChoiceTypes)); ++i)
        if (kChoiceTypes[i] == type)
            return i;
    return -1;
}

int ChartTypeMessage(FieldType t)
{
    // All barcode types share one catalogue entry; types outside the switch get the fallback
    // entry.
    if (isBarcodeType(t))
        return 154;
    switch (t) {
    case FieldType::Blank:
        return 152;
    case FieldType::Text:
        return 153;
    case FieldType::Picture:
        return 155;
    case FieldType::Journal:
        return 156;
    case FieldType::Line:
        return 157;
    case FieldType::Box:
    case FieldType::FillBox:
        return 158;
    case FieldType::Circle:
    case FieldType::FillCircle:
        return 159;
    default:
        return 160;
    }
}

std::vector<std::string> FieldByNumberEntries(const FieldList& list)
{
    std::vector<std::string> entries;
    for (const pFastRec& f : list.entries()) {
        std::string entry = std::to_string(f.fieldNum);
        // Types without a word, such as Blank, show just the number.
        if (const char* word = typeWord(f.type); *word)
            entry += std::string(" ") + word;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string AttributeDescription(const pFastRec& f)
{
    std::string text;
    // Only the first kNamedAttributeCount attributes are named, joined with ", " in index order.
    for (int i = 0; i < kNamedAttributeCount; ++i)
        if (f.attr.attributes.has(Attribute(i))) {
            if (!text.empty())
                text += ", ";
            text += attributeName(i);
        }
    return text;
}

std::string FontDescription(const pFastRec& f)
{
    // Only text, wrapping-text and barcode fields with a named font get a description: the name,
    // the height, and the rotation with a degree sign only when it is nonzero.
    const bool hasFont = f.type == FieldType::Text || f.type == FieldType::Journal || isBarcodeType(f.type);
    if (!hasFont || f.mainFont.name.empty())
        return {};
    std::string text = f.mainFont.name + " " + std::to_string(f.mainFont.height);
    if (f.rotation != 0)
        text += " " + std::to_string(f.rotation) + "\xB0"; // degree sign (Windows-1252)
    return text;
}

TDetailChart::TDetailChart(
    FieldList& list, const MessageCatalogue& catalogue, DetailChartHooks hooks, bool centimetres)
    : list_(list)
    , catalogue_(catalogue)
    , hooks_(std::move(hooks))
    , centimetres_(centimetres)
{
}

void TDetailChart::open()
{
    // The top row shows the current field: current 5 gives first_ 4, and row 0 shows field 4 + 0 +
    // 1 = 5. With no current field (0), first_ is 0 and the top row shows field 1.
    first_ = std::max(0, list_.currentField() - 1);
    scrollTo(first_);
    selectRow(0);
}

void TDetailChart::scrollTo(int firstRow)
{
    // first_ stays from 0 to count - 1, so the top row names an existing field whenever the list
    // is not empty.
    first_ = std::clamp(firstRow, 0, std::max(0, list_.count() - 1));
}

void TDetailChart::selectRow(int row)
{
    selected_ = std::clamp(row, 0, kChartRowCount - 1);
    // Selecting an empty row leaves the current field as it was.
    if (const int n = selectedField())
        list_.setCurrentField(n);
}

int TDetailChart::selectedField() const
{
    // E.g. first_ 4 and selected_ 2 give field 7, or 0 if the list has fewer fields.
    const int n = first_ + selected_ + 1;
    return list_.contains(n) ? n : 0;
}

pFastRec* TDetailChart::selectedEntry()
{
    return list_.find(selectedField());
}

std::array<ChartRow, kChartRowCount> TDetailChart::rows() const
{
    std::array<ChartRow, kChartRowCount> rows {};
    for (int i = 0; i < kChartRowCount; ++i) {
        // Rows past the last field keep field 0 and show empty.
        const pFastRec* f = list_.find(first_ + i + 1);
        if (!f)
            continue;
        ChartRow& r = rows[size_t(i)];
        r.field = first_ + i + 1;
        r.x = displayLength(f->left, centimetres_);
        r.y = displayLength(f->top, centimetres_);
        r.attributes = AttributeDescription(*f);
        r.font = FontDescription(*f);
        r.type = catalogue_.text(ChartTypeMessage(f->type));
        r.data = f->data;
    }
    return rows;
}

void TDetailChart::saved(int canvasMode, bool changed)
{
    // markChanged runs only for a real change; the table is saved every time, and a mode of 0
    // skips the redraw.
    if (changed) {
        list_.setModified();
        if (hooks_.markChanged)
            hooks_.markChanged();
    }
    if (hooks_.saveTable)
        hooks_.saveTable(list_);
    if (canvasMode && hooks_.updateCanvas)
        hooks_.updateCanvas(canvasMode);
}

bool TDetailChart::fieldControl()
{
    const int n = selectedField();
    if (!n || !hooks_.fieldControl)
        return false;
    list_.setCurrentField(n);
    hooks_.fieldControl(n);
    if (hooks_.updateCanvas)
        hooks_.updateCanvas(2);
    scrollTo(first_); // the dialog may have deleted the field
    return true;
}

bool TDetailChart::font()
{
    pFastRec* f = selectedEntry();
    // Journal fields have no font action, and neither does an empty row.
    if (!f || f->type == FieldType::Journal)
        return false;
    bool ok = false;
    // Text and barcode fields use their own dialogs. Any other type that accepts a font has its
    // rotation cleared on the field and on its main font.
    if (f->type == FieldType::Text)
        ok = hooks_.textFont && hooks_.textFont(*f);
    else if (isBarcodeType(f->type))
        ok = hooks_.barcodeFont && hooks_.barcodeFont(*f);
    else if (hooks_.plainFont && hooks_.plainFont(*f)) {
        f->rotation = 0;
        f->mainFont.rotation = 0;
        ok = true;
    }
    if (!ok)
        return false;
    list_.setModified();
    if (hooks_.markChanged)
        hooks_.markChanged();
    // The redraw follows only with liveUpdate on, so the canvas may lag until a later refresh.
    if (hooks_.liveUpdate && hooks_.updateCanvas)
        hooks_.updateCanvas(2);
    return true;
}

bool TDetailChart::attributes()
{
    pFastRec* f = selectedEntry();
    if (!f || !hooks_.attributes || !hooks_.attributes(*f))
        return false;
    list_.setModified();
    if (hooks_.markChanged)
        hooks_.markChanged();
    if (hooks_.liveUpdate && hooks_.updateCanvas)
        hooks_.updateCanvas(2);
    return true;
}

bool TDetailChart::changeType(FieldType type)
{
    pFastRec* f = selectedEntry();
    if (!f || type == FieldType::Blank)
        return false;
    // Only the type changes; data, position and fonts stay as they were.
    f->type = type;
    saved(2, true);
    return true;
}

bool TDetailChart::add(FieldType type)
{
    if (!hooks_.createField || type == FieldType::Blank)
        return false;
    const int n = hooks_.createField(type);
    // A hook returning 0 or a number outside the list counts as nothing made.
    if (!list_.contains(n))
        return false;
    saved(2, true);
    // Scrolls so that the last five fields show, then selects the new one. With 12 fields, first_
    // becomes 7 and a new field 12 lands on row 12 - 1 - 7 = 4.
    scrollTo(std::max(0, list_.count() - 5));
    selectRow(n - 1 - first_);
    return true;
}

bool TDetailChart::insert()
{
    // With no field selected, the selected number is 0 and the insert fails; mode 0 saves the
    // table without a redraw.
    if (!InsertFieldCopy(list_, selectedField()))
        return false;
    saved(0, true);
    return true;
}

bool TDetailChart::remove(Reporter& reporter)
{
    const pFastRec* f = selectedEntry();
    if (!f)
        return false;
    // Fields carrying ConfirmDel ask first, and a refusal changes nothing.
    if (f->attr.attributes.has(ConfirmDel) && !reporter.ConfirmBox(35))
        return false;
    if (!list_.deleteField(selectedField(), &reporter))
        return false;
    // After renumbering closes the gap, scrollTo re-clamps first_ in case the list is now shorter
    // than the scroll position.
    list_.renumber();
    list_.setModified();
    if (hooks_.markChanged)
        hooks_.markChanged();
    if (hooks_.updateCanvas)
        hooks_.updateCanvas(6);
    scrollTo(first_);
    return true;
}

bool TDetailChart::swapWith(int other)
{
    // Needs at least two fields, and `other` must differ from the selected field.
    if (!canOrder() || !SwapFieldContents(list_, selectedField(), other))
        return false;
    saved(0, true);
    return true;
}

void TDetailChart::close()
{
    if (hooks_.saveTable)
        hooks_.saveTable(list_);
}

void ChooseFieldByNumber(FieldList& list, int number, const DetailChartHooks& hooks)
{
    if (!list.contains(number))
        return;
    // The canvas is redrawn both before and after Field Control: the field shows first, and then
    // any change the dialog made shows too.
    list.setCurrentField(number);
    if (hooks.updateCanvas)
        hooks.updateCanvas(6);
    // The Bar Code tool takes over a barcode field's settings before the dialog opens.
    if (isBarcodeType(list.at(number).type) && hooks.rememberBarcode)
        hooks.rememberBarcode(list.at(number));
    if (hooks.fieldControl)
        hooks.fieldControl(number);
    if (hooks.updateCanvas)
        hooks.updateCanvas(6);
}

} // namespace sk
