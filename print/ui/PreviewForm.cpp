/*
 * Shows the print preview window. PreviewSurface paints a stored image on white and emits painted
 * after every paint. TPreviewForm owns the frame, two scale-only rulers, the surface and its
 * buttons. present() records the PrintPreview and calls begin, then lays the window out from the
 * screen and page size, loads the rulers and draws the sheet into an image the size of the
 * surface. done() calls end once and clears the pointer. ShowPreview runs prepare under a wait
 * cursor and opens the form only when it succeeds.
 */
#include "print/ui/PreviewForm.h"

#include "model/FormData.h"
#include "render/ui/FormRulerBar.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace sk {

PreviewSurface::PreviewSurface(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Preview Sheet"));
    setObjectName(QStringLiteral("Preview Sheet"));
    // paintEvent fills the whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewSurface::setSheet(QImage sheet)
{
    sheet_ = std::move(sheet);
    update();
}

void PreviewSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!sheet_.isNull())
        p.drawImage(0, 0, sheet_);
    // Emitted on every paint, even before any sheet is set.
    emit painted();
}

TPreviewForm::TPreviewForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kPreviewCaption));
    setAccessibleName(QString::fromLatin1(kPreviewCaption));
    setObjectName(QStringLiteral("TPreviewForm"));
    frame_ = new QFrame(this);
    frame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame_->setObjectName(QStringLiteral("previewFrame"));
    across_ = new tFormRulerBar(Qt::Horizontal, this);
    down_ = new tFormRulerBar(Qt::Vertical, this);
    for (tFormRulerBar* ruler : { across_, down_ })
        ruler->setScaleOnly(true);
    surface_ = new PreviewSurface(this);
    finished_ = new QPushButton(QStringLiteral("&Finished"), this);
    finished_->setAccessibleName(QStringLiteral("Finished"));
    finished_->setObjectName(QStringLiteral("Finished"));
    finished_->setDefault(true);
    help_ = new QPushButton(QStringLiteral("Help"), this);
    help_->setAccessibleName(QStringLiteral("Help"));
    help_->setObjectName(QStringLiteral("Help"));
    connect(finished_, &QPushButton::clicked, this, &QDialog::accept);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (help)
            help(QString::fromLatin1(kPreviewHelpTopic));
    });
}

tFormRulerBar* TPreviewForm::ruler(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? across_ : down_;
}

void TPreviewForm::layOut(const PreviewLayout& l)
{
    // Size and position come wholly from PreviewLayout; both buttons are 100 pixels wide, with
    // Help 8 pixels below Finished.
    setFixedSize(l.window.size());
    move(l.window.topLeft());
    frame_->setGeometry(l.frame);
    across_->setGeometry(l.horizontalRuler);
    down_->setGeometry(l.verticalRuler);
    surface_->setGeometry(l.surface);
    const int buttonWidth = 100;
    finished_->setGeometry(l.buttonsLeft, l.frame.top(), buttonWidth, finished_->sizeHint().height());
    help_->setGeometry(
        l.buttonsLeft, finished_->geometry().bottom() + 8, buttonWidth, help_->sizeHint().height());
}

// The rulers show the page in the display unit; their markers, fitting and margins play no part.
void TPreviewForm::loadRulers(const PrintPreview& preview)
{
    const FormData record(preview.programDir() / "formdata.dbf", nullptr);
    const PrinterPage& page = preview.page();
    const double lengths[] = { page.width, page.height };
    int i = 0;
    // lengths follows the loop order: across_ takes the page width, down_ the height.
    for (tFormRulerBar* ruler : { across_, down_ }) {
        ruler->loadFrom(record);
        FormRulerAxis& axis = ruler->axis();
        axis.setAutoFit(false);
        axis.setPageLength(lengths[i++]);
        axis.setMinimumMargin(0.0);
        axis.setMargin(0.0);
        ruler->setCentimetres(preview.request().centimetres);
        ruler->update();
    }
}

void TPreviewForm::present(PrintPreview& preview)
{
    preview_ = &preview;
    preview.begin();
    // Help is hidden for automation requests.
    help_->setVisible(!preview.request().automation);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Falls back to the primary screen, then to 1024 x 768 when there is no screen at all.
    const QSize screenSize = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    const PrinterPage& page = preview.page();
    // Layout comes first because the sheet image below is sized from the surface geometry layOut
    // sets.
    layOut(LayOutPreview(screenSize, QSizeF(page.width, page.height), across_->sizeHint().height()));
    loadRulers(preview);
    QImage sheet(surface_->size(), QImage::Format_RGB32);
    // The run result is kept for lastRun().
    lastRun_ = preview.draw(sheet);
    surface_->setSheet(std::move(sheet));
    show();
}

void TPreviewForm::run(PrintPreview& preview)
{
    setModal(true); // before showing: a window shown already would stay modeless
    present(preview);
    exec();
}

void TPreviewForm::done(int result)
{
    // Clearing preview_ makes end() run at most once per present(), even if done is called again.
    if (preview_ != nullptr) {
        preview_->end();
        preview_ = nullptr;
    }
    QDialog::done(result);
}

bool ShowPreview(TPreviewForm& form, PrintPreview& preview, const PreviewRequest& request)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool shown = preview.prepare(request);
    QApplication::restoreOverrideCursor();
    // The cursor is restored before either return, so a failed prepare leaves no wait cursor.
    if (!shown)
        return false;
    form.run(preview);
    return true;
}

} // namespace sk
