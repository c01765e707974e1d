/*
 * Maps a field type and its barcode options to the short code reported for it. Most types have a
 * fixed code; Code39 and I2of5 pick a variant from a single option, UpcEan and Code128 are
 * resolved by helpers that weigh several options, and graphic types give an empty string.
 */
#include "model/FieldShortCode.h"

namespace sk {

namespace {

// The variant options are tested in the order UPCE/UPCE1, EAN8, EAN13 and a later one wins, as
// for the length rules; likewise SUP5 over SUP2.
std::string upcEanCode(const tOptsCtl& o)
{
    std::string code;
    // EAN13 is tested first, so it wins when several variants are set; e.g. EAN8 with SUP2 gives
    // "EAN8-2".
    if (o.has(EAN13))
        code = "EAN13";
    else if (o.has(EAN8))
        code = "EAN8";
    else if (o.has(UPCE) || o.has(UPCE1))
        code = "UPCE";
    else
        code = "UPCA";
    if (o.has(SUP5))
        code += "-5";
    else if (o.has(SUP2))
        code += "-2";
    return code;
}

std::string code128Code(const tOptsCtl& o)
{
    // Any of the SCC14 and UCC options takes precedence over the EAN128 pair, which takes
    // precedence over plain "128".
    if (o.has(SCC14) || o.has(UCCtop) || o.has(UCCbot))
        return "UCCSER";
    if (o.has(EAN128bot) || o.has(EAN128top))
        return "UCC/EAN";
    return "128";
}

} // namespace

std::string shortTypeCode(FieldType type, const tOptsCtl& options)
{
    switch (type) {
    case FieldType::Blank:
        return "BLANK";
    case FieldType::Text:
        return "TXT";
    case FieldType::Code39:
        return options.has(FASCII) ? "C39F" : "C39";
    case FieldType::UpcEan:
        return upcEanCode(options);
    case FieldType::Code128:
        return code128Code(options);
    case FieldType::I2of5:
        return options.has(UPS) ? "UPS" : "I25";
    case FieldType::Msi:
        return "MSI";
    case FieldType::Codabar:
        return "COD";
    case FieldType::Code93:
        return "C93";
    case FieldType::Zip:
        return "ZIP";
    case FieldType::Pdf417:
        return "PDF417";
    case FieldType::Picture:
        return "PICT";
    case FieldType::Journal:
        return "JRNL";
    case FieldType::Line:
    case FieldType::Box:
    case FieldType::FillBox:
    case FieldType::Circle:
    case FieldType::FillCircle:
        return {};
    }
    // Reached only for a value outside the enumerators, which gives an empty code like the graphic
    // types.
    return {};
}

} // namespace sk
