#include "vardata/ImportValidation.h"

#include "barcode/Validation.h"
#include "model/FieldRecordLayout.h"
#include "vardata/ImportReader.h"

#include <algorithm>

namespace sk {
namespace {

bool isValidated(FieldType t)
{
    return int(t) >= 2 && int(t) <= 10;
}

std::string offendingCharacters(const std::string& value, const CharacterSet& set)
{
    std::string list;
    for (const char c : value)
        if (!set.test(static_cast<unsigned char>(c)) && list.find(c) == std::string::npos)
            list.push_back(c);
    return list;
}

// The start of an overlong value, for the log line that rejects it.
std::string shownPart(const std::string& value)
{
    const size_t shown = size_t(kMaxCharColumn);
    return value.size() <= shown ? value : value.substr(0, shown) + "...";
}

} // namespace

// The reader keeps more of a value than the largest field holds even when every character of
// it is written as a "(#nnn)" escape (six bytes): no value that fits its field is cut, and a
// value it cut is still longer than any field holds.
static_assert(ImportReader::kDefaultValueLimit > 6 * kMaxMemoValue);

size_t importCapacity(FieldType type)
{
    return usesLongData(type) ? kMaxMemoValue : size_t(kMaxCharColumn);
}

bool validateImportValue(
    const pFastRec& field, std::string& value, const ValidationInput& input, ImportLog& log)
{
    const size_t capacity
        = value.size() > size_t(kMaxCharColumn) ? importCapacity(field.type) : kMaxCharColumn;
    if (value.size() > capacity) {
        log.statusAdd(kMsgBadLength, std::to_string(capacity), input.line);
        log.statusAdd(kMsgImportStopped, shownPart(value), input.line);
        return false;
    }
    bool ok = true;
    if (!input.unmappable.empty()) {
        log.statusAdd(kMsgInvalidCharacters, input.unmappable, input.line);
        ok = false;
    }
    if (isValidated(field.type)) {
        const LengthLimits limits = BarcodeLengthLimits(field.type, field.options);
        if (!lengthWithin(limits, value.size())) {
            const int limit = limits.minimum > 0 ? limits.minimum : limits.maximum;
            log.statusAdd(kMsgBadLength, std::to_string(limit), input.line);
            ok = false;
        }
        CharacterSet set = ValidCharacterSet(field.type, field.options, field.attr.attributes, value);
        const bool threeBlanks = field.type != FieldType::UpcEan && value.find("   ") != std::string::npos;
        if (threeBlanks && firstInvalidCharacter(value, set) != std::string::npos) {
            log.statusAdd(kMsgConvertedToUpper, value, input.line);
            std::transform(value.begin(), value.end(), value.begin(),
                [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; });
            set = ValidCharacterSet(field.type, field.options, field.attr.attributes, value);
            if (firstInvalidCharacter(value, set) != std::string::npos && input.scanning) {
                log.statusAdd(kMsgInvalidCharacters, offendingCharacters(value, set), input.line);
                ok = false;
            }
        } else if (firstInvalidCharacter(value, set) != std::string::npos) {
            log.statusAdd(kMsgInvalidCharacters, offendingCharacters(value, set), input.line);
            ok = false;
        }
    }
    if (!ok)
        log.statusAdd(kMsgImportStopped, value, input.line);
    return ok;
}

void replaceEdgeBlanks(FieldType type, std::string& value)
{
    const int t = int(type);
    // Every barcode takes the space stand-in (Code 93 too: a "[" there would encode the
    // bracket, not a space).
    if (!((t >= 2 && t <= 8) || t == 10))
        return;
    const char standIn = '\xAF';
    for (size_t i = 0; i < value.size() && value[i] == ' '; ++i)
        value[i] = standIn;
    for (size_t i = value.size(); i > 0 && value[i - 1] == ' '; --i)
        value[i - 1] = standIn;
}

} // namespace sk
