#pragma once
// The plain font dialog: the system's font chooser, for the field chart's "Font" on fields that
// are neither text nor bar code (their font travels with the field but draws nothing of its own).
#include "model/FieldAttr.h"

#include <optional>

class QWidget;

namespace sk {

inline constexpr const char* kPlainFontCaption = "Font";

// Opens on `font`; on OK the font chosen, keeping the field's colour, with rotation 0.
std::optional<FieldFont> ShowPlainFont(const FieldFont& font, QWidget* parent = nullptr);

} // namespace sk
