/*
 * Builds the set of characters a field of each type accepts and the length limits of its barcode
 * data, and checks data against both. typeSet gives a type's own characters, and ValidCharacterSet
 * adds the shared characters to it. BarcodeLengthLimits feeds lengthWithin and LengthRule, where a
 * limit of 0 means none.
 */
#include "barcode/Validation.h"

#include "model/SerialMarker.h"

namespace sk {
namespace {

void addRange(CharacterSet& s, int from, int to)
{
    for (int c = from; c <= to; ++c)
        s.set(size_t(c));
}
void addChars(CharacterSet& s, std::string_view chars)
{
    for (const char c : chars)
        s.set(static_cast<unsigned char>(c));
}

// The first matching option decides, in the order UCC/SCC14/subset C, then B, then A; code 187 is
// added in every case.
CharacterSet code128Set(const tOptsCtl& o)
{
    CharacterSet s;
    if (o.has(UCCtop) || o.has(UCCbot) || o.has(SCC14) || o.has(SubSetC))
        addRange(s, '0', '9');
    else if (o.has(SubSetB))
        addRange(s, 32, 127);
    else if (o.has(SubSetA))
        addRange(s, 0, 95);
    else
        addRange(s, 0, 127);
    s.set(187);
    return s;
}

// The characters of the type alone, before the ones every set shares.
CharacterSet typeSet(FieldType type, const tOptsCtl& o)
{
    CharacterSet s;
    switch (type) {
    case FieldType::Text:
    case FieldType::Picture:
    case FieldType::Journal:
    case FieldType::Line:
    case FieldType::Box:
        // All bits set: any byte is accepted.
        s.set();
        break;
    case FieldType::Code39:
        if (o.has(FASCII))
            addRange(s, 0, 127);
        else {
            addChars(s, " #$%()+-./");
            addRange(s, '0', '9');
            addRange(s, 'A', 'Z');
        }
        break;
    case FieldType::Code93:
    case FieldType::Pdf417:
        addRange(s, 0, 127);
        break;
    case FieldType::UpcEan:
    case FieldType::I2of5:
    case FieldType::Msi:
        addRange(s, '0', '9');
        break;
    case FieldType::Code128:
        s = code128Set(o);
        break;
    case FieldType::Codabar:
        addChars(s, "$*+-./:ent");
        addRange(s, '0', '9');
        addRange(s, 'a', 'e');
        break;
    case FieldType::Zip:
        addChars(s, " -");
        addRange(s, '0', '9');
        break;
    default:
        break;
    }
    return s;
}

} // namespace

CharacterSet ValidCharacterSet(
    FieldType type, const tOptsCtl& options, const AttributeSet& attributes, std::string_view data)
{
    CharacterSet s = typeSet(type, options);
    // Shared characters go only into a non-empty set, while code 8 is added even to an empty one,
    // so types without a case accept code 8 alone.
    if (s.any()) {
        addChars(s, ":@_");
        s.set(175);
        // '!' is allowed only when the data already holds a valid serial marker and the attributes
        // lack NotFixed.
        if (hasValidSerialMarker(data) && !attributes.has(NotFixed))
            s.set('!');
    }
    s.set(8);
    return s;
}

std::string characterSetText(const CharacterSet& set)
{
    std::string out;
    // Members come out in ascending code order, one byte each.
    for (size_t c = 0; c < set.size(); ++c)
        if (set.test(c))
            out += static_cast<char>(c);
    return out;
}

size_t firstInvalidCharacter(std::string_view data, const CharacterSet& set)
{
    // Returns npos for empty data or when every byte is in the set.
    for (size_t i = 0; i < data.size(); ++i)
        if (!set.test(static_cast<unsigned char>(data[i])))
            return i;
    return std::string_view::npos;
}

// UPC/EAN: the data digits with an optional check digit, then the supplement digits.
// The maximum is the new minimum + 1 (the optional check digit) with a supplement too.
LengthLimits BarcodeLengthLimits(FieldType type, const tOptsCtl& o)
{
    // Later options override earlier ones, so EAN13 beats EAN8, which beats UPCE. Supplements
    // build on the current minimum: EAN13 with SUP5 gives {17, 18}.
    switch (type) {
    case FieldType::UpcEan: {
        LengthLimits l { 11, 12 };
        if (o.has(UPCE) || o.has(UPCE1))
            l = { 6, 7 };
        if (o.has(EAN8))
            l = { 7, 8 };
        if (o.has(EAN13))
            l = { 12, 13 };
        if (o.has(SUP2))
            l = { l.minimum + 2, l.minimum + 3 };
        if (o.has(SUP5))
            l = { l.minimum + 5, l.minimum + 6 };
        return l;
    }
    case FieldType::Code128:
        if (o.has(UCCtop) || o.has(UCCbot))
            return { 19, 19 };
        if (o.has(SCC14))
            return { 13, 13 };
        // Zero limits, which lengthWithin and LengthRule treat as no limit.
        return {};
    case FieldType::I2of5:
        return o.has(UPS) ? LengthLimits { 13, 13 } : LengthLimits {};
    case FieldType::Msi:
        return { 0, (o.has(M10) || o.has(M11)) ? 14 : 13 };
    default:
        return {};
    }
}

// Folds the limits into one number: a positive minimum, else the maximum negated, else 0. UPC-A
// gives 11, and Msi with M10 gives -14.
int LengthRule(FieldType type, const tOptsCtl& options)
{
    const LengthLimits l = BarcodeLengthLimits(type, options);
    if (l.minimum > 0)
        return l.minimum;
    if (l.maximum > 0)
        return -l.maximum;
    return 0;
}

bool lengthWithin(const LengthLimits& l, size_t length)
{
    if (l.minimum > 0 && length < size_t(l.minimum))
        return false;
    if (l.maximum > 0 && length > size_t(l.maximum))
        return false;
    return true;
}

} // namespace sk
