/*
 * Converts between raw field text and its stored form. Bytes 0–31 and 128–255 are written as
 * "(#nnn)", while byte 127 and all printable ASCII pass through unchanged. Decoding accepts one to
 * three digits and copies any malformed sequence as plain text.
 */
#include "model/CodeEscape.h"

namespace sk {

namespace {

bool needsEscape(unsigned char c)
{
    return c < 32 || c > 127;
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string encodeCodeEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!needsEscape(c)) {
            out += ch;
            continue;
        }
        // Always three digits: byte 9 becomes "(#009)" and byte 200 becomes "(#200)".
        out += "(#";
        out += char('0' + c / 100);
        out += char('0' + c / 10 % 10);
        out += char('0' + c % 10);
        out += ')';
    }
    return out;
}

std::string decodeCodeEscapes(std::string_view stored)
{
    std::string out;
    out.reserve(stored.size());
    size_t i = 0;
    while (i < stored.size()) {
        if (stored[i] == '(' && i + 1 < stored.size() && stored[i + 1] == '#') {
            // One to three digits, then ")": within the five characters after "(".
            size_t j = i + 2;
            int code = 0;
            // The bound i + 5 limits the scan to three digits, so "(#1234)" is not decoded.
            while (j < stored.size() && j < i + 5 && isDigit(stored[j])) {
                code = code * 10 + (stored[j] - '0');
                ++j;
            }
            const size_t digits = j - (i + 2);
            if (digits >= 1 && j < stored.size() && stored[j] == ')') {
                // Values above 255 wrap: "(#300)" gives byte 44.
                out += static_cast<char>(static_cast<unsigned char>(code % 256));
                i = j + 1;
                continue;
            }
        }
        // In a malformed sequence such as "(#x)", only "(" is copied here and scanning resumes at
        // "#".
        out += stored[i];
        ++i;
    }
    return out;
}

} // namespace sk
