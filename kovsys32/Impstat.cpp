/*
 * Keeps the import window's mode, gauge position and abort request; entering gauge mode clears the
 * request and position left by an earlier job.
 */
#include "kovsys32/Impstat.h"

#include <algorithm>

namespace sk::kovsys {

void ImportStatusState::enterGaugeMode()
{
    mode_ = ImportStatusMode::Gauge;
    abortWanted_ = false;
    position_ = 0;
}

void ImportStatusState::leaveGaugeMode()
{
    mode_ = ImportStatusMode::Log;
}

void ImportStatusState::setGaugePosition(int position)
{
    position_ = std::clamp(position, 0, 100);
}

bool ImportStatusState::buttonClicked()
{
    if (mode_ == ImportStatusMode::Gauge)
        abortWanted_ = true;
    return true;
}

bool ImportStatusState::buttonKeyPressed(bool isEnterKey)
{
    if (mode_ == ImportStatusMode::Gauge) {
        abortWanted_ = true;
        // A key in gauge mode requests the abort but keeps the window shown, unlike a click, which
        // both requests it and hides the window.
        return false;
    }
    return isEnterKey;
}

} // namespace sk::kovsys
