/*
 * Turns a field's symbol-form data into the byte string that the barcode font draws and the Bitmap
 * bars are read from. EncodeForFont works on a copy only when zero suppression or a date/time
 * attribute asks for one. It then empties a lone "_" placeholder for some types and hands the data
 * to one encoder per symbology, which adds the framing and the contract bytes to `out`. Codabar
 * reads and rewrites the run's CodabarMemory, so the order in which fields are encoded changes
 * their start and stop characters. UpcEanReadableDigits applies the same first steps for the
 * digits under the bars, and EncodePlainData runs AddCheckCharacters and EncodeForFont with fresh
 * defaults.
 */
#include "barcode/Encodation.h"

#include "barcode/CharacterContract.h"
#include "barcode/CheckChars.h"

#include <algorithm>

namespace sk {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Step 1: leading zeros of the value (or of its serial number part) deleted, or blanked for
// UPC/EAN (in its readable digits only) and PDF417.
void suppressZeros(std::string& s, const tAutoIncRec& serial, FieldType type)
{
    const int t = toInt(type);
    // Types whose toInt falls outside 1..10 keep their zeros.
    if (t < 1 || t > 10)
        return;
    const bool blank = type == FieldType::UpcEan || type == FieldType::Pdf417;
    // With a serial starting at position 3 (1-based), "AB0012" keeps "AB" and loses only the zeros
    // after it, giving "AB12".
    size_t pos = (serial.hasSerial() && serial.serialStart >= 1) ? size_t(serial.serialStart - 1) : 0;
    // Erasing leaves pos on the next character, while blanking must step past the blank; "00123"
    // becomes "123", or "  123" for UPC/EAN.
    while (pos < s.size() && s[pos] == '0') {
        if (blank)
            s[pos++] = ' ';
        else
            s.erase(pos, 1);
    }
}

// Step 2.
void applyDateTime(std::string& s, const AttributeSet& a, const DateTimeTexts* dt)
{
    if (!dt)
        return;
    // Date wins over LongDate, which wins over Time; the chosen text replaces the whole value.
    if (a.has(Date))
        s = dt->shortDate();
    else if (a.has(LongDate))
        s = dt->longDate();
    else if (a.has(Time))
        s = dt->time();
}

bool isCodabarStartStop(char c)
{
    return c == 'a' || c == 'b' || c == 'c' || c == 'd' || c == 'e' || c == 'n' || c == 't' || c == '*';
}
// Folds each start/stop alias onto a..d, so the memory and the byte lookup only ever see the
// canonical four.
char canonicalCodabarStartStop(char c)
{
    switch (c) {
    case 't':
        return 'a';
    case 'n':
        return 'b';
    case '*':
        return 'c';
    case 'e':
        return 'd';
    default:
        return c;
    }
}

// Codabar: start and stop supplied from (and left behind in) the run's memory, then each
// character as byte 49 + its value.
void encodeCodabar(std::string_view data, CodabarMemory& memory, std::string& out)
{
    const size_t first = out.size();
    // The memory is left as it is here, so an empty field does not change the next field's start
    // and stop.
    if (data.empty()) { // nothing to carry: an empty symbol between the remembered characters
        out += memory.start;
        out += memory.stop;
    } else {
        if (!isCodabarStartStop(data.front()))
            out += memory.start;
        out += data;
        if (!isCodabarStartStop(data.back()))
            out += memory.stop;
        // Canonicalizes every start/stop character in the segment, including any inside the data.
        for (size_t i = first; i < out.size(); ++i)
            if (isCodabarStartStop(out[i]))
                out[i] = canonicalCodabarStartStop(out[i]);
        // A later field without its own start or stop reuses these; with memory a/b, "123" becomes
        // "a123b" before the byte mapping.
        memory.start = out[first];
        memory.stop = out.back();
    }
    for (size_t i = first; i < out.size(); ++i) {
        const size_t v = contract::kCodabarCharacters.find(out[i]);
        // Characters missing from kCodabarCharacters are shifted up by one byte instead of looked
        // up.
        out[i] = v == std::string_view::npos ? char(out[i] + 1) : char(contract::codabarByte(int(v)));
    }
}

void encodeMsi(std::string_view data, std::string& out)
{
    out += char(contract::kMsiStart);
    // Each data byte is shifted up by one; nothing here checks that it is a digit.
    for (const char c : data)
        out += char(c + 1);
    out += char(contract::kMsiStop);
}

void encodeCode39(std::string_view data, std::string& out)
{
    out += char(contract::kCode39StartStop);
    for (const char c : data)
        out += c == ' ' ? char(contract::kCode39Space) : c;
    out += char(contract::kCode39StartStop);
}

void encodeCode93(std::string_view data, std::string& out)
{
    out += char(contract::kCode93Start);
    for (const char c : data)
        out += c == ' ' ? '[' : c;
    out += char(contract::kCode93Stop);
}

void encodeZip(std::string_view data, std::string& out)
{
    out += char(contract::kZipFrame);
    out += data;
    out += char(contract::kZipFrame);
}

bool dropsLonePlaceholder(FieldType t)
{
    const int c = toInt(t);
    return c == 2 || (c >= 4 && c <= 8);
}

} // namespace

void encodeI2of5(std::string_view data, std::string& out)
{
    // Empty data passes this test, so it gives just the start and stop bytes.
    if (!std::all_of(data.begin(), data.end(), isDigit) || data.size() % 2 != 0) {
        out += data;
        return;
    }
    out += char(contract::kI25Start);
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        out += char(contract::i25PairByte((data[i] - '0') * 10 + (data[i + 1] - '0')));
    out += char(contract::kI25Stop);
}

std::string currencyLayout(std::string_view v)
{
    if (!v.empty() && v.front() == '$')
        v.remove_prefix(1);
    const size_t dot = v.find('.');
    // "0.5" gives "5" followed by byte 0xA2, and "$.25" gives "25" followed by 0xA2; no dollar
    // part is kept.
    if (v.starts_with(".") || v.starts_with("0.")) {
        std::string out(v.substr(dot + 1, 2));
        out += '\xA2';
        return out;
    }
    // No dot, or a dot at the end: "12" or "12." comes back with "$" in front and is otherwise
    // unchanged.
    if (dot == std::string_view::npos || dot + 1 == v.size())
        return "$" + std::string(v);
    std::string cents(v.substr(dot + 1, 2));
    if (cents.size() == 1)
        cents += '0';
    std::string out = "$" + std::string(v.substr(0, dot));
    // Each cents digit moves 17 places ('0' becomes 'A'), so "12.5" gives "$12" + "FA".
    for (const char c : cents)
        out += char(c + 17);
    return out;
}

void EncodeForFont(std::string_view input, const tAutoIncRec& serial, FieldType type,
    std::string_view fontName, const tOptsCtl& options, const AttributeSet& attributes,
    EncodeEnvironment& env, std::string& out)
{
    out.clear();
    if (input.empty())
        return;

    // Steps 1 and 2 change the text only when asked; the common case works on the input as is.
    std::string changed;
    std::string_view data = input;
    const bool dated
        = env.dateTime && (attributes.has(Date) || attributes.has(LongDate) || attributes.has(Time));
    // UPC/EAN bars keep every digit: a blank has no bars, and the check digit was computed
    // over the zeros. Its suppression shows in the readable digits (UpcEanReadableDigits).
    const bool suppress = attributes.has(ZeroSup) && type != FieldType::UpcEan;
    // A copy is made only when a step will change the text; otherwise data keeps pointing at
    // input.
    if (suppress || dated) {
        changed.assign(input);
        if (suppress)
            suppressZeros(changed, serial, type);
        // Runs after suppression, so a date or time replaces the suppressed value and is itself
        // never zero-suppressed.
        applyDateTime(changed, attributes, env.dateTime);
        data = changed;
    }

    // Step 3: placeholder, framing and padding; step 4: the symbology's codes.
    if (dropsLonePlaceholder(type) && data == "_")
        data = {};
    // A lone "_" has been emptied above for the affected types, so their encoder frames empty
    // data.
    switch (type) {
    case FieldType::Text:
        if (fontName == kCurrencyFontName)
            out = currencyLayout(data);
        else
            out.assign(data);
        break;
    case FieldType::Code39:
        encodeCode39(data, out);
        break;
    case FieldType::UpcEan:
        encodeUpcEan(data, options, out);
        break;
    case FieldType::Code128:
        encodeCode128(data, options, out);
        break;
    case FieldType::I2of5:
        // An odd count is made even with a leading zero: "123" is encoded as "0123".
        if (data.size() % 2 == 1) {
            std::string padded = "0" + std::string(data);
            encodeI2of5(padded, out);
        } else {
            encodeI2of5(data, out);
        }
        break;
    case FieldType::Msi:
        encodeMsi(data, out);
        break;
    case FieldType::Codabar:
        encodeCodabar(data, env.codabar, out);
        break;
    case FieldType::Code93:
        encodeCode93(data, out);
        break;
    case FieldType::Zip:
        encodeZip(data, out);
        break;
    default:
        // Types without an encoder of their own are copied through unchanged.
        out.assign(data);
        break;
    }
}

std::string EncodeForFont(std::string_view data, const tAutoIncRec& serial, FieldType type,
    std::string_view fontName, const tOptsCtl& options, const AttributeSet& attributes,
    EncodeEnvironment& env)
{
    std::string out;
    EncodeForFont(data, serial, type, fontName, options, attributes, env, out);
    return out;
}

void UpcEanReadableDigits(std::string_view data, const tAutoIncRec& serial, const tOptsCtl& options,
    const AttributeSet& attributes, const DateTimeTexts* dateTime, std::string& out)
{
    out.clear();
    if (data.empty())
        return;
    const bool dated = dateTime && (attributes.has(Date) || attributes.has(LongDate) || attributes.has(Time));
    // Fast path: readableUpcEan reads the caller's data directly, with no copy.
    if (!attributes.has(ZeroSup) && !dated) {
        readableUpcEan(data, options, out);
        return;
    }
    std::string shown(data);
    // Passing UpcEan makes suppressZeros blank the zeros rather than erase them, so the digits
    // keep their positions.
    if (attributes.has(ZeroSup))
        suppressZeros(shown, serial, FieldType::UpcEan);
    applyDateTime(shown, attributes, dateTime);
    // A date or time text that comes out empty leaves out empty.
    if (!shown.empty())
        readableUpcEan(shown, options, out);
}

std::string UpcEanReadableDigits(std::string_view data, const tAutoIncRec& serial, const tOptsCtl& options,
    const AttributeSet& attributes, const DateTimeTexts* dateTime)
{
    std::string out;
    UpcEanReadableDigits(data, serial, options, attributes, dateTime, out);
    return out;
}

std::string EncodePlainData(FieldType type, const tOptsCtl& options, std::string data)
{
    std::string hri;
    const AttributeSet attributes;
    // The readable text that AddCheckCharacters also builds is not used here.
    AddCheckCharacters(data, hri, type, CheckForm::Symbol, options, attributes);
    // A fresh memory each call means Codabar data without its own start or stop always gets 'a'
    // and 'b', and no run's memory is touched.
    CodabarMemory memory;
    EncodeEnvironment env { memory, nullptr };
    // With an empty font name, text fields never get the currency layout; a null dateTime ignores
    // date attributes.
    return EncodeForFont(data, tAutoIncRec {}, type, "", options, attributes, env);
}

} // namespace sk
