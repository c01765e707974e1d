/*
 * Holds the barcode dialog's choices and moves them to and from a field's option flags, density,
 * font and rotation. Load reads the flags into the choice and also rewrites some bottom flags to
 * their top form in the flags passed in. The Choose and Set methods keep related choices
 * consistent while the user edits them. Save clears a fixed set of option numbers and writes the
 * choice back. PDF417 settings travel separately through LoadPdf and SavePdf, and the free
 * functions pack them into field members. ReDeriveBarcodeFields puts every linear barcode field
 * through a Load and Save round trip.
 */
#include "barcode/Bcfntctl.h"

#include "barcode/FontFace.h"
#include "model/MessageCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sk {
namespace {

// The five HRI flags of one symbology: placement below or above, and alignment left, centre or
// right.
struct HriFlags {
    Option bot, top, lft, ctr, rit;
};

constexpr HriFlags k39 { hriC39bot, hriC39top, hriC39lft, hriC39ctr, hriC39rit };
constexpr HriFlags k128 { hri128bot, hri128top, hri128lft, hri128ctr, hri128rit };
constexpr HriFlags kI25 { hriI25bot, hriI25top, hriI25lft, hriI25ctr, hriI25rit };
constexpr HriFlags kMsi { hriMSIbot, hriMSItop, hriMSIlft, hriMSIctr, hriMSIrit };
constexpr HriFlags kCod { hriCODbot, hriCODtop, hriCODlft, hriCODctr, hriCODrit };
constexpr HriFlags k93 { hriC93bot, hriC93top, hriC93lft, hriC93ctr, hriC93rit };

HriChoice loadHri(const tOptsCtl& o, const HriFlags& f)
{
    HriChoice h;
    h.included = o.has(f.bot) || o.has(f.top);
    // Bottom wins when both placement flags are set, and bottom is also the placement when HRI is
    // off.
    h.position = o.has(f.bot) ? HriPosition::Bottom : o.has(f.top) ? HriPosition::Top : HriPosition::Bottom;
    // Left is the default, and it also wins when several alignment flags are set.
    h.alignment = o.has(f.lft) ? HriAlignment::Left
        : o.has(f.ctr)         ? HriAlignment::Center
        : o.has(f.rit)         ? HriAlignment::Right
                               : HriAlignment::Left;
    return h;
}

void saveHri(tOptsCtl& o, const HriChoice& h, const HriFlags& f)
{
    // With HRI off this call writes nothing, so it sets none of the five flags.
    if (!h.included)
        return;
    o.set(h.position == HriPosition::Top ? f.top : f.bot);
    o.set(h.alignment == HriAlignment::Left ? f.lft : h.alignment == HriAlignment::Center ? f.ctr : f.rit);
}

// Walks every Option value numerically from `from` to `to`, inclusive; the lowest value that is
// set wins.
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
int shownDensity(int density)
{
    return density >= 1 && density <= 5 ? density : 2;
}

} // namespace

// Snaps an angle to the nearest quarter turn: 100 becomes 90 and 300 becomes 270. Angles above
// 315, and negative angles, become 0.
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
    // Starts from default choices, so nothing from an earlier Load survives.
    c_ = BarcodeChoices {};
    c_.symbology = type;
    c_.density = shownDensity(density);
    c_.pointSize = pointSize;
    c_.rotation = NormalisedRotation(rotation);
    // Zip and PDF417 ignore the field's point size and are fixed at 19 and 36 points.
    if (type == FieldType::Zip)
        c_.pointSize = 19;
    if (type == FieldType::Pdf417)
        c_.pointSize = 36;
    c_.upsFlag = o.has(UPS);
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
    // In standard mode, any of the three subset flags turns subset B only on.
    if (o.has(std128)) {
        c_.code128Mode = Code128Choice::Standard;
        c_.subsetBOnly = o.has(SubSetA) || o.has(SubSetB) || o.has(SubSetC);
    } else {
        c_.subsetBOnly = false;
        // Bottom UCC and EAN-128 flags are moved to their top form in the caller's flags, so Load
        // changes its input. With no mode flag set, code128Mode keeps its default.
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
    // UPS shipping holds for I 2 of 5 whenever UPS is set, even together with stdI25, because the
    // next test accepts UPS alone. The mode forces density 5, which is Low.
    c_.upsShipping = !o.has(stdI25) && o.has(UPS) && type == FieldType::I2of5;
    if (type == FieldType::I2of5 && (o.has(UPS) || c_.upsShipping)) {
        c_.upsShipping = true;
        c_.density = 5;
    }
    c_.msiMode = firstOf(o, M0, M11, M0);
}

void TBarcodeChoice::Save(
    tOptsCtl& o, std::string& faceName, int& fontHeight, int& rotation, int printerClass) const
{
    // Clears these option numbers for every symbology before the chosen symbology's flags are
    // written.
    for (int i : { 2, 3, 4, 5, 6, 15 })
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
        // The flag is reset first, so a false choice leaves it clear whatever set does with false.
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
        // Indexed by the Code128Choice value, so the order of this array has to follow that
        // enumeration.
        const Option modes[] = { std128, UCCtop, EAN128top, SCC14 };
        o.set(modes[int(c_.code128Mode)]);
        // Exactly one subset flag is written: SubSetB for B only, otherwise SubSetABC.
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
    // PDF417's point size is not stored, so its font height stays as the caller passed it.
    if (c_.symbology != FieldType::Pdf417)
        fontHeight = c_.pointSize;
    rotation = c_.rotation;
}

void TBarcodeChoice::LoadPdf(const Pdf417Settings& s)
{
    // The ratio is held in tenths from 1 to 100, which RatioText shows as 0.10:1 to 10.00:1.
    c_.ratioTenths = std::clamp(s.ratio, 1, 100);
    // eccValue packs two modes. A value of 1000 or more is an error level equal to the value minus
    // 1000; anything lower is a percentage. So 1003 gives level 3.
    c_.errorLevel = s.eccValue >= 1000;
    c_.errorValue = std::clamp(c_.errorLevel ? s.eccValue - 1000 : s.eccValue, 0,
        c_.errorLevel ? kMaxPdf417Level : kMaxPdf417Percent);
    // A rowHeightValue above 1000 means automatic sizing, with the row height equal to the value
    // minus 1000. Automatic sizing resets rows and columns to 90 and 30.
    c_.automatic = s.rowHeightValue >= 1001;
    if (c_.automatic) {
        c_.rowHeight = std::clamp(s.rowHeightValue - 1000, 1, 5);
        c_.rows = 90;
        c_.columns = 30;
    } else {
        c_.rowHeight = std::clamp(s.rowHeightValue, 1, 5);
        c_.rows = std::clamp(s.rows, 0, 400);
        c_.columns = std::clamp(s.columns, 0, 400);
    }
}

Pdf417Settings TBarcodeChoice::SavePdf() const
{
    Pdf417Settings s;
    s.ratio = c_.ratioTenths;
    // Adds back the 1000 offsets that LoadPdf removed, so a clamped choice round-trips.
    s.eccValue = c_.errorLevel ? c_.errorValue + 1000 : c_.errorValue;
    s.rowHeightValue = c_.automatic ? c_.rowHeight + 1000 : c_.rowHeight;
    s.rows = c_.rows;
    s.columns = c_.columns;
    return s;
}

void TBarcodeChoice::ChooseType(FieldType type)
{
    c_.symbology = type;
    // Choosing I 2 of 5 brings back UPS shipping from the UPS flag read at Load.
    if (type == FieldType::I2of5 && (c_.upsFlag || c_.upsShipping)) {
        c_.upsShipping = true;
        c_.density = 5;
    }
    if (type == FieldType::Zip)
        c_.pointSize = 19;
}

void TBarcodeChoice::ChooseCode128Mode(Code128Choice mode)
{
    c_.code128Mode = mode;
    if (mode != Code128Choice::Standard)
        c_.subsetBOnly = false;
}

void TBarcodeChoice::ChooseSubsetBOnly(bool subsetBOnly)
{
    c_.subsetBOnly = subsetBOnly;
    if (subsetBOnly)
        c_.code128Mode = Code128Choice::Standard;
}

void TBarcodeChoice::ChooseI25Shipping(bool shipping)
{
    c_.upsShipping = shipping;
    if (shipping)
        c_.density = 5;
}

void TBarcodeChoice::ChooseErrorLevel(bool level)
{
    c_.errorLevel = level;
    // Re-clamps the current value to the maximum of the new mode.
    SetErrorValue(c_.errorValue);
}

void TBarcodeChoice::SetErrorValue(int value)
{
    c_.errorValue = std::clamp(value, 0, c_.errorLevel ? kMaxPdf417Level : kMaxPdf417Percent);
}

void TBarcodeChoice::SetAutomatic(bool automatic)
{
    c_.automatic = automatic;
}

// The other count drops to what still fits: 928 / changed, whole (rounding up could pass 928).
void TBarcodeChoice::SetRows(int rows)
{
    c_.rows = std::clamp(rows, 0, 400);
    // Example: with 30 columns, setting 40 rows gives 1200, which is over 928, so columns become
    // 928 / 40 = 23 (23 × 40 = 920).
    if (!c_.automatic && c_.rows > 0 && c_.rows * c_.columns > kMaxPdf417Codewords)
        c_.columns = kMaxPdf417Codewords / c_.rows;
}

void TBarcodeChoice::SetColumns(int columns)
{
    c_.columns = std::clamp(columns, 0, 400);
    // The limit is skipped in automatic mode and when the new count is 0.
    if (!c_.automatic && c_.columns > 0 && c_.rows * c_.columns > kMaxPdf417Codewords)
        c_.rows = kMaxPdf417Codewords / c_.columns;
}

void TBarcodeChoice::RatioWider()
{
    c_.ratioTenths = std::min(c_.ratioTenths + 1, 100);
}
void TBarcodeChoice::RatioTaller()
{
    c_.ratioTenths = std::max(c_.ratioTenths - 1, 1);
}

BarcodeControlState TBarcodeChoice::controls() const
{
    BarcodeControlState s;
    const FieldType t = c_.symbology;
    // Zip and PDF417 have fixed sizes, so the size control is hidden. Density is hidden for Zip
    // and for UPS-shipping I 2 of 5, whose density is fixed at 5.
    s.sizeVisible = t != FieldType::Zip && t != FieldType::Pdf417;
    s.densityVisible = t != FieldType::Zip && !(t == FieldType::I2of5 && c_.upsShipping);
    // Subset B only and the non-standard modes exclude each other, matching ChooseCode128Mode and
    // ChooseSubsetBOnly.
    s.code128ModeEnabled = !c_.subsetBOnly;
    s.code128SubsetEnabled = c_.code128Mode == Code128Choice::Standard;
    s.pdfDimensionsEnabled = !c_.automatic;
    s.ratioGroupVisible = c_.automatic;
    return s;
}

std::array<std::string, 5> DensityCaptions(FieldType type)
{
    if (type == FieldType::Code39)
        return { "High", "Medium", "Low", "B-3/B-10", "B-4" };
    return { "High", "Medium", "Low", "Alt 1", "Alt 2" };
}

namespace {
// Maps list items, in DensityCaptions order, to density codes: item 2 is code 5, and code 3 is
// item 3.
constexpr int kItemDensity[5] = { 1, 2, 5, 3, 4 };
}

int DensityCodeOfItem(int item)
{
    // Out-of-range items fall back to code 2. DensityItemOfCode likewise maps unknown codes to
    // item 1, which is code 2.
    return item >= 0 && item < 5 ? kItemDensity[item] : 2;
}

int DensityItemOfCode(int density)
{
    for (int i = 0; i < 5; ++i)
        if (kItemDensity[i] == density)
            return i;
    return 1;
}

int SymbologyDescriptionMessage(FieldType type)
{
    switch (type) {
    case FieldType::Code39:
        return 42;
    case FieldType::UpcEan:
        return 47;
    case FieldType::Code128:
        return 44;
    case FieldType::I2of5:
        return 43;
    case FieldType::Msi:
        return 45;
    case FieldType::Codabar:
        return 46;
    case FieldType::Code93:
        return 71;
    case FieldType::Zip:
        return 48;
    case FieldType::Pdf417:
        return 78;
    default:
        return 0;
    }
}

std::string RatioText(int ratioTenths)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f:1", ratioTenths / 10.0);
    return text;
}

Pdf417Settings FieldPdf417Settings(const pFastRec& f)
{
    // The PDF417 settings are kept in unrelated field members: ecc in length, ratio in width, row
    // height in fill colour, columns in fill brush and rows in line colour.
    // StoreFieldPdf417Settings has to use the same mapping.
    return { int(std::lround(f.length)), f.attr.width, int(f.attr.fillColor), f.attr.fillBrush,
        int(f.attr.lineColor) };
}

void StoreFieldPdf417Settings(pFastRec& f, const Pdf417Settings& s)
{
    f.length = s.eccValue;
    f.attr.width = s.ratio;
    f.attr.fillColor = Rgb(s.rowHeightValue);
    f.attr.fillBrush = s.columns;
    f.attr.lineColor = Rgb(s.rows);
}

int ReDeriveBarcodeFields(FieldList& fields, int printerClass)
{
    int count = 0;
    TBarcodeChoice choice;
    for (pFastRec& f : fields.entries()) {
        if (!isLinearBarcodeType(f.type))
            continue;
        // Each field's own height and rotation go through Load's normalising (Zip at 19 points,
        // rotation snapped) and come back out of Save.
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

int HriFontDialogSize(int hriHeight)
{
    // The dialog point size is the HRI height times 1.3, rounded: 10 gives 13, and 13 gives 10
    // back.
    return int(std::lround(hriHeight * 1.3));
}
int HriHeightFromDialogSize(int points)
{
    return int(std::lround(points / 1.3));
}

std::string HriFontLabel(
    const std::string& face, int points, uint8_t style, const MessageCatalogue& catalogue)
{
    std::string label = face + " " + std::to_string(points) + "pt";
    const std::pair<FontStyleBit, int> words[]
        = { { StyleBold, 167 }, { StyleItalic, 168 }, { StyleUnderline, 169 }, { StyleStrikeOut, 170 } };
    // Style words are appended right after "pt", in the order bold, italic, underline, strike-out.
    bool any = false;
    for (const auto& [bit, message] : words)
        if (style & bit) {
            label += catalogue.text(message);
            any = true;
        }
    if (!any)
        label += catalogue.text(171);
    return label;
}

std::vector<std::string> AdvisorChoices(const AdvisorQuestion& q)
{
    // Numeric data with control characters gets no suggestion, and fixed-length numeric data gets
    // only UPC/EAN.
    if (!q.alphanumeric) {
        if (q.controlCharacters)
            return {};
        if (q.fixedLength)
            return { "UPC/EAN" };
        return { "i 2 of 5", "UPC/EAN", "Codabar", "MSI" };
    }
    if (q.upperCaseOnly)
        return q.controlCharacters ? std::vector<std::string> {} : std::vector<std::string> { "Code 39" };
    if (q.controlCharacters)
        return { "ASCII C39", "Code 128", "Code 93" };
    return { "Code 39", "ASCII C39", "Code 128", "Code 93" };
}

std::vector<int> AdvisorDetailMessages(const std::string& choice)
{
    // ASCII C39 has no FieldType of its own, so it returns the Code 39 message, 42, followed by
    // 72.
    if (choice == "ASCII C39")
        return { 42, 72 };
    const std::pair<const char*, FieldType> names[]
        = { { "Code 39", FieldType::Code39 }, { "UPC/EAN", FieldType::UpcEan },
              { "Code 128", FieldType::Code128 }, { "i 2 of 5", FieldType::I2of5 }, { "MSI", FieldType::Msi },
              { "Codabar", FieldType::Codabar }, { "Code 93", FieldType::Code93 } };
    for (const auto& [name, type] : names)
        if (choice == name)
            return { SymbologyDescriptionMessage(type) };
    return {};
}

} // namespace sk
