#include "vardata/RecordLoop.h"

namespace sk {

void RecordFacts::valueRead(const ReadValue& value)
{
    readAny = true;
    if (value.step == ValueStep::Data)
        readData = true;
    if (value.endOfData && !value.cutShort
        && (!value.lastField || (value.step != ValueStep::Data && readData)))
        endedEarly = true;
}

void RecordFacts::valueUnreadable()
{
    readAny = true;
    readFailed = true;
}

RecordVerdict JudgeRecord(const RecordFacts& facts, bool cutShort)
{
    // Blank lines, blanks and comments after the last record are no record; anything else that
    // the data ends on before the record is whole is an incomplete record.
    if (facts.endedEarly && facts.content)
        return RecordVerdict::Incomplete;
    if (facts.readFailed)
        return RecordVerdict::ReadFailed;
    const bool trailingFiller = facts.endedEarly;
    // Commands or comments after the last record are no record: nothing new to print.
    if (!facts.readAny || !(facts.readData || cutShort) || trailingFiller)
        return RecordVerdict::NoRecord;
    return RecordVerdict::Record;
}

} // namespace sk
