// Random data, the same on every run, drawn in Bitmap mode at every printer class and density
// and read back by the independent decoder: subset changes in Code 128, full-ASCII pairs in
// Code 39 and Code 93, odd and even digit runs, every Codabar character, wherever they fall.
#include "barcode/DrawBarcode.h"
#include "barcode/drawing/Decode.h"
#include "barcode/drawing/Symbols.h"

#include <gtest/gtest.h>

#include <random>

namespace sk {
namespace {

struct RandomCase {
    const char* name;
    FieldType type;
    std::vector<Option> options;
    std::string alphabet; // empty: characters 1..127
    int minLength, maxLength;
    bool extended;
};

// Lengths start where the decoder starts reading (Interleaved 2 of 5 from 6 digits, Codabar
// from 3 characters with start and stop).
const std::vector<RandomCase>& randomCases()
{
    static const std::vector<RandomCase> cases = {
        { "Code39", FieldType::Code39, {}, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", 1, 20, false },
        { "Code39FullAscii", FieldType::Code39, { FASCII }, "", 1, 15, true },
        { "Code128", FieldType::Code128, { std128, SubSetABC }, "", 1, 25, false },
        { "Code128Digits", FieldType::Code128, { std128, SubSetABC }, "0123456789AB\x01", 1, 25, false },
        { "I2of5", FieldType::I2of5, { stdI25 }, "0123456789", 6, 20, false },
        { "Codabar", FieldType::Codabar, {}, "0123456789-$:/.+", 1, 16, false },
        { "Code93", FieldType::Code93, {}, "", 1, 20, false },
    };
    return cases;
}

// Characters the field data gives a meaning of its own (prompts, dates, serial markers,
// backspace) are left out of the random text.
bool plainCharacter(char c)
{
    return c != '!' && c != ':' && c != '@' && c != '_' && c != '\b' && c != '\x7f';
}

std::string randomData(const RandomCase& c, std::minstd_rand& random)
{
    const int length = c.minLength + int(random() % unsigned(c.maxLength - c.minLength + 1));
    std::string data;
    while (int(data.size()) < length) {
        const char ch
            = c.alphabet.empty() ? char(1 + random() % 127) : c.alphabet[random() % c.alphabet.size()];
        if (plainCharacter(ch) || c.type == FieldType::Codabar)
            data += ch;
    }
    if (c.type == FieldType::I2of5 && data.size() % 2)
        data += '0';
    if (c.type == FieldType::Codabar)
        data = "a" + data + "b";
    return data;
}

// What the decoder returns: Codabar start and stop in capitals; "|" is a carriage return in
// Code 128 and full-ASCII Code 39.
std::string decodedForm(const RandomCase& c, std::string data)
{
    if (c.type == FieldType::Codabar)
        return "A" + data.substr(1, data.size() - 2) + "B";
    if (c.type == FieldType::Code128 || (c.type == FieldType::Code39 && c.extended))
        for (char& ch : data)
            if (ch == '|')
                ch = '\r';
    return data;
}

class RandomScan : public ::testing::TestWithParam<size_t> { };

TEST_P(RandomScan, DecodesInEveryDensityAndClass)
{
    const RandomCase& c = randomCases()[GetParam()];
    std::minstd_rand random(20261213u + unsigned(GetParam()));
    for (int k = 0; k < 8; ++k) {
        const std::string data = randomData(c, random);
        const std::string expected = decodedForm(c, data);
        const auto field = test::encodeField(c.type, c.options, data);
        for (int cls = 0; cls <= 5; ++cls)
            for (int density = 1; density <= 5; ++density) {
                const auto d = test::drawPrinted(c.type, density, cls, field.encoded, 0, true);
                ASSERT_EQ(test::decodeImage(d.image, c.extended).text, expected)
                    << c.name << " class " << cls << " density " << density << " data #" << k;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(ScanProof, RandomScan, ::testing::Range<size_t>(0, randomCases().size()),
    [](const ::testing::TestParamInfo<size_t>& info) { return std::string(randomCases()[info.param].name); });

} // namespace
} // namespace sk
