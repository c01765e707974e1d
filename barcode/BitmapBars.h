#pragma once
// Bitmap bar-code mode: element widths in device dots from the density table, the widths of
// the characters of an encoded string, and the bars themselves drawn as rectangles.
#include "barcode/DensCtl.h"
#include "model/FieldTypes.h"

#include <QColor>

#include <string_view>
#include <vector>

class QPainter;

namespace sk {

// Element widths of one symbology, class and density on one device, in dots.
struct ElementWidths {
    std::array<int, 5> bar {}; // index 1..4: modules, or 1 narrow / 2 wide
    std::array<int, 5> space {};
    int gap = 0; // Code 39 inter-character gap; Codabar: the narrow space
    int termination = 0; // Code 128 / Code 93 final bar
};

// Widths for `scale` (1 when printing, device / class resolution on the screen), with the
// bar-width adjustment (bars plus, spaces minus); no width drops below 1 dot.
ElementWidths MakeElementWidths(const DensityTable& table, FieldType type, int printerClass, int density,
    double scale, int barWidthAdjust);

// The width in dots of each drawn character of `encoded` (skipped characters count 0) and of
// the whole symbol, for the Bitmap drawing on a device of `deviceDpi`.
struct CharacterMeasure {
    std::vector<int> widths; // one per byte of the string
    int total = 0;
    int correction = 0; // added after every character (screen only)
};
CharacterMeasure MeasureBitmapCharacters(const DensityTable& table, FieldType type, int printerClass,
    int density, std::string_view encoded, bool printing, double deviceDpi, int barWidthAdjust = 0);

// The bars' colours: spaces painted or left as the canvas has them.
struct BitmapBarStyle {
    QColor bar = Qt::black;
    QColor space = Qt::white;
    bool paintSpaces = true;
};
// Whose element widths the bars take from the density table.
struct BitmapBarSymbol {
    FieldType type = FieldType::Code39;
    int printerClass = 0;
    int density = 2;
    int barWidthAdjust = 0; // dots; bars plus, spaces minus
};
// Where the bars land on the device.
struct BitmapBarPlacement {
    int x = 0; // top-left corner, dots
    int y = 0;
    int height = 0; // dots
    int rotationTenths = 0; // 0, 900, 1800, 2700; counter-clockwise as text escapement
    bool printing = false; // device dots; otherwise scaled from the class to deviceDpi
    double deviceDpi = 96;
};
// Draws the bars of `encoded` with their top-left corner at the placement's point.
void DrawBitmapBars(QPainter& canvas, const DensityTable& table, const BitmapBarSymbol& symbol,
    std::string_view encoded, const BitmapBarPlacement& at, const BitmapBarStyle& style = {});

} // namespace sk
