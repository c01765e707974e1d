/*
 * Builds pFastRec values that set only what the matching designer tool would set, leaving every
 * other member at its struct default.
 */
#include "model/FieldFactory.h"

namespace sk {

pFastRec MakeTextField(double left, double top, std::string data, const FieldFont& font)
{
    pFastRec f;
    f.type = FieldType::Text;
    f.left = left;
    f.top = top;
    f.data = std::move(data);
    f.mainFont = font;
    // The HRI font takes the main font's name but uses height 10, no style, black and no rotation.
    f.hriFont = { font.name, 10, 0, kBlack, 0 };
    f.attr.width = 0; // normal character width
    return f;
}

pFastRec MakeBarcodeField(FieldType type, Density density, double left, double top, std::string data,
    int points, std::initializer_list<Option> options, const FieldFont& hriFont)
{
    pFastRec f;
    f.type = type;
    f.density = density;
    f.left = left;
    f.top = top;
    f.data = std::move(data);
    // A barcode's main font has no name; its height holds the point size.
    f.mainFont = { "", points, 0, kBlack, 0 };
    f.hriFont = hriFont;
    f.attr.width = 0; // recomputed from the density when the field is loaded for drawing
    for (Option o : options)
        f.options.set(o);
    return f;
}

pFastRec MakeRectangleField(FieldType type, double left, double top, double width, double height, int pen)
{
    pFastRec f;
    f.type = type;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.attr.width = pen;
    // Derives the far corner. For example, left 1 and width 2 give right 3.
    f.placeSecondCorner();
    return f;
}

} // namespace sk
