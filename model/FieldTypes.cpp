/*
 * Converts field types, densities, options and attributes to and from their stored names by
 * position in the name tables, and classifies field types by ranges of the FieldType enumeration.
 * The classifiers depend on the order of the enumerators, so inserting a type changes which ranges
 * include it.
 */
#include "model/FieldTypes.h"

namespace sk {

namespace {

template <size_t N>
std::optional<int> indexOf(
    const std::array<std::string_view, N>& names, std::string_view name, size_t first = 0)
{
    // Linear search in which the first equal name wins; first lets a caller skip leading entries.
    for (size_t i = first; i < N; ++i)
        if (names[i] == name)
            return int(i);
    return std::nullopt;
}

template <size_t N> std::string_view nameAt(const std::array<std::string_view, N>& names, int index)
{
    // An out-of-range index gives an empty view instead of reading past the table.
    return index >= 0 && size_t(index) < N ? names[size_t(index)] : std::string_view {};
}

} // namespace

std::string_view fieldTypeName(FieldType t)
{
    // Unlike the int overload there is no bounds check: t must be a valid enumerator.
    return kFieldTypeNames[size_t(t)];
}
std::string_view fieldTypeName(int code)
{
    return nameAt(kFieldTypeNames, code);
}

std::optional<FieldType> fieldTypeFromName(std::string_view name)
{
    // Starting at 1 means the first table entry is never matched, so a row naming it keeps the
    // caller's type.
    if (auto i = indexOf(kFieldTypeNames, name, 1))
        return FieldType(*i);
    return std::nullopt;
}

std::optional<FieldType> fieldTypeFromInt(int code)
{
    // Any int outside 0..kFieldTypeCount-1 gives nullopt.
    if (code < 0 || code >= kFieldTypeCount)
        return std::nullopt;
    return FieldType(code);
}

bool isBarcodeType(FieldType t)
{
    return t >= FieldType::Code39 && t <= FieldType::Pdf417;
}
bool isLinearBarcodeType(FieldType t)
{
    return t >= FieldType::Code39 && t <= FieldType::Zip;
}

bool isRectangleType(FieldType t)
{
    // Line is not a rectangle type, so a line read from a row gets width and height 0.
    return t == FieldType::Pdf417 || t == FieldType::Picture || t == FieldType::Journal
        || (t >= FieldType::Box && t <= FieldType::FillCircle);
}

bool isGraphicType(FieldType t)
{
    return t >= FieldType::Line;
}
bool usesLongData(FieldType t)
{
    return t == FieldType::Pdf417 || t == FieldType::Journal;
}

bool usesData(FieldType t)
{
    // Of the graphic types only Line and Box keep text in Data; PDF417 and Journal use LongData
    // instead.
    return (t >= FieldType::Text && t <= FieldType::Zip) || t == FieldType::Picture || t == FieldType::Line
        || t == FieldType::Box;
}

bool hasNoData(FieldType t)
{
    return t == FieldType::Blank || t >= FieldType::FillBox;
}

bool styleColumnsAreHri(FieldType t)
{
    return isLinearBarcodeType(t) || t == FieldType::Picture || t == FieldType::Line || t == FieldType::Box;
}

std::string_view graphicFontDisplayName(FieldType t)
{
    // Pictures display as "IMAGE", other graphics as their type name, and non-graphic types as an
    // empty view.
    if (t == FieldType::Picture)
        return "IMAGE";
    if (isGraphicType(t))
        return fieldTypeName(t);
    return {};
}

std::string_view densityName(Density d)
{
    return kDensityNames[size_t(d)];
}
std::string_view densityName(int index)
{
    return nameAt(kDensityNames, index);
}

std::optional<Density> densityFromName(std::string_view name)
{
    if (auto i = indexOf(kDensityNames, name))
        return Density(*i);
    return std::nullopt;
}

std::string_view optionName(int member)
{
    return nameAt(kOptionNames, member);
}

std::optional<Option> optionFromName(std::string_view name)
{
    if (auto i = indexOf(kOptionNames, name))
        return Option(*i);
    return std::nullopt;
}

std::string_view attributeName(int member)
{
    return nameAt(kAttributeNames, member);
}

std::optional<Attribute> attributeFromName(std::string_view name)
{
    if (auto i = indexOf(kAttributeNames, name))
        return Attribute(*i);
    return std::nullopt;
}

} // namespace sk
