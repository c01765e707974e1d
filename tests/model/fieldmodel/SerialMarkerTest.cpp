// The serial marker test and serial parsing from data or a master serial file.
#include "model/SerialMarker.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sk {
namespace {

// Only the first "!...!" pair counts, and it must hold one to nine digits and nothing else. A
// sign, a space, an empty pair, ten digits or no closing "!" makes it invalid. "!x!7!" fails
// because its first pair is "!x!".
TEST(SerialMarker, ValidOnlyWithOneToNineDigits)
{
    struct Case {
        std::string data;
        bool valid;
    };
    const Case cases[] = {
        { "LOT-!0098!", true },
        { "!123456789!", true },
        { "!1234567890!", false }, // ten digits
        { "!-5!", false },
        { "!+5!", false },
        { "!!", false },
        { "!12", false },
        { "no marker", false },
        { "!1 2!", false },
        { "A!7!B!x!", true }, // the first pair decides
        { "!x!7!", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasValidSerialMarker(c.data), c.valid) << c.data;
}

// For a number that fits, start and end mark where the marker sits: 5 and 10 for "LOT-!0098!". On
// failure both are reset to 0 (clearing the leftover 7) and the value is -10. Twelve digits
// instead give -1 and kMsgSerialTooLong. Eleven digits that overflow 32 bits give -10 with no
// message.
TEST(SerialMarker, ParsesMarkerPositionsAndValue)
{
    struct Case {
        std::string data;
        int start, end;
        int32_t value;
        std::vector<int> messages;
    };
    const Case cases[] = {
        { "LOT-!0098!", 5, 10, 98, {} },
        { "!1!", 1, 3, 1, {} },
        { "!-2147483648!", 1, 13, INT32_MIN, {} }, // 11 characters forming a 32-bit number
        { "!-5!", 1, 4, -5, {} }, // a whole number, though not a serial
        { "!99999999999!", 0, 0, -10, {} }, // 11 digits beyond 32 bits
        { "!123456789012!", 0, 0, -1, { kMsgSerialTooLong } },
        { "!!", 0, 0, -10, {} },
        { "!ab!", 0, 0, -10, {} },
        { "one ! only", 0, 0, -10, {} },
        { "", 0, 0, -10, {} },
    };
    for (const Case& c : cases) {
        test::RecordingReporter r;
        tAutoIncRec rec;
        rec.serialStart = 7; // leftovers of an earlier parse
        ParseSerial(c.data, AttributeSet {}, rec, { &r.reporter, false });
        EXPECT_EQ(rec.serialStart, c.start) << c.data;
        EXPECT_EQ(rec.serialEnd, c.end) << c.data;
        EXPECT_EQ(rec.serialValue, c.value) << c.data;
        EXPECT_EQ(r.presenter.numbers(), c.messages) << c.data;
    }
}

// With NotFixed set, even a valid marker yields kNoSerial.
TEST(SerialMarker, DataImportAllowedMeansNoSerial)
{
    AttributeSet a;
    a.set(NotFixed);
    tAutoIncRec rec;
    ParseSerial("!12!", a, rec, {});
    EXPECT_EQ(rec.serialValue, tAutoIncRec::kNoSerial);
}

// A marker that starts past character 300 gives kNoSerial, even though its digits are valid.
TEST(SerialMarker, MarkerBeyondTheStoredPositionsIsNoSerial)
{
    tAutoIncRec rec;
    ParseSerial(std::string(300, 'x') + "!5!", AttributeSet {}, rec, {});
    EXPECT_EQ(rec.serialValue, tAutoIncRec::kNoSerial);
}

// With masterSerial set, the value comes from the first line of the file, not from the "!7!" in
// the data. Reading stops at "\r\n", and up to nine digits are accepted. end is the digit count
// and start is 1. Any failure gives -10 and one message whose detail is the file path.
TEST(SerialMarker, MasterSerialReadsTheFirstLineOfItsFile)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    struct Case {
        std::string name;
        std::optional<std::string> contents; // nullopt: no file
        int32_t value;
        int end;
        std::vector<int> messages;
    };
    const Case cases[] = {
        { "a.ser", "0042", 42, 4, {} },
        { "b.ser", "123\r\nignored", 123, 3, {} },
        { "c.ser", "123456789", 123456789, 9, {} },
        { "d.ser", "1234567890", -10, 0, { kMsgMasterSerialTooLong } },
        { "e.ser", "12x", -10, 0, { kMsgMasterSerialBad } },
        { "f.ser", "", -10, 0, { kMsgMasterSerialBad } },
        { "missing.ser", std::nullopt, -10, 0, { kMsgMasterSerialBad } },
    };
    for (const Case& c : cases) {
        const std::string file = base + c.name;
        if (c.contents)
            test::writeFile(file, *c.contents);
        test::RecordingReporter r;
        tAutoIncRec rec;
        rec.masterSerial = true;
        rec.masterFile = file;
        ParseSerial("!7!", AttributeSet {}, rec, { &r.reporter, false });
        EXPECT_EQ(rec.serialValue, c.value) << c.name;
        EXPECT_EQ(rec.serialEnd, c.end) << c.name;
        EXPECT_EQ(rec.serialStart, c.end ? 1 : 0) << c.name;
        EXPECT_EQ(r.presenter.numbers(), c.messages) << c.name;
        if (!c.messages.empty()) {
            EXPECT_EQ(r.presenter.shown.at(0).detail, file);
        }
    }
}

// Here the MasterSer attribute, not rec.masterSerial, selects the master file. In preview (the
// second flag true) the file is not read and the value comes from the data. Without preview, the
// missing file gives kMsgMasterSerialBad.
TEST(SerialMarker, PreviewNeverReadsTheMasterFile)
{
    test::RecordingReporter r;
    AttributeSet a;
    a.set(MasterSer);
    tAutoIncRec rec;
    rec.masterFile = "/nonexistent/master.ser";
    ParseSerial("!0007!", a, rec, { &r.reporter, true });
    EXPECT_EQ(rec.serialValue, 7);
    EXPECT_TRUE(r.presenter.shown.empty());
    ParseSerial("!0007!", a, rec, { &r.reporter, false });
    EXPECT_EQ(r.presenter.numbers(), std::vector<int> { kMsgMasterSerialBad });
}

} // namespace
} // namespace sk
