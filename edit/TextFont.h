#pragma once
// The rules of the "Text Font" dialog without its widgets: the rotation typed beside the font,
// the faces it leaves out of the list (the barcode fonts), where it opens and what OK takes.
#include "model/FieldAttr.h"

#include <string>
#include <string_view>
#include <vector>

namespace sk {

inline constexpr size_t kRotationBoxLength = 4;

// The rotation after the box holds `text`: when the text (at most four characters) is a whole
// number its absolute value, otherwise `current`.
int rotationFromText(std::string_view text, int current);

// Whether `face` is a barcode font family: its first word or whole name is "Code", "i", "I",
// "UPC/EAN", "Codabar", "MSI", "Zip4" or "OCRBMatrixA".
bool isBarcodeFace(std::string_view face);
// `faces` without the barcode families, in their order.
std::vector<std::string> listedFaces(const std::vector<std::string>& faces);

// Where the dialog opens on a screen: centred across, a third of the free height down.
struct DialogPlace {
    int x = 0;
    int y = 0;
};
DialogPlace textFontDialogPlace(int screenWidth, int screenHeight, int dialogWidth, int dialogHeight);

// What the chooser returned on OK.
struct TextFontChoice {
    std::string name;
    int height = 0;
    int weight = 400; // bold above 400
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Rgb color = kBlack;
    int rotation = 0;
};
// The field font after OK: name, height, style bits, colour and rotation.
FieldFont fontFromChoice(const TextFontChoice& choice);
uint8_t styleBits(int weight, bool italic, bool underline, bool strikeOut);

} // namespace sk
