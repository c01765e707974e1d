#pragma once
// A ruler of the form setup and the print preview: the page of one axis in inches or
// centimetres, measured from the margin, with the margin, label edge and pitch markers that
// the user drags to change the label stock's layout.
#include "render/FmRulcpt32.h"
#include "render/RulerScale.h"

#include <QBrush>
#include <QPen>
#include <QWidget>

namespace sk {

class FormData;

class tFormRulerBar : public QWidget {
    Q_OBJECT
public:
    explicit tFormRulerBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return orientation_; }
    // The ruler's pixel length (lengthPx) follows the widget's length along its axis.
    FormRulerAxis& axis() { return axis_; }
    const FormRulerAxis& axis() const { return axis_; }

    // The axis from and to the form-data record: columns for the horizontal ruler, rows for the
    // vertical one.
    void loadFrom(const FormData& record);
    bool saveTo(FormData& record) const;

    void setCentimetres(bool on);
    void setRulerColor(QColor color);
    void setTicks(int t1, int t2, int t3);
    TickLengths ticks() const { return ticks_; }
    QColor marginColor() const { return marginBrush_.color(); }
    QColor labelColor() const { return labelBrush_.color(); }
    QColor pitchColor() const { return offsetBrush_.color(); }

    void showMarker(int px);
    void hideMarker();
    // The print preview's rulers show the scale only: no markers, nothing to drag.
    void setScaleOnly(bool on);
    bool scaleOnly() const { return scaleOnly_; }

    QSize sizeHint() const override;

signals:
    // While a marker is dragged: the value it would take there (inches).
    void markerDragged(sk::FormRulerAxis::Marker marker, double inches);
    // A drag ended with a new margin, label size or pitch.
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    FormRulerOrientation axisKind() const
    {
        return orientation_ == Qt::Horizontal ? FormRulerOrientation::Horizontal
                                              : FormRulerOrientation::Vertical;
    }
    int alongOf(QPoint p) const { return orientation_ == Qt::Horizontal ? p.x() : p.y(); }
    void updateCursor(int along);

    Qt::Orientation orientation_;
    FormRulerAxis axis_;
    TickLengths ticks_ { 12, 7, 5 };
    QBrush rulerBrush_ { QColor(0x80, 0x80, 0x80) };
    QPen rulerPen_ { Qt::black };
    QBrush marginBrush_ { QColor(0x00, 0x00, 0x80) }; // navy
    QBrush labelBrush_ { QColor(0x00, 0xFF, 0xFF) }; // aqua
    QBrush offsetBrush_ { QColor(0xFF, 0xFF, 0x00) }; // yellow
    QPen markerLinePen_ { Qt::black };
    int markerPx_ = 0;
    int dragPx_ = -1;
    bool scaleOnly_ = false;
};

} // namespace sk
