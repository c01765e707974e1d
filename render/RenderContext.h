#pragma once
// What a caller hands to DrawLabelFields, and the drawing state the label canvas and the print
// engine own and rendering only reads.
#include "model/FieldAttr.h"

#include <QColor>

#include <filesystem>
#include <string>

class QPainter;

namespace sk {

class Reporter;

struct RenderContext {
    QPainter* canvas = nullptr;
    bool printing = false; // printer, print preview and image export
    bool erase = false; // draw every field in white
    bool preview = false; // drawing a print-preview page
    bool currentOnly = false; // draw only the current field
    bool includeCurrent = false; // also draw the current and selected fields in a full redraw
    bool overlay = false; // the page overlay's fields: Center/Just use the printable width
    double scaleX = 96.0; // device pixels per inch
    double scaleY = 96.0;
    double offsetX = 0.0; // inches added before scaling
    double offsetY = 0.0;

    // pixel = round((coordinate + offset) x scale)
    int mapX(double x) const;
    int mapY(double y) const;
};

// Drawing state owned by the canvas and the print engine.
struct DrawState {
    int viewMode = 0; // 0 label view, 1 overlay view, 2 preview
    double zoom = 1.0;
    int screenPpi = 96; // screen resolution of the rulers
    bool imageExport = false;
    int exportDpi = 600; // from the printer class while exporting
    int barGrowth = 0; // bar growth of the image export, printer pixels (-25..25)
    double printerScale = 1.0; // printer horizontal dpi / 96, set when a job starts
    int printerDpi = 600; // printer horizontal dpi
    double printTextScale = 1.0;
    bool bitmapBarcodes = true; // false: TrueType barcode fonts
    int printerClass = 0;
    bool showAllFieldNumbers = false;
    bool showImportFieldNumbers = false;
    double printableWidth = 8.0; // inches, for Center/Just on the overlay
    double labelWidth = 4.0; // inches, for Center/Just on a label
    double previewMinLeft = 0.0; // minimum margins of the preview page
    double previewMinTop = 0.0;
    std::string templateVersion; // of the open template
    std::filesystem::path programDir;
    Reporter* reporter = nullptr;
    bool pictureMessageShown = false; // the missing-picture message, once per run on screen
};

// Colours are stored as 24-bit RGB with red in the low byte.
inline QColor toQColor(Rgb rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

} // namespace sk
