/*
 * Holds Field Control's rules: the page each field type opens, the parsing and formatting of
 * measures, and FieldControlState, which edits one field of env_.list in place while the dialog is
 * open. begin records an undo step for an existing field, or keeps a snapshot of a new one. The
 * setters write straight into the list and redraw through commitLive. ok checks the typed data
 * before storing it, and cancel restores the field from the undo step or the snapshot. typed_
 * holds the data as shown, with code escapes written out.
 */
#include "edit/Fldctl.h"

#include "edit/BarcodeDataCheck.h"
#include "model/CodeEscape.h"
#include "model/LinkMarker.h"
#include "model/Reporter.h"
#include "model/SerialMarker.h"
#include "render/LabelCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sk {

namespace {

constexpr std::array<std::string_view, 6> kPageCaptions
    = { "Text/BarCode", "Line", "Box/Circle", "Picture", "Journal", "PDF417" };

bool holdsMarker(std::string_view data)
{
    // One link marker, or a valid serial marker, is enough to hold the data.
    return !findLinkMarkers(data, 1).empty() || hasValidSerialMarker(data);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool onlyBlanks(std::string_view s)
{
    return s.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

std::string_view fieldControlPageCaption(FieldControlPage page)
{
    return kPageCaptions[size_t(page)];
}

std::optional<FieldControlPage> fieldControlPageFor(FieldType type)
{
    // Every type from Text to Zip in enum order opens the Text/BarCode page.
    if (type >= FieldType::Text && type <= FieldType::Zip)
        return FieldControlPage::TextBarCode;
    switch (type) {
    case FieldType::Pdf417:
        return FieldControlPage::Pdf417;
    case FieldType::Picture:
        return FieldControlPage::Picture;
    case FieldType::Journal:
        return FieldControlPage::Journal;
    case FieldType::Line:
        return FieldControlPage::Line;
    case FieldType::Box:
    case FieldType::FillBox:
    case FieldType::Circle:
    case FieldType::FillCircle:
        return FieldControlPage::BoxCircle;
    default:
        return std::nullopt;
    }
}

int serialStatusMessage(std::string_view typed, const AttributeSet& attributes)
{
    // Only the text between the first two "!" is examined, and without a pair the result is 0. A
    // valid marker on a NotFixed field is reported as imported before the digit checks run; e.g.
    // "!12a!" gives the digits-only message.
    const size_t open = typed.find('!');
    if (open == std::string_view::npos)
        return 0;
    const size_t close = typed.find('!', open + 1);
    if (close == std::string_view::npos)
        return 0;
    const std::string_view between = typed.substr(open + 1, close - open - 1);
    if (hasValidSerialMarker(typed) && attributes.has(NotFixed))
        return kMsgSerialImported;
    if (between.size() > size_t(kMaxSerialDigits))
        return kMsgSerialTooManyDigits;
    if (between.find_first_not_of("0123456789") != std::string_view::npos)
        return kMsgSerialDigitsOnly;
    return 0;
}

std::string formatMeasure(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", value);
    std::string s = buf;
    // A tiny negative such as -0.0004 would print "-0.000", so it is shown as zero.
    return s == "-0.000" ? "0.000" : s;
}

std::optional<double> parseMeasure(std::string_view text)
{
    // Blanks and a leading "+" are dropped because from_chars rejects them. The rest must parse
    // whole, be finite and be at most 1000 in magnitude: " +2.5 " gives 2.5, and "2.5in" gives
    // nothing.
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)
        || std::fabs(v) > 1000.0)
        return std::nullopt;
    return v;
}

void RefreshFieldData(pFastRec& field, Reporter* reporter)
{
    // The link pair is recomputed only for types carrying links, and serials are parsed only for
    // types from Text to Zip.
    if (typeCarriesLinks(field.type))
        field.attr.link = linkPairFor(field.data);
    if (field.type >= FieldType::Text && field.type <= FieldType::Zip)
        ParseSerial(
            field.data, field.attr.attributes, field.attr.autoInc, SerialParseContext { reporter, false });
}

std::string replaceEdgeBlanksWithEscape(FieldType type, std::string data)
{
    std::string_view escape;
    switch (type) {
    case FieldType::Code39:
    case FieldType::UpcEan:
    case FieldType::Code128:
    case FieldType::I2of5:
    case FieldType::Msi:
    case FieldType::Codabar:
    case FieldType::Pdf417:
        escape = "(#175)";
        break;
    case FieldType::Code93:
        escape = "(#091)";
        break;
    default:
        return data;
    }
    // Only a single leading blank and a single trailing blank are replaced; for Code 93, " 12 "
    // becomes "(#091)12(#091)".
    if (!data.empty() && data.front() == ' ')
        data.replace(0, 1, escape);
    if (!data.empty() && data.back() == ' ')
        data.replace(data.size() - 1, 1, escape);
    return data;
}

// ---- the dialog's state --------------------------------------------------------------------

bool FieldControlState::begin(int number, bool newField)
{
    // Fails for a missing field, or for a type with no page, leaving the earlier state unchanged.
    if (!env_.list || !env_.list->contains(number))
        return false;
    const std::optional<FieldControlPage> page = fieldControlPageFor(env_.list->at(number).type);
    if (!page)
        return false;
    number_ = number;
    newField_ = newField;
    page_ = *page;
    recorded_ = false;
    tooLong_ = false;
    unmappable_.clear();
    const pFastRec& f = env_.list->at(number);
    created_.reset();
    // A new field keeps a snapshot to restore on cancel; an existing one relies on the undo record
    // instead.
    if (newField)
        created_ = f;
    if (!newField && env_.undo) {
        env_.undo->Record(undo::kChange, 0, f.type, nullptr, &f, env_.currentFieldType);
        recorded_ = true;
    }
    // Data holding markers is held: typed edits are then not applied live.
    holdData_ = typeCarriesLinks(f.type) && holdsMarker(f.data);
    const bool dated = f.attr.has(Date) || f.attr.has(LongDate) || f.attr.has(Time);
    // A dated field with a dateText hook shows that text in place of its data, and typed_ starts
    // as it.
    dateShown_ = dated && env_.dateText ? env_.dateText(f) : std::string();
    typed_ = dateShown_.empty() ? encodeCodeEscapes(f.data) : dateShown_;
    return true;
}

size_t FieldControlState::dataLimit() const
{
    return usesLongData(field().type) ? kMaxMemoData : kMaxLineData;
}

const pFastRec& FieldControlState::field() const
{
    // A static empty record stands in when the number is gone, so readers need no null check.
    static const pFastRec none;
    return env_.list && env_.list->contains(number_) ? env_.list->at(number_) : none;
}

pFastRec& FieldControlState::editable()
{
    // Unlike field(), there is no fallback here: the field must exist in the list.
    return env_.list->at(number_);
}

std::string FieldControlState::typeText() const
{
    return std::string(fieldTypeName(field().type));
}

double FieldControlState::measureValue(FieldMeasure m) const
{
    const pFastRec& f = field();
    switch (m) {
    case FieldMeasure::X:
        return f.left;
    case FieldMeasure::Y:
        return f.top;
    case FieldMeasure::Width:
        return f.width;
    case FieldMeasure::Height:
        return f.height;
    case FieldMeasure::Length:
        return f.length;
    }
    return 0;
}

std::string FieldControlState::measureText(FieldMeasure m) const
{
    return formatMeasure(measureValue(m) * env_.unitFactor);
}

void FieldControlState::commitLive(int mode)
{
    // The list is always marked modified; the redraw needs live updates on and a hook set.
    env_.list->setModified();
    if (liveUpdate_ && env_.updateCanvas)
        env_.updateCanvas(mode);
}

bool FieldControlState::setData(std::string typed, std::string unmappable)
{
    if (!env_.list || !env_.list->contains(number_))
        return false;
    typed_ = std::move(typed);
    // Over-long text is kept in typed_ so that ok() can report it.
    tooLong_ = typed_.size() > dataLimit();
    if (tooLong_)
        return false; // kept for OK to refuse, never applied
    unmappable_ = std::move(unmappable);
    // Held data, and date text left unchanged, stay as stored; only typed_ follows the typing.
    if (holdData_ || (!dateShown_.empty() && typed_ == dateShown_))
        return true;
    pFastRec& f = editable();
    f.data = decodeCodeEscapes(typed_);
    // No reporter is passed, so typing shows no serial messages; those wait for ok().
    RefreshFieldData(f, nullptr);
    commitLive();
    return true;
}

void FieldControlState::moveTo(double left, double top)
{
    pFastRec& f = editable();
    const DropMargins m = DropMarginsFor(f);
    // The left edge stays from -d to areaWidth - d, and the upper bound is never below -d. With an
    // area of 4.0 and d 0.1, the range is -0.1 to 3.9. Right and bottom shift by the same amounts,
    // keeping the size.
    left = std::clamp(left, -m.d, std::max(-m.d, env_.areaWidth - m.d));
    top = std::clamp(top, -m.e, std::max(-m.e, env_.areaHeight - m.e));
    const double dx = left - f.left, dy = top - f.top;
    f.left = left;
    f.top = top;
    f.right += dx;
    f.bottom += dy;
    if (isRectangleType(f.type))
        f.placeSecondCorner();
}

bool FieldControlState::setMeasure(FieldMeasure m, std::string_view text)
{
    if (!env_.list || !env_.list->contains(number_))
        return false;
    const std::optional<double> shown = parseMeasure(text);
    if (!shown)
        return false;
    // Shown units become inches; with a unit factor of 2.54, "2.540" is 1 inch.
    const double inches = *shown / env_.unitFactor;
    pFastRec& f = editable();
    switch (m) {
    case FieldMeasure::X:
        moveTo(inches, f.top);
        break;
    case FieldMeasure::Y:
        moveTo(f.left, inches);
        break;
    case FieldMeasure::Width:
    case FieldMeasure::Height:
        // Width and height apply only to rectangle types, and length only to lines; negative
        // values are refused.
        if (inches < 0 || !isRectangleType(f.type))
            return false;
        (m == FieldMeasure::Width ? f.width : f.height) = inches;
        f.placeSecondCorner();
        break;
    case FieldMeasure::Length:
        if (inches < 0 || f.type != FieldType::Line)
            return false;
        f.length = inches;
        break;
    }
    commitLive();
    return true;
}

bool FieldControlState::setAngle(std::string_view text)
{
    if (!env_.list || !env_.list->contains(number_))
        return false;
    text = trimmed(text);
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // At most three digits are accepted, from 0 to kMaxAngle; a sign, a fraction or trailing text
    // is refused.
    if (text.empty() || text.size() > 3 || ec != std::errc() || end != text.data() + text.size() || v < 0
        || v > kMaxAngle)
        return false;
    // The fonts carry the angle too: a stored field's angle is read back into them, and a text
    // or barcode field's angle is written from its main font.
    pFastRec& f = editable();
    f.rotation = v;
    f.mainFont.rotation = v;
    f.hriFont.rotation = v;
    commitLive();
    return true;
}

bool FieldControlState::spin(FieldMeasure m, int direction)
{
    const double shown = measureValue(m) * env_.unitFactor;
    // A step is taken in shown units and floored at 0, then formatted to three decimals and passed
    // through setMeasure, which applies all its checks.
    const double next = std::max(0.0, shown + (direction > 0 ? kSpinStep : -kSpinStep));
    return setMeasure(m, formatMeasure(next));
}

void FieldControlState::applyAttributes(const tAttrCtl& block)
{
    pFastRec& f = editable();
    f.attr = block;
    RefreshFieldData(f, env_.reporter);
    // New attributes can add or remove markers, so whether the data is held is decided again.
    holdData_ = typeCarriesLinks(f.type) && holdsMarker(f.data);
    commitLive();
}

void FieldControlState::applyFont(const FieldFont& font)
{
    pFastRec& f = editable();
    f.mainFont = font;
    // Journal fields keep their own rotation when the font changes.
    if (f.type != FieldType::Journal)
        f.rotation = font.rotation;
    commitLive();
}

void FieldControlState::applyBarcode(const pFastRec& chosen)
{
    pFastRec& f = editable();
    // The symbology chosen in "Select Bar Code" is the field's from now on, as its options are.
    if (isBarcodeType(chosen.type))
        f.type = chosen.type;
    // A change to or from PDF417 changes the page: its data is a memo.
    if (const std::optional<FieldControlPage> page = fieldControlPageFor(f.type))
        page_ = *page;
    f.options = chosen.options;
    f.density = chosen.density;
    f.mainFont = chosen.mainFont;
    f.hriFont = chosen.hriFont;
    f.rotation = chosen.rotation;
    if (f.type == FieldType::Pdf417) {
        // The symbol's settings: error control, ratio, row height, columns and rows.
        f.length = chosen.length;
        f.attr.width = chosen.attr.width;
        f.attr.fillColor = chosen.attr.fillColor;
        f.attr.fillBrush = chosen.attr.fillBrush;
        f.attr.lineColor = chosen.attr.lineColor;
    }
    commitLive();
}

FieldControlResult FieldControlState::ok()
{
    if (!env_.list || !env_.list->contains(number_))
        return FieldControlResult::Cancel;
    const FieldType type = field().type;
    // Date text left unchanged stores nothing. Clearing the undo record and snapshot keeps the
    // live edits when a later cancel runs.
    if (!dateShown_.empty() && typed_ == dateShown_) {
        // The date or time shown stands for the field's data, which stays as stored.
        env_.list->setModified();
        recorded_ = false;
        created_.reset();
        return FieldControlResult::Ok;
    }
    // Checks run in order: over-long data, unmappable characters, then the rules of each type; the
    // first failure keeps the dialog open.
    if (tooLong_) {
        env_.reporter->ShowMessageBox(kMsgDataTooLong,
            std::to_string(dataLimit()) + env_.reporter->GetMessageText(kMsgInField)
                + std::to_string(number_));
        return FieldControlResult::StayOpen;
    }
    if (!unmappable_.empty()) {
        env_.reporter->ShowMessageBox(kMsgInvalidCharacters,
            unmappable_ + env_.reporter->GetMessageText(kMsgInField) + std::to_string(number_));
        return FieldControlResult::StayOpen;
    }
    std::string data = typed_;
    if (type >= FieldType::Text && type <= FieldType::Zip) {
        // Empty text or barcode data cancels, which undoes the recorded change or restores the
        // snapshot.
        if (data.empty()) {
            cancel();
            return FieldControlResult::Cancel;
        }
        if (onlyBlanks(data)) {
            env_.reporter->ShowMessageBox(kMsgOnlyBlanks);
            return FieldControlResult::StayOpen;
        }
    }
    if (type == FieldType::Pdf417 && data.empty()) {
        cancel();
        return FieldControlResult::Cancel;
    }
    // A picture whose file name is all blanks cancels too.
    if (type == FieldType::Picture && trimmed(data).empty()) {
        cancel();
        return FieldControlResult::Cancel;
    }
    if (type == FieldType::Journal && data.empty()) {
        env_.reporter->ShowMessageBox(kMsgJournalNeedsText);
        return FieldControlResult::StayOpen;
    }
    // Edge blanks of those barcode types become escapes first, so the trailing-blank check below
    // only stops types from Text to Zip that get no escape.
    data = replaceEdgeBlanksWithEscape(type, std::move(data));
    if (type >= FieldType::Text && type <= FieldType::Zip && !data.empty() && data.back() == ' ') {
        env_.reporter->ShowMessageBox(kMsgEndsWithBlank);
        return FieldControlResult::StayOpen;
    }
    // The barcode check runs only when dataRefresh is on, and it sees the escaped data.
    if (isBarcodeType(type) && env_.dataRefresh && BarcodeDataMustBeCorrected(field(), data, *env_.reporter))
        return FieldControlResult::StayOpen;
    typed_ = data;
    pFastRec& f = editable();
    f.data = decodeCodeEscapes(data);
    RefreshFieldData(f, env_.reporter);
    env_.list->setModified();
    if (env_.updateCanvas)
        env_.updateCanvas(2);
    // With both cleared, a later cancel() changes nothing.
    recorded_ = false;
    created_.reset();
    return FieldControlResult::Ok;
}

void FieldControlState::cancel()
{
    // An existing field is undone through its record; a new field gets its snapshot back but keeps
    // its current selection flag.
    if (recorded_ && env_.undo && env_.list) {
        env_.undo->UndoLast(*env_.list);
        if (env_.updateCanvas)
            env_.updateCanvas(6);
    } else if (created_ && env_.list && env_.list->contains(number_)) {
        pFastRec& f = env_.list->at(number_);
        const bool selected = f.selected;
        f = *created_;
        f.selected = selected;
        if (env_.updateCanvas)
            env_.updateCanvas(6);
    }
    recorded_ = false;
    created_.reset();
}

} // namespace sk
