#pragma once
// One axis of the label stock (columns across, or rows down): the form rulers' axis, whose
// clamping rules keep margin, label size, pitch (offset) and count consistent with the page.
#include "render/FmRulcpt32.h"

namespace sk {

using FormAxis = FormRulerAxis;

} // namespace sk
