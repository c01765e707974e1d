#pragma once
// The label canvas window: shows the label image between the rulers and turns mouse and keys
// into the canvas' rules (render/LabelCanvas.h). The label is kept off screen at the current
// scale; the current field (or the selection) lives on a layer composited over the label with
// a logical AND, so white parts leave the fields below visible and dragging redraws nothing
// else. Handles and outlines are drawn on the label image; rubber band, cross hairs and tab
// lines are painted over it.
#include "render/Fldsbox.h"
#include "render/LabelCanvas.h"

#include <QImage>
#include <QPen>
#include <QWidget>

#include <optional>
#include <vector>

namespace sk {

class Pdf417Maker;
class Reporter;

class tFieldsForm : public QWidget {
    Q_OBJECT
public:
    explicit tFieldsForm(Reporter* reporter = nullptr, QWidget* parent = nullptr);
    ~tFieldsForm() override;

    LabelCanvas& canvas() { return canvas_; }
    DrawState& drawState() { return state_; }
    // The barcode routines drawing goes through (the program's, or a test's).
    void setArtists(BarcodeArtist* barcodes, Pdf417Maker* pdf417);
    BarcodeArtist* barcodes() const { return barcodes_; }
    Pdf417Maker* pdf417() const { return pdf417_; }

    // The ruler pair positions convert through (main pair or form pair); null: the canvas' own.
    // The pair is laid out at once for the last available area (their unit factors stay).
    void attachRulers(RulerAxis* horizontal, RulerAxis* vertical);
    const RulerAxis& horizontalAxis() const { return *horizontal_; }
    const RulerAxis& verticalAxis() const { return *vertical_; }

    // The label size and the printable page of the form setup, inches.
    void setLabelGeometry(double labelWidth, double labelHeight, double pageWidth, double pageHeight);
    // Lays the canvas and its rulers out for the available area (the rulers' axes are set and
    // the canvas takes exactly their lengths), then redraws.
    CanvasLayout relayout(int availableWidth, int availableHeight);

    // The single entry that keeps the screen current:
    // 0 a field became current; 1 end of a move or resize; 2 a dialog changed a field;
    // 3 tool options changed; 4 before and 5 after a resize step; 6 paint, tabs, display
    // options, undo or delete; 7 redraw without showing.
    void UpdateCanvas(int mode);

    void setZoom(double zoom);
    void setViewMode(int mode);
    void setTabLines(std::vector<double> xs, std::vector<double> ys);
    void setDisplayTabLines(bool on);
    void setDisplayMarkerLines(bool on);
    void setFieldNumberDisplay(bool all, bool importAllowed);
    // While a print-related operation runs the pop-up menu is refused with a message.
    void setPrintingInProgress(bool on) { printingInProgress_ = on; }
    void setMarkerPen(const QPen& pen) { markerPen_ = pen; }
    void setTabPen(const QPen& pen) { tabPen_ = pen; }

    // Scrolls the visible window: fractions 0 (start) to 1 (end) of each axis.
    void scrollTo(double fractionX, double fractionY);

    void cut();
    void copy();
    void paste();

    // The whole label at the current scale, as last composed.
    const QImage& labelImage() const { return label_; }
    // Canvas pixel <-> inches through the attached rulers.
    QPointF toInches(QPoint canvasPx) const;
    QPoint toCanvasPixels(QPointF inches) const;

signals:
    void mouseMovedTo(double xInches, double yInches, int xPx, int yPx);
    void currentFieldChanged(int number, bool group);
    void modifiedChanged(bool modified);
    void contextMenuAt(QPoint globalPos);
    void fieldControlRequested(int number);
    void groupControlRequested();
    void helpRequested(QString topic);
    void scrolled();
    void labelRedrawn(); // the label image was drawn anew (the zoom navigator follows)

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    RenderContext contextFor(QPainter& painter, QPoint originPx = {}) const;
    QPoint toImagePixels(QPointF inches) const;
    QPoint scrollPx() const;
    QSize imageSize() const;
    bool hasLifted() const;

    void fullRedraw();
    void drawOutline(QPainter& painter, const pFastRec& field, const QColor& colour, QPoint originPx) const;
    void drawHandles(QPainter& painter, const pFastRec& field) const;
    void liftAndComposite();
    void rebuildBase();
    void buildLayer();
    void composite(QPoint at);
    void restoreSaveUnder();
    void moveLayerWithDrag();
    void showOnScreen(const QRect& imageRect = {});
    void announceCurrent();
    void deleteKey();
    void updateCursor(QPointF inches);

    LabelCanvas canvas_;
    DrawState state_;
    Reporter* reporter_ = nullptr;
    BarcodeArtist* barcodes_ = nullptr;
    Pdf417Maker* pdf417_ = nullptr;
    std::unique_ptr<LabelRenderer> renderer_;

    RulerAxis ownHorizontal_, ownVertical_;
    RulerAxis* horizontal_ = &ownHorizontal_;
    RulerAxis* vertical_ = &ownVertical_;
    QSize available_ { 400, 400 };

    QImage label_; // the whole label as shown
    QImage base_; // the label without the lifted fields (save-under source)
    QImage layer_; // the lifted fields alone
    QImage scratch_ { 1, 1, QImage::Format_RGB32 }; // for laying fields out without drawing them
    QPoint layerRest_; // image pixels of the layer's top-left with the fields where they are
    QRect layerShown_; // where the layer is composited now (image pixels)

    std::vector<double> tabXs_, tabYs_;
    bool displayTabLines_ = false;
    bool displayMarkerLines_ = false;
    bool crossHairsSuspended_ = false;
    bool printingInProgress_ = false;
    QPoint marker_ { -1, -1 }; // canvas pixels of the cross hairs
    QPen markerPen_ { Qt::black, 1 };
    QPen tabPen_ { QColor(0, 0, 255), 1, Qt::DotLine };

    std::optional<pFastRec> clipboard_;
};

} // namespace sk
