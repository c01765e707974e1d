#pragma once
// The record loop's states: what one value read for a field does to the record, what the
// values of a record found, and what the record comes to at its end.

namespace sk {

// What a value read for a field does.
enum class ValueStep {
    Data, // field data: the field takes it
    Again, // a command, comment or setting: the field waits for the next value
    Stop, // the record ends here (end of data, page break, PARTIAL, a value that cannot be read)
};

// A value as the record loop saw it.
struct ReadValue {
    ValueStep step = ValueStep::Again;
    bool lastField = false; // read for the record's last importable field
    bool endOfData = false; // the data ends after it
    bool cutShort = false; // PARTIAL or a page break ended the record on purpose
};

// What reading the values of one record found so far.
struct RecordFacts {
    bool readAny = false; // a value was read
    bool readData = false; // a field took a value from this record
    bool content = false; // the record holds more than blank values and comments
    bool endedEarly = false; // the data ended before the record's last field had its value
    bool readFailed = false; // a value could not be read

    // Takes in a value read for a field.
    void valueRead(const ReadValue& value);
    // A value that could not be read ends the record.
    void valueUnreadable();
};

// What a record comes to once its values are read.
enum class RecordVerdict {
    Record, // a record to print
    NoRecord, // nothing new to print: the data had ended, or held only commands, blanks and
              // comments after the last record
    Incomplete, // the data ended inside a record
    ReadFailed, // a value could not be read
};

// `cutShort` as in ReadValue, at the record's end.
RecordVerdict JudgeRecord(const RecordFacts& facts, bool cutShort);

} // namespace sk
