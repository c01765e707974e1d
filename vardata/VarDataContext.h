#pragma once
// What the variable-data steps need from the running program: where to report, the clock, the
// regional date and time formats, and whether a print preview is being built.
#include "vardata/Dates.h"

namespace sk {

class Reporter;
class Clock;

struct VarDataContext {
    Reporter* reporter = nullptr; // no messages when null
    const Clock* clock = nullptr; // the system clock when null
    DateTimeFormats formats; // DateTimeFormats::fromSystem() in the programs
    bool buildingPreview = false; // a preview never reads nor writes master files

    QDateTime now() const;
};

} // namespace sk
