#pragma once
// The layout of one axis of the label stock (columns across, or rows down) and the clamping
// rules that keep margin, label size, offset and count consistent with the page.
namespace sk {

class FormAxis {
public:
    // Page length in inches; reads as 8.5 while it is 0.
    double pageLength() const { return page_ == 0.0 ? 8.5 : page_; }
    void setPageLength(double inches) { page_ = inches; }

    double minimumMargin() const { return minMargin_; }
    double margin() const { return margin_; }
    double labelSize() const { return label_; }
    double offset() const { return offset_; }
    int count() const { return count_; }
    bool autoFitting() const { return autoFit_; }
    void setAutoFitting(bool on) { autoFit_ = on; }

    void setMinimumMargin(double value);
    void setMargin(double value);
    void setLabelSize(double value);
    void setOffset(double value);
    void setCount(int value);
    // A typed offset: only bounded by the page, whatever the auto fitting.
    void setOffsetTyped(double value);

    // Loads stored values without clamping (as read from the form-data record).
    void load(double margin, double labelSize, double offset, int count)
    {
        margin_ = margin;
        label_ = labelSize;
        offset_ = offset;
        count_ = count;
    }

private:
    double page_ = 8.5;
    double minMargin_ = 0.0;
    double margin_ = 0.25;
    double label_ = 2.0;
    double offset_ = 2.1;
    int count_ = 2;
    bool autoFit_ = true;
};

} // namespace sk
