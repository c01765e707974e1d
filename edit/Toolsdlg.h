#pragma once
// The rules of the "Attributes" dialog without its widgets: which page shows, which controls
// each page has and which attribute each one stands for, what a control change clears or
// disables, and what OK stores into the attribute block of a tool or field.
#include "model/FieldAttr.h"
#include "model/FieldTypes.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

class Reporter;
class Settings;

// The notebook pages, in notebook order.
enum class AttributesPage {
    Text = 0,
    BarCode,
    Delete,
    Select,
    Line,
    Box,
    FilledBox,
    Circle,
    FilledCircle,
    JournalBox,
    Image,
    Edit,
    Zoom
};
inline constexpr int kAttributesPageCount = 13;
std::string_view attributesPageCaption(AttributesPage page);
// The page for a field of `type` (Blank has none).
std::optional<AttributesPage> attributesPageForField(FieldType type);

// Catalogue captions the callers give the dialog.
inline constexpr int kMsgActiveToolOptions = 112;
inline constexpr int kMsgFieldAttributes = 90;
inline constexpr int kTabStripHeight = 21; // the tab strip's height when the dialog is not shown

// The check boxes of the dialog; each stands for one attribute.
enum class AttrCheck {
    Centered,
    RightJustified,
    ZeroSuppress,
    DataImportAllowed,
    PrintDateShort,
    PrintDateLong,
    PrintTime,
    Dummy,
    Note,
    AutoIncReset,
    MasterSerial,
    LinkedCheckDigit,
    LinkedStartStop,
    Mod10,
    Mod10_121,
    Mod10CLSI,
    Mod10UPC,
    NoBorder,
    Proportional,
    ConfirmDelete,
    EditAfterNew,
    ZoomNavigator,
    Count
};

// The number boxes.
enum class AttrNumber { IncrementBy, Every, WidthPercent, LineWidth, Count };

// The buttons (File:, the colour buttons) whose enabling the rules decide.
enum class AttrButton { MasterFile, LineColor, FillColor, Background, Reverse, Count };

// The choice groups (one of several buttons).
enum class AttrChoice { Rotation, Constraint, Corners, SelectMode, Brush, Count };

// What one page shows: its check boxes, number boxes, buttons and choice groups, with the
// caption of each on this page.
struct PageControls {
    std::vector<AttrCheck> checks;
    std::vector<AttrNumber> numbers;
    std::vector<AttrButton> buttons;
    std::vector<AttrChoice> choices;
};
const PageControls& pageControls(AttributesPage page);
bool pageHas(AttributesPage page, AttrCheck check);
bool pageHas(AttributesPage page, AttrNumber number);
bool pageHas(AttributesPage page, AttrButton button);
bool pageHas(AttributesPage page, AttrChoice choice);

Attribute attributeOf(AttrCheck check);
std::string_view captionOf(AttributesPage page, AttrCheck check);
std::string_view captionOf(AttributesPage page, AttrNumber number);
std::string_view captionOf(AttributesPage page, AttrButton button);
std::string_view captionOf(AttrChoice choice); // the group's caption
// The captions of a choice group's buttons, by the index the state holds.
std::vector<std::string_view> choiceCaptions(AttrChoice choice);

struct NumberRange {
    int minimum = 0;
    int maximum = 0;
};
NumberRange rangeOf(AttributesPage page, AttrNumber number);

// Fixed texts for number boxes whose text is no whole number in range.
std::string numberRangeText(AttributesPage page, AttrNumber number);

// Master serial file access the dialog needs; tests and the prompted-printing program replace it.
struct MasterFileAccess {
    // Whether a master serial file exists (missing files get message 181).
    std::function<bool(const std::string& file)> exists;
};

// The dialog's state between load and store.
class AttributesState {
public:
    // Opens the page on `block`. For a field (`fieldMode`) the field's type and stored data
    // decide what the master serial and import boxes allow.
    void load(const tAttrCtl& block, AttributesPage page, bool fieldMode = false,
        FieldType fieldType = FieldType::Blank, std::string_view fieldData = {});

    AttributesPage page() const { return page_; }
    bool fieldMode() const { return fieldMode_; }

    bool checked(AttrCheck c) const { return checked_[size_t(c)]; }
    bool enabled(AttrCheck c) const;
    // Checks or unchecks a box with the exclusions that go with it. A disabled box or one
    // the page lacks is refused (returns false).
    bool setChecked(AttrCheck c, bool on);

    bool enabled(AttrButton b) const;

    const std::string& numberText(AttrNumber n) const { return numberText_[size_t(n)]; }
    void setNumberText(AttrNumber n, std::string text) { numberText_[size_t(n)] = std::move(text); }
    // The number in range, or none.
    std::optional<int> number(AttrNumber n) const;

    int choice(AttrChoice c) const { return choice_[size_t(c)]; }
    bool setChoice(AttrChoice c, int index);

    Rgb lineColor() const { return lineColor_; }
    Rgb fillColor() const { return fillColor_; }
    void setLineColor(Rgb c) { lineColor_ = c & 0xFFFFFF; }
    void setFillColor(Rgb c) { fillColor_ = c & 0xFFFFFF; }

    // The master serial file named next to "File:".
    const std::string& masterFile() const { return masterFile_; }
    // "File:" answered: the file chosen, or none when the file dialog was cancelled (which
    // unchecks Master Serial).
    void masterFileChosen(std::optional<std::string> file);

    // Message 181 when Master Serial is checked with a file named that does not exist.
    // Returns whether it was shown.
    bool reportMissingMasterFile(Reporter& reporter, const MasterFileAccess& files) const;

    // OK: checks every number box and the master file (the message is shown and false
    // returned when one fails; the block is then unchanged); otherwise clears the block's
    // flags and serial record and stores the visible page's controls into it. On the Zoom
    // page `EnableNav` is written when settings are given.
    bool store(tAttrCtl& block, Reporter& reporter, const MasterFileAccess& files,
        const Settings* settings = nullptr) const;

private:
    void applyExclusions(AttrCheck c);
    bool excludedByOthers(AttrCheck c) const;

    AttributesPage page_ = AttributesPage::Text;
    bool fieldMode_ = false;
    std::array<bool, size_t(AttrCheck::Count)> checked_ {};
    std::array<bool, size_t(AttrCheck::Count)> baseEnabled_ {};
    std::array<std::string, size_t(AttrNumber::Count)> numberText_ {};
    std::array<int, size_t(AttrChoice::Count)> choice_ {};
    Rgb lineColor_ = kBlack;
    Rgb fillColor_ = kWhite;
    std::string masterFile_;
};

} // namespace sk
