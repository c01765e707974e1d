#pragma once
// The state behind the "Select Bar Code" choices: how a field's option set, density, size and
// rotation read into the choices, and how the choices are stored back on OK. The window shows
// these choices; after a printer-class change the same steps run without it, so that every
// barcode field gets the face, density and options of the new class.
#include "model/FieldList.h"

#include <string>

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
    Option msiMode = M0;
    bool msiStandard = true;
};

// Rotation to the nearest quarter turn (anything outside 0..360 gives 0).
int NormalisedRotation(int degrees);

class TBarcodeChoice {
public:
    // Initialisation: the choices a field (type, density, options, size, rotation) opens with.
    // The option set is taken by reference because opening moves `UCCbot` to `UCCtop` and
    // `EAN128bot` to `EAN128top`.
    void Load(FieldType type, int density, tOptsCtl& options, int pointSize, int rotation);
    // OK: the option set, the face name, the font height and rotation the choices give.
    void Save(tOptsCtl& options, std::string& faceName, int& fontHeight, int& rotation, int printerClass) const;

    BarcodeChoices& choices() { return c_; }
    const BarcodeChoices& choices() const { return c_; }

private:
    BarcodeChoices c_;
};

// After the printer class changed: every field of types 2..9 passes through the choices without
// a window and takes the face, density, options and rotation they give. PDF417 fields and HRI
// fonts are not touched. Returns the number of fields re-derived.
int ReDeriveBarcodeFields(FieldList& fields, int printerClass);

} // namespace sk
