#pragma once
// Barcode font faces: the face name of a symbology, density and printer class, the font file
// that carries it, and the character-width value a field draws its font with.
#include <string>

namespace sk {

class DensityTable;

// Printer classes and their reference resolutions.
enum PrinterClass : int {
    Laser600 = 0,
    Laser300 = 1,
    InkJet300 = 2,
    DotMatrix9 = 3,
    DotMatrix24 = 4,
    Laser1200 = 5
};
// Reference resolution of a class (dpi): 600, 300, 300, 120, 180, 1200; 600 for others.
int ClassReferenceDpi(int printerClass);

// The face name of a field's barcode font ("Code 128 High LJ4", "Zip4 Delivery Point").
// Empty for types that have no barcode font.
std::string BarcodeFaceName(int type, int density, int printerClass);

// The W entry of the density table for the field, 0 for Zip, PDF417 and in Bitmap mode.
int CharacterWidthValue(
    const DensityTable& table, int type, int density, int printerClass, bool bitmapMode = false);

// Interleaved 2 of 5 in "UPC Shipping Container" mode is always drawn at density Low.
int EffectiveDensity(int type, int density, bool upsMode);

// The font file base name of a symbology, density and class, after normalising the codes as
// the font installer does ("C39hiLJ4", "UPCloINK", "ZIP").
std::string BarcodeFontFileName(int type, int density, int printerClass);

// Face names of the auxiliary fonts.
inline constexpr const char* kOcrDigitsFace = "OCRBMatrixA";
inline constexpr const char* kZipFace = "Zip4 Delivery Point";
inline constexpr const char* kCurrencyFace = "VidarovuCurrency";

} // namespace sk
