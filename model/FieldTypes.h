#pragma once
// The fixed tables of a field: field types 0..17 with their stored names, the seven densities,
// the 56 barcode options and the 33 named attributes, each by index and by stored name.
// Stored names are exactly what the field tables hold; keep them byte for byte.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sk {

enum class FieldType : uint8_t {
    Blank = 0,
    Text = 1,
    Code39 = 2,
    UpcEan = 3,
    Code128 = 4,
    I2of5 = 5,
    Msi = 6,
    Codabar = 7,
    Code93 = 8,
    Zip = 9,
    Pdf417 = 10,
    Picture = 11,
    Journal = 12,
    Line = 13,
    Box = 14,
    FillBox = 15,
    Circle = 16,
    FillCircle = 17
};

inline constexpr int kFieldTypeCount = 18;

// Stored names of the field types ("Blank", "TXT", "Code 39", ...), by code.
inline constexpr std::array<std::string_view, kFieldTypeCount> kFieldTypeNames
    = { "Blank", "TXT", "Code 39", "UPC/EAN", "Code 128", "I 2of5", "MSI", "Codabar", "Code 93", "Zip",
          "PDF417", "PICT", "JRNL", "LINE", "BOX", "FILLBOX", "CIRCLE", "FILLCIRCLE" };

std::string_view fieldTypeName(FieldType t);
std::string_view fieldTypeName(int code); // "" when out of range
// Compares with the names of codes 1 to 17 (as a stored row is read); Blank is never matched.
std::optional<FieldType> fieldTypeFromName(std::string_view name);
inline int toInt(FieldType t)
{
    return int(t);
}
std::optional<FieldType> fieldTypeFromInt(int code);

// Kinds of field, as the rest of the program asks about them.
bool isBarcodeType(FieldType t); // Code39 .. Pdf417 (2..10)
bool isLinearBarcodeType(FieldType t); // Code39 .. Zip (2..9)
bool isRectangleType(FieldType t); // PDF417, PICT, JRNL, BOX, FILLBOX, CIRCLE, FILLCIRCLE
bool isGraphicType(FieldType t); // LINE .. FILLCIRCLE (13..17)
bool usesLongData(FieldType t); // PDF417 and JRNL
bool usesData(FieldType t); // 1..9, 11, 13, 14
bool hasNoData(FieldType t); // Blank, FILLBOX, CIRCLE, FILLCIRCLE
// Types whose style/colour columns describe the HRI font: 2..9, 11, 13, 14.
bool styleColumnsAreHri(FieldType t);
// Names used when the main font of a picture or graphic field is shown: "IMAGE", "LINE",
// "BOX", "FILLBOX", "CIRCLE", "FILLCIRCLE"; empty for other types.
std::string_view graphicFontDisplayName(FieldType t);

// Densities (barcode width class).
enum class Density : uint8_t { NoDensity = 0, High = 1, Medium = 2, B3 = 3, B4 = 4, Low = 5, User = 6 };
inline constexpr int kDensityCount = 7;
inline constexpr std::array<std::string_view, kDensityCount> kDensityNames
    = { "NoDensity", "High", "Medium", "B3", "B4", "Low", "User" };
std::string_view densityName(Density d);
std::string_view densityName(int index); // "" when out of range
std::optional<Density> densityFromName(std::string_view name);

// Barcode options, members 0..55; enumerators are the stored names.
enum Option : int {
    FASCII = 0,
    MOD43,
    hriC39bot,
    hriC39top,
    hriC39lft,
    hriC39ctr,
    hriC39rit, // 0-6
    UPCA,
    UPCE,
    UPCE1,
    EAN8,
    EAN13,
    NOSUP,
    SUP2,
    SUP5,
    hriUPC, // 7-15
    std128,
    SCC14,
    UCCtop,
    UCCbot,
    EAN128bot,
    EAN128top,
    hri128bot,
    hri128top,
    hri128lft, // 16-24
    hri128ctr,
    hri128rit,
    SubSetABC,
    SubSetA,
    SubSetB,
    SubSetC,
    stdI25, // 25-31
    UPS,
    hriI25bot,
    hriI25top,
    hriI25lft,
    hriI25ctr,
    hriI25rit, // 32-37
    M0,
    M10,
    M11,
    hriMSIbot,
    hriMSItop,
    hriMSIlft,
    hriMSIctr,
    hriMSIrit, // 38-45
    hriCODbot,
    hriCODtop,
    hriCODlft,
    hriCODctr,
    hriCODrit, // 46-50
    hriC93bot,
    hriC93top,
    hriC93lft,
    hriC93ctr,
    hriC93rit // 51-55
};
inline constexpr int kOptionCount = 56;
inline constexpr std::array<std::string_view, kOptionCount> kOptionNames = { "FASCII", "MOD43", "hriC39bot",
    "hriC39top", "hriC39lft", "hriC39ctr", "hriC39rit", "UPCA", "UPCE", "UPCE1", "EAN8", "EAN13", "NOSUP",
    "SUP2", "SUP5", "hriUPC", "std128", "SCC14", "UCCtop", "UCCbot", "EAN128bot", "EAN128top", "hri128bot",
    "hri128top", "hri128lft", "hri128ctr", "hri128rit", "SubSetABC", "SubSetA", "SubSetB", "SubSetC",
    "stdI25", "UPS", "hriI25bot", "hriI25top", "hriI25lft", "hriI25ctr", "hriI25rit", "M0", "M10", "M11",
    "hriMSIbot", "hriMSItop", "hriMSIlft", "hriMSIctr", "hriMSIrit", "hriCODbot", "hriCODtop", "hriCODlft",
    "hriCODctr", "hriCODrit", "hriC93bot", "hriC93top", "hriC93lft", "hriC93ctr", "hriC93rit" };
std::string_view optionName(int member); // "" when out of range
std::optional<Option> optionFromName(std::string_view name);

// Attributes, members 0..39 of the set, of which 0..32 are named; enumerators are the names.
enum Attribute : int {
    Center = 0,
    Just,
    ZeroSup,
    Mod10,
    Mod10_121,
    Mod10_CLSI,
    Mod10_UPC,
    NotFixed, // 0-7
    Date,
    LongDate,
    Time,
    AutoIncReset,
    Dummy,
    Note,
    MasterSer,
    LnkChk,
    StartStop, // 8-16
    Rounded,
    Constraint,
    SelectClick,
    SelectDrag,
    LineThick,
    FillColor,
    LineColor,
    FillBrush, // 17-24
    ConfirmDel,
    Proportional,
    EditAfterNew,
    Rot90,
    Rot180,
    Rot270,
    NoJrnlBorder,
    ZoomNav // 25-32
};
inline constexpr int kNamedAttributeCount = 33;
inline constexpr int kAttributeSetSize = 40;
inline constexpr std::array<std::string_view, kNamedAttributeCount> kAttributeNames = { "Center", "Just",
    "ZeroSup", "Mod10", "Mod10_121", "Mod10_CLSI", "Mod10_UPC", "NotFixed", "Date", "LongDate", "Time",
    "AutoIncReset", "Dummy", "Note", "MasterSer", "LnkChk", "StartStop", "Rounded", "Constraint",
    "SelectClick", "SelectDrag", "LineThick", "FillColor", "LineColor", "FillBrush", "ConfirmDel",
    "Proportional", "EditAfterNew", "Rot90", "Rot180", "Rot270", "NoJrnlBorder", "ZoomNav" };
std::string_view attributeName(int member); // "" when out of range or unnamed (33..39)
std::optional<Attribute> attributeFromName(std::string_view name);

} // namespace sk
