#include "vardata/ImportValidation.h"

#include "barcode/Validation.h"

#include <algorithm>

namespace sk {
namespace {

bool isValidated(FieldType t) { return int(t) >= 2 && int(t) <= 10; }

std::string offendingCharacters(const std::string& value, const CharacterSet& set)
{
    std::string list;
    for (const char c : value)
        if (!set.test(static_cast<unsigned char>(c)) && list.find(c) == std::string::npos)
            list.push_back(c);
    return list;
}

} // namespace

bool validateImportValue(const pFastRec& field, std::string& value, const ValidationInput& input,
                         ImportLog& log)
{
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
        log.statusAdd(kMsgValueRejected, value, input.line);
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
