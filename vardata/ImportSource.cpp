/*
 * Turns a dBASE table into import values one column per call: control columns 1 to 5 become
 * prefixed command or comment texts, and the field columns pass unchanged.
 */
#include "vardata/ImportSource.h"

namespace sk {

bool DbaseImportSource::readValue(std::string& value)
{
    value.clear();
    bad_ = false;
    if (eof_)
        return false;
    ++column_;
    std::string raw = api_.GetField(std::string(), column_);
    // A failed read still returns true, so the caller sees lastValueBad(), and the stream ends
    // there.
    if (raw == kGetFieldError) {
        bad_ = true;
        eof_ = true;
        return true;
    }
    switch (column_) {
    case 1:
    case 5:
        value = ":????:" + raw;
        break;
    case 2:
        if (raw.find('-') != std::string::npos) {
            std::erase(raw, '-');
            value = ":DUPES:" + raw;
        } else {
            value = ":COPIES:" + raw;
        }
        break;
    case 3:
        value = (incVal_ ? ":INCDUPES:" : ":????:") + raw;
        break;
    case 4:
        value = (incVal_ ? ":INCSTEP:" : ":????:") + raw;
        break;
    default:
        value = std::move(raw);
        break;
    }
    // With three field columns, column 8 is the last of a record.
    if (column_ >= 5 + fieldColumns_) {
        column_ = 0;
        api_.SeekNext();
        ++line_;
        eof_ = api_.EOFxBASE();
    }
    return true;
}

} // namespace sk
