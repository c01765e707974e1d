/*
 * Gives the current time from the set clock, or else the system clock.
 */
#include "vardata/VarDataContext.h"

#include "model/ProgramContext.h"

namespace sk {

QDateTime VarDataContext::now() const
{
    return clock ? clock->now() : QDateTime::currentDateTime();
}

} // namespace sk
