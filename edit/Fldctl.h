#pragma once
// The rules of the "Field Control" dialog without its widgets: the page a field shows, the
// texts of its boxes in display units, the live edits applied to the field as the user types,
// the status line under the data, the checks OK makes and the undo step that "Cancel" takes
// back.
#include "edit/Undo.h"
#include "model/FieldList.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sk {

class Reporter;

enum class FieldControlPage { TextBarCode = 0, Line, BoxCircle, Picture, Journal, Pdf417 };
std::string_view fieldControlPageCaption(FieldControlPage page);
// "Text/BarCode" for TXT to Zip, and one page for each other kind (Blank has none).
std::optional<FieldControlPage> fieldControlPageFor(FieldType type);

inline constexpr int kMsgOnlyBlanks = 82;
inline constexpr int kMsgEndsWithBlank = 83;
inline constexpr int kMsgJournalNeedsText = 207;
inline constexpr int kMsgSerialTooManyDigits = 243;
inline constexpr int kMsgSerialImported = 245;
inline constexpr int kMsgSerialDigitsOnly = 246;
inline constexpr const char* kTypeNotAvailable = "not available!";

// Longest data the one-line box and the memo accept (the table's Data column; the memo bound of
// import data).
inline constexpr size_t kMaxLineData = 254;
inline constexpr size_t kMaxMemoData = 65536;
inline constexpr double kSpinStep = 0.1;
inline constexpr int kMaxAngle = 359;

enum class FieldControlResult { Ok = 1, Cancel = 2, StayOpen = 0 };

// The boxes holding a length in display units.
enum class FieldMeasure { X, Y, Width, Height, Length };

// The catalogue message of the status line under the typed data, or 0 when it is hidden:
// 245 for a valid serial marker with NotFixed set, 243 when the text between the two "!" is
// longer than nine characters, 246 when it holds anything but digits.
int serialStatusMessage(std::string_view typed, const AttributeSet& attributes);

// A display-unit value as the boxes show it: 3 decimals.
std::string formatMeasure(double value);
// A typed number ("1.5", " 2 "), or none.
std::optional<double> parseMeasure(std::string_view text);

// Recomputes what the data implies: the link pair, and the serial record of text and barcodes.
void RefreshFieldData(pFastRec& field, Reporter* reporter);

// The leading and trailing blank of barcode data written as the blank stand-in escape: "(#175)",
// for Code 93 "(#091)". Other types are returned unchanged.
std::string replaceEdgeBlanksWithEscape(FieldType type, std::string data);

// Where the dialog's work lands and what it calls.
struct FieldControlEnv {
    FieldList* list = nullptr;
    tUndo* undo = nullptr;
    Reporter* reporter = nullptr;
    double unitFactor = 1.0; // 1 inch, 2.54 cm
    double areaWidth = 4.0; // label (or page, overlay view) the move clamp keeps to
    double areaHeight = 2.0;
    bool dataRefresh = true; // barcode validation runs only while data refresh is on
    FieldType currentFieldType = FieldType::Blank;
    std::function<void(int mode)> updateCanvas; // mode 2 live edits, mode 6 after undo
    // The date or time a field with Date, LongDate or Time shows in its data box.
    std::function<std::string(const pFastRec&)> dateText;
};

class FieldControlState {
public:
    explicit FieldControlState(FieldControlEnv env)
        : env_(std::move(env))
    {
    }

    // Opens on field `number`. For an existing field an undo step with a copy of it is
    // recorded first, so Cancel takes every live edit back. Returns false without a field.
    bool begin(int number, bool newField);
    bool newField() const { return newField_; }
    int fieldNumber() const { return number_; }
    const pFastRec& field() const;
    FieldControlPage page() const { return page_; }

    bool updateWhileEditing() const { return liveUpdate_; }
    void setUpdateWhileEditing(bool on) { liveUpdate_ = on; }

    // ---- texts of the boxes ------------------------------------------------------------------
    std::string numberText() const { return std::to_string(number_); }
    std::string typeText() const;
    std::string measureText(FieldMeasure m) const;
    std::string angleText() const { return std::to_string(field().rotation); }
    const std::string& dataText() const { return typed_; }
    int statusMessage() const { return serialStatusMessage(typed_, field().attr.attributes); }
    // Whether the typed data waits for OK instead of being applied live (the stored data holds
    // a link marker or a valid serial marker).
    bool dataHeldUntilOk() const { return holdData_; }

    // ---- live edits --------------------------------------------------------------------------
    // Each returns false (and changes nothing) for a text the box does not accept.
    // `unmappable`: the typed characters Windows-1252 cannot hold (OK refuses them with 23).
    // Data longer than the field holds is kept for OK to refuse (17) and not applied.
    bool setData(std::string typed, std::string unmappable = {});
    bool setMeasure(FieldMeasure m, std::string_view text);
    bool setAngle(std::string_view text);
    // A spin button: the box's value +/- 0.1, never below 0.
    bool spin(FieldMeasure m, int direction);
    // "Attributes" answered with OK: the block goes into the field, its data is refreshed.
    void applyAttributes(const tAttrCtl& block);
    // "Font" answered with OK for a text or journal field.
    void applyFont(const FieldFont& font);
    // The barcode selection answered: its type, options, density and fonts (and a PDF417's
    // symbol settings) go into the field; the page follows the type (PDF417 takes a memo).
    void applyBarcode(const pFastRec& chosen);
    // The picture chosen with "Browse/Preview".
    bool setPictureFile(std::string file) { return setData(std::move(file)); }

    // ---- closing -----------------------------------------------------------------------------
    FieldControlResult ok();
    // "&Cancel": the step recorded at begin is undone (the field as it was); a new field gets
    // back the defaults its tool gave it, without what was typed or chosen since.
    void cancel();

    // Writes the field being edited back to the list and redraws when live update is on.
    void commitLive(int mode = 2);

private:
    pFastRec& editable();
    double measureValue(FieldMeasure m) const;
    size_t dataLimit() const;
    void moveTo(double left, double top);

    FieldControlEnv env_;
    int number_ = 0;
    bool newField_ = false;
    bool recorded_ = false;
    std::optional<pFastRec> created_; // a new field as its tool made it, until OK
    bool holdData_ = false;
    bool liveUpdate_ = true;
    FieldControlPage page_ = FieldControlPage::TextBarCode;
    std::string typed_;
    std::string dateShown_;
    std::string unmappable_;
    bool tooLong_ = false;
};

} // namespace sk
