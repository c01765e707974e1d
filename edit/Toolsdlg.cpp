/*
 * Describes the pages of the Attributes dialog and holds the dialog's editable state. The tables
 * say which checks, numbers, buttons and choices each page shows, with their captions and number
 * ranges. AttributesState::load spreads an attribute block into per-check checked and enabled
 * flags, number texts, choice indexes, colours and the master file. setChecked, setChoice and
 * masterFileChosen then edit that state under the exclusion rules. store validates the numbers and
 * the master file before rewriting the block. load sets page_ and must run before any edit or
 * store.
 */
#include "edit/Toolsdlg.h"

#include "model/LinkMarker.h"
#include "model/MessageNumbers.h"
#include "model/Reporter.h"
#include "model/SerialMarker.h"
#include "model/Settings.h"

#include <algorithm>
#include <charconv>

namespace sk {

namespace {

using P = AttributesPage;
using C = AttrCheck;
using N = AttrNumber;
using B = AttrButton;
using H = AttrChoice;

// Indexed by size_t(page), so the entries must follow the order of AttributesPage;
// attributesPageCaption reads it with no range check.
constexpr std::array<std::string_view, kAttributesPageCount> kPageCaptions = { "Text", "BarCode", "Delete",
    "Select", "Line", "Box", "FilledBox", "Circle", "FilledCircle", "JournalBox", "Image", "Edit", "Zoom" };

// Entry i is the attribute of the check whose AttrCheck value is i; attributeOf indexes it
// directly, so the order must track AttrCheck.
constexpr std::array<Attribute, size_t(C::Count)> kCheckAttribute = { Center, Just, ZeroSup, NotFixed, Date,
    LongDate, Time, Dummy, Note, AutoIncReset, MasterSer, LnkChk, StartStop, Mod10, Mod10_121, Mod10_CLSI,
    Mod10_UPC, NoJrnlBorder, Proportional, ConfirmDel, EditAfterNew, ZoomNav };

// The boxes Master Serial clears and disables.
constexpr std::array<C, 8> kMasterSerialExcludes = { C::DataImportAllowed, C::PrintDateShort,
    C::PrintDateLong, C::Mod10, C::Mod10_121, C::Mod10CLSI, C::Mod10UPC, C::AutoIncReset };
// At most one of short date, long date and time stays checked; checking one clears the others and
// disables them.
constexpr std::array<C, 3> kDateTime = { C::PrintDateShort, C::PrintDateLong, C::PrintTime };
// In field mode, load disables and clears these boxes for a UPC/EAN field on the BarCode page.
constexpr std::array<C, 8> kUpcDisabled = { C::Mod10, C::Mod10_121, C::Mod10CLSI, C::Mod10UPC,
    C::LinkedCheckDigit, C::LinkedStartStop, C::PrintDateShort, C::PrintDateLong };

// Linear search; the sets hold at most eight entries.
template <size_t K> bool among(const std::array<C, K>& set, C c)
{
    return std::find(set.begin(), set.end(), c) != set.end();
}

// Controls shared by the Text and BarCode pages; makePages then gives Text its width percentage
// and its Background and Reverse buttons.
PageControls serialPage()
{
    return { { C::Centered, C::RightJustified, C::ZeroSuppress, C::DataImportAllowed, C::PrintDateShort,
                 C::PrintDateLong, C::PrintTime, C::Dummy, C::Note, C::AutoIncReset, C::MasterSerial,
                 C::LinkedCheckDigit, C::LinkedStartStop, C::Mod10, C::Mod10_121, C::Mod10CLSI, C::Mod10UPC },
        { N::IncrementBy, N::Every }, { B::MasterFile }, {} };
}

// Every shape page gets alignment, a line width and a line colour. For example, FilledBox =
// shapePage(true, true) gives buttons LineColor and FillColor, and choices Brush and Corners.
PageControls shapePage(bool filled, bool corners)
{
    PageControls p { { C::Centered, C::RightJustified }, { N::LineWidth }, { B::LineColor }, {} };
    if (filled) {
        p.buttons.push_back(B::FillColor);
        p.choices.push_back(H::Brush);
    }
    if (corners)
        p.choices.push_back(H::Corners);
    return p;
}

std::array<PageControls, kAttributesPageCount> makePages()
{
    std::array<PageControls, kAttributesPageCount> pages;
    pages[size_t(P::Text)] = serialPage();
    pages[size_t(P::Text)].numbers.push_back(N::WidthPercent);
    pages[size_t(P::Text)].buttons.push_back(B::Background);
    pages[size_t(P::Text)].buttons.push_back(B::Reverse);
    pages[size_t(P::BarCode)] = serialPage();
    pages[size_t(P::Delete)] = { { C::ConfirmDelete }, {}, {}, {} };
    pages[size_t(P::Select)] = { {}, {}, {}, { H::SelectMode } };
    pages[size_t(P::Line)] = shapePage(false, false);
    pages[size_t(P::Line)].choices.push_back(H::Constraint);
    pages[size_t(P::Box)] = shapePage(false, true);
    pages[size_t(P::FilledBox)] = shapePage(true, true);
    pages[size_t(P::Circle)] = shapePage(false, false);
    pages[size_t(P::FilledCircle)] = shapePage(true, false);
    // JournalBox keeps the filled, cornered shape controls, but its check list is then replaced as
    // a whole, which adds NoBorder, Dummy, Note and data import.
    pages[size_t(P::JournalBox)] = shapePage(true, true);
    pages[size_t(P::JournalBox)].checks
        = { C::Centered, C::RightJustified, C::DataImportAllowed, C::Dummy, C::Note, C::NoBorder };
    pages[size_t(P::Image)]
        = { { C::Centered, C::RightJustified, C::DataImportAllowed, C::Dummy, C::Note, C::Proportional }, {},
              {}, { H::Rotation } };
    pages[size_t(P::Edit)] = { { C::EditAfterNew }, {}, {}, {} };
    pages[size_t(P::Zoom)] = { { C::ZoomNavigator }, {}, {}, {} };
    return pages;
}

// A function-local static, built on the first call and shared by every later lookup.
const std::array<PageControls, kAttributesPageCount>& allPages()
{
    static const auto pages = makePages();
    return pages;
}

template <typename T> bool contains(const std::vector<T>& v, T x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

// Trims spaces at both ends and drops one leading '+'; rejects empty text, trailing characters and
// overflow. For example, " +12 " gives 12, while "1 2" gives nullopt because from_chars stops at
// the inner space.
std::optional<int> parseInt(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// These are exactly the pages built from shapePage; for them store writes both the width and the
// line colour.
bool lineWidthPage(P page)
{
    return page == P::Line || page == P::Box || page == P::FilledBox || page == P::Circle
        || page == P::FilledCircle || page == P::JournalBox;
}

} // namespace

std::string_view attributesPageCaption(AttributesPage page)
{
    return kPageCaptions[size_t(page)];
}

// Any barcode type maps to the BarCode page before the switch, so barcode kinds need no case;
// field types without a page give nullopt.
std::optional<AttributesPage> attributesPageForField(FieldType type)
{
    if (type == FieldType::Text)
        return P::Text;
    if (isBarcodeType(type))
        return P::BarCode;
    switch (type) {
    case FieldType::Picture:
        return P::Image;
    case FieldType::Journal:
        return P::JournalBox;
    case FieldType::Line:
        return P::Line;
    case FieldType::Box:
        return P::Box;
    case FieldType::FillBox:
        return P::FilledBox;
    case FieldType::Circle:
        return P::Circle;
    case FieldType::FillCircle:
        return P::FilledCircle;
    default:
        return std::nullopt;
    }
}

const PageControls& pageControls(AttributesPage page)
{
    return allPages()[size_t(page)];
}
bool pageHas(AttributesPage page, AttrCheck c)
{
    return contains(pageControls(page).checks, c);
}
bool pageHas(AttributesPage page, AttrNumber n)
{
    return contains(pageControls(page).numbers, n);
}
bool pageHas(AttributesPage page, AttrButton b)
{
    return contains(pageControls(page).buttons, b);
}
bool pageHas(AttributesPage page, AttrChoice c)
{
    return contains(pageControls(page).choices, c);
}

Attribute attributeOf(AttrCheck check)
{
    return kCheckAttribute[size_t(check)];
}

std::string_view captionOf(AttributesPage page, AttrCheck check)
{
    switch (check) {
    case C::Centered:
        return "Centered";
    case C::RightJustified:
        return "Right Justified";
    case C::ZeroSuppress:
        return "Zero Suppress";
    case C::DataImportAllowed:
        return "Data Import Allowed";
    case C::PrintDateShort:
        // Only the Text page's caption carries the colon.
        return page == P::Text ? "Print Date: (Short)" : "Print Date (Short)";
    case C::PrintDateLong:
        return "(Long)";
    case C::PrintTime:
        return "Print Time";
    case C::Dummy:
        return "Dummy";
    case C::Note:
        return "Note";
    case C::AutoIncReset:
        return "Auto-Inc Reset";
    case C::MasterSerial:
        return "Master Serial";
    case C::LinkedCheckDigit:
        return "Add CheckDigit to Linked HRI";
    case C::LinkedStartStop:
        return "Add Start/Stop to Linked HRI";
    case C::Mod10:
        return "Mod 10 (i 2of5)";
    case C::Mod10_121:
        return "1-2-1 Mod 10";
    case C::Mod10CLSI:
        return "CLSI Mod 10";
    case C::Mod10UPC:
        return "UPC Mod 10";
    case C::NoBorder:
        return "No Border";
    case C::Proportional:
        return "Proportional";
    case C::ConfirmDelete:
        return "Confirm Before Delete";
    case C::EditAfterNew:
        return "Switch back to Edit Tool after adding new field";
    case C::ZoomNavigator:
        return "Enable Zoom Navigator";
    case C::Count:
        break;
    }
    // The Count sentinel and any value outside the switch give an empty caption.
    return {};
}

std::string_view captionOf(AttributesPage page, AttrNumber number)
{
    switch (number) {
    case N::IncrementBy:
        return "increment by";
    case N::Every:
        return "every";
    case N::WidthPercent:
        return "% default width (0=100)";
    case N::LineWidth:
        if (page == P::Line)
            return "Line Width";
        // The same number is captioned by page: "Line Width" on Line, "Border Line Width" on
        // JournalBox and "Border Width" on the other shapes.
        return page == P::JournalBox ? "Border Line Width" : "Border Width";
    case N::Count:
        break;
    }
    return {};
}

std::string_view captionOf(AttributesPage page, AttrButton button)
{
    switch (button) {
    case B::MasterFile:
        return "File:";
    case B::LineColor:
        return page == P::Line ? "Color" : "Border Color";
    case B::FillColor:
        return "Fill Color";
    case B::Background:
        return "Background";
    case B::Reverse:
        return "Reverse";
    case B::Count:
        break;
    }
    return {};
}

std::string_view captionOf(AttrChoice choice)
{
    switch (choice) {
    case H::Rotation:
        return "Rotation";
    case H::Constraint:
        return "Constraint";
    case H::Corners:
        return "Corners";
    case H::SelectMode:
        return "Select";
    case H::Brush:
        return "Drawing Brush";
    case H::Count:
        break;
    }
    return {};
}

std::vector<std::string_view> choiceCaptions(AttrChoice choice)
{
    switch (choice) {
    case H::Rotation:
        return { "None", "90", "180", "270" };
    case H::Constraint:
        return { "Vert/Horz", "None" };
    case H::Corners:
        return { "Square", "Rounded" };
    case H::SelectMode:
        return { "Select by clicking on fields", "Select by dragging enclosure" };
    case H::Brush:
        return { "Solid", "Cross Hatch" };
    case H::Count:
        break;
    }
    return {};
}

// The upper bound of Every is 9999999 on the BarCode page and 999999 elsewhere; Count gets a
// default-constructed range.
NumberRange rangeOf(AttributesPage page, AttrNumber number)
{
    switch (number) {
    case N::IncrementBy:
        return { -999999, 999999 };
    case N::Every:
        return { 1, page == P::BarCode ? 9999999 : 999999 };
    case N::WidthPercent:
        return { 0, 5000 };
    case N::LineWidth:
        return { 1, 9999 };
    case N::Count:
        break;
    }
    return {};
}

// For example, IncrementBy gives: "increment by" takes a whole number from -999999 to 999999.
std::string numberRangeText(AttributesPage page, AttrNumber number)
{
    const NumberRange r = rangeOf(page, number);
    return "\"" + std::string(captionOf(page, number)) + "\" takes a whole number from "
        + std::to_string(r.minimum) + " to " + std::to_string(r.maximum) + ".";
}

// ---- state ---------------------------------------------------------------------------------

void AttributesState::load(const tAttrCtl& block, AttributesPage page, bool fieldMode, FieldType fieldType,
    std::string_view fieldData)
{
    // Resets everything, so a second load leaves no state from the first.
    page_ = page;
    fieldMode_ = fieldMode;
    checked_ = {};
    baseEnabled_ = {};
    const PageControls& controls = pageControls(page);
    // Only the page's own checks become enabled. An attribute the block holds for a check this
    // page lacks stays unchecked.
    for (C c : controls.checks) {
        baseEnabled_[size_t(c)] = true;
        checked_[size_t(c)] = block.has(attributeOf(c));
    }
    // Master Serial is also checked from autoInc.masterSerial, not only from the attribute set.
    if (pageHas(page, C::MasterSerial) && block.autoInc.masterSerial)
        checked_[size_t(C::MasterSerial)] = true;

    // In field mode, Master Serial needs a valid serial marker in the field data. A link marker
    // found in the data disables and clears data import.
    if (fieldMode) {
        if (!hasValidSerialMarker(fieldData)) {
            baseEnabled_[size_t(C::MasterSerial)] = false;
            checked_[size_t(C::MasterSerial)] = false;
        }
        if (!findLinkMarkers(fieldData, 1).empty()) {
            baseEnabled_[size_t(C::DataImportAllowed)] = false;
            checked_[size_t(C::DataImportAllowed)] = false;
        }
        if (page == P::BarCode && fieldType == FieldType::UpcEan)
            for (C c : kUpcDisabled) {
                baseEnabled_[size_t(c)] = false;
                checked_[size_t(c)] = false;
            }
    }
    // A stored set breaking an exclusion is read the way the boxes allow: the first one wins.
    for (size_t i = 0; i < checked_.size(); ++i)
        if (checked_[i])
            applyExclusions(C(i));

    numberText_ = {};
    // Both number texts come from block.width. No page shows both numbers: Text has WidthPercent
    // and the shape pages have LineWidth.
    numberText_[size_t(N::IncrementBy)] = std::to_string(block.autoInc.incBy);
    numberText_[size_t(N::Every)] = std::to_string(block.autoInc.incEvery);
    numberText_[size_t(N::WidthPercent)] = std::to_string(block.width);
    numberText_[size_t(N::LineWidth)] = std::to_string(block.width);

    choice_ = {};
    // If several rotation flags are set, the first match wins; none gives index 0, "None".
    if (block.has(Rot90))
        choice_[size_t(H::Rotation)] = 1;
    else if (block.has(Rot180))
        choice_[size_t(H::Rotation)] = 2;
    else if (block.has(Rot270))
        choice_[size_t(H::Rotation)] = 3;
    // Index 0 means the constrained "Vert/Horz" entry. The same convention holds for SelectMode,
    // where 0 means select by clicking.
    choice_[size_t(H::Constraint)] = block.has(Constraint) ? 0 : 1;
    choice_[size_t(H::Corners)] = block.has(Rounded) ? 1 : 0;
    choice_[size_t(H::SelectMode)] = block.has(SelectClick) ? 0 : 1;
    // Any brush other than solid reads as index 1, Cross Hatch.
    choice_[size_t(H::Brush)] = block.fillBrush == kBrushSolid ? 0 : 1;

    // Keeps the low 24 bits of each colour and drops the top byte.
    lineColor_ = block.lineColor & 0xFFFFFF;
    fillColor_ = block.fillColor & 0xFFFFFF;
    // The file name is kept only if Master Serial is still checked after the field-mode and
    // exclusion steps.
    masterFile_ = checked(C::MasterSerial) ? block.autoInc.masterFile : std::string();
}

// A box is excluded while a rival is checked: left and right alignment exclude each other, the
// date/time boxes exclude each other, and Master Serial excludes its list.
bool AttributesState::excludedByOthers(AttrCheck c) const
{
    if (c == C::Centered)
        return checked(C::RightJustified);
    if (c == C::RightJustified)
        return checked(C::Centered);
    if (among(kDateTime, c))
        for (C other : kDateTime)
            if (other != c && checked(other))
                return true;
    return among(kMasterSerialExcludes, c) && checked(C::MasterSerial);
}

// A box is usable only if its page or field allows it and no checked rival excludes it.
bool AttributesState::enabled(AttrCheck c) const
{
    return baseEnabled_[size_t(c)] && !excludedByOthers(c);
}

// Clears the rivals of c without re-checking anything, so one call never cascades.
void AttributesState::applyExclusions(AttrCheck c)
{
    auto clear = [this](C other) { checked_[size_t(other)] = false; };
    if (c == C::Centered)
        clear(C::RightJustified);
    else if (c == C::RightJustified)
        clear(C::Centered);
    else if (among(kDateTime, c)) {
        for (C other : kDateTime)
            if (other != c)
                clear(other);
    } else if (c == C::MasterSerial)
        for (C other : kMasterSerialExcludes)
            clear(other);
}

bool AttributesState::setChecked(AttrCheck c, bool on)
{
    // Boxes not on the page, or disabled, are refused: false is returned and nothing changes.
    if (!pageHas(page_, c) || !enabled(c))
        return false;
    checked_[size_t(c)] = on;
    if (on)
        applyExclusions(c);
    // Unchecking Master Serial drops the chosen file name.
    if (c == C::MasterSerial && !on)
        masterFile_.clear();
    return true;
}

// The master file button needs Master Serial both checked and enabled. The journal's border colour
// is off while No Border is checked.
bool AttributesState::enabled(AttrButton b) const
{
    if (!pageHas(page_, b))
        return false;
    if (b == B::MasterFile)
        return checked(C::MasterSerial) && enabled(C::MasterSerial);
    if (b == B::LineColor && page_ == P::JournalBox)
        return !checked(C::NoBorder);
    return true;
}

// Gives the parsed text only when it lies in the page's range. For example, Every "0" gives
// nullopt because its minimum is 1.
std::optional<int> AttributesState::number(AttrNumber n) const
{
    const std::optional<int> v = parseInt(numberText(n));
    const NumberRange r = rangeOf(page_, n);
    if (!v || *v < r.minimum || *v > r.maximum)
        return std::nullopt;
    return v;
}

bool AttributesState::setChoice(AttrChoice c, int index)
{
    // The index must fall within the choice's caption list, and the choice must be on the page.
    if (!pageHas(page_, c) || index < 0 || index >= int(choiceCaptions(c).size()))
        return false;
    choice_[size_t(c)] = index;
    return true;
}

// A missing or empty file counts as a cancel: Master Serial is unchecked and the name is cleared.
void AttributesState::masterFileChosen(std::optional<std::string> file)
{
    if (!file || file->empty()) {
        checked_[size_t(C::MasterSerial)] = false;
        masterFile_.clear();
        return;
    }
    masterFile_ = std::move(*file);
}

// Returns true only after showing the message. The file counts as missing when the name is empty,
// the exists hook is empty, or the hook returns false.
bool AttributesState::reportMissingMasterFile(Reporter& reporter, const MasterFileAccess& files) const
{
    if (!checked(C::MasterSerial) || !pageHas(page_, C::MasterSerial))
        return false;
    if (!masterFile_.empty() && files.exists && files.exists(masterFile_))
        return false;
    reporter.ShowMessageBox(kMsgMasterFileMissing, masterFile_);
    return true;
}

bool AttributesState::store(
    tAttrCtl& block, Reporter& reporter, const MasterFileAccess& files, const Settings* settings) const
{
    // All validation runs before any write, so a rejected store leaves the block untouched; only
    // the first bad number is reported.
    for (N n : pageControls(page_).numbers)
        if (!number(n)) {
            reporter.ShowText(numberRangeText(page_, n));
            return false;
        }
    if (reportMissingMasterFile(reporter, files))
        return false;

    // The attribute set and the auto-increment record start empty. Flags not shown on this page
    // are dropped, while width and colours keep their old values unless this page writes them.
    block.attributes.clear();
    block.autoInc = tAutoIncRec {};
    for (C c : pageControls(page_).checks)
        if (checked(c))
            block.set(attributeOf(c));

    if (pageHas(page_, N::IncrementBy)) {
        // Safe to dereference: only serialPage pages have IncrementBy, and they also have Every,
        // both checked above.
        block.autoInc.incBy = *number(N::IncrementBy);
        block.autoInc.incEvery = *number(N::Every);
        if (checked(C::MasterSerial)) {
            block.autoInc.masterSerial = true;
            block.autoInc.masterFile = masterFile_;
        }
    }
    if (pageHas(page_, N::WidthPercent))
        block.width = *number(N::WidthPercent);
    // The Text page stores fillColor_ as its background colour.
    if (pageHas(page_, B::Background))
        block.fillColor = fillColor_;
    if (lineWidthPage(page_)) {
        block.width = *number(N::LineWidth);
        block.lineColor = lineColor_;
    }
    if (pageHas(page_, B::FillColor)) {
        block.fillColor = fillColor_;
        block.fillBrush = choice(H::Brush) == 0 ? kBrushSolid : kBrushDiagCross;
    }
    if (pageHas(page_, H::Constraint) && choice(H::Constraint) == 0)
        block.set(Constraint);
    if (pageHas(page_, H::Corners) && choice(H::Corners) == 1)
        block.set(Rounded);
    // Choice 1..3 maps onto Rot90 plus an offset, which needs Rot90, Rot180 and Rot270 to be
    // consecutive. For example, choice 2 gives Rot90 + 1, which is the value load reads back as
    // Rot180.
    if (pageHas(page_, H::Rotation) && choice(H::Rotation) > 0)
        block.set(Attribute(Rot90 + choice(H::Rotation) - 1));
    if (pageHas(page_, H::SelectMode))
        block.set(choice(H::SelectMode) == 0 ? SelectClick : SelectDrag);
    // The zoom navigator flag also goes to the zoom settings section; this step is skipped when no
    // settings are passed.
    if (page_ == P::Zoom && settings)
        settings->setBoolean(setting::tool::zoom, "EnableNav", checked(C::ZoomNavigator));
    return true;
}

} // namespace sk
