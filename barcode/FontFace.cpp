/*
 * Turns a field's symbology type code, density code and printer class into its barcode font: the
 * face name (a prefix and density word from one table, then a class suffix), the installed font
 * file name, the width value it is drawn with, and the class's reference resolution. Type codes
 * 2..10 index the name table from 2; code 9 has its own face and file name.
 */
#include "barcode/FontFace.h"

#include "barcode/DensCtl.h"

#include <array>

namespace sk {

int ClassReferenceDpi(int printerClass)
{
    // Class 0 and any unknown class fall to the default of 600.
    switch (printerClass) {
    case 1:
    case 2:
        return 300;
    case 3:
        return 120;
    case 4:
        return 180;
    case 5:
        return 1200;
    default:
        return 600;
    }
}

namespace {

std::string classSuffix(int type, int printerClass)
{
    // Class 2 gives " Inkjet" only for type 3; its other types share " LJ2,3" with classes 1 and
    // 4, and unknown classes add nothing.
    switch (printerClass) {
    case 0:
        return " LJ4";
    case 1:
        return " LJ2,3";
    case 2:
        return type == 3 ? " Inkjet" : " LJ2,3";
    case 3:
        return " Matrix";
    case 4:
        return " LJ2,3";
    case 5:
        return " LJ5";
    default:
        return "";
    }
}

std::string baseName(int type, int density, int printerClass)
{
    // Base names for symbology × density: High, B3, B4, Low, other.
    struct Names {
        const char* prefix;
        const char* high;
        const char* b3;
        const char* b4;
        const char* low;
        const char* other;
    };
    static const std::array<Names, 9> kNames = { {
        { "Code 39", "High", "AIAG B-3", "AIAG B-4", "Low", "Medium" },
        { "UPC/EAN", "High", "Alt 1 Med", "Alt 2 Med", "Low", "Medium" },
        { "Code 128", "High", "Alt 1 Med", "Alt 2 Med", "Low", "Medium" },
        { "I 2of5", "High", "Alt 1 Med", "Alt 2 Med", "Low", "Medium" },
        { "MSI", "High", "Alt 1 Med", "Alt 2 Med", "Low", "Medium" },
        { "Codabar", "High", "Alt 1 Med", "Alt 2 Med", "Low", "Medium" },
        { "Code 93", "High", "AIAG B-3", "AIAG B-4", "Low", "Medium" },
        { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }, // Zip
        { "PDF417", "High", "Alt Med 1", "Alt Med 2", "Low", "Medium" },
    } };
    // Needs type 2..10 other than 9, whose row holds null pointers; BarcodeFaceName checks both
    // before calling. For example type 4, density 1, class 0 gives "Code 128 High", and the suffix
    // then adds " LJ4".
    const Names& n = kNames[size_t(type - 2)];
    const char* part = n.other;
    switch (density) {
    case 1:
        part = n.high;
        break;
    case 3:
        part = n.b3;
        break;
    case 4:
        // Type 2 on class 2 takes the Medium name instead of the B-4 one, as BarcodeFontFileName
        // takes the medium file for the same case; density 2 and unknown codes also land on
        // Medium.
        part = (type == 2 && printerClass == 2) ? n.other : n.b4;
        break;
    case 5:
        part = n.low;
        break;
    default:
        break;
    }
    return std::string(n.prefix) + " " + part;
}

} // namespace

std::string BarcodeFaceName(int type, int density, int printerClass)
{
    // Handled first because type 9's table row is empty and must never reach baseName.
    if (type == 9)
        return kZipFace;
    if (type < 2 || type > 10)
        return {};
    return baseName(type, density, printerClass) + classSuffix(type, printerClass);
}

int CharacterWidthValue(const DensityTable& table, int type, int density, int printerClass, bool bitmapMode)
{
    // Bitmap mode and types 9 and 10 have no width value, and the table is not consulted for them.
    if (bitmapMode || type == 9 || type == 10)
        return 0;
    return table.W(type, printerClass, density);
}

int EffectiveDensity(int type, int density, bool upsMode)
{
    return (type == 5 && upsMode) ? 5 : density;
}

std::string BarcodeFontFileName(int type, int density, int printerClass)
{
    // Out-of-range codes are replaced, not refused: type 10 is file-named as type 2, a bad density
    // becomes 2, and classes outside 0..4 use the class 0 suffix.
    if (type < 2 || type > 9)
        type = 2;
    if (density < 1 || density > 5)
        density = 2;
    if (printerClass < 0 || printerClass > 4)
        printerClass = 0;
    if (type == 9)
        return "ZIP";
    static const std::array<const char*, 7> kPrefix = { "C39", "UPC", "128", "i25", "MSI", "COD", "C93" };
    static const std::array<const char*, 5> kDensity = { "hi", "md", "b3", "b4", "lo" };
    if (type == 2 && density == 4 && printerClass == 2)
        density = 2; // the medium file
    // Example: type 3, density 5, class 2 gives "UPC" + "lo" + "INK" = "UPCloINK"; classes 3 and 4
    // end in "D2".
    std::string name = std::string(kPrefix[size_t(type - 2)]) + kDensity[size_t(density - 1)];
    switch (printerClass) {
    case 0:
        name += "LJ4";
        break;
    case 1:
        name += "LJ2";
        break;
    case 2:
        name += type == 3 ? "INK" : "LJ2";
        break;
    default:
        name += "D2";
        break;
    }
    return name;
}

} // namespace sk
