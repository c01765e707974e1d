#pragma once
// The zoom navigator window: the whole label small, with a red rectangle around the part the
// main window shows; dragging the rectangle scrolls the main window.
#include "render/Fldsbox.h"
#include "render/Zoomnav.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QPushButton;

namespace sk {

class tFieldsForm;
class ZoomNavView;

class TZoomNavForm : public QWidget {
    Q_OBJECT
public:
    explicit TZoomNavForm(QWidget* parent = nullptr);
    ~TZoomNavForm() override;

    // Follows a canvas: redraws when its label is redrawn, moves the rectangle when it scrolls,
    // and scrolls it when the rectangle is dragged.
    void follow(tFieldsForm* canvas);
    // Caption for the zoom the main window shows: "Zoom Navigator (150%)".
    void setZoom(double zoom);
    // Redraws the label from the followed canvas' fields.
    void refresh();

    const ZoomNavigator& nav() const { return nav_; }
    const QImage& picture() const { return picture_; }
    QWidget* view() const;

    static constexpr int kMaxSize = 300; // pixels of the longer side of the picture

signals:
    void scrollRequested(double percentX, double percentY); // the main scroll bars, 0..100
    void helpRequested(QString topic); // "Zoom_Navigator"

private:
    friend class ZoomNavView;
    void pressAt(QPoint p);
    void dragTo(QPoint p);
    void releaseAt();

    tFieldsForm* canvas_ = nullptr;
    ZoomNavigator nav_;
    QImage picture_;
    ZoomNavView* view_ = nullptr;
    QPushButton* help_ = nullptr;
};

} // namespace sk
