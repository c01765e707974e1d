#pragma once
// The human-readable text (HRI) printed with a barcode, built from the HRI base that
// AddCheckCharacters left. UPC/EAN digits are laid out by the UPC/EAN drawing instead.
#include "barcode/BarcodeOptions.h"

#include <string>
#include <string_view>

namespace sk {

std::string BuildHumanReadableText(std::string_view hriBase, FieldType type, const tOptsCtl& options);

// Code 93 data in contract characters with its shift pairs shown as the characters they stand
// for ("_A" -> "a", "\M" -> "<CR>") and "[" as a space.
std::string showCode93Shifts(std::string_view data);

} // namespace sk
