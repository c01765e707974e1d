/*
 * Reduces the option flag set to one value per barcode option group. Each reader goes through
 * firstSet, so every reader picks the same member when several flags of a group are set, and falls
 * back to a fixed default when none is set.
 */
#include "barcode/BarcodeOptions.h"

namespace sk {

Option firstSet(const tOptsCtl& o, std::initializer_list<Option> group, Option fallback)
{
    // Scans in the order of the list, not the numeric order of the flags: with UPCA and UPCE both
    // set, { UPCA, UPCE } gives UPCA.
    for (const Option x : group)
        if (has(o, x))
            return x;
    return fallback;
}

UpcVariant upcVariant(const tOptsCtl& o)
{
    switch (firstSet(o, { UPCA, UPCE, UPCE1, EAN8, EAN13 }, UPCA)) {
    case UPCE:
        return UpcVariant::UpcE;
    case UPCE1:
        return UpcVariant::UpcE1;
    case EAN8:
        return UpcVariant::Ean8;
    case EAN13:
        return UpcVariant::Ean13;
    default:
        return UpcVariant::UpcA;
    }
}

int upcDataDigits(UpcVariant v)
{
    switch (v) {
    case UpcVariant::UpcA:
        return 11;
    case UpcVariant::UpcE:
    case UpcVariant::UpcE1:
        return 6;
    case UpcVariant::Ean8:
        return 7;
    case UpcVariant::Ean13:
        return 12;
    }
    // Reached only when v holds a value outside the enumerators; such a value then counts as
    // UPC-A.
    return 11;
}

int upcSupplementDigits(const tOptsCtl& o)
{
    switch (firstSet(o, { NOSUP, SUP2, SUP5 }, NOSUP)) {
    case SUP2:
        return 2;
    case SUP5:
        return 5;
    default:
        return 0;
    }
}

Code128Mode code128Mode(const tOptsCtl& o)
{
    // The top and bottom flags of UCC and of EAN-128 give the same mode, so the placement of the
    // text is not part of the result.
    switch (firstSet(o, { std128, SCC14, UCCtop, UCCbot, EAN128bot, EAN128top }, std128)) {
    case SCC14:
        return Code128Mode::Scc14;
    case UCCtop:
    case UCCbot:
        return Code128Mode::Ucc;
    case EAN128bot:
    case EAN128top:
        return Code128Mode::Ean128;
    default:
        return Code128Mode::Standard;
    }
}

MsiMode msiMode(const tOptsCtl& o)
{
    switch (firstSet(o, { M0, M10, M11 }, M0)) {
    case M10:
        return MsiMode::M10;
    case M11:
        return MsiMode::M11;
    default:
        return MsiMode::M0;
    }
}

bool i25Ups(const tOptsCtl& o)
{
    return firstSet(o, { stdI25, UPS }, stdI25) == UPS;
}

// Each symbology has its own bot/top pair, and the left/centre/right flags play no part in whether
// HRI is on.
bool hriOn(FieldType type, const tOptsCtl& o)
{
    switch (type) {
    case FieldType::Code39:
        return has(o, hriC39bot) || has(o, hriC39top);
    case FieldType::UpcEan:
        return has(o, hriUPC);
    case FieldType::Code128:
        return has(o, hri128bot) || has(o, hri128top);
    case FieldType::I2of5:
        return has(o, hriI25bot) || has(o, hriI25top);
    case FieldType::Msi:
        return has(o, hriMSIbot) || has(o, hriMSItop);
    case FieldType::Codabar:
        return has(o, hriCODbot) || has(o, hriCODtop);
    case FieldType::Code93:
        return has(o, hriC93bot) || has(o, hriC93top);
    default:
        return false;
    }
}

} // namespace sk
