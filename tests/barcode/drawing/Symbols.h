#pragma once
// Test inputs of the drawing tests: field data through the real check characters and
// encodation, and drawing onto images at a printer class's reference resolution.
#include "barcode/DensCtl.h"
#include "model/FieldSets.h"
#include "model/FieldTypes.h"

#include <QImage>

#include <string>
#include <vector>

namespace sk::test {

struct EncodedField {
    std::string symbolData; // after AddCheckCharacters (symbol form)
    std::string readable; // readable form
    std::string encoded; // after EncodeForFont
};
EncodedField encodeField(FieldType type, const std::vector<Option>& options, const std::string& data);

const DensityTable& shippedDensityTable();

// Registers every font of the build's program directory with the application (once).
void loadBuiltFonts();

struct Drawn {
    QImage image;
    int margin = 0;
    int width = 0; // symbol width in dots (unrotated)
    int height = 0; // bar height in dots
};
// Draws the encoded string with DrawBarcode as printing does, on an image of the class's
// reference resolution, with a quiet zone around it.
Drawn drawPrinted(FieldType type, int density, int printerClass, const std::string& encoded,
    int rotationTenths, bool bitmapMode, double sizePoints = 18, bool bearer = false,
    char upcNumberSystem = '0', const std::string& upcReadable = {});
// (UPC/EAN is drawn by the UPC/EAN routine with its digits, `upcReadable` when given.)

// Runs of equal colour along row y (or column x when `vertical`), starting with the first dark
// pixel; dark = grey below 128.
std::vector<int> runsAlong(const QImage& image, int line, bool vertical = false);

} // namespace sk::test
