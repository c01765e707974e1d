#pragma once
// Device sizes of fonts and pens: text and HRI heights, barcode font heights, character widths
// and pen widths for the screen, the printer and the image export.
#include "render/RenderContext.h"

namespace sk {

// Text or HRI height in device pixels for a height value h (96-dpi pixels).
int TextFontHeight(const DrawState& state, bool printing, int h);
// Barcode font height in device pixels for a size s in points.
int BarcodeFontHeight(const DrawState& state, bool printing, int s);
// LOGFONT width of a barcode font for a width value v.
int BarcodeCharacterWidth(const DrawState& state, bool printing, int v);
// Pen width in device pixels for a width value t.
int PenWidth(const DrawState& state, bool printing, bool preview, int t);

} // namespace sk
