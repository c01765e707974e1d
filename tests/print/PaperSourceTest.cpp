// The paper source a template stores (a Windows bin code) reaches the print queue as the tray of
// the same name: the two numberings differ, so a cast would feed "lower" as Middle and "manual"
// as Envelope.
#include "platform/print/PaperSource.h"

#include <gtest/gtest.h>

#include <map>

using namespace sk;

TEST(PaperSource, EveryBinCodeMapsToTheTrayOfItsName)
{
    const std::map<int, QPrinter::PaperSource> named = {
        { 1, QPrinter::Upper },
        { 2, QPrinter::Lower },
        { 3, QPrinter::Middle },
        { 4, QPrinter::Manual },
        { 5, QPrinter::Envelope },
        { 6, QPrinter::EnvelopeManual },
        { 7, QPrinter::Auto },
        { 8, QPrinter::Tractor },
        { 9, QPrinter::SmallFormat },
        { 10, QPrinter::LargeFormat },
        { 11, QPrinter::LargeCapacity },
        { 14, QPrinter::Cassette },
        { 15, QPrinter::FormSource },
    };
    for (int bin = -1; bin <= 300; ++bin) {
        SCOPED_TRACE(bin);
        const auto source = paperSourceForBin(bin);
        const auto it = named.find(bin);
        if (it == named.end()) {
            EXPECT_FALSE(source.has_value()) << "a code without a named tray leaves the driver's choice";
            continue;
        }
        ASSERT_TRUE(source.has_value());
        EXPECT_EQ(*source, it->second);
    }
}
