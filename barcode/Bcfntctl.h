#pragma once
// The state behind the "Select Bar Code" choices: how a field's option set, density, size and
// rotation read into the choices, and how the choices are stored back on OK. The window shows
// these choices; after a printer-class change the same steps run without it, so that every
// barcode field gets the face, density and options of the new class.
#include "barcode/PDF32.h"
#include "model/FieldList.h"

#include <array>
#include <string>
#include <vector>

namespace sk {

enum class HriPosition { Top, Bottom };
enum class HriAlignment { Left, Center, Right };

struct HriChoice {
    bool included = false;
    HriPosition position = HriPosition::Bottom;
    HriAlignment alignment = HriAlignment::Left;
};

enum class Code128Choice { Standard, SerialShipping, UccEan128, ShippingContainer };

struct BarcodeChoices {
    FieldType symbology = FieldType::Code39;
    int density = 2;
    int pointSize = 36;
    int rotation = 0;

    // One HRI block per page: Code 39, Code 128, I25, MSI, Codabar, Code 93.
    HriChoice hri39, hri128, hriI25, hriMsi, hriCodabar, hri93;
    bool mod43 = false;
    bool fullAscii = false;
    Option upcVariant = UPCA;
    Option upcSupplement = NOSUP;
    bool hriUpc = false;
    Code128Choice code128Mode = Code128Choice::Standard;
    bool subsetBOnly = false;
    bool upsShipping = false; // I25 "UPC Shipping Container"
    bool upsFlag = false; // the option set carried `UPS` when loaded
    Option msiMode = M0;
    bool msiStandard = true;

    // PDF417 page: error control value and method, row height, dimensions, overall ratio.
    int errorValue = 0;
    bool errorLevel = false; // method "Level" (else "Percent")
    int rowHeight = 3; // 1..5
    bool automatic = true;
    int rows = 90;
    int columns = 30;
    int ratioTenths = 20; // 1..100
};

// Which controls the choices show or enable.
struct BarcodeControlState {
    bool sizeVisible = true;
    bool densityVisible = true;
    bool code128ModeEnabled = true;
    bool code128SubsetEnabled = true;
    bool pdfDimensionsEnabled = false; // row and column counts
    bool ratioGroupVisible = true;
};

inline constexpr int kMaxPdf417Codewords = 928; // rows x columns
inline constexpr int kMaxPdf417Level = 8;
inline constexpr int kMaxPdf417Percent = 400;

// The five density items in order ("High", "Medium", "Low", "Alt 1", "Alt 2"; Code 39 names the
// last two after its AIAG forms) and the codes they stand for.
std::array<std::string, 5> DensityCaptions(FieldType type);
int DensityCodeOfItem(int item);
int DensityItemOfCode(int density); // 0 and 6 select Medium
// Catalogue entry of the description of a symbology.
int SymbologyDescriptionMessage(FieldType type);
// "2.00:1": the ratio text of the overall width/height ratio.
std::string RatioText(int ratioTenths);

// Rotation to the nearest quarter turn (anything outside 0..360 gives 0).
int NormalisedRotation(int degrees);

class TBarcodeChoice {
public:
    // Initialisation: the choices a field (type, density, options, size, rotation) opens with.
    // The option set is taken by reference because opening moves `UCCbot` to `UCCtop` and
    // `EAN128bot` to `EAN128top`.
    void Load(FieldType type, int density, tOptsCtl& options, int pointSize, int rotation);
    // OK: the option set, the face name, the font height and rotation the choices give.
    void Save(
        tOptsCtl& options, std::string& faceName, int& fontHeight, int& rotation, int printerClass) const;

    // The PDF417 page from a field's stored settings, and back (OK of a PDF417 field).
    void LoadPdf(const Pdf417Settings& settings);
    Pdf417Settings SavePdf() const;

    // What a change of a control does to the others.
    void ChooseType(FieldType type);
    void ChooseDensityItem(int item) { c_.density = DensityCodeOfItem(item); }
    void ChooseCode128Mode(Code128Choice mode);
    void ChooseSubsetBOnly(bool subsetBOnly);
    void ChooseI25Shipping(bool shipping);
    void ChooseErrorLevel(bool level);
    void SetErrorValue(int value);
    void SetAutomatic(bool automatic);
    void SetRows(int rows);
    void SetColumns(int columns);
    void RatioWider();
    void RatioTaller();

    BarcodeControlState controls() const;

    BarcodeChoices& choices() { return c_; }
    const BarcodeChoices& choices() const { return c_; }

private:
    BarcodeChoices c_;
};

class MessageCatalogue;

// The HRI "Font" button: the font dialog opens at the HRI height x 1.3, and the chosen size is
// taken back divided by 1.3 (both rounded).
int HriFontDialogSize(int hriHeight);
int HriHeightFromDialogSize(int points);
// The font label: face, a blank, the size and "pt", then the style words (catalogue entries 167
// bold, 168 italic, 169 underline, 170 strike-out) or entry 171 for a plain font.
std::string HriFontLabel(
    const std::string& face, int points, uint8_t style, const MessageCatalogue& catalogue);

// The "Bar Code Choice Advisor": symbologies that fit a description of the data.
struct AdvisorQuestion {
    bool alphanumeric = false;
    bool upperCaseOnly = false;
    bool controlCharacters = false;
    bool fixedLength = false;
};
std::vector<std::string> AdvisorChoices(const AdvisorQuestion& q);
// Which boxes the advisor enables: "Upper Case Alpha Only" for alphanumeric data, "Fixed Length"
// for numeric data.
inline bool AdvisorUpperCaseEnabled(const AdvisorQuestion& q)
{
    return q.alphanumeric;
}
inline bool AdvisorFixedLengthEnabled(const AdvisorQuestion& q)
{
    return !q.alphanumeric;
}
// The details of a choice: its catalogue entries in order ("ASCII C39": 42 then 72).
std::vector<int> AdvisorDetailMessages(const std::string& choice);

// After the printer class changed: every field of types 2..9 passes through the choices without
// a window and takes the face, density, options and rotation they give. PDF417 fields and HRI
// fonts are not touched. Returns the number of fields re-derived.
int ReDeriveBarcodeFields(FieldList& fields, int printerClass);

// The PDF417 settings a field's columns hold (error value in its length, ratio in its drawing
// width, row height, columns and rows in its colour and brush values), and storing them back.
Pdf417Settings FieldPdf417Settings(const pFastRec& field);
void StoreFieldPdf417Settings(pFastRec& field, const Pdf417Settings& settings);

} // namespace sk
