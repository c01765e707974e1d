#pragma once
// "Imagesetting Options": the bar growth in printer pixels and "Save As TIF", over
// ImagesetOptions (print/ImagesetOutput.h), which holds every rule.
#include "print/ImagesetOutput.h"

#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;
class QSpinBox;

namespace sk {

class TImgSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit TImgSetDlg(QWidget* parent = nullptr);

    // Shows the dialog modally over `options`; what "Save As TIF" did last (NoFile when the
    // dialog was closed without it).
    ImagesetResult run(ImagesetOptions& options);

    // The save dialog of "Save As TIF" with its filter; the chosen file, none when cancelled.
    // Tests answer it; without it the desktop's file dialog is shown.
    std::function<std::optional<QString>(const QString& filter)> askFile;

private:
    void saveAsTif();

    ImagesetOptions* options_ = nullptr;
    ImagesetResult result_ = ImagesetResult::NoFile;
    QSpinBox* barGrowth_ = nullptr;
    QPushButton* saveAsTif_ = nullptr;
};

} // namespace sk
