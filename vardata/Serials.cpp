/*
 * Turns field data texts that carry serial marks into printable text and steps them between
 * labels. Marked serials are stepped in the data text itself, which is parsed again after each
 * change. Master serials take their number from a shared file through takeMasterSerial. A
 * MasterPass lives for a single pass over a field list and remembers each file's take, so fields
 * naming the same file print the same number and the file steps once per pass. A print run calls
 * startMasterSerial, then takeMasterSerials before each label and AdvanceSerials with
 * TakenBeforeLabel after it. keepSerials copies the stepped state back to the template.
 */
#include "vardata/Serials.h"

#include "model/Reporter.h"
#include "model/SerialMarker.h"
#include "vardata/MasterSerialFile.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sk {
namespace {

// Either the attribute bit or the flag in the serial record makes a field a master serial.
bool isMaster(const pFastRec& f)
{
    return f.attr.has(MasterSer) || f.attr.autoInc.masterSerial;
}

SerialParseContext parseContext(const VarDataContext& context)
{
    SerialParseContext p;
    p.reporter = context.reporter;
    p.buildingPreview = context.buildingPreview;
    return p;
}

// Leading "0"s from 1-based position `from`: removed for text and the linear barcodes other
// than UPC/EAN, replaced by blanks (keeping the width) for the other types.
void suppressZeros(std::string& text, int from, FieldType type)
{
    // The range test relies on the enum order between Code128 and Zip. For example "00120" from
    // position 1 becomes "120" when removed, or "  120" when blanked.
    const bool remove = type == FieldType::Text || type == FieldType::Code39
        || (int(type) >= int(FieldType::Code128) && int(type) <= int(FieldType::Zip));
    // A start position below 1 counts as 1, and a start past the end leaves the text as it is.
    size_t at = size_t(std::max(from, 1) - 1);
    if (at >= text.size())
        return;
    size_t end = at;
    // Only the zeros directly at the start position are affected: "000" loses all three, while
    // "0105" loses only the first.
    while (end < text.size() && text[end] == '0')
        ++end;
    if (remove)
        text.erase(at, end - at);
    else
        std::fill(text.begin() + long(at), text.begin() + long(end), ' ');
}

void reportOnce(const VarDataContext& context, int number)
{
    // Without a reporter nothing is shown; otherwise each message number is shown only while the
    // reporter says it was not shown yet.
    if (context.reporter && !context.reporter->WasShown(number))
        context.reporter->ShowMessageBox(number);
}

// The number a master serial field prints, as its file held it.
void holdMasterNumber(pFastRec& field, const std::string& text)
{
    tAutoIncRec& rec = field.attr.autoInc;
    // Keeps the file's digits between marks, but serialEnd holds the digit count, which
    // textForOutput uses as the width. For example "0042" gives data "!0042!", value 42 and width
    // 4.
    field.data = "!" + text + "!";
    rec.serialValue = parseWholeInt(text).value_or(0);
    rec.serialStart = 1;
    rec.serialEnd = int(text.size());
}

// The master files taken in one pass over a field list: each file once, so the fields of one
// label that name the same file print the same number.
class MasterPass {
public:
    explicit MasterPass(const VarDataContext& context)
        : context_(context)
    {
    }

    // The take of the field's file; null when it failed (the message was shown).
    const MasterTakeResult* take(const pFastRec& field)
    {
        const tAutoIncRec& rec = field.attr.autoInc;
        auto at = std::find_if(
            taken_.begin(), taken_.end(), [&](const auto& t) { return t.first == rec.masterFile; });
        if (at == taken_.end()) {
            // A file is taken only on its first request in a pass. Later fields reuse the stored
            // result, failed or not, so a failure is reported once per file.
            taken_.emplace_back(rec.masterFile, takeMasterSerial(rec.masterFile, rec.incBy));
            at = std::prev(taken_.end());
            report(rec.masterFile, at->second);
        }
        return at->second.status == MasterTake::Taken ? &at->second : nullptr;
    }
    const std::optional<std::string>& failure() const { return failure_; }

private:
    void report(const std::string& file, const MasterTakeResult& r)
    {
        // A clamp is reported even on a successful take.
        if (r.clampedToZero)
            reportOnce(context_, kMsgSerialNegative);
        if (r.status == MasterTake::Taken)
            return;
        const int number = masterTakeMessage(r.status);
        if (context_.reporter)
            context_.reporter->ShowMessageBox(number, file);
        // Only the first failure of the pass is kept. Without a reporter the text is just the file
        // name.
        if (!failure_)
            failure_ = (context_.reporter ? context_.reporter->GetMessageText(number) : std::string()) + file;
    }

    const VarDataContext& context_;
    std::vector<std::pair<std::string, MasterTakeResult>> taken_;
    std::optional<std::string> failure_;
};

bool stepField(pFastRec& field, const VarDataContext& context, MasterPass& masters, MasterStep masterStep);

} // namespace

void setFieldData(pFastRec& field, std::string_view data, const VarDataContext& context)
{
    field.data.assign(data);
    ParseSerial(field.data, field.attr.attributes, field.attr.autoInc, parseContext(context));
}

void prepareSerialForPrint(pFastRec& field)
{
    // Master fields keep their record even without marks, because their number comes from the
    // file.
    if (!isMaster(field) && !hasValidSerialMarker(field.data))
        field.attr.autoInc.clearMarker();
}

std::string textForOutput(const pFastRec& field, const VarDataContext& context)
{
    const tAutoIncRec& rec = field.attr.autoInc;
    const bool master = isMaster(field);
    std::string text = field.data;
    // A negative serialValue means the field has no serial.
    if (rec.serialValue >= 0 || master) {
        if (!master || context.buildingPreview) {
            // The end mark is erased first so the start index stays valid: "AB!007!" with start 3
            // and end 7 becomes "AB007". NotFixed keeps the marks.
            if (!field.attr.has(NotFixed) && rec.serialValue >= 0 && rec.serialStart >= 1
                && rec.serialEnd > rec.serialStart && size_t(rec.serialEnd) <= text.size()) {
                text.erase(size_t(rec.serialEnd - 1), 1);
                text.erase(size_t(rec.serialStart - 1), 1);
            }
        } else if (rec.serialValue >= 0 && rec.serialStart == 1 && rec.serialEnd >= 1) {
            // On a real print the master field prints the number it took, padded to the file's
            // width.
            text = formatSerial(rec.serialValue, rec.serialEnd); // the number the field holds
        } else if (auto fileText = readMasterSerialText(rec.masterFile)) {
            text = *fileText;
        }
    }
    if (field.attr.has(ZeroSup))
        suppressZeros(text, rec.serialValue >= 0 ? rec.serialStart : 1, field.type);
    const bool anyDate = field.attr.has(Date) || field.attr.has(LongDate) || field.attr.has(Time);
    // Each set option replaces the whole text, so with several options set, Time wins, being last.
    if (anyDate) {
        const QDateTime now = context.now();
        if (field.attr.has(Date))
            text = shortDateText(now, context.formats);
        if (field.attr.has(LongDate))
            text = longDateText(now, context.formats);
        if (field.attr.has(Time))
            text = timeText(now, context.formats);
    }
    return text;
}

std::string formatSerial(int64_t value, int width)
{
    if (width <= 0)
        return {};
    // The sign is dropped, so -42 in width 4 gives "0042".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (int(digits.size()) > width)
        return digits.substr(digits.size() - size_t(width));
    return std::string(size_t(width) - digits.size(), '0') + digits;
}

void startMasterSerial(pFastRec& field)
{
    if (isMaster(field))
        field.attr.autoInc.incCount = 0;
}

std::optional<std::string> takeMasterSerials(FieldList& fields, const VarDataContext& context)
{
    if (context.buildingPreview)
        return std::nullopt;
    MasterPass masters(context);
    for (pFastRec& field : fields.entries()) {
        // A nonzero count means the field is inside an increment interval and keeps the number it
        // already holds.
        if (!isMaster(field) || field.attr.autoInc.incCount != 0)
            continue;
        const MasterTakeResult* taken = masters.take(field);
        // The loop stops at the first failure; fields earlier in the list have already taken
        // numbers.
        if (!taken)
            return masters.failure();
        holdMasterNumber(field, taken->text);
    }
    return std::nullopt;
}

namespace {

bool stepField(pFastRec& field, const VarDataContext& context, MasterPass& masters, MasterStep masterStep)
{
    tAutoIncRec& rec = field.attr.autoInc;
    const bool master = isMaster(field);
    if (rec.serialValue < 0 && !master)
        return false;
    rec.incCount += 1;
    // With incEvery 3, the value changes only on every third call; the calls in between only
    // count.
    if (rec.incCount < rec.incEvery)
        return false;
    rec.incCount = 0;
    if (master && !context.buildingPreview) {
        // The count was reset to 0 above, so the next takeMasterSerials takes a new number for
        // this field.
        if (masterStep == MasterStep::TakenBeforeLabel)
            return false; // the next label takes its number before it is drawn
        const MasterTakeResult* taken = masters.take(field);
        if (!taken)
            return false;
        // Holds the number the file now holds, which is the one this field prints next.
        holdMasterNumber(field, taken->next);
        return true;
    }
    int64_t value = int64_t(rec.serialValue) + rec.incBy;
    if (value < 0) {
        reportOnce(context, kMsgSerialNegative);
        value = 0;
    }
    // serialStart and serialEnd are the 1-based positions of the marks: "AB!007!" gives width 3,
    // and the digits are replaced from index 3, just after the first "!".
    const int width = rec.serialEnd - rec.serialStart - 1;
    if (width <= 0 || size_t(rec.serialEnd) > field.data.size())
        return false;
    std::string data = field.data;
    data.replace(size_t(rec.serialStart), size_t(width), formatSerial(value, width));
    // setFieldData parses the record again, which resets the interval count, so the count is
    // restored from the copy.
    const tAutoIncRec keep = rec;
    setFieldData(field, data, context);
    field.attr.autoInc.incCount = keep.incCount;
    return true;
}

} // namespace

bool advanceSerial(pFastRec& field, const VarDataContext& context)
{
    // Each call gets a fresh pass, so every call steps the master file again.
    MasterPass masters(context);
    return stepField(field, context, masters, MasterStep::StepFile);
}

std::optional<std::string> AdvanceSerials(
    FieldList& fields, const VarDataContext& context, MasterStep masterStep)
{
    MasterPass masters(context);
    for (pFastRec& field : fields.entries())
        stepField(field, context, masters, masterStep);
    return masters.failure();
}

bool keepSerials(const FieldList& printed, FieldList& templateFields)
{
    bool any = false;
    for (const pFastRec& from : printed.entries()) {
        const int type = int(from.type);
        // Fields with "Auto-Inc Reset" keep the template's original serial, so the next run starts
        // from it again.
        if (type < 1 || type > 9 || !from.attr.autoInc.hasSerial() || from.attr.has(AutoIncReset))
            continue;
        // Fields are matched by number; a printed field with no template counterpart is skipped.
        pFastRec* to = templateFields.find(from.fieldNum);
        if (!to)
            continue;
        to->data = from.data;
        to->attr.autoInc = from.attr.autoInc;
        any = true;
    }
    return any;
}

} // namespace sk
