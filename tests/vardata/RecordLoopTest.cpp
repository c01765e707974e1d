// The record loop's states driven directly: values read for the fields of a record, and what
// the record comes to at its end.
#include "vardata/RecordLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace sk {
namespace {

// Each case feeds its values to a fresh RecordFacts in order, optionally marks a value as
// unreadable afterwards, and then asks JudgeRecord for the verdict.
struct RecordCase {
    const char* name;
    std::vector<ReadValue> values; // in the order read
    bool content = true; // the record holds more than blanks and comments
    bool unreadable = false; // a value that cannot be read ends the record
    bool cutShortAtEnd = false; // PARTIAL or a page break ended it
    RecordVerdict expected;
};

// These short names keep the tables of ReadValue rows readable.
constexpr ValueStep Data = ValueStep::Data;
constexpr ValueStep Again = ValueStep::Again;
constexpr ValueStep Stop = ValueStep::Stop;

TEST(RecordLoop, ValuesReadComeToTheRecordsVerdict)
{
    // ReadValue: step, last field, end of data after it, cut short.
    const RecordCase cases[] = {
        { "every field has its value", { { Data, false, false, false }, { Data, true, false, false } }, true,
            false, false, RecordVerdict::Record },
        { "the last value ends the data", { { Data, false, false, false }, { Data, true, true, false } },
            true, false, false, RecordVerdict::Record },
        { "a command before the data",
            { { Again, false, false, false }, { Data, false, false, false }, { Data, true, false, false } },
            true, false, false, RecordVerdict::Record },
        { "the data ends before the last field", { { Data, false, true, false } }, true, false, false,
            RecordVerdict::Incomplete },
        { "a command ends the data where the last field waits",
            { { Data, false, false, false }, { Again, true, true, false } }, true, false, false,
            RecordVerdict::Incomplete },
        { "only blanks and comments after the last record", { { Again, false, true, false } }, false, false,
            false, RecordVerdict::NoRecord },
        { "blank value ends the data at the first field", { { Data, false, true, false } }, false, false,
            false, RecordVerdict::NoRecord },
        { "commands only, data goes on", { { Again, false, false, false }, { Stop, false, false, false } },
            true, false, false, RecordVerdict::NoRecord },
        { "nothing read", {}, true, false, false, RecordVerdict::NoRecord },
        { "PARTIAL after the first field", { { Data, false, false, false }, { Stop, false, false, true } },
            true, false, true, RecordVerdict::Record },
        { "a page break before any data", { { Stop, false, false, true } }, true, false, true,
            RecordVerdict::Record },
        { "PARTIAL at the end of the data", { { Stop, false, true, true } }, true, false, true,
            RecordVerdict::Record },
        { "a value that cannot be read", { { Data, false, false, false } }, true, true, false,
            RecordVerdict::ReadFailed },
        { "an unreadable value where the data ended early", { { Data, false, true, false } }, true, true,
            false, RecordVerdict::Incomplete },
    };
    // The cases fix the order of the rules. A record with no content is NoRecord. A record cut
    // short is Record even before any data. Data ending early gives Incomplete even when a value
    // was also unreadable, which otherwise gives ReadFailed.
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new RecordFacts for each case keeps anything from the last case from carrying over.
        RecordFacts facts;
        facts.content = c.content;
        for (const ReadValue& v : c.values)
            facts.valueRead(v);
        // The unreadable value is reported after the values read, which is where it ends a record.
        if (c.unreadable)
            facts.valueUnreadable();
        EXPECT_EQ(JudgeRecord(facts, c.cutShortAtEnd), c.expected);
    }
}

// endedEarly is set only when the data ends while a field before the last still waits for its
// value, or when a command stands where the last field waits after earlier data. It is not set
// when the last field got its value, when no data was read yet, or when the record was cut short.
TEST(RecordLoop, TheDataEndsEarlyOnlyBeforeTheRecordIsWhole)
{
    struct Case {
        const char* name;
        bool readDataBefore;
        ReadValue value;
        bool endedEarly;
    } cases[] = {
        { "data for a field before the last, then the end", false, { Data, false, true, false }, true },
        { "data for the last field, then the end", false, { Data, true, true, false }, false },
        { "earlier data, a command where the last field waits, then the end", true,
            { Again, true, true, false }, true },
        { "a command for the last field with no data yet, then the end", false, { Again, true, true, false },
            false },
        { "the end cut short on purpose", false, { Stop, false, true, true }, false },
        { "data goes on", false, { Data, false, false, false }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFacts facts;
        // Presetting readData stands for data read earlier in the same record.
        facts.readData = c.readDataBefore;
        facts.valueRead(c.value);
        EXPECT_EQ(facts.endedEarly, c.endedEarly);
        EXPECT_TRUE(facts.readAny);
        // Any value read sets readAny. readData becomes true only for a Data step and stays true
        // once set.
        EXPECT_EQ(facts.readData, c.readDataBefore || c.value.step == Data);
    }
}

} // namespace
} // namespace sk
