#include "barcode/Bcfntctl.h"

#include "barcode/FontFace.h"

namespace sk {
namespace {

struct HriFlags {
    Option bot, top, lft, ctr, rit;
};

constexpr HriFlags k39{hriC39bot, hriC39top, hriC39lft, hriC39ctr, hriC39rit};
constexpr HriFlags k128{hri128bot, hri128top, hri128lft, hri128ctr, hri128rit};
constexpr HriFlags kI25{hriI25bot, hriI25top, hriI25lft, hriI25ctr, hriI25rit};
constexpr HriFlags kMsi{hriMSIbot, hriMSItop, hriMSIlft, hriMSIctr, hriMSIrit};
constexpr HriFlags kCod{hriCODbot, hriCODtop, hriCODlft, hriCODctr, hriCODrit};
constexpr HriFlags k93{hriC93bot, hriC93top, hriC93lft, hriC93ctr, hriC93rit};

HriChoice loadHri(const tOptsCtl& o, const HriFlags& f)
{
    HriChoice h;
    h.included = o.has(f.bot) || o.has(f.top);
    h.position = o.has(f.bot) ? HriPosition::Bottom : o.has(f.top) ? HriPosition::Top : HriPosition::Bottom;
    h.alignment = o.has(f.lft)   ? HriAlignment::Left
                  : o.has(f.ctr) ? HriAlignment::Center
                  : o.has(f.rit) ? HriAlignment::Right
                                 : HriAlignment::Left;
    return h;
}

void saveHri(tOptsCtl& o, const HriChoice& h, const HriFlags& f)
{
    if (!h.included)
        return;
    o.set(h.position == HriPosition::Top ? f.top : f.bot);
    o.set(h.alignment == HriAlignment::Left ? f.lft : h.alignment == HriAlignment::Center ? f.ctr : f.rit);
}

Option firstOf(const tOptsCtl& o, int from, int to, Option fallback)
{
    for (int i = from; i <= to; ++i)
        if (o.has(Option(i)))
            return Option(i);
    return fallback;
}

void clearRange(tOptsCtl& o, int from, int to)
{
    for (int i = from; i <= to; ++i)
        o.reset(Option(i));
}

// Density codes the choices can show: 1 High, 2 Medium, 3 Alt 1, 4 Alt 2, 5 Low; others Medium.
int shownDensity(int density) { return density >= 1 && density <= 5 ? density : 2; }

} // namespace

int NormalisedRotation(int d)
{
    if (d >= 0 && d <= 45)
        return 0;
    if (d >= 46 && d <= 135)
        return 90;
    if (d >= 136 && d <= 225)
        return 180;
    if (d >= 226 && d <= 315)
        return 270;
    return 0;
}

void TBarcodeChoice::Load(FieldType type, int density, tOptsCtl& o, int pointSize, int rotation)
{
    c_ = BarcodeChoices{};
    c_.symbology = type;
    c_.density = shownDensity(density);
    c_.pointSize = pointSize;
    c_.rotation = NormalisedRotation(rotation);
    if (type == FieldType::Zip)
        c_.pointSize = 19;
    c_.hri39 = loadHri(o, k39);
    c_.hri128 = loadHri(o, k128);
    c_.hriI25 = loadHri(o, kI25);
    c_.hriMsi = loadHri(o, kMsi);
    c_.hriCodabar = loadHri(o, kCod);
    c_.hri93 = loadHri(o, k93);
    c_.mod43 = o.has(MOD43);
    c_.fullAscii = o.has(FASCII);
    c_.upcVariant = firstOf(o, UPCA, EAN13, UPCA);
    c_.upcSupplement = firstOf(o, NOSUP, SUP5, NOSUP);
    c_.hriUpc = o.has(hriUPC);
    if (o.has(std128)) {
        c_.code128Mode = Code128Choice::Standard;
        c_.subsetBOnly = o.has(SubSetA) || o.has(SubSetB) || o.has(SubSetC);
    } else {
        c_.subsetBOnly = false;
        if (o.has(UCCbot)) {
            o.reset(UCCbot);
            o.set(UCCtop);
            c_.code128Mode = Code128Choice::SerialShipping;
        } else if (o.has(UCCtop)) {
            c_.code128Mode = Code128Choice::SerialShipping;
        } else if (o.has(EAN128bot)) {
            o.reset(EAN128bot);
            o.set(EAN128top);
            c_.code128Mode = Code128Choice::UccEan128;
        } else if (o.has(EAN128top)) {
            c_.code128Mode = Code128Choice::UccEan128;
        } else if (o.has(SCC14)) {
            c_.code128Mode = Code128Choice::ShippingContainer;
        }
    }
    c_.upsShipping = !o.has(stdI25) && o.has(UPS) && type == FieldType::I2of5;
    if (type == FieldType::I2of5 && (o.has(UPS) || c_.upsShipping)) {
        c_.upsShipping = true;
        c_.density = 5;
    }
    c_.msiMode = firstOf(o, M0, M11, M0);
}

void TBarcodeChoice::Save(tOptsCtl& o, std::string& faceName, int& fontHeight, int& rotation, int printerClass) const
{
    for (int i : {2, 3, 4, 5, 6, 15})
        o.reset(Option(i));
    clearRange(o, 22, 26);
    clearRange(o, 33, 37);
    clearRange(o, 41, 55);
    const int type = int(c_.symbology);
    faceName = BarcodeFaceName(type, c_.density, printerClass);
    switch (c_.symbology) {
    case FieldType::Code39:
        o.reset(MOD43);
        o.reset(FASCII);
        o.set(MOD43, c_.mod43);
        o.set(FASCII, c_.fullAscii);
        saveHri(o, c_.hri39, k39);
        break;
    case FieldType::UpcEan:
        clearRange(o, 7, 14);
        o.set(c_.upcVariant);
        o.set(c_.upcSupplement);
        o.set(hriUPC, c_.hriUpc);
        break;
    case FieldType::Code128: {
        clearRange(o, 16, 21);
        clearRange(o, 27, 30);
        const Option modes[] = {std128, UCCtop, EAN128top, SCC14};
        o.set(modes[int(c_.code128Mode)]);
        o.set(c_.subsetBOnly ? SubSetB : SubSetABC);
        saveHri(o, c_.hri128, k128);
        break;
    }
    case FieldType::I2of5:
        o.reset(stdI25);
        o.reset(UPS);
        o.set(c_.upsShipping ? UPS : stdI25);
        saveHri(o, c_.hriI25, kI25);
        break;
    case FieldType::Msi:
        clearRange(o, 38, 40);
        o.set(c_.msiMode);
        saveHri(o, c_.hriMsi, kMsi);
        break;
    case FieldType::Codabar:
        saveHri(o, c_.hriCodabar, kCod);
        break;
    case FieldType::Code93:
        saveHri(o, c_.hri93, k93);
        break;
    case FieldType::Zip:
        faceName = kZipFace;
        break;
    default:
        break;
    }
    fontHeight = c_.pointSize;
    rotation = c_.rotation;
}

int ReDeriveBarcodeFields(FieldList& fields, int printerClass)
{
    int count = 0;
    TBarcodeChoice choice;
    for (pFastRec& f : fields.entries()) {
        if (!isLinearBarcodeType(f.type))
            continue;
        choice.Load(f.type, int(f.density), f.options, f.mainFont.height, f.rotation);
        int height = f.mainFont.height;
        int rotation = f.rotation;
        choice.Save(f.options, f.mainFont.name, height, rotation, printerClass);
        f.density = Density(choice.choices().density);
        f.mainFont.height = height;
        f.mainFont.rotation = rotation;
        f.rotation = rotation;
        ++count;
    }
    return count;
}

} // namespace sk
