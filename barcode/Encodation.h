#pragma once
// Font-character encodation: a field's symbol-form data (after AddCheckCharacters) becomes the
// string of character codes that the barcode font draws and the Bitmap bars are made from.
// What each byte of the result means, per symbology, is fixed in barcode/CharacterContract.h.
#include "barcode/BarcodeOptions.h"
#include "model/FieldAttr.h"

#include <string>
#include <string_view>

namespace sk {

// The Codabar start and stop characters kept for a whole program run: they supply the start or
// stop of data that has none, and every encoded Codabar field leaves its own behind. One object
// per run (owned by whoever owns the run's drawing), never a global.
struct CodabarMemory {
    char start = 'a';
    char stop = 'b';
};

// The current date and time as the program shows them (short date, long date, time). The
// caller supplies them so that encodation stays free of clocks and locales.
class DateTimeTexts {
public:
    virtual ~DateTimeTexts() = default;
    virtual std::string shortDate() const = 0;
    virtual std::string longDate() const = 0;
    virtual std::string time() const = 0;
};

// What EncodeForFont needs from its surroundings.
struct EncodeEnvironment {
    CodabarMemory& codabar;
    const DateTimeTexts* dateTime = nullptr; // null: Date/LongDate/Time leave the data as it is
};

// The font name whose text fields get the currency layout.
inline constexpr std::string_view kCurrencyFontName = "VidarovuCurrency";

// Encodes `data` (symbol form) for the field's font. Empty data gives an empty string.
std::string EncodeForFont(std::string_view data, const tAutoIncRec& serial, FieldType type,
    std::string_view fontName, const tOptsCtl& options, const AttributeSet& attributes,
    EncodeEnvironment& env);
// The same into `out` (its capacity is reused: the form for hot loops).
void EncodeForFont(std::string_view data, const tAutoIncRec& serial, FieldType type,
    std::string_view fontName, const tOptsCtl& options, const AttributeSet& attributes,
    EncodeEnvironment& env, std::string& out);

// The human-readable digits of a UPC/EAN field: one per digit code of its encoded string and in
// the same order (so the EAN-13 leading digit and the UPC-E check digit come last). Zero
// suppression blanks the leading zeros here only; the bars keep every digit, check digit
// included, so the symbol still scans.
std::string UpcEanReadableDigits(std::string_view data, const tAutoIncRec& serial, const tOptsCtl& options,
    const AttributeSet& attributes, const DateTimeTexts* dateTime);
// The same into `out` (its capacity is reused).
void UpcEanReadableDigits(std::string_view data, const tAutoIncRec& serial, const tOptsCtl& options,
    const AttributeSet& attributes, const DateTimeTexts* dateTime, std::string& out);

// The encoded string of plain data as a field without serial or attributes draws it: its
// check characters in symbol form, then the encodation for the symbology's own font.
std::string EncodePlainData(FieldType type, const tOptsCtl& options, std::string data);

// The pieces, each over data already framed and padded as EncodeForFont does:
// UPC/EAN: the n data digits, the check digit, then the add-on digits.
void encodeUpcEan(std::string_view data, const tOptsCtl& options, std::string& out);
// The same digits as the text under the bars shows them (a blank stays a blank).
void readableUpcEan(std::string_view data, const tOptsCtl& options, std::string& out);
// Code 128: the symbol-form data with its function escapes.
void encodeCode128(std::string_view data, const tOptsCtl& options, std::string& out);
// Interleaved 2 of 5: an even number of digits (anything else is returned unchanged).
void encodeI2of5(std::string_view data, std::string& out);
// Currency layout of a text value in the currency font.
std::string currencyLayout(std::string_view value);

} // namespace sk
