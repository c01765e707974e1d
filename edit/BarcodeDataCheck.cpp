/*
 * Checks a barcode field's data in a fixed order: the length range, then an upper limit alone,
 * then Codabar start/stop characters inside the data, then characters outside the allowed set. The
 * first failure shows its message and returns true; no later check runs. Each message detail ends
 * with the "in field" text and the field number.
 */
#include "edit/BarcodeDataCheck.h"

#include "barcode/Validation.h"
#include "model/MessageNumbers.h"
#include "model/Reporter.h"

#include <string>

namespace sk {

namespace {

bool holdsMarkerCharacters(std::string_view data)
{
    return data.find_first_of("!@") != std::string_view::npos;
}

bool onlyBlanks(std::string_view data)
{
    return data.find_first_not_of(' ') == std::string_view::npos;
}

bool isCodabarStartStop(char c)
{
    return c == '*' || (c >= 'a' && c <= 'e') || c == 'n' || c == 't';
}

std::string inField(const Reporter& reporter, int fieldNum)
{
    return reporter.GetMessageText(kMsgInField) + std::to_string(fieldNum);
}

} // namespace

bool BarcodeDataMustBeCorrected(const pFastRec& field, std::string_view data, Reporter& reporter)
{
    const LengthLimits limits = BarcodeLengthLimits(field.type, field.options);
    // The range check applies only when the symbology has a minimum. Empty data, data with "!" or
    // "@", and all-blank data pass it.
    if (limits.minimum > 0 && !lengthWithin(limits, data.size()) && !data.empty()
        && !holdsMarkerCharacters(data) && !onlyBlanks(data)) {
        reporter.ShowMessageBox(
            kMsgBadLength, std::to_string(limits.minimum) + inField(reporter, field.fieldNum));
        return true;
    }
    // A minimum of 0 with a positive maximum means only an upper limit applies; e.g. a maximum of
    // 20 with 21 characters shows the message with "20".
    if (limits.minimum == 0 && limits.maximum > 0 && data.size() > size_t(limits.maximum)
        && !holdsMarkerCharacters(data)) {
        reporter.ShowMessageBox(
            kMsgDataTooLong, std::to_string(limits.maximum) + inField(reporter, field.fieldNum));
        return true;
    }
    if (field.type == FieldType::Codabar && data.size() > 2) {
        // Only the inner positions are tested, so start and stop characters at the edges pass; for
        // "a123b" just "123" is checked.
        for (size_t i = 1; i + 1 < data.size(); ++i)
            if (isCodabarStartStop(data[i])) {
                reporter.ShowMessageBox(kMsgCodabarStartStop);
                return true;
            }
    }
    const CharacterSet allowed = ValidCharacterSet(field.type, field.options, field.attr.attributes, data);
    CharacterSet collected;
    std::string shown;
    // Each disallowed character is listed once, in order of first appearance; e.g. "A?B?%" with
    // "?" and "%" disallowed gives "?%".
    for (const char c : data) {
        const auto code = static_cast<unsigned char>(c);
        if (!allowed.test(code) && !collected.test(code)) {
            collected.set(code);
            shown += c;
        }
    }
    if (collected.none())
        return false;
    // When the data holds a "(#" escape, up to three distinct disallowed characters are tolerated.
    if (data.find("(#") != std::string_view::npos && collected.count() <= 3)
        return false;
    reporter.ShowMessageBox(kMsgInvalidCharacters, shown + inField(reporter, field.fieldNum));
    return true;
}

} // namespace sk
