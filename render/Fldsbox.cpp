/*
 * Lays out and draws a label's fields onto a QPainter for the design screen, the preview, a
 * printer or an export image. DrawLabelFields walks the field list, and layOutAndDraw handles each
 * field: it may move centred or justified fields, measures the field to set its right and bottom
 * edges in inches, draws it by type, then reports any problem through the state's reporter.
 * Measuring turns device pixels into inches, using the printer or export dpi on a device and the
 * context scale otherwise; drawing maps inches back with mapX and mapY. Pictures are loaded and
 * cached only during layout, so layout must come before drawing.
 */
#include "render/Fldsbox.h"

#include "barcode/PDF32.h"
#include "model/MessageNumbers.h"
#include "model/Reporter.h"
#include "platform/Cp1252.h"
#include "platform/print/PageRecording.h"
#include "render/FieldFonts.h"
#include "render/FontMetrics.h"
#include "render/HriPlacement.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace sk {
namespace {

// std::lround rounds halves away from zero, so 2.5 maps to 3 and -2.5 to -3.
int iround(double v)
{
    return int(std::lround(v));
}

// UPC/EAN layout values by density: NoDensity, High, Medium, B3, B4, Low, User.
constexpr int kUpcA[] = { 0, 8, 11, 11, 11, 16, 0 };
// Indexed by the same density value as kUpcA. drawBarcode clamps the density to 0..6 before either
// lookup, so NoDensity and User give 0.
constexpr int kUpcB[] = { 0, 7, 10, 10, 10, 14, 0 };

// Text drawn with its reference point at the top-left of the unrotated text cell.
void drawRotatedText(QPainter& p, int x, int y, int rotation, const QString& text)
{
    const QFontMetrics fm(p.font());
    // save and restore keep the translation and rotation from leaking into later drawing with the
    // same painter.
    p.save();
    p.translate(x, y);
    // The angle is negated because field angles turn counter-clockwise, as drawGraphic's end point
    // shows, while QPainter::rotate turns clockwise on a y-down surface.
    if (rotation != 0)
        p.rotate(-rotation);
    // The baseline is placed one ascent below the origin, so the top of the text cell lands at (x,
    // y).
    DrawTextOnPage(p, QPointF(0, fm.ascent()), text);
    p.restore();
}

} // namespace

int RenderContext::mapX(double x) const
{
    // The offset in inches is added before scaling. For example, x 1.25 with offsetX 0.25 and
    // scaleX 96 gives 144 pixels.
    return iround((x + offsetX) * scaleX);
}
int RenderContext::mapY(double y) const
{
    return iround((y + offsetY) * scaleY);
}

bool IsDesignOnly(const pFastRec& f)
{
    // Text, barcode, picture and journal drawing skip these fields whenever ctx.printing is set;
    // graphics and PDF417 do not check it.
    return f.attr.has(Dummy) || f.attr.has(Note);
}

// barcodes and pdf417 may be null, and every routine that uses them checks first; barcodes then
// keep their stored extent and draw nothing.
LabelRenderer::LabelRenderer(DrawState& state, BarcodeArtist* barcodes, Pdf417Maker* pdf417)
    : state_(state)
    , barcodes_(barcodes)
    , pdf417_(pdf417)
{
}

double LabelRenderer::toInchesX(const RenderContext& ctx, double px) const
{
    // On a device (printing but not preview) pixels are dots, so the export or printer dpi
    // converts them: 300 dots at 600 dpi is 0.5 inch. On screen and in preview the context scale
    // is used instead, and a non-positive scale gives 0 rather than a division by it.
    if (ctx.printing && !ctx.preview)
        return px / (state_.imageExport ? state_.exportDpi : state_.printerDpi);
    return ctx.scaleX > 0 ? px / ctx.scaleX : 0.0;
}

double LabelRenderer::toInchesY(const RenderContext& ctx, double px) const
{
    if (ctx.printing && !ctx.preview)
        return px / (state_.imageExport ? state_.exportDpi : state_.printerDpi);
    return ctx.scaleY > 0 ? px / ctx.scaleY : 0.0;
}

void LabelRenderer::DrawLabelFields(const RenderContext& in, FieldList& list)
{
    // Works on a copy, so the preview offsets added below never change the caller's context.
    RenderContext ctx = in;
    QPainter& p = *ctx.canvas;
    p.save();
    // Transparent mode stops text and pattern brushes from filling their background, so hatches
    // and glyphs don't cover fields drawn earlier.
    p.setBackgroundMode(Qt::TransparentMode);
    if (ctx.preview) {
        // These offsets reach every field through mapX and mapY, which add them before scaling.
        ctx.offsetX += state_.previewMinLeft;
        ctx.offsetY += state_.previewMinTop;
    }
    const int current = list.currentField();
    // In a currentOnly pass just the list's current field is drawn, and it is passed as current;
    // otherwise each field is compared with currentField by its number.
    if (ctx.currentOnly) {
        if (pFastRec* f = list.current())
            layOutAndDraw(ctx, *f, true);
    } else {
        for (pFastRec& f : list.entries())
            layOutAndDraw(ctx, f, f.fieldNum == current);
    }
    p.restore();
}

void LabelRenderer::layOutAndDraw(const RenderContext& ctx, pFastRec& field, bool isCurrent)
{
    // A field is lifted when it is current or selected. A full redraw leaves lifted fields out
    // unless includeCurrent is set, and a currentOnly pass draws only lifted fields.
    const bool lifted = isCurrent || field.selected;
    pdf417Problem_.clear();
    FieldProblem problem = FieldProblem::None;
    // Centre and justify placement runs only in a full pass, and runs for lifted fields only with
    // includeCurrent; in a currentOnly pass the field keeps its position.
    if (!ctx.currentOnly && (!lifted || ctx.includeCurrent))
        problem = place(ctx, field);
    bool draw = true;
    // When printing, every field passes this gate, and the draw routines themselves drop
    // design-only ones.
    if (!ctx.printing) {
        if (ctx.currentOnly)
            draw = lifted;
        else if (lifted && !ctx.includeCurrent)
            draw = false;
    }
    if (draw) {
        // max keeps whichever problem has the higher enum value, the one from placement or the one
        // from layout.
        problem = std::max(problem, layOut(ctx, field));
        drawField(ctx, field);
    }
    // report runs even when nothing was drawn, so a PDF417 message recorded during placement is
    // still shown and then cleared.
    report(ctx, field, problem);
}

FieldProblem LabelRenderer::layOut(const RenderContext& ctx, pFastRec& field)
{
    // Design-only text and barcodes are not measured when printing, matching the drawing that
    // skips them.
    const bool skippedOnDevice = IsDesignOnly(field) && ctx.printing;
    switch (field.type) {
    case FieldType::Blank:
    case FieldType::Journal:
        return FieldProblem::None;
    case FieldType::Picture:
        // Loading here fills the picture cache that drawPicture reads. A file that can't be found
        // or loaded is MissingPicture unless the field is skipped on the device.
        return skippedOnDevice || loadPicture(field.data) ? FieldProblem::None : FieldProblem::MissingPicture;
    case FieldType::Pdf417:
        return MeasureField(ctx, field);
    case FieldType::Line:
    case FieldType::Box:
    case FieldType::FillBox:
    case FieldType::Circle:
    case FieldType::FillCircle:
        return MeasureField(ctx, field);
    case FieldType::Text:
        return skippedOnDevice ? FieldProblem::None : MeasureField(ctx, field);
    default:
        // Every other type is a barcode; without an artist it keeps its stored extent.
        return skippedOnDevice || !barcodes_ ? FieldProblem::None : MeasureField(ctx, field);
    }
}

void LabelRenderer::report(const RenderContext& ctx, const pFastRec& field, FieldProblem problem)
{
    const bool onDevice = ctx.printing && !ctx.preview;
    // A PDF417 message left by MeasureField is shown once and cleared before the field's own
    // problem is handled.
    if (!pdf417Problem_.empty() && state_.reporter)
        state_.reporter->ShowText(pdf417Problem_);
    pdf417Problem_.clear();
    switch (problem) {
    case FieldProblem::None:
        return;
    case FieldProblem::BadPdfImage:
        if (state_.reporter)
            state_.reporter->ShowText("Bad PDF Image (wkfld)");
        return;
    case FieldProblem::MissingPicture:
        if (state_.reporter) {
            // On a device each missing picture is reported, with true as the third argument. On
            // screen the message appears only while pictureMessageShown is false, and that flag is
            // set below even when no reporter exists.
            if (onDevice)
                state_.reporter->ShowMessageBox(kMsgPictureMissing, field.data, true);
            else if (!state_.pictureMessageShown)
                state_.reporter->ShowMessageBox(kMsgPictureMissing, field.data);
        }
        if (!onDevice)
            state_.pictureMessageShown = true;
        return;
    }
}

void LabelRenderer::drawField(const RenderContext& ctx, const pFastRec& field) const
{
    QPainter& p = *ctx.canvas;
    // The save and restore around the type's drawing keep pens, brushes and fonts from carrying
    // over to the next field.
    p.save();
    switch (field.type) {
    case FieldType::Blank:
        break;
    case FieldType::Text:
        drawText(ctx, field);
        break;
    case FieldType::Pdf417:
        drawPdf417(ctx, field);
        break;
    case FieldType::Picture:
        drawPicture(ctx, field);
        break;
    case FieldType::Journal:
        drawJournal(ctx, field);
        break;
    case FieldType::Line:
    case FieldType::Box:
    case FieldType::FillBox:
    case FieldType::Circle:
    case FieldType::FillCircle:
        drawGraphic(ctx, field);
        break;
    default:
        drawBarcode(ctx, field);
        break;
    }
    p.restore();
    // Field numbers are a design aid and are never drawn when printing.
    if (!ctx.printing)
        drawFieldNumber(ctx, field);
}

FieldProblem LabelRenderer::place(const RenderContext& ctx, pFastRec& field)
{
    const bool center = field.attr.has(Center);
    const bool just = field.attr.has(Just);
    // Only Center or Just fields are moved; others return at once without being measured.
    if (!center && !just)
        return FieldProblem::None;
    // The reference width is the printable width in overlay mode or view mode 1, and the label
    // width otherwise.
    const double reference
        = (ctx.overlay || state_.viewMode == 1) ? state_.printableWidth : state_.labelWidth;
    FieldProblem problem = FieldProblem::None;
    // A line's right edge comes from its angle and length. Other types are measured again, which
    // also updates field.right and may record a problem.
    auto rightEdge = [&] {
        if (field.type == FieldType::Line)
            return field.left + std::cos(field.rotation * std::numbers::pi / 180.0) * field.length;
        problem = std::max(problem, MeasureField(ctx, field));
        return field.right;
    };
    double right = rightEdge();
    if (center) {
        // Centring keeps the width. For example, reference 4, left 1 and right 2 give left 1.5,
        // and the edge is then measured again at the new left.
        field.left = reference / 2.0 - (right - field.left) / 2.0;
        right = rightEdge();
    }
    if (just) {
        // Justifying puts the right edge on the reference: reference 4 and width 1 give left 3. A
        // field with no width ends with left equal to the reference. When both flags are set,
        // justification runs last and decides the position.
        field.left = right > field.left ? reference - (right - field.left) : reference;
        rightEdge();
    }
    if (isRectangleType(field.type))
        field.placeSecondCorner();
    return problem;
}

Pdf417Request LabelRenderer::pdf417Request(const pFastRec& field) const
{
    // The settings are adapted to the state's template version. Rotation, density and printer
    // class travel with them, so measuring and drawing build the symbol from the same request.
    return { Pdf417SettingsForTemplate(Pdf417SettingsOf(field), state_.templateVersion), field.rotation,
        int(field.density), state_.printerClass };
}

double LabelRenderer::pdf417ScreenScale(const RenderContext& ctx, const pFastRec& field) const
{
    const Pdf417Request request = pdf417Request(field);
    return Pdf417ScreenScale(
        ctx.scaleX, request.printerClass, Pdf417ModuleWidth(request.density, request.printerClass));
}

QFont LabelRenderer::textFont(const RenderContext& ctx, const pFastRec& field) const
{
    // The attribute width is a stretch percentage. 0, a negative value or 100 means no stretch;
    // any other value is clamped to 1..4000, so 150 widens the glyphs by half.
    const int stretch
        = field.attr.width > 0 && field.attr.width != 100 ? std::clamp(field.attr.width, 1, 4000) : 100;
    return fonts_.font(field.mainFont, TextFontHeight(state_, ctx.printing, field.mainFont.height), stretch);
}

FieldProblem LabelRenderer::MeasureField(const RenderContext& ctx, pFastRec& field)
{
    FieldProblem problem = FieldProblem::None;
    switch (field.type) {
    case FieldType::Text: {
        // The text box is printData's advance width and line height in this font, converted to
        // inches; rotation is not applied here.
        const QFontMetrics fm(textFont(ctx, field));
        const QString text = fromCp1252(field.printData);
        field.right = field.left + toInchesX(ctx, fm.horizontalAdvance(text));
        field.bottom = field.top + toInchesY(ctx, fm.height());
        break;
    }
    case FieldType::Line:
        field.right = field.left + field.length;
        // A line is given its length as its width and a fixed 0.1 inch height, whatever its angle.
        field.bottom = field.top + 0.1;
        break;
    case FieldType::Blank:
        break;
    case FieldType::Pdf417: {
        if (!pdf417_)
            break;
        const Pdf417Made made = pdf417_->MakePdf417Image(pdf417Request(field), field.printData);
        // A failed symbol records its message for report, but the size that came back is still
        // used below.
        if (!made.made)
            pdf417Problem_ = made.problem;
        const int w = made.details.imageWidth;
        const int h = made.details.imageHeight;
        const bool onDevice = ctx.printing && !ctx.preview;
        // Only on a device does a zero-sized image count as BadPdfImage.
        if (onDevice && (w == 0 || h == 0))
            problem = FieldProblem::BadPdfImage;
        if (!onDevice) {
            // The design screen and the preview show the symbol as they draw it: at its printed
            // size, never below a pixel per module (the module size in whole hundredths of an
            // inch is 0 for the dense symbols of the 600 dpi class, and sizes nothing).
            const double scale = pdf417ScreenScale(ctx, field);
            field.right = field.left + toInchesX(ctx, double(std::lround(w * scale)));
            field.bottom = field.top + toInchesY(ctx, double(std::lround(h * scale)));
        } else {
            // On a printer or an export bitmap the image is drawn one pixel per dot, so its size
            // in dots is its size on the device.
            field.right = field.left + toInchesX(ctx, w);
            field.bottom = field.top + toInchesY(ctx, h);
        }
        // Outside a preview, the stored width and height are reset to the measured symbol; a
        // preview leaves them as they were.
        if (!ctx.preview) {
            field.width = field.right - field.left;
            field.height = field.bottom - field.top;
        }
        break;
    }
    default:
        if (isLinearBarcodeType(field.type)) {
            if (!barcodes_)
                break;
            // A preview sizes bars as the screen does, from the surface's own resolution.
            const QSize s = barcodes_->measure(ctx.canvas, field, ctx.printing && !ctx.preview, state_);
            field.right = field.left + toInchesX(ctx, s.width());
            field.bottom = field.top + toInchesY(ctx, s.height());
        } else {
            // Shapes, pictures and journals span their stored width and height.
            field.right = field.left + field.width;
            field.bottom = field.top + field.height;
        }
        break;
    }
    return problem;
}

void LabelRenderer::drawText(const RenderContext& ctx, const pFastRec& field) const
{
    QPainter& p = *ctx.canvas;
    const bool designOnly = IsDesignOnly(field);
    if (designOnly && ctx.printing)
        return;
    QColor text = toQColor(field.mainFont.color);
    QColor fill = toQColor(field.attr.fillColor);
    Qt::BrushStyle brush = field.attr.fillBrush == kBrushDiagCross ? Qt::DiagCrossPattern : Qt::SolidPattern;
    // Design-only text is shown black on a cyan cell, whatever its own colours.
    if (designOnly) {
        text = Qt::black;
        fill = QColor(0, 255, 255);
        brush = Qt::SolidPattern;
    }
    // Erasing then turns text and fill white, so drawing the field again blanks what was there.
    if (ctx.erase) {
        text = Qt::white;
        fill = Qt::white;
        brush = Qt::SolidPattern;
    }
    const QFont font = textFont(ctx, field);
    p.setFont(font);
    const int x = ctx.mapX(field.left);
    const int y = ctx.mapY(field.top);
    const QFontMetrics fm(font);
    const QString s = fromCp1252(field.printData);
    // The cell is filled only when its colour isn't white, or when erasing, which must cover the
    // old glyphs. It spans the text's advance and line height and is rotated like the text.
    if (fill != Qt::white || ctx.erase) {
        p.save();
        p.translate(x, y);
        p.rotate(-field.rotation);
        p.fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), QBrush(fill, brush));
        p.restore();
    }
    p.setPen(text);
    drawRotatedText(p, x, y, field.rotation, s);
}

void LabelRenderer::drawBarcode(const RenderContext& ctx, const pFastRec& field) const
{
    if (!barcodes_)
        return;
    QPainter& p = *ctx.canvas;
    const bool designOnly = IsDesignOnly(field);
    if (designOnly && ctx.printing)
        return;
    p.setPen(ctx.erase ? Qt::white : toQColor(field.attr.lineColor));
    BarcodeDrawRequest r;
    r.x = ctx.mapX(field.left);
    r.y = ctx.mapY(field.top);
    r.reverse = ctx.erase;
    // A field filled with a colour sets its glyphs on a white cell; a design-only field keeps
    // the hatch it is shown on.
    r.canvasBrushWhite = designOnly || toQColor(field.attr.fillColor) == QColor(Qt::white);
    r.bitmap = state_.bitmapBarcodes;
    r.bearer = field.type == FieldType::I2of5 && field.density == Density::Low && field.options.has(UPS);
    // In Bitmap mode the bars keep their printer dots only on a device; a preview scales them to
    // its surface as the screen does.
    r.printing = ctx.printing && !ctx.preview;
    // The drawing width follows density and printer class (0 in Bitmap mode), whatever is stored.
    r.widthValue = barcodes_->characterWidthValue(field, state_);
    // The artist takes rotation in tenths of a degree, so 90 becomes 900.
    r.rotationTenths = field.rotation * 10;
    if (designOnly) {
        // Design-only barcodes get a red hatch over their measured extent, and the bars are drawn
        // on top of it.
        const QRect area(QPoint(r.x, r.y), QPoint(ctx.mapX(field.right), ctx.mapY(field.bottom)));
        p.fillRect(area, QBrush(Qt::red, Qt::BDiagPattern));
    }
    // UPC/EAN hands its digits to the artist through hri and the density values, so drawHri is not
    // called for it.
    if (field.type == FieldType::UpcEan) {
        const int d = std::clamp(int(field.density), 0, 6);
        r.hri = field.options.has(hriUPC);
        r.densityA = kUpcA[d];
        r.densityB = kUpcB[d];
        barcodes_->draw(p, field, r, state_);
        return;
    }
    barcodes_->draw(p, field, r, state_);
    drawHri(ctx, field);
}

void LabelRenderer::drawHri(const RenderContext& ctx, const pFastRec& field) const
{
    const HriFlags hri = HriFlagsFor(field);
    // Nothing is drawn when the flags are off or there is no shown text.
    if (!hri.on || field.shownText.empty())
        return;
    QPainter& p = *ctx.canvas;
    int height = TextFontHeight(state_, ctx.printing, field.hriFont.height);
    // I 2 of 5 without UPS sizes its digits from the main font's height, taken as at least 1,
    // through BarcodeFontHeight; other types use the HRI font's own height.
    if (field.type == FieldType::I2of5 && !field.options.has(UPS))
        height = BarcodeFontHeight(state_, ctx.printing, std::max(1, field.mainFont.height));
    const QFont& font = fonts_.font(field.hriFont, height);
    p.setFont(font);
    p.setPen(ctx.erase ? Qt::white : toQColor(field.hriFont.color));
    const QFontMetrics fm(font);
    const QString text = fromCp1252(field.shownText);
    // HriAnchor works in inches on the measured box; HriShift then adjusts the mapped pixel point
    // using the text's pixel width and height.
    const QPointF anchor = HriAnchor(
        hri, field.rotation, field.left, field.top, field.right - field.left, field.bottom - field.top);
    const QPoint at = HriShift(hri, field.rotation, QPoint(ctx.mapX(anchor.x()), ctx.mapY(anchor.y())),
        fm.horizontalAdvance(text), fm.height());
    drawRotatedText(p, at.x(), at.y(), field.rotation, text);
}

void LabelRenderer::drawPdf417(const RenderContext& ctx, const pFastRec& field) const
{
    if (!pdf417_)
        return;
    const double w = field.right - field.left;
    const double h = field.bottom - field.top;
    double ax = field.left, ay = field.top;
    // The drawing point moves away from the field's corner by the measured width and height for
    // each quarter turn. Angles other than 90, 180 and 270 use the corner as it is.
    switch (field.rotation) {
    case 90:
        ay = field.top - w;
        break;
    case 180:
        ax = field.left - w;
        ay = field.top - h;
        break;
    case 270:
        ax = field.left - h;
        break;
    default:
        break;
    }
    Pdf417Placement at;
    at.x = ctx.mapX(ax);
    at.y = ctx.mapY(ay);
    at.erase = ctx.erase;
    at.preview = ctx.preview;
    at.printing = ctx.printing;
    // Screen and preview pass scaleX as the drawing resolution; on a device screenDpi keeps its
    // default.
    if (!ctx.printing || ctx.preview)
        at.screenDpi = ctx.scaleX;
    // A symbol that cannot be made was told of when the field was laid out.
    pdf417_->DrawPdf417(*ctx.canvas, at, pdf417Request(field), field.printData);
}

std::filesystem::path FindPicture(const std::string& name, const std::filesystem::path& programDir)
{
    namespace fs = std::filesystem;
    if (name.empty())
        return {};
    // The name is tried first exactly as stored, after conversion from CP1252.
    const fs::path given = fs::path(fromCp1252(name).toStdString());
    // The error_code overloads make filesystem failures count as not found instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(given, ec))
        return given;
    // Next, the text after the last backslash, slash or colon is kept (C:\art\logo.bmp gives
    // logo.bmp) and looked for in the program folder, then in its samples subfolder.
    std::string bare = name;
    for (char sep : { '\\', '/', ':' })
        if (const size_t at = bare.rfind(sep); at != std::string::npos)
            bare = bare.substr(at + 1);
    // A name ending in a separator leaves nothing to look for.
    if (bare.empty())
        return {};
    const std::string local = fromCp1252(bare).toStdString();
    for (const fs::path& candidate : { programDir / local, programDir / "samples" / local })
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    return {};
}

const QImage* LabelRenderer::loadPicture(const std::string& name)
{
    // Each name is searched for on disk only once. A failed load is cached too, as a null image,
    // so later layouts don't search for it again.
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        const std::filesystem::path file = FindPicture(name, state_.programDir);
        QImage image;
        if (!file.empty())
            image.load(QString::fromStdString(file.string()));
        it = pictures_.emplace(name, std::move(image)).first;
    }
    return it->second.isNull() ? nullptr : &it->second;
}

const QImage* LabelRenderer::loadedPicture(const std::string& name) const
{
    // Unlike loadPicture this never loads, so a picture that layout has not seen draws nothing.
    const auto it = pictures_.find(name);
    return it == pictures_.end() || it->second.isNull() ? nullptr : &it->second;
}

void LabelRenderer::drawPicture(const RenderContext& ctx, const pFastRec& field) const
{
    if (IsDesignOnly(field) && ctx.printing)
        return;
    const QImage* image = loadedPicture(field.data);
    if (!image)
        return; // reported by the layout step
    const int x1 = ctx.mapX(field.left), y1 = ctx.mapY(field.top);
    int w = ctx.mapX(field.left + field.width) - x1;
    int h = ctx.mapY(field.top + field.height) - y1;
    // Proportional makes a square from the smaller side: 200 by 120 pixels becomes 120 by 120.
    if (field.attr.has(Proportional)) {
        const int side = std::min(w, h);
        w = h = side;
    }
    QPainter& p = *ctx.canvas;
    if (ctx.erase) {
        p.fillRect(QRect(x1, y1, w, h), Qt::white);
        return;
    }
    // Rot90, Rot180 and Rot270 are checked in that order, so the first one set decides the number
    // of quarter turns. QTransform rotates clockwise on the image.
    int turns = field.attr.has(Rot90) ? 1 : field.attr.has(Rot180) ? 2 : field.attr.has(Rot270) ? 3 : 0;
    const QImage turned = turns ? image->transformed(QTransform().rotate(90.0 * turns)) : *image;
    if (!ctx.printing || ctx.preview) {
        // White parts of the picture leave the background visible.
        p.save();
        // Multiply is set only when the painter draws into a QImage; on other screen devices the
        // picture is drawn plainly.
        if (p.device() && p.device()->devType() == QInternal::Image)
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.drawImage(QRect(x1, y1, w, h), turned);
        p.restore();
    } else {
        p.drawImage(QRect(x1, y1, w, h), turned);
    }
}

// Breaks text into lines by words. If the whole text fits in widthPx it becomes one line.
// Otherwise words, each with its trailing space, are added while the line stays within widthPx
// less 3 pixels. The first word of a line is always accepted, so a word wider than the box still
// gets a line of its own.
std::vector<std::string> JournalLines(const std::string& text, int widthPx, int heightPx, int lineHeight,
    const std::function<int(const std::string&)>& measure)
{
    std::vector<std::string> lines;
    if (measure(text) <= widthPx) {
        lines.push_back(text);
        return lines;
    }
    size_t pos = 0;
    while (pos < text.size()) {
        const int k = int(lines.size());
        // The first line is always kept. With lineHeight 15 in a 40 pixel box two lines fit, since
        // a third would need 45.
        if (k > 0 && (k + 1) * lineHeight > heightPx)
            break;
        std::string line;
        while (pos < text.size()) {
            size_t end = text.find(' ', pos);
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string candidate = line + text.substr(pos, end - pos);
            if (!line.empty() && measure(candidate) > widthPx - 3)
                break;
            line = candidate;
            pos = end;
        }
        lines.push_back(line);
    }
    return lines;
}

void LabelRenderer::drawJournal(const RenderContext& ctx, const pFastRec& field) const
{
    if (IsDesignOnly(field) && ctx.printing)
        return;
    QPainter& p = *ctx.canvas;
    const int x1 = ctx.mapX(field.left), y1 = ctx.mapY(field.top);
    const int x2 = ctx.mapX(field.left + field.width), y2 = ctx.mapY(field.top + field.height);
    const QColor line = ctx.erase ? Qt::white : toQColor(field.attr.lineColor);
    const int pen = PenWidth(state_, ctx.printing, ctx.preview, field.attr.width);
    // The border sits one pen width outside the field's mapped box and, when Rounded is set, has
    // 0.05 inch corner radii.
    if (!field.attr.has(NoJrnlBorder)) {
        p.setPen(QPen(line, std::max(1, pen)));
        p.setBrush(Qt::NoBrush);
        const QRect r(QPoint(x1 - pen, y1 - pen), QPoint(x2 + pen, y2 + pen));
        if (field.attr.has(Rounded))
            p.drawRoundedRect(r, 0.05 * ctx.scaleX, 0.05 * ctx.scaleY);
        else
            p.drawRect(r);
    }
    const QFont& font
        = fonts_.font(field.mainFont, TextFontHeight(state_, ctx.printing, field.mainFont.height));
    p.setFont(font);
    p.setPen(ctx.erase ? Qt::white : toQColor(field.mainFont.color));
    const QFontMetrics fm(font);
    // Empty printData falls back to the stored data. The appended space makes the last word end in
    // a space like every other word.
    const std::string text = (field.printData.empty() ? field.data : field.printData) + " ";
    const int lh = fm.height();
    const auto lines = JournalLines(text, x2 - x1, y2 - y1, lh,
        [&](const std::string& s) { return fm.horizontalAdvance(fromCp1252(s)); });
    for (size_t k = 0; k < lines.size(); ++k)
        p.drawText(x1 + 3, y1 + 4 + int(k) * lh + fm.ascent(), fromCp1252(lines[k]));
}

void LabelRenderer::drawGraphic(const RenderContext& ctx, const pFastRec& field) const
{
    QPainter& p = *ctx.canvas;
    // A line's stored extent is its length: its end point follows from angle and length.
    double right = field.left + field.width;
    double bottom = field.top + field.height;
    if (field.type == FieldType::Line) {
        // Angles above 360 are capped at 360. y is subtracted because screen y grows downward, so
        // a line of length 2 at 90 degrees ends 2 inches above its start.
        const double a = std::min(field.rotation, 360) * std::numbers::pi / 180.0;
        right = field.left + std::cos(a) * field.length;
        bottom = field.top - std::sin(a) * field.length;
    }
    const QPoint a(ctx.mapX(field.left), ctx.mapY(field.top));
    const QPoint b(ctx.mapX(right), ctx.mapY(bottom));
    const QColor line = ctx.erase ? Qt::white : toQColor(field.attr.lineColor);
    const QColor fill = ctx.erase ? Qt::white : toQColor(field.attr.fillColor);
    const Qt::BrushStyle style
        = field.attr.fillBrush == kBrushDiagCross && !ctx.erase ? Qt::DiagCrossPattern : Qt::SolidPattern;
    // A width of 0 is the thinnest pen the device has: one device pixel, never nothing.
    const int pen = std::max(1, PenWidth(state_, ctx.printing, ctx.preview, field.attr.width));
    p.setPen(QPen(line, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QRect rect(a, b);
    // Rounded boxes use 0.05 inch corner radii, turned into pixels with the context scale.
    const double rx = 0.05 * ctx.scaleX, ry = 0.05 * ctx.scaleY;
    switch (field.type) {
    case FieldType::Line:
        p.drawLine(a, b);
        break;
    case FieldType::Box:
    case FieldType::FillBox:
        // Only the Fill types get a brush; plain Box and Circle draw their outlines only.
        p.setBrush(field.type == FieldType::FillBox ? QBrush(fill, style) : QBrush(Qt::NoBrush));
        if (field.attr.has(Rounded))
            p.drawRoundedRect(rect, rx, ry);
        else
            p.drawRect(rect);
        break;
    case FieldType::Circle:
    case FieldType::FillCircle:
        p.setBrush(field.type == FieldType::FillCircle ? QBrush(fill, style) : QBrush(Qt::NoBrush));
        p.drawEllipse(rect);
        break;
    default:
        break;
    }
}

void LabelRenderer::drawFieldNumber(const RenderContext& ctx, const pFastRec& field) const
{
    // Numbers show on every field with showAllFieldNumbers. With showImportFieldNumbers they show
    // only on fields marked NotFixed or carrying a serial.
    const bool importable = field.attr.has(NotFixed) || field.attr.autoInc.hasSerial();
    if (!(state_.showAllFieldNumbers || (state_.showImportFieldNumbers && importable)))
        return;
    QPainter& p = *ctx.canvas;
    p.save();
    QFont font(QStringLiteral("Arial"));
    // A 12 point size converted with scaleY, at least 1 pixel: at 96 pixels per inch this gives 16
    // pixels.
    font.setPixelSize(std::max(1, iround(12.0 * ctx.scaleY / 72.0)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::red);
    p.drawText(ctx.mapX(field.left), ctx.mapY(field.top) + QFontMetrics(font).ascent(),
        QString::number(field.fieldNum));
    p.restore();
}

} // namespace sk
