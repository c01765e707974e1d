#include "platform/print/PaperSource.h"

namespace sk {
namespace {

struct BinRow {
    int bin;
    QPrinter::PaperSource source;
};

// The bin codes of the device mode (DMBIN_*) and Qt's source of the same name. The two
// numberings differ (Qt counts from 0 and has no codes 12 and 13), so a code is never cast.
constexpr BinRow kBins[] = {
    { 1, QPrinter::Upper }, // upper (also "only one")
    { 2, QPrinter::Lower }, // lower
    { 3, QPrinter::Middle }, // middle
    { 4, QPrinter::Manual }, // manual
    { 5, QPrinter::Envelope }, // envelope
    { 6, QPrinter::EnvelopeManual }, // envelope, manual feed
    { 7, QPrinter::Auto }, // automatic selection
    { 8, QPrinter::Tractor }, // tractor feed
    { 9, QPrinter::SmallFormat }, // small format
    { 10, QPrinter::LargeFormat }, // large format
    { 11, QPrinter::LargeCapacity }, // large capacity
    { 14, QPrinter::Cassette }, // cassette
    { 15, QPrinter::FormSource }, // form source
};

constexpr bool namedNotCast()
{
    for (const BinRow& row : kBins)
        if (row.bin != 1 && int(row.source) == row.bin)
            return false;
    return true;
}
static_assert(
    namedNotCast(), "a bin code must map to the source of its name, not the enum value of its number");
static_assert(QPrinter::Lower == 1 && QPrinter::Manual == 3 && QPrinter::FormSource == 12,
    "Qt's paper source numbering changed; check the table");

} // namespace

std::optional<QPrinter::PaperSource> paperSourceForBin(int bin)
{
    for (const BinRow& row : kBins)
        if (row.bin == bin)
            return row.source;
    return std::nullopt;
}

} // namespace sk
