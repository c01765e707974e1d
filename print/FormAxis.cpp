/*
 * Setters for one ruler axis that clamp margin, label size and pitch to the page length. With
 * auto-fit on, the margin is kept at or above the minimum margin and the pitch is cut so that
 * count pitches fit after the margin.
 */
#include "print/FormAxis.h"

#include <algorithm>

namespace sk {

void FormAxis::setMinimumMargin(double value) { minMargin_ = std::max(0.0, std::min(pageLength(), value)); }

void FormAxis::setMargin(double value)
{
    if (autoFit_)
        value = std::max(minMargin_, value);
    margin_ = std::max(0.0, std::min(pageLength(), value));
}

void FormAxis::setLabelSize(double value)
{
    const double limit = count_ < 2 ? pageLength() : offset_;
    label_ = std::min(limit, value);
}

void FormAxis::setOffset(double value)
{
    if (autoFit_ && count_ > 0)
        value = std::min((pageLength() - margin_) / count_, value);
    offset_ = std::max(0.0, std::min(pageLength(), value));
}

void FormAxis::setOffsetTyped(double value)
{
    // A typed pitch skips the fit limit and keeps only the 0..page clamp; the auto-fit flag is
    // restored afterwards.
    const bool was = autoFit_;
    autoFit_ = false;
    setOffset(value);
    autoFit_ = was;
}

void FormAxis::setCount(int value)
{
    count_ = value;
    if (autoFit_ && count_ > 0) {
        setOffset(std::min((pageLength() - margin_) / count_, std::max(offset_, label_)));
        setLabelSize(label_);
    }
}

} // namespace sk
