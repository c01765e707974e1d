/*
 * Adds the check characters of a field's symbology and attributes to its data and records the HRI
 * base. AddCheckCharacters decodes code escapes and, for Code 128, lifts function-escape pairs out
 * into RemovedEscapes so the check routines see only the data. It then captures hriBase, appends
 * the attribute digits, and runs the symbology step. That step may put a prefix in front, and the
 * lifted escapes are put back shifted by its length.
 */
#include "barcode/CheckChars.h"

#include "barcode/CheckDigits.h"
#include "barcode/FullAscii.h"
#include "model/CodeEscape.h"

#include <algorithm>
#include <array>

namespace sk {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Function escapes taken out of Code 128 data before check digits are computed.
struct RemovedEscapes {
    static constexpr int kMax = 10;
    struct Pair {
        size_t position;
        char function;
    };
    std::array<Pair, kMax> pairs {};
    int count = 0; // pairs[0] is the last pair in the data (removed first)

    void removeFrom(std::string& data)
    {
        // Starting at size-1 and decrementing in the test makes the first index checked size-2, so
        // data[i + 1] always exists. Scanning right to left keeps each recorded position valid in
        // the unmodified string, because erasing a pair never moves the characters to its left.
        // Escapes beyond kMax stay in the data.
        for (size_t i = data.size() < 2 ? 0 : data.size() - 1; i-- > 0 && count < kMax;) {
            if (data[i] != kFunctionEscape)
                continue;
            pairs[size_t(count++)] = { i, data[i + 1] };
            data.erase(i, 2);
        }
    }
    // Re-inserts in the reverse order of removal, each shifted right by `shift`.
    void reinsertInto(std::string& data, size_t shift) const
    {
        // Putting the leftmost pair back first restores the original layout. The clamp places
        // escapes that sat at the end ahead of appended check characters: "123\xBB1" becomes "123"
        // plus check c, and then "123\xBB1c".
        for (int k = count - 1; k >= 0; --k) {
            const size_t at = std::min(pairs[size_t(k)].position + shift, data.size());
            data.insert(at, { kFunctionEscape, pairs[size_t(k)].function });
        }
    }
};

// Each digit is computed over data that already holds the digits added before it, so the attribute
// order matters.
void addAttributeCheckDigits(std::string& data, FieldType type, const AttributeSet& a)
{
    if (has(a, Mod10))
        data += type == FieldType::Code128 ? CheckMod10Upc(data) : CheckMod10R31(data);
    if (has(a, Mod10_121))
        data += CheckMod10Alt121(data);
    if (has(a, Mod10_CLSI))
        data += CheckMod10Clsi(data);
    if (has(a, Mod10_UPC))
        data += CheckMod10Upc(data);
}

void addCode39(std::string& data, CheckForm form, const tOptsCtl& o)
{
    // Expansion happens only in symbol form, so the mod 43 character covers the expanded text
    // there and the raw text in readable form.
    if (form == CheckForm::Symbol && has(o, FASCII))
        data = ExpandFullAscii39(data);
    if (has(o, MOD43))
        data += CheckMod43(data);
}

// UPC/EAN: the check digit goes after the n data digits (symbol form) or at the very end
// (readable form). Data that already holds a check digit in position n + 1 (its length being
// n + 1 + the supplement digits) has it replaced by the computed one.
void addUpcEan(std::string& data, CheckForm form, const tOptsCtl& o)
{
    const UpcVariant variant = upcVariant(o);
    const size_t n = size_t(upcDataDigits(variant));
    const size_t supplement = size_t(upcSupplementDigits(o));
    // If n were 7 with no supplement, an 8-character input would lose its eighth character, the
    // old check digit.
    if (data.size() == n + 1 + supplement)
        data.erase(n, 1);
    const std::string m = data.substr(0, n);
    char check = '0';
    switch (variant) {
    case UpcVariant::UpcA:
    case UpcVariant::Ean8:
        check = CheckMod10Upc(m);
        break;
    case UpcVariant::Ean13:
        // The leading "0" shifts the left-to-right 3,1 weights so the first data digit weighs 1.
        check = CheckMod10Upc("0" + m);
        break;
    case UpcVariant::UpcE:
        check = CheckMod10Upc("0" + UpcECheckString(m));
        break;
    case UpcVariant::UpcE1:
        check = CheckMod10Upc("1" + UpcECheckString(m));
        break;
    }
    if (form == CheckForm::Symbol)
        data.insert(std::min(n, data.size()), 1, check);
    else
        data += check;
}

// Returns the length of the prefix put in front of the data.
size_t addCode128(std::string& data, CheckForm form, const tOptsCtl& o)
{
    switch (code128Mode(o)) {
    case Code128Mode::Ucc:
        // The check digit is computed before the FNC1 prefix goes in front; the returned length
        // lets the caller shift reinserted escapes past it.
        data += CheckMod10Upc(data);
        if (form == CheckForm::Symbol) {
            data.insert(0, kFnc1Escape);
            return kFnc1Escape.size();
        }
        return 0;
    case Code128Mode::Scc14:
        data += CheckMod10R31(data);
        if (form == CheckForm::Symbol) {
            data.insert(0, std::string(kFnc1Escape) + "01");
            return kFnc1Escape.size() + 2;
        }
        return 0;
    case Code128Mode::Ean128:
        if (form == CheckForm::Symbol) {
            data.insert(0, kFnc1Escape);
            return kFnc1Escape.size();
        }
        return 0;
    case Code128Mode::Standard:
        return 0;
    }
    return 0;
}

void addMsi(std::string& data, const tOptsCtl& o)
{
    switch (msiMode(o)) {
    case MsiMode::M10:
        data += CheckMsiMod10(data);
        break;
    case MsiMode::M11:
        data += CheckMod11(data);
        break;
    case MsiMode::M0:
        break;
    }
    // An MSI mod 10 always follows, computed over data including any first check. M0 gives a
    // single mod 10, and an empty mod 11 result leaves only this one.
    data += CheckMsiMod10(data);
}

void addCode93(std::string& data, CheckForm form)
{
    std::string expanded = ExpandFullAscii93(data);
    // Both forms get checks computed over the expanded text; only symbol form keeps that text.
    const std::string ck = CheckCode93(expanded);
    if (form == CheckForm::Symbol)
        data = std::move(expanded);
    data += ck;
}

void addZip(std::string& data)
{
    // "12345-6789" becomes "123456789"; the digit sum 45 gives check 5.
    data.erase(std::remove_if(data.begin(), data.end(), [](char c) { return !isDigit(c); }), data.end());
    data += CheckPostNet(data);
}

// Returns the length of a prefix put in front of the data (Code 128 shipping forms).
size_t addSymbologyChecks(std::string& data, FieldType type, CheckForm form, const tOptsCtl& o)
{
    switch (type) {
    case FieldType::Code39:
        addCode39(data, form, o);
        break;
    case FieldType::UpcEan:
        addUpcEan(data, form, o);
        break;
    case FieldType::Code128:
        return addCode128(data, form, o);
    case FieldType::I2of5:
        if (i25Ups(o))
            data += CheckMod10R31(data);
        break;
    case FieldType::Msi:
        addMsi(data, o);
        break;
    case FieldType::Code93:
        addCode93(data, form);
        break;
    case FieldType::Zip:
        if (form == CheckForm::Symbol)
            addZip(data);
        break;
    default:
        break;
    }
    // Only Code 128 can return a nonzero prefix.
    return 0;
}

bool takesAttributeCheckDigits(FieldType t)
{
    return t == FieldType::Text || isBarcodeType(t);
}

} // namespace

bool AddCheckCharacters(std::string& data, std::string& hriBase, FieldType type, CheckForm form,
    const tOptsCtl& options, const AttributeSet& attributes)
{
    if (data.empty())
        return false;
    if (data.find("(#") != std::string::npos)
        data = decodeCodeEscapes(data);

    RemovedEscapes escapes;
    // Code 128 escapes are lifted so that mod-10 routines such as CheckMod10R31 do not weigh the
    // function digit.
    if (type == FieldType::Code128)
        escapes.removeFrom(data);

    hriBase = data;

    if (takesAttributeCheckDigits(type))
        addAttributeCheckDigits(data, type, attributes);
    const size_t prefix = addSymbologyChecks(data, type, form, options);
    escapes.reinsertInto(data, prefix);

    // With LnkChk, hriBase instead shows the full data, including check characters and reinserted
    // escapes.
    if (has(attributes, LnkChk))
        hriBase = data;
    std::replace(hriBase.begin(), hriBase.end(), kSpaceStandIn, ' ');
    return true;
}

} // namespace sk
