/*
 * Keeps one ruler axis of the label stock (margin, label size, pitch and count) consistent with
 * the page length, converts between inches and ruler pixels, and runs the press, drag and release
 * of the ruler markers. Every setter clamps its value, and several setters call each other so that
 * a change to one value re-limits the others. grab records the marker and the pixel pressed,
 * dragPixel limits where the marker shows, and drop clears the grab and sends the new value
 * through the same setters. load and assign store record values without clamping, and save writes
 * them back.
 */
#include "render/FmRulcpt32.h"

#include "model/FormData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sk {

void FormRulerAxis::setMinimumMargin(double value)
{
    // The minimum margin is kept within 0 and the page length.
    minMargin_ = std::max(0.0, std::min(pageLength(), value));
}

void FormRulerAxis::setMargin(double value)
{
    // With auto fit on, the margin never goes below the minimum margin; the page bounds apply
    // after that.
    if (autoFit_)
        value = std::max(minMargin_, value);
    margin_ = std::max(0.0, std::min(pageLength(), value));
}

double FormRulerAxis::labelLimit() const
{
    // With fewer than two labels there is no next label, so the page bounds the label size.
    // Otherwise the pitch does: with a pitch of 2.1, a label size of 2.5 becomes 2.1.
    return count_ < 2 ? pageLength() : pitch_;
}

void FormRulerAxis::setLabelSize(double value)
{
    // Only an upper bound is applied here.
    label_ = std::min(labelLimit(), value);
}

void FormRulerAxis::setPitch(double value)
{
    // Auto fit divides the room after the margin among the labels. With page 8.5, margin 0.25 and
    // 3 labels the cap is 8.25 / 3 = 2.75, so a pitch of 3 is stored as 2.75.
    if (autoFit_ && count_ > 0)
        value = std::min((pageLength() - margin_) / count_, value);
    pitch_ = std::max(0.0, std::min(pageLength(), value));
}

void FormRulerAxis::setCount(int value)
{
    count_ = value;
    // The pitch is raised to at least the label size, then capped by the room left, and the label
    // is then clamped to the resulting pitch. With page 8.5, margin 0.25, label 2.0, pitch 2.1 and
    // count 4, the pitch becomes 2.0625 and the label stays 2.0.
    if (autoFit_ && count_ > 0) {
        setPitch(std::max(pitch_, label_));
        setLabelSize(label_);
    }
}

void FormRulerAxis::setPitchTyped(double value)
{
    // The flag is restored afterwards, so later setters still auto fit.
    const bool was = autoFit_;
    autoFit_ = false;
    setPitch(value);
    autoFit_ = was;
}

void FormRulerAxis::assign(double margin, double labelSize, double pitch, int count)
{
    margin_ = margin;
    label_ = labelSize;
    pitch_ = pitch;
    count_ = count;
}

void FormRulerAxis::load(const FormData& record, FormRulerOrientation orientation)
{
    if (orientation == FormRulerOrientation::Horizontal)
        assign(record.leftMargin(), record.labelWidth(), record.columnOffset(), record.columns());
    else
        assign(record.topMargin(), record.labelHeight(), record.rowOffset(), record.rows());
}

bool FormRulerAxis::save(FormData& record, FormRulerOrientation orientation) const
{
    // The && chain stops at the first setter that returns false, leaving the later values
    // unwritten, and returns false.
    if (orientation == FormRulerOrientation::Horizontal)
        return record.setLeftMargin(margin_) && record.setLabelWidth(label_) && record.setColumnOffset(pitch_)
            && record.setColumns(count_);
    return record.setTopMargin(margin_) && record.setLabelHeight(label_) && record.setRowOffset(pitch_)
        && record.setRows(count_);
}

int FormRulerAxis::unitsToPixels(double x) const
{
    // The conversion is proportional to the page: with 200 px over 8.5 inches, a margin of 0.25
    // gives 5.88, rounded to 6.
    return int(std::lround(x / pageLength() * lengthPx));
}

double FormRulerAxis::pixelsToUnits(double p) const
{
    // A ruler with no length gives 0 rather than dividing by zero, and negative pixels give 0.
    return lengthPx <= 0 ? 0.0 : std::max(0.0, p / lengthPx * pageLength());
}

FormRulerAxis::Marker FormRulerAxis::markerAt(int px) const
{
    // With kMarkerWidth 7 the integer half is 3, so a press counts within 3 px of a marker. Where
    // markers overlap, the checks below pick pitch over label over margin.
    const auto near = [px](int markerPx) { return std::abs(markerPx - px) <= kMarkerWidth / 2; };
    if (pitchShown() && near(pitchPx()))
        return Marker::Pitch;
    if (near(labelPx()))
        return Marker::Label;
    if (near(marginPx()))
        return Marker::Margin;
    return Marker::None;
}

FormRulerAxis::Marker FormRulerAxis::grab(int px)
{
    grabbed_ = markerAt(px);
    grabPx_ = px;
    return grabbed_;
}

double FormRulerAxis::valueAt(int px) const
{
    return valueFor(grabbed_, px);
}

double FormRulerAxis::valueFor(Marker marker, int px) const
{
    // The margin is measured from the ruler's start; the label size and pitch are measured from
    // the margin pixel and are never negative.
    if (marker == Marker::Margin)
        return pixelsToUnits(px);
    return std::max(0.0, pixelsToUnits(px - marginPx()));
}

int FormRulerAxis::dragPixel(int px) const
{
    // The std::max keeps the clamp range valid when the ruler has no length.
    px = std::clamp(px, 0, std::max(0, lengthPx - 1));
    if (grabbed_ == Marker::Label && autoFit_) {
        // With auto fit, the label edge stops at the margin plus the smaller of its limit and the
        // room left on the page.
        const double limit = std::min(labelLimit(), pageLength() - margin_);
        px = std::min(px, unitsToPixels(margin_ + std::max(0.0, limit)));
    }
    return px;
}

bool FormRulerAxis::drop(int px)
{
    // The grab is cleared before any return, so no marker stays grabbed after a release. A release
    // at the pressed pixel is a click and sets nothing.
    const Marker marker = grabbed_;
    grabbed_ = Marker::None;
    const bool inside = px >= 0 && px < lengthPx;
    if (marker == Marker::None || !inside || px == grabPx_)
        return false;
    const double value = valueFor(marker, px);
    switch (marker) {
    case Marker::Margin:
        setMargin(value);
        break;
    case Marker::Label:
        setLabelSize(value);
        break;
    case Marker::Pitch:
        setPitch(value);
        // Moving the pitch re-clamps the label, so the label never exceeds the new pitch.
        setLabelSize(label_);
        break;
    case Marker::None:
        break;
    }
    return true;
}

} // namespace sk
