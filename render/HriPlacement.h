#pragma once
// Where the human-readable text of a linear barcode goes, from its options and the measured
// symbol.
#include "model/FieldRec.h"

#include <QPoint>
#include <QPointF>

namespace sk {

enum class HriAlign { Left, Center, Right };

struct HriFlags {
    bool on = false;
    bool top = false;
    HriAlign align = HriAlign::Center;
};

// HRI flags of a barcode field from its option set (not UPC/EAN and PDF417).
HriFlags HriFlagsFor(const pFastRec& field);

// Anchor in design units for a symbol at (left, top) measuring w x h (unrotated).
QPointF HriAnchor(const HriFlags& hri, int rotation, double left, double top, double w, double h);

// Shifts the mapped anchor by the measured text (cx, cy in device pixels).
QPoint HriShift(const HriFlags& hri, int rotation, QPoint anchor, int cx, int cy);

} // namespace sk
