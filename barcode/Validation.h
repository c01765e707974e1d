#pragma once
// What the data of a field may hold: the characters accepted by type and options, the length
// limits, and the `length rule` that dialogs, data import and prompt entry check against.
// The encoding routines themselves reject nothing.
#include "barcode/BarcodeOptions.h"

#include <bitset>
#include <string>
#include <string_view>

namespace sk {

using CharacterSet = std::bitset<256>;

// The characters accepted in the data of a field of `type`. `data` is the field's data as it
// stands ("!" is accepted when it holds a valid serial marker and NotFixed is off).
CharacterSet ValidCharacterSet(
    FieldType type, const tOptsCtl& options, const AttributeSet& attributes, std::string_view data);
// The set as the `ValidChars` column stores it: its members in ascending code order.
std::string characterSetText(const CharacterSet& set);
// The first character of `data` outside `set`, or npos.
size_t firstInvalidCharacter(std::string_view data, const CharacterSet& set);

// Length limits; 0 means "no limit" for either bound.
struct LengthLimits {
    int minimum = 0;
    int maximum = 0;
    bool operator==(const LengthLimits&) const = default;
};
LengthLimits BarcodeLengthLimits(FieldType type, const tOptsCtl& options);
// The `length rule`: n for a fixed range starting at n characters, -m for at most m, 0 for none.
int LengthRule(FieldType type, const tOptsCtl& options);
// Whether `length` characters lie within the limits.
bool lengthWithin(const LengthLimits& limits, size_t length);

} // namespace sk
