#pragma once
// The imagesetting output: one label drawn into a 2400 x 1200 bitmap at the printer's resolution
// (at most 1200 dpi), with bar growth on the barcodes, saved as a TIFF file.
#include "model/FieldList.h"
#include "print/PrintJob.h"
#include "render/Fldsbox.h"

#include <QImage>
#include <QString>

#include <functional>
#include <string>

namespace sk {

inline constexpr int kImagesetWidth = 2400;
inline constexpr int kImagesetHeight = 1200;
inline constexpr const char* kImagesetMismatchQuestion
    = "Printer Resolution and Printer Class setting do not match. Continue?";

struct ImagesetRequest {
    int printerDpi = 600;
    int printerClass = 0;
    int barGrowth = 0; // the template's Correction, -25..25
    double labelWidth = 0.0; // the form's label width, inches: Center and Just place against it
};

// Draws the label fields into the export bitmap. `ask` is put the mismatch question when the
// drawing resolution differs from the printer class's; a "no" gives a null image.
QImage RenderImagesetLabel(const ImagesetRequest& request, FieldList& labels, LabelRenderer& renderer,
    FieldPreparer& preparer, const std::function<bool(const std::string&)>& ask);

// Saves the bitmap as a TIFF file, written beside it and renamed into place; false (with the
// reason in `error`) when it cannot be written, an older file then staying as it was.
bool SaveImagesetTif(const QImage& image, const QString& file, QString* error = nullptr);

} // namespace sk
