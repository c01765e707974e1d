#pragma once
// The barcode drawing routines rendering calls for linear barcodes and UPC/EAN. The program
// wires in the real bars and fonts; tests may substitute a simple artist.
#include "model/FieldRec.h"
#include "render/RenderContext.h"

#include <QSize>

class QPainter;

namespace sk {

struct BarcodeDrawRequest {
    int x = 0; // mapped top-left corner
    int y = 0;
    bool reverse = false;
    bool canvasBrushWhite = true; // false: the field's fill is a colour, glyphs get a white cell
    bool bitmap = true; // Bitmap bars (not for Zip)
    bool bearer = false;
    bool printing = false;
    int widthValue = 0;
    int rotationTenths = 0;
    bool hri = false; // UPC/EAN human-readable digits
    int densityA = 0; // UPC/EAN layout values by density
    int densityB = 0;
};

class BarcodeArtist {
public:
    virtual ~BarcodeArtist() = default;
    // Draws a linear barcode (types 2 and 4..9) or UPC/EAN (type 3) from the field's encoded
    // string (`printData`); UPC/EAN writes the digits of `shownText` under its bars.
    virtual void draw(
        QPainter& canvas, const pFastRec& field, const BarcodeDrawRequest& request, const DrawState& state)
        = 0;
    // The unrotated symbol size in device pixels.
    virtual QSize measure(QPainter* canvas, const pFastRec& field, bool printing, const DrawState& state) = 0;
    // The drawing width of a barcode field for its density and the printer class.
    virtual int characterWidthValue(const pFastRec& field, const DrawState& state) = 0;
};

} // namespace sk
