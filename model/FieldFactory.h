#pragma once
// Field entries made in code, as the tools of the designer would make them: the bundled samples
// and the tests build their templates with these.
#include "model/FieldRec.h"

#include <initializer_list>
#include <string>

namespace sk {

// A text field at (left, top) with its main font.
pFastRec MakeTextField(double left, double top, std::string data, const FieldFont& font);

// A barcode of `type` at (left, top), `points` high, with its options and HRI font.
pFastRec MakeBarcodeField(FieldType type, Density density, double left, double top, std::string data,
    int points, std::initializer_list<Option> options, const FieldFont& hriFont);

// A rectangle field (picture, journal, box, ellipse, PDF417) with its second corner placed.
pFastRec MakeRectangleField(FieldType type, double left, double top, double width, double height, int pen);

} // namespace sk
