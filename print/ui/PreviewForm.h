#pragma once
// The "Print Preview" window over PrintPreview: the first sheet on a white surface between two
// form rulers that show the page in the display unit, "&Finished" and Help.
#include "print/PrintPreview.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QFrame;
class QPushButton;

namespace sk {

class tFormRulerBar;

// The paint surface: the sheet as the engine drew it.
class PreviewSurface : public QWidget {
    Q_OBJECT
public:
    explicit PreviewSurface(QWidget* parent = nullptr);
    void setSheet(QImage sheet);
    const QImage& sheet() const { return sheet_; }

signals:
    void painted();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage sheet_;
};

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreviewForm(QWidget* parent = nullptr);

    // Shows the window modally over `preview` until "&Finished" or its close box; the template's
    // field tables are put back as it closes.
    void run(PrintPreview& preview);
    // The window laid out on its screen, the tables backed up and the sheet drawn, shown without
    // waiting; closing it (done) puts the tables back. run() is present() and then waits.
    void present(PrintPreview& preview);

    PreviewSurface* surface() const { return surface_; }
    tFormRulerBar* ruler(Qt::Orientation orientation) const;
    // The run that drew the shown sheet.
    const RunResult& lastRun() const { return lastRun_; }

    std::function<void(const QString& topic)> help; // "Help"

    void done(int result) override;

private:
    void layOut(const PreviewLayout& layout);
    void loadRulers(const PrintPreview& preview);

    PrintPreview* preview_ = nullptr;
    QFrame* frame_ = nullptr;
    tFormRulerBar* across_ = nullptr;
    tFormRulerBar* down_ = nullptr;
    PreviewSurface* surface_ = nullptr;
    QPushButton* finished_ = nullptr;
    QPushButton* help_ = nullptr;
    RunResult lastRun_;
};

// "Show preview", the one entry of every caller: the busy cursor while the data file is proved
// readable, then the window. False when it was not shown (message 31 or 242 said why).
bool ShowPreview(TPreviewForm& form, PrintPreview& preview, const PreviewRequest& request);

} // namespace sk
