#pragma once
// The seam between the label canvas and the active tool: the canvas turns mouse events into
// calls on the tool according to the tool's kind; the tools themselves live with the editing
// code and never draw. Cursors are named by number; the window that registers the cursor
// artwork turns a number into a cursor.
#include "model/FieldAttr.h"
#include "render/RulerAxis.h"

#include <QPoint>
#include <QPointF>

namespace sk {

// Kind bytes of the tools; the canvas dispatches on them.
namespace toolkind {
inline constexpr int kEdit = 0;
inline constexpr int kSelect = 1;
inline constexpr int kDelete = 2;
inline constexpr int kHelp = 9;
inline constexpr int kZoom = 14;
inline constexpr int kBarCode = 15;
inline constexpr int kText = 16;
inline constexpr int kLine = 17;
inline constexpr int kBox = 18;
inline constexpr int kFillBox = 19;
inline constexpr int kCircle = 20;
inline constexpr int kFillCircle = 21;
inline constexpr int kPicture = 22;
inline constexpr int kJournal = 23;

// Kinds that draw a creation band from press to release.
inline constexpr bool createsByBand(int kind)
{
    return kind >= kLine && kind <= kJournal;
}
} // namespace toolkind

// Screen cursor numbers: 0 and kCross are the system arrow and cross, 1..12 our own artwork.
namespace toolcursor {
inline constexpr int kDefault = 0;
inline constexpr int kHand = 1;
inline constexpr int kPtHand = 2;
inline constexpr int kBarcode = 3;
inline constexpr int kDelete = 4;
inline constexpr int kImage = 5;
inline constexpr int kLine = 6;
inline constexpr int kSelect1 = 7;
inline constexpr int kText1 = 8;
inline constexpr int kZoomP100 = 9;
inline constexpr int kZoomP150 = 10;
inline constexpr int kZoomM200 = 11;
inline constexpr int kZoomM150 = 12;
inline constexpr int kCross = -3;
} // namespace toolcursor

// The state a tool's cursor is asked for.
enum class CursorState { Idle = 0, Drag = 1, OverField = 2 };

// Where a tool acts, in canvas pixels, with the ruler pair that converts them to inches.
struct ToolGesture {
    QPoint start; // the press (the band's start)
    QPoint at; // where the tool acts: the press, or the release after a band
    const RulerAxis* horizontal = nullptr;
    const RulerAxis* vertical = nullptr;
    bool shift = false;

    QPointF inches(QPoint px) const
    {
        return { horizontal->pixelsToUnitsAbsolute(px.x()), vertical->pixelsToUnitsAbsolute(px.y()) };
    }
    double pixelsPerInchX() const { return horizontal->pixelsPerInch(); }
    double pixelsPerInchY() const { return vertical->pixelsPerInch(); }
};

// How the rubber band of a gesture is drawn, with the tool's pen and brush.
enum class BandShape { DashedRect, Line, Rect, FilledRect, Ellipse, FilledEllipse, ThinRect };
struct BandStyle {
    BandShape shape = BandShape::DashedRect;
    Rgb pen = kBlack;
    int penWidth = 1;
    Rgb fill = kWhite;
    int brush = kBrushSolid;
};

class CanvasTool {
public:
    virtual ~CanvasTool() = default;
    virtual int kind() const = 0;
    virtual int cursor(CursorState state) const = 0;
    // Acts at the gesture's point (a press for Delete, Text and Bar Code; the release of a band
    // for Select and the shapes).
    virtual void act(const ToolGesture& gesture) = 0;
    // A press of a band tool: true when a rubber band starts, false when the tool did its work
    // at once (Select by click).
    virtual bool beginBand(const ToolGesture& gesture) = 0;
    virtual BandStyle bandStyle() const = 0;
};

} // namespace sk
