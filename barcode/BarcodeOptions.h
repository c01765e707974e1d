#pragma once
// The barcode option groups as the encoding routines read them. Within a group the dialogs keep
// one flag set; when several are set anyway, the first in member order wins.
#include "model/FieldSets.h"
#include "model/FieldTypes.h"

#include <initializer_list>

namespace sk {

inline bool has(const tOptsCtl& o, Option x)
{
    return o.has(x);
}
inline bool has(const AttributeSet& a, Attribute x)
{
    return a.has(x);
}
// The first member of `group` that is set, or `fallback` when none is.
Option firstSet(const tOptsCtl& o, std::initializer_list<Option> group, Option fallback);

enum class UpcVariant { UpcA, UpcE, UpcE1, Ean8, Ean13 };
UpcVariant upcVariant(const tOptsCtl& o);
// Data digits before the check digit: 11, 6, 6, 7, 12.
int upcDataDigits(UpcVariant v);
// Supplement digits: 0, 2 or 5.
int upcSupplementDigits(const tOptsCtl& o);

enum class Code128Mode { Standard, Scc14, Ucc, Ean128 };
Code128Mode code128Mode(const tOptsCtl& o);

enum class MsiMode { M0, M10, M11 };
MsiMode msiMode(const tOptsCtl& o);

// Interleaved 2 of 5 "UPC Shipping Container" mode.
bool i25Ups(const tOptsCtl& o);

// HRI (human-readable text) of a barcode field: on (below or above the bars) for its
// symbology's bot/top flag; UPC/EAN with hriUPC. Zip and PDF417 have none.
bool hriOn(FieldType type, const tOptsCtl& o);

} // namespace sk
