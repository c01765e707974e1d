#pragma once
// Element patterns of every symbol character, as the published symbology standards give them,
// reached through the character code contract (barcode/CharacterContract.h). The Bitmap bars,
// the generated barcode fonts and the UPC/EAN layout all draw from these tables.
#include "model/FieldTypes.h"

#include <array>
#include <cstdint>

namespace sk {

// How a symbology's element widths are given.
enum class ElementKind {
    WideNarrow, // 1 = narrow, 2 = wide (Code 39, Interleaved 2 of 5, MSI, Codabar)
    Modules, // 1..4 modules (UPC/EAN, Code 128, Code 93)
    Heights, // PostNet: 1 = full bar, 0 = half bar, each bar followed by a space
    None
};

// The elements one contract byte draws, bars and spaces alternating.
struct ElementPattern {
    uint8_t count = 0; // 0: the byte draws nothing in this symbology
    bool startsWithSpace = false; // UPC/EAN left-hand digits and some guards begin with a space
    std::array<uint8_t, 10> widths {};
};

ElementKind elementKind(FieldType type);

// The pattern of `code` in symbology `type` (types 2..9). Bytes outside the character set the
// symbology's drawing reads, and bytes without a symbol character, give count 0.
const ElementPattern& elementPattern(FieldType type, unsigned char code);

// Bytes the Bitmap drawing reads at all (others are skipped): UPC/EAN 32..68, Code 128 32..175,
// Code 93 32..97; every byte for the other types.
bool inDrawingRange(FieldType type, unsigned char code);

// Modules of the termination bar drawn after the stop character: Code 128 2, Code 93 1, else 0.
int terminationBarModules(FieldType type);

// What the drawing adds after every character: Code 39 the inter-character gap, Codabar a
// narrow space.
enum class CharacterGap { None, InterCharacterGap, NarrowSpace };
CharacterGap characterGap(FieldType type);

} // namespace sk
