#pragma once
// The field chart's "Add": a new field made the way the tool for its type makes one, pressed
// and released at the canvas' top left pixel, so that text, bar code, picture and wrapping text
// open "Field Control" as on the canvas.
#include "edit/Toolbar.h"

namespace sk {

struct RulerAxis;

// The tool kind whose creation path makes a field of `type` (every barcode type: the Bar Code
// tool); -1 when no tool makes it.
int CreationToolKind(FieldType type);

// Runs that tool's creation on `env`'s canvas with canvas pixel (0, 0) as press and release
// point, measured on the two axes. The running tool is left as it is (the creation does not
// return to the Edit tool). The new field's number, or 0 when none was made.
int CreateFieldAtCanvasOrigin(
    const ToolEnv& env, FieldType type, const RulerAxis& horizontal, const RulerAxis& vertical);

} // namespace sk
