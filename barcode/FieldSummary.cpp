/*
 * Builds a one-line summary of a field. It starts with the font name, in its Bitmap form for
 * linear barcodes, then adds the symbology's options in the long form, an HRI marker and any
 * rotation. Some labels come from the message catalogue and others are literal text.
 */
#include "barcode/FieldSummary.h"

#include "model/FieldAttr.h"

namespace sk {
namespace {

using namespace summary_msg;

std::string fontPart(const MessageCatalogue& cat, const FieldSummaryInput& f)
{
    std::string name(f.fontName);
    // Keeps the name up to and including its last space, then adds the Bitmap suffix: "Alpha Beta"
    // becomes "Alpha " plus suffix, and "Alpha" becomes the suffix alone.
    if (f.bitmapMode && isLinearBarcodeType(f.type)) {
        const size_t space = name.rfind(' ');
        name.erase(space == std::string::npos ? 0 : space + 1);
        name += cat.text(kBitmapSuffix);
    }
    return name;
}

std::string optionPart(const MessageCatalogue& cat, const FieldSummaryInput& f)
{
    const tOptsCtl& o = f.options;
    std::string s;
    switch (f.type) {
    case FieldType::Text:
        if (f.fontStyle & StyleBold)
            s += cat.text(kBold);
        if (f.fontStyle & StyleItalic)
            s += cat.text(kItalic);
        if (f.fontStyle & StyleUnderline)
            s += cat.text(kUnderline);
        if (f.fontStyle & StyleStrikeOut)
            s += cat.text(kStrikeOut);
        // Regular is shown only when none of the low four bits of fontStyle are set.
        if ((f.fontStyle & 0x0F) == 0)
            s += cat.text(kRegular);
        break;
    case FieldType::Code39:
        // Full ASCII hides Mod43 when both are set.
        if (o.has(FASCII))
            s += cat.text(kFullAscii);
        else if (o.has(MOD43))
            s += " Mod43";
        break;
    case FieldType::UpcEan:
        switch (upcVariant(o)) {
        case UpcVariant::UpcA:
            s += " UPC-A";
            break;
        case UpcVariant::UpcE:
            s += " UPC-E";
            break;
        case UpcVariant::UpcE1:
            s += " UPC-E1";
            break;
        case UpcVariant::Ean8:
            s += " EAN-8";
            break;
        case UpcVariant::Ean13:
            s += " EAN-13";
            break;
        }
        // Only 2 and 5 supplement digits are named; any other count adds nothing.
        if (upcSupplementDigits(o) == 2)
            s += cat.text(kSup2);
        else if (upcSupplementDigits(o) == 5)
            s += cat.text(kSup5);
        break;
    case FieldType::Code128:
        // The first matching option wins: a subset set explicitly hides any UCC, EAN-128 or SCC-14
        // mode.
        if (o.has(SubSetA))
            s += " SubSetA";
        else if (o.has(SubSetB))
            s += " SubSetB";
        else if (o.has(SubSetC))
            s += " SubSetC";
        else if (code128Mode(o) == Code128Mode::Ucc)
            s += cat.text(kUcc);
        else if (code128Mode(o) == Code128Mode::Ean128)
            s += cat.text(kEan128);
        else if (code128Mode(o) == Code128Mode::Scc14)
            s += cat.text(kScc14);
        break;
    case FieldType::I2of5:
        if (i25Ups(o))
            s += " UPS";
        break;
    case FieldType::Msi:
        // Only M10 and M11 are named; other MSI modes add nothing.
        if (msiMode(o) == MsiMode::M10)
            s += " M10";
        else if (msiMode(o) == MsiMode::M11)
            s += " M11";
        break;
    default:
        break;
    }
    return s;
}

} // namespace

std::string FieldSummaryText(const MessageCatalogue& cat, const FieldSummaryInput& f)
{
    std::string s = fontPart(cat, f);
    // Options are shown only in the long form; the HRI marker and rotation appear in both forms.
    if (f.longForm)
        s += optionPart(cat, f);
    if (hriOn(f.type, f.options))
        s += cat.text(kHri);
    // Rotation is shown as stored, for example " rot:900", and omitted when zero.
    if (f.rotation != 0)
        s += " rot:" + std::to_string(f.rotation);
    return s;
}

} // namespace sk
