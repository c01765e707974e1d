#pragma once
// One axis of the label stock as the form rulers show and edit it: margin, label size, pitch
// (distance from one label to the next) and count over the page length, the pixel conversions
// of the ruler, and which marker a press grabs and where a drag may take it. Values are inches.
#include <string>

namespace sk {

class FormData;

enum class FormRulerOrientation { Horizontal, Vertical };

class FormRulerAxis {
public:
    static constexpr double kDefaultPage = 8.5;
    static constexpr int kMarkerWidth = 7;
    static constexpr int kStripDepth = 7;

    enum class Marker { None, Margin, Label, Pitch };

    // ---- layout of the axis ----
    double pageLength() const { return page_ == 0.0 ? kDefaultPage : page_; }
    void setPageLength(double inches) { page_ = inches; }
    double minimumMargin() const { return minMargin_; }
    double margin() const { return margin_; }
    double labelSize() const { return label_; }
    double pitch() const { return pitch_; }
    int count() const { return count_; }
    double unitFactor() const { return unitFactor_; }
    void setUnitFactor(double factor) { unitFactor_ = factor; }
    bool autoFit() const { return autoFit_; }
    void setAutoFit(bool on) { autoFit_ = on; }

    // Setters keep the values consistent with the page (auto fitting adds the minimum margin
    // and the room left on the page; the label never exceeds the pitch, or the page for one
    // label).
    void setMinimumMargin(double value);
    void setMargin(double value);
    void setLabelSize(double value);
    void setPitch(double value);
    void setCount(int value);
    // A typed pitch: auto fitting is set aside while it is stored, so only the page bounds it.
    void setPitchTyped(double value);
    // Values as stored, without any clamping.
    void assign(double margin, double labelSize, double pitch, int count);

    // ---- the form-data record ----
    // Horizontal: left margin, label width, column offset, columns; vertical: top margin, label
    // height, row offset, rows.
    void load(const FormData& record, FormRulerOrientation orientation);
    bool save(FormData& record, FormRulerOrientation orientation) const;

    // ---- pixels along a ruler of `lengthPx` pixels ----
    int lengthPx = 200;
    int unitsToPixels(double x) const;
    double pixelsToUnits(double p) const;
    int marginPx() const { return unitsToPixels(margin_); }
    int labelPx() const { return unitsToPixels(margin_ + label_); }
    int pitchPx() const { return unitsToPixels(margin_ + pitch_); }
    bool pitchShown() const { return count_ > 1; }

    // ---- dragging ----
    // The marker within half a marker width of `px`: the pitch first (only for more than one
    // label), then the label edge, then the margin.
    Marker markerAt(int px) const;
    // A press: grabs the marker under `px` (None when there is none).
    Marker grab(int px);
    Marker grabbed() const { return grabbed_; }
    // Where the grabbed marker shows while the mouse is at `px`: on the ruler, and with auto
    // fitting the label edge kept within its limit.
    int dragPixel(int px) const;
    // The value the grabbed marker would take at `px` (margin from the ruler's start, label size
    // and pitch from the margin), before the setters' limits.
    double valueAt(int px) const;
    // A release: sets the grabbed value from `px` when it is a new place inside the ruler.
    // True when a value was set.
    bool drop(int px);
    // A release away from the ruler: the grabbed marker stays where it was.
    void cancelDrag() { grabbed_ = Marker::None; }

private:
    double labelLimit() const;
    double valueFor(Marker marker, int px) const;

    double page_ = kDefaultPage;
    double minMargin_ = 0.0;
    double margin_ = 0.25;
    double label_ = 2.0;
    double pitch_ = 2.1;
    int count_ = 2;
    double unitFactor_ = 1.0;
    bool autoFit_ = true;
    Marker grabbed_ = Marker::None;
    int grabPx_ = 0;
};

} // namespace sk
