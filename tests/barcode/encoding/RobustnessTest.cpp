// Properties that hold for any data: a Code 128 string reads back (by the standard's rules) to
// the data it was made from, with a valid checksum, for random data under every subset option;
// and no symbology or option set fails on arbitrary bytes of any length.
#include "EncodingTestSupport.h"

#include "barcode/CheckChars.h"
#include "barcode/Encodation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>
#include <vector>

namespace sk {
namespace {

using test::opts;
using T = FieldType;

// Reads a Code 128 contract string back into data: function characters as "<F1>".."<F4>".
// Returns false when the string breaks a rule of the symbology (start, checksum, stop, a value
// that does not belong to the current subset, an odd digit in subset C).
bool readCode128(const std::string& encoded, std::string& data)
{
    std::vector<int> v;
    for (const char c : encoded) {
        const int value = contract::code128Value(static_cast<unsigned char>(c));
        if (value < 0)
            return false;
        v.push_back(value);
    }
    if (v.size() < 3 || v.back() != 106)
        return false;
    unsigned sum = unsigned(v[0]);
    for (size_t i = 1; i + 2 < v.size(); ++i)
        sum += unsigned(i) * unsigned(v[i]);
    if (int(sum % 103) != v[v.size() - 2])
        return false;
    char subset = v[0] == 103 ? 'A' : v[0] == 104 ? 'B' : v[0] == 105 ? 'C' : 0;
    if (!subset)
        return false;
    for (size_t i = 1; i + 2 < v.size(); ++i) {
        const int x = v[i];
        if (x == 102) {
            data += "<F1>";
            continue;
        }
        if (subset == 'C') {
            if (x == 100)
                subset = 'B';
            else if (x == 101)
                subset = 'A';
            else if (x < 100) {
                data += char('0' + x / 10);
                data += char('0' + x % 10);
            } else
                return false;
            continue;
        }
        if (x == 99) {
            subset = 'C';
            continue;
        }
        if (x == 97) {
            data += "<F2>";
            continue;
        }
        if (x == 96) {
            data += "<F3>";
            continue;
        }
        if ((subset == 'A' && x == 101) || (subset == 'B' && x == 100)) {
            data += "<F4>";
            continue;
        }
        if (subset == 'A' && x == 100) {
            subset = 'B';
            continue;
        }
        if (subset == 'B' && x == 101) {
            subset = 'A';
            continue;
        }
        if (x > 95)
            return false;
        data += subset == 'A' ? char(x < 64 ? x + 32 : x - 64) : char(x + 32);
    }
    return true;
}

bool isDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

unsigned char firstByte(std::string_view s)
{
    return static_cast<unsigned char>(s.front());
}
unsigned char lastByte(std::string_view s)
{
    return static_cast<unsigned char>(s.back());
}

// What is wrong with the shape of `encoded`, the drawing text EncodeForFont made of `data` (the
// symbol form AddCheckCharacters gave) for a field of `type`: empty when it has the shape the
// symbology's font and bar drawing need, whatever bytes the data held. Codes inside the frame
// may be anything (a byte without a glyph draws what the font holds); the frame may not.
std::string wrongShape(FieldType type, std::string_view data, std::string_view encoded, const tOptsCtl& o)
{
    const auto framed = [&](unsigned char first, unsigned char last) -> std::string {
        if (encoded.size() < 2 || firstByte(encoded) != first || lastByte(encoded) != last)
            return "not framed by " + std::to_string(first) + " and " + std::to_string(last);
        return {};
    };
    switch (type) {
    case T::Blank:
    case T::Picture:
    case T::Journal:
    case T::Line:
    case T::Box:
    case T::FillBox:
    case T::Circle:
    case T::FillCircle:
        return encoded == data ? "" : "changed";
    case T::Pdf417: { // the encoder library gets the data; ZeroSup blanks leading zeros
        if (encoded.size() != data.size())
            return "length changed";
        for (size_t i = 0; i < data.size(); ++i)
            if (encoded[i] != data[i] && !(data[i] == '0' && encoded[i] == ' '))
                return "changed";
        return {};
    }
    case T::Text: // the test's font is the currency font
        if (encoded.empty())
            return "empty";
        return encoded.front() == '$' || lastByte(encoded) == 0xA2 ? "" : "no currency layout";
    case T::Code39:
        if (encoded.find(' ') != std::string_view::npos)
            return "a space byte (spaces are 0xAF)";
        return framed('*', '*');
    case T::UpcEan: {
        if (encoded.empty() || firstByte(encoded) != contract::kUpcGuard)
            return "no start guard";
        const UpcVariant v = upcVariant(o);
        const unsigned char end
            = v == UpcVariant::UpcE || v == UpcVariant::UpcE1 ? contract::kUpcEEnd : contract::kUpcCentre;
        return encoded.find(char(end)) == std::string_view::npos ? "no centre or end guard" : "";
    }
    case T::Code128: {
        if (encoded.empty()) { // only what the encoder removes: parentheses of the UCC/EAN forms
            const bool removable = std::all_of(data.begin(), data.end(),
                [&](char c) { return (o.has(EAN128top) || o.has(EAN128bot)) && (c == '(' || c == ')'); });
            return removable ? "" : "empty";
        }
        const int start = contract::code128Value(firstByte(encoded));
        if (start < contract::kCode128StartA || start > contract::kCode128StartC)
            return "no start character";
        return encoded.size() >= 3 && contract::code128Value(lastByte(encoded)) == contract::kCode128Stop
            ? ""
            : "no stop character";
    }
    case T::I2of5: {
        std::string_view digits = data;
        if (isDigits(digits)) { // digit pairs between start and stop
            if (std::string e = framed(contract::kI25Start, contract::kI25Stop); !e.empty())
                return e;
            for (size_t i = 1; i + 1 < encoded.size(); ++i)
                if (contract::i25PairValue(static_cast<unsigned char>(encoded[i])) < 0)
                    return "not a digit pair";
            return {};
        }
        // a non-digit: drawn from the raw characters
        return encoded.ends_with(data) ? "" : "raw characters changed";
    }
    case T::Msi:
        return framed(contract::kMsiStart, contract::kMsiStop);
    case T::Codabar: {
        if (encoded.size() < 2)
            return "no start and stop";
        for (const unsigned char b : { firstByte(encoded), lastByte(encoded) })
            if (contract::codabarValue(b) < 16)
                return "start or stop is not one of a..d";
        return {};
    }
    case T::Code93:
        if (encoded.find(' ') != std::string_view::npos)
            return "a space byte (spaces are \"[\")";
        return framed(contract::kCode93Start, contract::kCode93Stop);
    case T::Zip:
        return framed(contract::kZipFrame, contract::kZipFrame);
    }
    return "unknown type";
}

std::string shown(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127)
            out += c;
        else
            out += "(#" + std::to_string(u) + ")";
    }
    return out;
}

// What the data stands for after the encoder's replacements ("|" is CR, 0xAF a space).
std::string expectedReading(const std::string& raw, bool dropParentheses)
{
    std::string s;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (dropParentheses && (c == '(' || c == ')'))
            continue;
        if (c == '\xBB') {
            if (i + 1 >= raw.size()) {
                if (raw.size() == 1)
                    s += "<F1>";
                break;
            }
            const char f = raw[++i];
            s += f == '2' ? "<F2>" : f == '3' ? "<F3>" : f == '4' ? "<F4>" : "<F1>";
        } else if (c == '|') {
            s += '\r';
        } else if (c == '\xAF') {
            s += ' ';
        } else {
            s += c;
        }
    }
    return s;
}

TEST(Code128ReadsBack, RandomDataUnderEveryOption)
{
    std::mt19937 rng(128);
    const struct {
        tOptsCtl o;
        const char* alphabet;
    } modes[] = {
        { opts({ SubSetABC }), "0123456789012345678901234567890123456789ABCabc \x01\x1F|\xAF~`_" },
        { opts({ SubSetABC }), "0123456789" },
        { opts({ SubSetA }), "0123456789AB\x01\x02_" },
        { opts({ SubSetB }), "0123456789Abz~ " },
        { opts({ SubSetC }), "0123456789" },
        { opts({ EAN128top }), "0123456789()" },
    };
    for (int round = 0; round < 3000; ++round) {
        const auto& mode = modes[size_t(round) % std::size(modes)];
        const std::string_view alphabet = mode.alphabet;
        std::uniform_int_distribution<size_t> len(1, 40), pick(0, alphabet.size() - 1), escape(0, 9);
        std::string raw;
        for (size_t n = len(rng); raw.size() < n;) {
            if (escape(rng) == 0) {
                raw += '\xBB';
                raw += "1234"[pick(rng) % 4];
            } else
                raw += alphabet[pick(rng)];
        }
        CodabarMemory memory;
        EncodeEnvironment env { memory };
        const std::string encoded = EncodeForFont(raw, tAutoIncRec {}, T::Code128, "", mode.o, {}, env);
        std::string expected = expectedReading(raw, mode.o.has(EAN128top));
        if (expected.empty() || raw == "_") { // only parentheses, or the placeholder: nothing to draw
            EXPECT_EQ(encoded, "") << shown(raw);
            continue;
        }
        std::string read;
        ASSERT_TRUE(readCode128(encoded, read)) << shown(raw) << " -> " << shown(encoded);
        if (mode.o.has(SubSetC) && raw.size() % 2 == 1)
            expected.insert(0, "0");
        EXPECT_EQ(shown(read), shown(expected)) << shown(raw);
    }
}

TEST(Encoding, ArbitraryBytesOfAnyLengthNeverFail)
{
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> byte(0, 255);
    const tOptsCtl optionSets[] = {
        {},
        opts({ FASCII, MOD43 }),
        opts({ UPCA, SUP5 }),
        opts({ UPCE1, SUP2 }),
        opts({ EAN13 }),
        opts({ EAN8 }),
        opts({ UCCtop }),
        opts({ SCC14 }),
        opts({ EAN128top }),
        opts({ SubSetA }),
        opts({ SubSetB }),
        opts({ SubSetC }),
        opts({ UPS }),
        opts({ M10 }),
        opts({ M11 }),
    };
    const AttributeSet attributeSets[]
        = { {}, test::attrs({ Mod10, Mod10_121, Mod10_CLSI, Mod10_UPC, LnkChk, ZeroSup }) };
    const size_t lengths[] = { 1, 2, 3, 7, 13, 127, 128, 129, 300 };
    CodabarMemory memory;
    EncodeEnvironment env { memory };
    for (int type = 0; type <= 17; ++type)
        for (const tOptsCtl& o : optionSets)
            for (const AttributeSet& a : attributeSets)
                for (const size_t n : lengths) {
                    std::string data;
                    for (size_t i = 0; i < n; ++i)
                        data += char(byte(rng));
                    std::string hri;
                    for (const CheckForm form : { CheckForm::Symbol, CheckForm::Readable }) {
                        std::string d = data;
                        AddCheckCharacters(d, hri, FieldType(type), form, o, a);
                        const std::string encoded = EncodeForFont(
                            d, tAutoIncRec {}, FieldType(type), "VidarovuCurrency", o, a, env);
                        if (type >= 2 && type <= 9 && type != 4) {
                            EXPECT_FALSE(encoded.empty() && d != "_") << type << " " << n;
                        }
                        if (d.empty() || d == "_")
                            continue; // nothing to draw, or the placeholder
                        EXPECT_EQ(wrongShape(FieldType(type), d, encoded, o), "")
                            << fieldTypeName(FieldType(type)) << ", " << n << " bytes: " << shown(d) << " -> "
                            << shown(encoded);
                    }
                }
}

} // namespace
} // namespace sk
