// What each creating tool makes of a gesture: the new field's type, place and defaults.
#include "edit/Toolbar.h"
#include "model/MessageNumbers.h"
#include "model/Reporter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace sk {
namespace {

// Radians per degree: multiplying converts degrees to radians, and dividing converts back.
constexpr double kDegree = std::numbers::pi / 180.0;

// Attribute flags, width value, colours, serial record and options from the tool; density 0.
pFastRec fieldFromTool(const tTool& tool, FieldType type)
{
    // Density starts as NoDensity. Only the bar code creator sets a real density after this.
    pFastRec f;
    f.type = type;
    f.density = Density::NoDensity;
    f.attr = tool.attributes();
    f.options = tool.options();
    return f;
}

FieldFont textFont(const ToolEnv& env, const tTool& tool)
{
    // A remembered last text font wins outright. Otherwise the tool's font takes the tool's line
    // colour, which is where the text tool's FontColor key lands, and a zero height becomes
    // kNewTextHeight.
    if (env.memory.lastTextFont)
        return *env.memory.lastTextFont;
    FieldFont font = tool.attributes().toolFont;
    font.color = tool.attributes().lineColor;
    if (font.height == 0)
        font.height = kNewTextHeight;
    return font;
}

// Appends `field` as a new entry through the canvas (the undo step comes first) and stores it.
int addThroughCanvas(ToolEnv& env, pFastRec field)
{
    // Needs env.canvas to be set. The canvas assigns the number first, so the stored copy carries
    // its own fieldNum.
    LabelCanvas& canvas = *env.canvas;
    const int number = canvas.addField(field.type);
    field.fieldNum = number;
    canvas.storeField(field, number);
    return number;
}

// "Field Control" in new-field mode on the new field; OK stores what it took. `again` says
// whether the dialog is shown once more (the bar code's validation loop).
bool runFieldControl(ToolEnv& env, int number, const std::function<bool(const pFastRec&)>& again = {})
{
    // Without the dialog hook no dialog runs and the result is false, but the field has already
    // been added. Each pass reloads the stored field so the dialog edits the current state. A
    // cancel ends the loop, but any earlier OK has already been stored.
    if (!env.hooks.fieldControl)
        return false;
    bool ok = false;
    do {
        std::optional<pFastRec> copy = env.canvas->loadField(number);
        if (!copy)
            return false;
        ok = env.hooks.fieldControl(*copy);
        if (ok)
            env.canvas->storeField(*copy, number);
        if (!ok || !again)
            break;
        // The validator sees the field as stored after OK. A true result means the data needs
        // another pass through the dialog.
        copy = env.canvas->loadField(number);
        if (!copy || !again(*copy))
            break;
    } while (true);
    return ok;
}

QRectF normalised(QRectF band)
{
    return band.normalized();
}

} // namespace

// Angles count counterclockwise with y growing downward. Example: start (0,0), end (3,-4) gives
// length 5, a = acos(3/5) ≈ 53.13°, up and right, so the angle is 53. The end is then recomputed
// from the rounded angle as right ≈ 3.009 and bottom ≈ -3.993, slightly off the drag end.
LineGeometry LineFromBand(QPointF start, QPointF end, bool constrain)
{
    double dx = end.x() - start.x();
    double dy = end.y() - start.y();
    if (constrain) {
        // Snaps to the larger component. A tie (|dx| == |dy|) makes the line vertical.
        if (std::abs(dy) < std::abs(dx))
            dy = 0;
        else
            dx = 0;
    }
    LineGeometry g;
    g.left = start.x();
    g.top = start.y();
    g.length = std::sqrt(dx * dx + dy * dy);
    double angle = 0;
    if (g.length > 0) {
        const double a = dx == 0 ? 90.0 : std::acos(std::abs(dx) / g.length) / kDegree;
        const bool up = dy < 0, right = dx >= 0;
        if (up && right)
            angle = a;
        else if (up)
            angle = 180 - a;
        else if (!right)
            angle = 180 + a;
        else
            angle = 360 - a;
    }
    if (angle < 0)
        angle += 360;
    // A rightward horizontal drag gives 360 - 0 = 360, which this maps to 0. A zero-length band
    // keeps angle 0 and both ends at the start.
    g.angle = int(std::lround(angle)) % 360;
    g.right = g.left + std::cos(g.angle * kDegree) * g.length;
    g.bottom = g.top - std::sin(g.angle * kDegree) * g.length;
    return g;
}

QRect MinimumBand(QPoint start, QPoint end)
{
    // The band always runs right and down from start and is at least kPictureMinimumPx each way.
    // Example with a minimum of 50: start (10,10) and end (5,100) give far (60,100), a 50 by 90
    // band; a drag up or left gets just the minimum.
    const QPoint far(
        std::max(start.x() + kPictureMinimumPx, end.x()), std::max(start.y() + kPictureMinimumPx, end.y()));
    return QRect(start, QSize(far.x() - start.x(), far.y() - start.y()));
}

int CheckFieldNumbering(FieldList& fields, Reporter* reporter)
{
    int repairs = 0;
    for (;;) {
        const int n = fields.count();
        // Numbers 1..n must all be present, where n is the entry count. Slot 0 is unused and
        // out-of-range numbers are ignored, so duplicates leave a gap: numbers 1, 2, 2 report 3.
        std::vector<bool> seen(size_t(n) + 1, false);
        for (const pFastRec& f : fields.entries())
            if (f.fieldNum >= 1 && f.fieldNum <= n)
                seen[size_t(f.fieldNum)] = true;
        const auto missing = std::find(seen.begin() + 1, seen.end(), false);
        if (missing == seen.end())
            return repairs;
        if (reporter)
            reporter->ShowMessageBox(kMsgFieldNumberMissing, std::to_string(missing - seen.begin()));
        // After reporting the lowest missing number, the list is renumbered and the whole check
        // runs again. The return value counts those repairs.
        fields.renumber();
        ++repairs;
    }
}

int CreateTextField(ToolEnv& env, const tTool& tool, QPointF at)
{
    pFastRec f = fieldFromTool(tool, FieldType::Text);
    f.mainFont = textFont(env, tool);
    f.hriFont = {};
    f.left = at.x();
    f.top = at.y();
    const int number = addThroughCanvas(env, f);
    // The dialog's outcome is ignored. The field was added before the dialog, so it stays even
    // when the dialog is cancelled.
    runFieldControl(env, number);
    return number;
}

int CreateBarcodeField(ToolEnv& env, const tTool& tool, QPointF at)
{
    const tAttrCtl& a = tool.attributes();
    // A remembered bar code type comes first, then the tool's TypeCode. A type that is neither a
    // bar code type nor PDF417 falls back to Code 39.
    const FieldType type = env.memory.barcodeType.value_or(FieldType(a.barcodeType));
    pFastRec f
        = fieldFromTool(tool, isBarcodeType(type) || type == FieldType::Pdf417 ? type : FieldType::Code39);
    f.mainFont = env.memory.barcodeFont.value_or(a.toolFont);
    if (f.mainFont.height == 0)
        f.mainFont.height = kNewBarcodeSize;
    f.hriFont = FieldFont { kNewHriFontName, kNewHriSize };
    f.density = env.memory.barcodeDensity.value_or(Density(a.density));
    f.left = at.x();
    f.top = at.y();
    const int number = addThroughCanvas(env, f);
    // The dialog repeats only while a validator hook exists and rejects the stored data. Without
    // the hook a single pass is made.
    runFieldControl(env, number, [&](const pFastRec& field) {
        return env.hooks.barcodeDataValid && !env.hooks.barcodeDataValid(field);
    });
    if (env.hooks.barcodeStateChanged)
        env.hooks.barcodeStateChanged();
    return number;
}

int CreateLineField(ToolEnv& env, const tTool& tool, QPointF start, QPointF end)
{
    // The tool's Constraint attribute snaps the line to horizontal or vertical.
    const LineGeometry g = LineFromBand(start, end, tool.attributes().has(Constraint));
    pFastRec f = fieldFromTool(tool, FieldType::Line);
    f.left = g.left;
    f.top = g.top;
    f.right = g.right;
    f.bottom = g.bottom;
    f.length = g.length;
    f.rotation = g.angle;
    // A line has no font; its fonts carry its angle, as a stored line's do when it is read back.
    f.mainFont = {};
    f.hriFont = {};
    f.mainFont.rotation = g.angle;
    f.hriFont.rotation = g.angle;
    return addThroughCanvas(env, f);
}

int CreateShapeField(ToolEnv& env, const tTool& tool, FieldType type, QRectF band)
{
    // Normalising gives non-negative width and height with left/top at the minimum, whatever
    // direction the band was dragged.
    band = normalised(band);
    pFastRec f = fieldFromTool(tool, type);
    f.left = band.left();
    f.top = band.top();
    f.width = band.width();
    f.height = band.height();
    f.rotation = 0;
    f.placeSecondCorner();
    return addThroughCanvas(env, f);
}

int CreatePictureField(ToolEnv& env, const tTool& tool, QRectF band)
{
    band = normalised(band);
    pFastRec f = fieldFromTool(tool, FieldType::Picture);
    // Remembered picture attributes replace the whole attribute word the tool supplied.
    if (env.memory.pictureAttributes)
        f.attr.attributes = *env.memory.pictureAttributes;
    f.left = band.left();
    f.top = band.top();
    f.width = band.width();
    f.height = band.height();
    f.placeSecondCorner();
    const int number = addThroughCanvas(env, f);
    // The rotation is reset on the stored field only after OK. A cancelled dialog leaves the field
    // as the dialog last stored it.
    if (runFieldControl(env, number))
        if (pFastRec* stored = env.canvas->fields().find(number))
            stored->rotation = 0;
    return number;
}

int CreateJournalField(ToolEnv& env, const tTool& tool, QRectF band)
{
    band = normalised(band);
    pFastRec f = fieldFromTool(tool, FieldType::Journal);
    f.mainFont = textFont(env, tool);
    f.left = band.left();
    f.top = band.top();
    f.width = band.width();
    f.height = band.height();
    f.placeSecondCorner();
    const int number = addThroughCanvas(env, f);
    runFieldControl(env, number);
    return number;
}

bool DeleteFieldAt(ToolEnv& env, QPointF at, bool confirm)
{
    LabelCanvas& canvas = *env.canvas;
    const int hit = canvas.hitTest(at, false).field;
    // Field number 0 means the point hit no field.
    if (hit == 0)
        return false;
    // Confirmation is asked only when a reporter exists. Without one the field is deleted without
    // asking.
    if (confirm && env.reporter && !env.reporter->ConfirmBox(kMsgConfirmDeleteField))
        return false;
    // Selection is cleared and the hit field made current so that deleteCurrentOrSelected removes
    // just that one field.
    canvas.clearSelection();
    canvas.setCurrentField(hit);
    const bool gone = canvas.deleteCurrentOrSelected();
    if (gone)
        CheckFieldNumbering(canvas.fields(), env.reporter);
    return gone;
}

} // namespace sk
