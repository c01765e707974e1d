/*
 * The label editing widget keeps an off-screen image of the whole label and paints the scrolled
 * part of it, adding tab lines, selection and tool bands and marker lines on top. Field data,
 * gestures and hit tests belong to the canvas model; mouse and key events become calls on it, and
 * UpdateCanvas chooses how to redraw afterwards. When there is a current field or a multiple
 * selection, the image is built from a base holding the other fields and a layer holding the
 * lifted ones, ANDed onto a copy of the base, so a drag only restores the old layer area from the
 * base and composites the layer at the new offset. With a tool set and dispatching, presses go to
 * the tool instead of the model.
 */
#include "render/ui/FieldsForm.h"

#include "model/Reporter.h"
#include "render/FontMetrics.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace sk {
namespace {

const QColor kOutlineRed(255, 0, 0);
const QColor kSelectionMagenta(255, 0, 255);
constexpr int kOutlineWidth = 3;
constexpr double kPasteShift = 0.1; // inches a pasted field lies right of and below its original
const char* const kHelpContents = "IDH_CONTENTS";

} // namespace

// The first renderer has no barcode or PDF417 artists; setArtists replaces it with one that has
// them.
tFieldsForm::tFieldsForm(Reporter* reporter, QWidget* parent)
    : QWidget(parent)
    , canvas_(reporter)
    , reporter_(reporter)
    , renderer_(std::make_unique<LabelRenderer>(state_, nullptr, nullptr))
{
    setObjectName("FieldsForm");
    setAccessibleName("Label");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    state_.reporter = reporter;
    // Measuring paints onto the scratch image, so the model can lay out fields without touching
    // the visible image.
    canvas_.setMeasure([this](pFastRec& field) {
        QPainter p(&scratch_);
        renderer_->MeasureField(contextFor(p), field);
    });
    relayout(available_.width(), available_.height());
}

tFieldsForm::~tFieldsForm() = default;

void tFieldsForm::setArtists(BarcodeArtist* barcodes, Pdf417Maker* pdf417)
{
    barcodes_ = barcodes;
    pdf417_ = pdf417;
    // A new renderer is built because the artists are given to LabelRenderer only at construction.
    renderer_ = std::make_unique<LabelRenderer>(state_, barcodes_, pdf417_);
}

void tFieldsForm::attachRulers(RulerAxis* horizontal, RulerAxis* vertical)
{
    // A null axis selects the form's own ruler axis.
    horizontal_ = horizontal ? horizontal : &ownHorizontal_;
    vertical_ = vertical ? vertical : &ownVertical_;
    relayout(available_.width(), available_.height());
}

void tFieldsForm::setLabelGeometry(double labelWidth, double labelHeight, double pageWidth, double pageHeight)
{
    canvas_.setLabelSize(labelWidth, labelHeight);
    canvas_.setPrintablePage(pageWidth, pageHeight);
    state_.labelWidth = labelWidth;
    state_.printableWidth = pageWidth;
    relayout(available_.width(), available_.height());
}

CanvasLayout tFieldsForm::relayout(int availableWidth, int availableHeight)
{
    available_ = QSize(availableWidth, availableHeight);
    const CanvasLayout l = canvas_.layout(availableWidth, availableHeight);
    for (auto [axis, laid] :
        { std::pair { horizontal_, &l.horizontal }, std::pair { vertical_, &l.vertical } }) {
        // The old offset is clamped into the new scrollable range, e.g. total 8 and visible 5 turn
        // an offset of 4 into 3, and a label shorter than the view gets 0.
        const double offset = std::clamp(axis->offset, 0.0, std::max(0.0, laid->total - laid->visible));
        axis->total = laid->total;
        axis->visible = laid->visible;
        axis->lengthPx = laid->lengthPx;
        axis->offset = offset;
    }
    state_.viewMode = canvas_.viewMode();
    // Zoom applies only in view mode 0; every other mode draws at 1.0.
    state_.zoom = canvas_.viewMode() == 0 ? canvas_.zoom() : 1.0;
    // Screen pixels per inch are the horizontal pixel length over the axis' total length, rounded
    // and at least 1.
    state_.screenPpi = std::max(1, int(std::lround(horizontal_->lengthPx / horizontal_->totalLength())));
    setFixedSize(l.widthPx, l.heightPx);
    UpdateCanvas(6);
    return l;
}

// ---- coordinates ------------------------------------------------------------------------------

RenderContext tFieldsForm::contextFor(QPainter& painter, QPoint originPx) const
{
    RenderContext ctx;
    ctx.canvas = &painter;
    // Scales are pixels per inch, and the origin is turned into inches, e.g. a 30 px origin at 120
    // px per inch gives an offset of -0.25, so content at 0.25 inch lands on pixel 0 of the layer.
    ctx.scaleX = horizontal_->pixelsPerInch();
    ctx.scaleY = vertical_->pixelsPerInch();
    // A whole-pixel origin keeps a layer's pixels exactly those of the label image.
    ctx.offsetX = -originPx.x() / ctx.scaleX;
    ctx.offsetY = -originPx.y() / ctx.scaleY;
    return ctx;
}

QPoint tFieldsForm::toImagePixels(QPointF inches) const
{
    return { int(std::lround(inches.x() * horizontal_->pixelsPerInch())),
        int(std::lround(inches.y() * vertical_->pixelsPerInch())) };
}

QPoint tFieldsForm::scrollPx() const
{
    return { horizontal_->scrollOffsetPx(), vertical_->scrollOffsetPx() };
}

QSize tFieldsForm::imageSize() const
{
    // The tiny epsilon keeps a length such as 480.0000000001 from rounding up to 481; each side is
    // at least 1 pixel.
    return { std::max(1, int(std::ceil(horizontal_->imageLengthPx() - 1e-9))),
        std::max(1, int(std::ceil(vertical_->imageLengthPx() - 1e-9))) };
}

QPointF tFieldsForm::toInches(QPoint canvasPx) const
{
    return { horizontal_->pixelsToUnitsAbsolute(canvasPx.x()),
        vertical_->pixelsToUnitsAbsolute(canvasPx.y()) };
}

QPoint tFieldsForm::toCanvasPixels(QPointF inches) const
{
    // Canvas pixels are image pixels minus the current scroll offset.
    return toImagePixels(inches) - scrollPx();
}

// ---- drawing ----------------------------------------------------------------------------------

bool tFieldsForm::hasLifted() const
{
    // A current field number of 0 means there is no current field.
    return canvas_.currentField() != 0 || canvas_.multiSelection();
}

// Mode 0 redraws everything, lifting when anything is lifted; mode 4 erases the shown layer by
// restoring the base beneath it; mode 5 rebuilds the layer and composites it at its resting place.
// Every other mode syncs the selection when no gesture runs, lifts only for a multiple selection,
// and updates the screen unless the mode is 7.
void tFieldsForm::UpdateCanvas(int mode)
{
    const bool withCurrent = canvas_.currentField() != 0;
    switch (mode) {
    case 0:
        if (hasLifted())
            liftAndComposite();
        else
            fullRedraw();
        showOnScreen();
        return;
    case 4:
        if (withCurrent)
            restoreSaveUnder();
        return;
    case 5:
        if (withCurrent) {
            buildLayer();
            composite(layerRest_);
            showOnScreen();
        }
        return;
    default:
        break;
    }
    if (canvas_.gesture() == Gesture::Idle)
        canvas_.syncSelection(); // the list may have been replaced or undone meanwhile
    if (canvas_.multiSelection())
        liftAndComposite();
    else
        fullRedraw();
    if (mode != 7)
        showOnScreen();
}

void tFieldsForm::fullRedraw()
{
    const QSize size = imageSize();
    // The image is reallocated only when its size changes; otherwise it is cleared and reused.
    if (label_.size() != size)
        label_ = QImage(size, QImage::Format_RGB32);
    label_.fill(Qt::white);
    // This image has no layer composited on it, so there is nothing to restore later.
    layerShown_ = QRect();
    QPainter p(&label_);
    RenderContext ctx = contextFor(p);
    ctx.includeCurrent = true;
    renderer_->DrawLabelFields(ctx, canvas_.fields());
    if (const pFastRec* f = canvas_.fields().find(canvas_.currentField())) {
        drawOutline(p, *f, kOutlineRed, {});
        drawHandles(p, *f);
    }
    p.end();
    emit labelRedrawn();
}

void tFieldsForm::drawOutline(QPainter& p, const pFastRec& field, const QColor& colour, QPoint originPx) const
{
    p.save();
    p.setPen(QPen(colour, kOutlineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // Unrotated non-line fields get their box pulled in by 2 px so the 3 px pen stays inside it;
    // rotated fields and lines get a polygon through their rotated corners.
    const bool inset = field.rotation % 360 == 0 && field.type != FieldType::Line;
    if (inset) {
        const QRectF b = FieldBox(field);
        const QRect r(toImagePixels(b.topLeft()) - originPx, toImagePixels(b.bottomRight()) - originPx);
        p.drawRect(r.adjusted(2, 2, -2, -2));
    } else {
        QPolygon poly;
        for (const QPointF& c : RotatedCorners(field))
            poly << toImagePixels(c) - originPx;
        p.drawPolygon(poly);
    }
    p.restore();
}

void tFieldsForm::drawHandles(QPainter& p, const pFastRec& field) const
{
    // The handle half-size is kHandleHalf inches at the vertical scale, at least 1 pixel.
    const int half = std::max(1, int(std::lround(kHandleHalf * vertical_->pixelsPerInch())));
    p.save();
    p.setPen(QPen(kOutlineRed, kOutlineWidth));
    p.setBrush(Qt::NoBrush);
    for (const auto& [handle, centre] : HandleCentres(field)) {
        const QPoint c = toImagePixels(centre);
        p.drawRect(QRect(c - QPoint(half, half), c + QPoint(half, half)));
    }
    p.restore();
}

void tFieldsForm::rebuildBase()
{
    const QSize size = imageSize();
    if (base_.size() != size)
        base_ = QImage(size, QImage::Format_RGB32);
    base_.fill(Qt::white);
    QPainter p(&base_);
    RenderContext ctx = contextFor(p);
    ctx.includeCurrent = false; // the current and selected fields go on the layer
    renderer_->DrawLabelFields(ctx, canvas_.fields());
}

void tFieldsForm::buildLayer()
{
    // The lifted fields are drawn from copies: laid out first (placed and measured), then drawn
    // into a layer the size of their box, and their measured extents written back.
    FieldList lifted;
    // The copies are the selected fields plus the current one.
    const int current = canvas_.currentField();
    for (const pFastRec& f : canvas_.fields().entries())
        if (f.selected || f.fieldNum == current)
            lifted.entries().push_back(f);
    {
        // This pass only lays out and measures the copies; what it paints on the scratch image is
        // never shown.
        QPainter p(&scratch_);
        RenderContext ctx = contextFor(p);
        ctx.includeCurrent = true;
        renderer_->DrawLabelFields(ctx, lifted);
    }
    QRect box;
    for (const pFastRec& f : lifted.entries()) {
        QPolygon poly;
        for (const QPointF& c : RotatedCorners(f))
            poly << toImagePixels(c);
        // Room for pens, outlines and a barcode's human-readable text above or below it.
        int margin = kOutlineWidth + 2 + std::max(2, f.attr.width);
        // Barcodes get twice their human-readable font height on top, so text on either side of
        // the bars stays inside the layer.
        if (isBarcodeType(f.type))
            margin += 2 * TextFontHeight(state_, false, std::max(1, f.hriFont.height));
        box |= poly.boundingRect().adjusted(-margin, -margin, margin, margin);
    }
    layerRest_ = box.topLeft();
    // The layer is at least 1×1, so an empty box still gives a valid image.
    layer_ = QImage(box.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    layer_.fill(Qt::white);
    QPainter p(&layer_);
    RenderContext ctx = contextFor(p, layerRest_);
    ctx.includeCurrent = true;
    renderer_->DrawLabelFields(ctx, lifted);
    if (canvas_.multiSelection())
        for (const pFastRec& f : lifted.entries())
            if (f.selected)
                drawOutline(p, f, kSelectionMagenta, layerRest_);
    p.end();
    // Copies are written back by field number, so the model keeps the extents measured during
    // layout.
    for (const pFastRec& f : lifted.entries())
        if (pFastRec* own = canvas_.fields().find(f.fieldNum))
            *own = f;
}

void tFieldsForm::liftAndComposite()
{
    rebuildBase();
    buildLayer();
    // The label image is replaced by a fresh copy of the base, so no old layer is left on it to
    // restore.
    label_ = base_.copy();
    layerShown_ = QRect();
    composite(layerRest_);
    emit labelRedrawn();
}

void tFieldsForm::restoreSaveUnder()
{
    // Without a shown layer or a base there is nothing to copy back.
    if (layerShown_.isNull() || base_.isNull())
        return;
    QPainter p(&label_);
    p.drawImage(layerShown_.topLeft(), base_, layerShown_);
    showOnScreen(layerShown_);
    layerShown_ = QRect();
}

void tFieldsForm::composite(QPoint at)
{
    restoreSaveUnder();
    QPainter p(&label_);
    // AND mode lets white layer pixels leave the label unchanged, so only the lifted fields' dark
    // pixels show and the layer's white background does not.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(at, layer_);
    p.end();
    // The shown area is clipped to the image, so a restore copies only existing pixels; a layer
    // wholly off the image leaves a null rect.
    layerShown_ = QRect(at, layer_.size()).intersected(label_.rect());
    if (layerShown_.isEmpty())
        layerShown_ = QRect();
}

void tFieldsForm::moveLayerWithDrag()
{
    const QPointF moved = canvas_.dragTopLeft() - canvas_.dragStartTopLeft();
    // The drag distance in inches becomes a pixel shift, e.g. 0.25 inch at 96 pixels per inch is
    // 24 px.
    const QPoint shift(int(std::lround(moved.x() * horizontal_->pixelsPerInch())),
        int(std::lround(moved.y() * vertical_->pixelsPerInch())));
    composite(layerRest_ + shift);
    showOnScreen(layerShown_);
}

void tFieldsForm::showOnScreen(const QRect& imageRect)
{
    if (imageRect.isNull())
        update();
    else
        update(imageRect.translated(-scrollPx()).adjusted(-1, -1, 1, 1));
}

void tFieldsForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QPoint s = scrollPx();
    // Only the part of the label image under the scrolled view is drawn.
    p.drawImage(QPoint(0, 0), label_, QRect(s, size()));
    if (displayTabLines_) {
        p.setPen(tabPen_);
        for (double y : tabYs_) {
            const int py = toCanvasPixels({ 0.0, y }).y();
            p.drawLine(0, py, width(), py);
        }
        for (double x : tabXs_) {
            const int px = toCanvasPixels({ x, 0.0 }).x();
            p.drawLine(px, 0, px, height());
        }
    }
    if (canvas_.gesture() == Gesture::BandSelecting && canvas_.dragged()) {
        const QRectF band = canvas_.band();
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(toCanvasPixels(band.topLeft()), toCanvasPixels(band.bottomRight())));
    }
    paintToolBand(p);
    // A negative x means no marker position has been recorded yet.
    if (displayMarkerLines_ && marker_.x() >= 0) {
        // "Not" pen: the lines show on any background.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setPen(markerPen_);
        p.drawLine(marker_.x(), 0, marker_.x(), height());
        p.drawLine(0, marker_.y(), width(), marker_.y());
    }
}

// ---- settings ---------------------------------------------------------------------------------

void tFieldsForm::setZoom(double zoom)
{
    canvas_.setZoom(zoom);
    relayout(available_.width(), available_.height());
}

void tFieldsForm::setViewMode(int mode)
{
    canvas_.setViewMode(mode);
    relayout(available_.width(), available_.height());
}

void tFieldsForm::setTabLines(std::vector<double> xs, std::vector<double> ys)
{
    tabXs_ = std::move(xs);
    tabYs_ = std::move(ys);
    update();
}

void tFieldsForm::setDisplayTabLines(bool on)
{
    displayTabLines_ = on;
    update();
}

void tFieldsForm::setDisplayMarkerLines(bool on)
{
    displayMarkerLines_ = on;
    update();
}

void tFieldsForm::setFieldNumberDisplay(bool all, bool importAllowed)
{
    state_.showAllFieldNumbers = all;
    state_.showImportFieldNumbers = importAllowed;
    UpdateCanvas(6);
}

void tFieldsForm::scrollTo(double fractionX, double fractionY)
{
    horizontal_->setScrollFraction(fractionX);
    vertical_->setScrollFraction(fractionY);
    update();
    emit scrolled();
}

// ---- mouse and keys ---------------------------------------------------------------------------

void tFieldsForm::announceCurrent()
{
    emit currentFieldChanged(canvas_.currentField(), canvas_.multiSelection());
}

void tFieldsForm::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPointF at = toInches(pos);
    if (event->button() == Qt::RightButton) {
        // The field dialogs open from the Edit tool only; other tools get the pop-up menu.
        const HitResult hit = dispatchesToTool() ? HitResult {} : canvas_.hitTest(at, false);
        if (hit.field == 0) {
            if (printingInProgress_) {
                if (reporter_)
                    reporter_->ShowMessageBox(kMsgNotWhilePrinting);
            } else {
                emit contextMenuAt(event->globalPosition().toPoint());
            }
        } else if (canvas_.multiSelection() && canvas_.fields().at(hit.field).selected) {
            emit groupControlRequested();
        } else {
            canvas_.setCurrentField(hit.field);
            UpdateCanvas(0);
            emit fieldControlRequested(hit.field);
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Cross-hair tracking stops from the press until release or the end of a tool action.
    crossHairsSuspended_ = true;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (dispatchesToTool()) {
        toolPress(pos, shift);
        return;
    }
    const PressOutcome pressed = canvas_.press(at, shift);
    // When a tool is set but does not take the press, grabbing a field shows that tool's drag
    // cursor.
    if (tool_ && pressed.field != 0)
        setCursor(cursorFor(tool_->cursor(CursorState::Drag)));
    UpdateCanvas(0);
    announceCurrent();
}

void tFieldsForm::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPointF at = toInches(pos);
    emit mouseMovedTo(at.x(), at.y(), pos.x(), pos.y());
    // During a tool band, moves only extend the band while the left button is held.
    if (toolBanding_) {
        if (event->buttons() & Qt::LeftButton) {
            toolBandEnd_ = pos;
            update();
        }
        return;
    }
    // Without a drag in progress a move only updates the cursor and, when shown, the marker lines.
    if (!(event->buttons() & Qt::LeftButton) || canvas_.gesture() == Gesture::Idle) {
        updateCursor(at);
        if (displayMarkerLines_ && !crossHairsSuspended_) {
            marker_ = pos;
            update();
        }
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const Gesture gesture = canvas_.gesture();
    // A resize erases the layer before the model moves; if the model rejects the move, the layer
    // is put back so it is not left erased.
    if (gesture == Gesture::Resizing)
        UpdateCanvas(4);
    if (!canvas_.moveTo(at, shift)) {
        if (gesture == Gesture::Resizing)
            UpdateCanvas(5);
        return;
    }
    switch (gesture) {
    case Gesture::Moving:
    case Gesture::GroupMoving:
        moveLayerWithDrag();
        if (displayMarkerLines_)
            marker_ = toCanvasPixels(canvas_.dragTopLeft());
        break;
    case Gesture::Resizing:
        UpdateCanvas(5);
        emit modifiedChanged(true);
        break;
    case Gesture::BandSelecting:
        update();
        break;
    case Gesture::Idle:
        break;
    }
}

void tFieldsForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && toolBanding_) {
        toolRelease(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
        return;
    }
    if (event->button() != Qt::LeftButton || canvas_.gesture() == Gesture::Idle)
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // release reports whether anything changed; mode 1 then redraws with the selection resynced.
    const bool changed = canvas_.release(toInches(event->position().toPoint()), shift);
    crossHairsSuspended_ = false;
    UpdateCanvas(1);
    if (changed)
        emit modifiedChanged(true);
    announceCurrent();
}

void tFieldsForm::updateCursor(QPointF at)
{
    const HitResult hit = canvas_.hitTest(at, true);
    if (dispatchesToTool()) {
        setCursor(cursorFor(tool_->cursor(hit.field != 0 ? CursorState::OverField : CursorState::Idle)));
        return;
    }
    // Resize cursors appear only over the current field's handles: left and right handles get the
    // horizontal one, every other handle the vertical one.
    if (hit.field != 0 && hit.field == canvas_.currentField()
        && (hit.handle == Handle::Left || hit.handle == Handle::Right))
        setCursor(Qt::SizeHorCursor);
    else if (hit.field != 0 && hit.field == canvas_.currentField() && hit.handle != Handle::None)
        setCursor(Qt::SizeVerCursor);
    else if (hit.field != 0)
        setCursor(tool_ ? cursorFor(tool_->cursor(CursorState::OverField)) : QCursor(Qt::SizeAllCursor));
    else
        setCursor(tool_ ? cursorFor(tool_->cursor(CursorState::Idle)) : QCursor(Qt::ArrowCursor));
}

void tFieldsForm::deleteKey()
{
    // Nothing is redrawn or announced when nothing was deleted.
    if (!canvas_.deleteCurrentOrSelected())
        return;
    UpdateCanvas(6);
    emit modifiedChanged(true);
    announceCurrent();
}

void tFieldsForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete)
        deleteKey();
    else if (event->key() == Qt::Key_F1)
        emit helpRequested(QString::fromLatin1(kHelpContents));
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else
        QWidget::keyPressEvent(event);
}

// ---- clipboard (within this program) ---------------------------------------------------------

void tFieldsForm::copy()
{
    if (const pFastRec* f = canvas_.fields().find(canvas_.currentField()))
        clipboard_ = *f;
}

void tFieldsForm::cut()
{
    if (canvas_.currentField() == 0)
        return;
    copy();
    // The selection is cleared first, so the delete acts on the current field rather than a
    // selection.
    canvas_.clearSelection();
    deleteKey();
}

void tFieldsForm::paste()
{
    if (!clipboard_)
        return;
    pFastRec entry = *clipboard_;
    // The copy is moved 0.1 inch right and down, e.g. left 1.0 and top 2.0 become 1.1 and 2.1.
    for (double* x : { &entry.left, &entry.right })
        *x += kPasteShift;
    for (double* y : { &entry.top, &entry.bottom })
        *y += kPasteShift;
    canvas_.addCopy(entry);
    UpdateCanvas(1);
    emit modifiedChanged(true);
    announceCurrent();
}

// ---- the active tool --------------------------------------------------------------------------

void tFieldsForm::setTool(CanvasTool* tool)
{
    tool_ = tool;
    toolBanding_ = false;
    if (tool_)
        setCursor(cursorFor(tool_->cursor(CursorState::Idle)));
    update();
}

QCursor tFieldsForm::cursorFor(int number) const
{
    if (cursorShapes_)
        return cursorShapes_(number);
    // Without a cursor provider only the cross number maps to a cross; every other number gives an
    // arrow.
    return number == toolcursor::kCross ? QCursor(Qt::CrossCursor) : QCursor(Qt::ArrowCursor);
}

ToolGesture tFieldsForm::gestureFor(QPoint start, QPoint at, bool shift) const
{
    return ToolGesture { start, at, horizontal_, vertical_, shift };
}

QRect tFieldsForm::toolBand() const
{
    return toolBanding_ ? QRect(toolBandStart_, toolBandEnd_).normalized() : QRect();
}

void tFieldsForm::toolPress(QPoint pos, bool shift)
{
    const ToolGesture g = gestureFor(pos, pos, shift);
    const int kind = tool_->kind();
    // Select and band-creating tools start a band; if the tool declines, the press counts as a
    // finished action.
    if (kind == toolkind::kSelect || toolkind::createsByBand(kind)) {
        toolBanding_ = tool_->beginBand(g);
        toolBandStart_ = toolBandEnd_ = pos;
        if (toolBanding_)
            setCursor(cursorFor(tool_->cursor(CursorState::Drag)));
        else
            afterToolAction();
        return;
    }
    switch (kind) {
    case toolkind::kDelete:
        // The delete tool acts only when the press hits a field.
        if (canvas_.hitTest(toInches(pos), false).field != 0) {
            tool_->act(g);
            afterToolAction();
        }
        break;
    case toolkind::kZoom:
        // The next zoom comes from the current and previous zoom; setZoom then relayouts the form.
        setZoom(NextToolZoom(canvas_.zoom(), canvas_.previousZoom()));
        if (tool_)
            setCursor(cursorFor(tool_->cursor(CursorState::Idle)));
        emit toolZoomed(canvas_.zoom());
        break;
    case toolkind::kBarCode:
    case toolkind::kText:
        tool_->act(g);
        afterToolAction();
        break;
    default:
        break;
    }
    crossHairsSuspended_ = false;
}

void tFieldsForm::toolRelease(QPoint pos, bool shift)
{
    // The band is cleared before the tool acts, so the repaint no longer draws it.
    toolBanding_ = false;
    crossHairsSuspended_ = false;
    update();
    tool_->act(gestureFor(toolBandStart_, pos, shift));
    afterToolAction();
}

void tFieldsForm::afterToolAction()
{
    crossHairsSuspended_ = false;
    update();
    // The modified flag is read from the field list, since the tool edits it directly.
    if (canvas_.fields().modified())
        emit modifiedChanged(true);
    announceCurrent();
    if (tool_)
        setCursor(cursorFor(tool_->cursor(CursorState::Idle)));
}

void tFieldsForm::paintToolBand(QPainter& p) const
{
    // A band of zero size is not drawn.
    if (!toolBanding_ || !tool_ || toolBandStart_ == toolBandEnd_)
        return;
    const BandStyle style = tool_->bandStyle();
    // A stroked rectangle covers one pixel more than its size: the edges go through both corners.
    const QRect r = QRect(toolBandStart_, toolBandEnd_).normalized().adjusted(0, 0, -1, -1);
    const auto colour
        = [](Rgb c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); };
    const QBrush fill(
        colour(style.fill), style.brush == kBrushDiagCross ? Qt::DiagCrossPattern : Qt::SolidPattern);
    p.save();
    p.setPen(QPen(colour(style.pen), std::max(1, style.penWidth)));
    p.setBrush(Qt::NoBrush);
    switch (style.shape) {
    case BandShape::DashedRect:
        // The dashed rectangle ignores the style's pen and always uses a thin black dashed line.
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(r);
        break;
    case BandShape::Line:
        p.drawLine(toolBandStart_, toolBandEnd_);
        break;
    case BandShape::Rect:
        p.drawRect(r);
        break;
    case BandShape::FilledRect:
        // Masked: the fill ANDs with what lies below, as the field itself will.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.setBrush(fill);
        p.drawRect(r);
        break;
    case BandShape::Ellipse:
        p.drawEllipse(r);
        break;
    case BandShape::FilledEllipse:
        p.setBrush(fill);
        p.drawEllipse(r);
        break;
    case BandShape::ThinRect:
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r);
        break;
    }
    p.restore();
}

} // namespace sk
