/*
 * Edits the bar growth of an ImagesetOptions and runs its "Save As TIF" step. run() points
 * options_ at the caller's object only while exec() runs, preloads the spin box and starts result_
 * at NoFile. Each click writes the spin box back, lets SaveAsTifClick obtain a path through a
 * callback, and closes the dialog only on Written or Declined.
 */
#include "print/ui/ImgSetDlg.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sk {

TImgSetDlg::TImgSetDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TImgSetDlg"));
    setWindowTitle(QStringLiteral("Imagesetting Options"));

    const QString growthCaption = QStringLiteral("Bar Growth Pixels (+/-)");
    barGrowth_ = new QSpinBox;
    // QSpinBox clamps, so a stored growth outside these bounds shows as the nearest limit.
    barGrowth_->setRange(kMinBarGrowth, kMaxBarGrowth);
    barGrowth_->setAccessibleName(growthCaption);
    barGrowth_->setObjectName(growthCaption);
    auto* growthLabel = new QLabel(growthCaption);
    growthLabel->setBuddy(barGrowth_);

    const QString saveCaption = QStringLiteral("Save As TIF");
    saveAsTif_ = new QPushButton(saveCaption);
    saveAsTif_->setAccessibleName(saveCaption);
    saveAsTif_->setObjectName(saveCaption);
    saveAsTif_->setDefault(true);
    connect(saveAsTif_, &QPushButton::clicked, this, [this] { saveAsTif(); });

    auto* growthRow = new QHBoxLayout;
    growthRow->addWidget(growthLabel);
    growthRow->addWidget(barGrowth_);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(saveAsTif_);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(growthRow);
    layout->addSpacing(8);
    layout->addLayout(buttonRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ImagesetResult TImgSetDlg::run(ImagesetOptions& options)
{
    options_ = &options;
    result_ = ImagesetResult::NoFile;
    barGrowth_->setValue(options.barGrowth());
    exec();
    // Cleared after exec(), so a click arriving with no run in progress hits the guard in
    // saveAsTif.
    options_ = nullptr;
    return result_;
}

void TImgSetDlg::saveAsTif()
{
    if (!options_)
        return;
    // The growth is stored before the save, so it is kept even when no file gets written.
    options_->setBarGrowth(barGrowth_->value());
    result_ = options_->SaveAsTifClick([this]() -> std::optional<std::filesystem::path> {
        const QString filter = QString::fromLatin1(kTifFileFilter);
        // A test's askFile takes precedence over the desktop dialog; an empty name counts as
        // cancelled, as getSaveFileName returns empty on cancel.
        const std::optional<QString> chosen = askFile ? askFile(filter)
                                                      : std::optional<QString>(QFileDialog::getSaveFileName(
                                                          this, QStringLiteral("Save As TIF"), {}, filter));
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        // encodeName gives the local 8-bit file-name encoding, so non-ASCII names reach the
        // filesystem path intact.
        return std::filesystem::path(QFile::encodeName(*chosen).toStdString());
    });
    // Without a file (save dialog cancelled, or the file could not be written) the dialog stays
    // up for another name.
    if (result_ == ImagesetResult::Written || result_ == ImagesetResult::Declined)
        accept();
}

} // namespace sk
