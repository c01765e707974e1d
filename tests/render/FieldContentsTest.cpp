// What a field's refresh hands to drawing: a zero-suppressed UPC/EAN field keeps every digit in
// its encoded string (the bars) and carries the blanks only in the digits shown under the bars.
#include "render/FieldContents.h"
#include "vardata/Serials.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sk;

TEST(FieldContents, ZeroSuppressedUpcKeepsItsBarsAndBlanksOnlyTheShownDigits)
{
    struct Case {
        const char* name;
        Option variant;
        std::string data;
        std::string shown; // digits under the bars, in the order of their codes
    };
    const Case cases[] = {
        { "UPC-A", UPCA, "00012345678", "   123456784" },
        { "UPC-A of zeros only", UPCA, "00000000000", std::string(12, ' ') },
        { "EAN-13: leading digit drawn last", EAN13, "000123456789", "  1234567895 " },
        { "from the serial part on", UPCA, "12340!000042!", "12340    422" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VarDataContext vars;
        FieldContents contents(vars);
        FieldList list;
        pFastRec f;
        f.type = FieldType::UpcEan;
        f.options.set(c.variant);
        f.options.set(NOSUP);
        f.options.set(hriUPC);
        f.attr.set(ZeroSup);
        setFieldData(f, c.data, vars);
        list.appendEntry(f);
        contents.refresh(list);
        const pFastRec& done = list.at(1);
        // Guards, centre and digit codes only: "!".."D". A blank would have fallen below them.
        EXPECT_TRUE(std::all_of(done.printData.begin(), done.printData.end(), [](char ch) {
            return ch >= '!' && ch <= 'D';
        })) << done.printData;
        EXPECT_EQ(done.shownText, c.shown);
    }
}
