/*
 * Pure helpers for the Text Font dialog: turning the typed rotation into a number, hiding barcode
 * families from the face list, placing the dialog, and turning the chooser's result into a
 * `FieldFont` through `styleBits`. No state is shared.
 */
#include "edit/TextFont.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace sk {

namespace {

// Matched whole and case-sensitively, which is why both "i" and "I" appear.
constexpr std::array<std::string_view, 8> kBarcodeFamilies
    = { "Code", "i", "I", "UPC/EAN", "Codabar", "MSI", "Zip4", "OCRBMatrixA" };

bool isFamily(std::string_view word)
{
    return std::find(kBarcodeFamilies.begin(), kBarcodeFamilies.end(), word) != kBarcodeFamilies.end();
}

} // namespace

int rotationFromText(std::string_view text, int current)
{
    // The length is checked before parsing, so "00090" keeps `current`.
    if (text.size() > kRotationBoxLength)
        return current;
    int value = 0;
    // `from_chars` accepts a leading minus ("-90" gives 90) but no plus sign or blank, so " 90",
    // "12a" and an empty box keep `current`.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return current;
    return std::abs(value);
}

bool isBarcodeFace(std::string_view face)
{
    if (isFamily(face))
        return true;
    // Only the text before the first blank is tested: "Code 128" is hidden, while "Courier New"
    // stays.
    const size_t blank = face.find(' ');
    return blank != std::string_view::npos && isFamily(face.substr(0, blank));
}

std::vector<std::string> listedFaces(const std::vector<std::string>& faces)
{
    std::vector<std::string> out;
    for (const std::string& f : faces)
        if (!isBarcodeFace(f))
            out.push_back(f);
    return out;
}

DialogPlace textFontDialogPlace(int screenWidth, int screenHeight, int dialogWidth, int dialogHeight)
{
    // A 1024x768 screen and a 400x300 dialog give (312, 156); a dialog larger than the screen is
    // clamped to 0.
    return { std::max(0, (screenWidth - dialogWidth) / 2), std::max(0, (screenHeight - dialogHeight) / 3) };
}

uint8_t styleBits(int weight, bool italic, bool underline, bool strikeOut)
{
    uint8_t bits = 0;
    // Weight 400 stays normal; 401 and above, such as 700, set bold.
    if (weight > 400)
        bits |= StyleBold;
    if (italic)
        bits |= StyleItalic;
    if (underline)
        bits |= StyleUnderline;
    if (strikeOut)
        bits |= StyleStrikeOut;
    return bits;
}

FieldFont fontFromChoice(const TextFontChoice& c)
{
    FieldFont f;
    f.name = c.name;
    f.height = c.height;
    f.style = styleBits(c.weight, c.italic, c.underline, c.strikeOut);
    // Only the low 24 bits of the colour are kept.
    f.color = c.color & 0xFFFFFF;
    f.rotation = c.rotation;
    return f;
}

} // namespace sk
