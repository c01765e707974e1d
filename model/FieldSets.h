#pragma once
// The two flag sets of a field: the barcode option set (`tOptsCtl`, members 0..55) and the
// attribute set (members 0..39, 0..32 named). Both are stored in a field row as the names of
// their members, each followed by ",".
#include "model/FieldTypes.h"

#include <bitset>
#include <string>
#include <string_view>

namespace sk {

// Names each followed by ",", for every set member in member order ("UPCA,SUP5,").
template <size_t N, size_t M>
std::string joinMemberNames(const std::bitset<N>& bits, const std::array<std::string_view, M>& names)
{
    std::string out;
    for (size_t i = 0; i < N && i < M; ++i)
        if (bits.test(i)) {
            out += names[i];
            out += ',';
        }
    return out;
}

// Splits `text` at each ","; a piece equal to a name sets that member, others are ignored.
template <size_t N, size_t M>
std::bitset<N> parseMemberNames(std::string_view text, const std::array<std::string_view, M>& names)
{
    std::bitset<N> bits;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        for (size_t i = 0; i < N && i < M; ++i)
            if (names[i] == piece) {
                bits.set(i);
                break;
            }
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return bits;
}

// The barcode option set of a field or of the barcode tool.
class tOptsCtl {
public:
    bool has(Option o) const { return bits_.test(size_t(o)); }
    void set(Option o, bool on = true) { bits_.set(size_t(o), on); }
    void reset(Option o) { bits_.reset(size_t(o)); }
    void clear() { bits_.reset(); }
    bool any() const { return bits_.any(); }
    int count() const { return int(bits_.count()); }

    std::string toStoredText() const { return joinMemberNames(bits_, kOptionNames); }
    static tOptsCtl fromStoredText(std::string_view text)
    {
        tOptsCtl o;
        o.bits_ = parseMemberNames<kOptionCount>(text, kOptionNames);
        return o;
    }

    const std::bitset<kOptionCount>& bits() const { return bits_; }
    bool operator==(const tOptsCtl&) const = default;

private:
    std::bitset<kOptionCount> bits_;
};

// The attribute set of a field or tool (members 0..39; only 0..32 have stored names).
class AttributeSet {
public:
    bool has(Attribute a) const { return bits_.test(size_t(a)); }
    void set(Attribute a, bool on = true) { bits_.set(size_t(a), on); }
    void reset(Attribute a) { bits_.reset(size_t(a)); }
    void clear() { bits_.reset(); }
    bool any() const { return bits_.any(); }

    std::string toStoredText() const { return joinMemberNames(bits_, kAttributeNames); }
    static AttributeSet fromStoredText(std::string_view text)
    {
        AttributeSet a;
        a.bits_ = parseMemberNames<kAttributeSetSize>(text, kAttributeNames);
        return a;
    }

    const std::bitset<kAttributeSetSize>& bits() const { return bits_; }
    bool operator==(const AttributeSet&) const = default;

private:
    std::bitset<kAttributeSetSize> bits_;
};

} // namespace sk
