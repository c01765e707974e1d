#pragma once
// Drawing a linear barcode from its encoded string: Bitmap bars, or the string set in the
// barcode font (TrueType mode, and always for Zip).
#include "barcode/DensCtl.h"
#include "model/FieldTypes.h"

#include <QString>

#include <string_view>

class QPainter;

namespace sk {

// What the drawing needs besides the call's own arguments.
struct BarcodeDrawSetup {
    const DensityTable* table = nullptr;
    FieldType type = FieldType::Code39;
    int density = 2;
    int printerClass = 0;
    double sizePoints = 36; // symbol height (the barcode font size)
    double zoom = 1.0; // screen zoom factor (not used when printing)
    double screenDpi = 0.0; // pixels per inch of the screen at zoom 1; 0: the device's own
    int barWidthAdjust = 0; // dots; bars plus, spaces minus
    bool canvasBrushWhite = true;
    QString faceName; // empty: the face of type, density and class
};

// Bar height in dots on a device of r dots per inch: round(size × r / 72).
int SymbolHeightDots(double sizePoints, double r);

// The resolution the drawing works at: the device's own when printing, screen × zoom otherwise.
double DrawingResolution(const QPainter& canvas, bool printing, double zoom);
// The same with the setup's screen resolution, when it names one, in place of the device's.
double DrawingResolution(const QPainter& canvas, bool printing, const BarcodeDrawSetup& setup);

// TrueType character width in dots for W entry v: round(round(v × r / 96) / 2); 0 for v = 0.
int TrueTypeCharacterWidth(int v, double r);

// Where and how DrawBarcode draws a symbol.
struct BarcodeDrawing {
    int x = 0; // top-left corner, device dots
    int y = 0;
    int rotationTenths = 0; // counter-clockwise, as text escapement
    bool printing = false; // device dots; otherwise the screen at the setup's zoom
    bool reverse = false; // white bars (erasing)
    bool bitmapMode = false; // bars as rectangles instead of the barcode font (never for Zip)
    bool bearer = false; // bearer bars over and under the symbol (I 2of5 for UPS)
    int charWidthValue = 0; // W entry of TrueType mode
};

void DrawBarcode(
    QPainter& canvas, const BarcodeDrawSetup& setup, std::string_view encoded, const BarcodeDrawing& how);

// Width in dots of `encoded` set in the barcode font as DrawBarcode sets it.
double TrueTypeStringWidth(const QPainter& canvas, const BarcodeDrawSetup& setup, bool printing,
    std::string_view encoded, int charWidthValue);

} // namespace sk
