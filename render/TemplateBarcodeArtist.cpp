/*
 * Draws and measures barcode fields, choosing the UPC/EAN routine, bitmap character measuring or
 * the font-based drawing path by field type and draw state. Both draw and measure build their
 * BarcodeDrawSetup through setupFor, so density, point size and zoom agree between the size a
 * field is given and the way it is drawn. To measure a UPC/EAN symbol, the full drawing routine
 * runs onto a one-pixel scratch image and its returned layout is used as the size. The digit
 * picture cache is a member, so it persists across every call on one artist.
 */
#include "render/TemplateBarcodeArtist.h"

#include "barcode/BitmapBars.h"
#include "barcode/DrawBarcode.h"
#include "barcode/FontFace.h"
#include "barcode/UpcDraw.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace sk {
namespace {

// Density comes from EffectiveDensity of type, density and the UPS option, and the point size is
// at least 1, so a zero font height still yields a positive symbol height.
BarcodeDrawSetup setupFor(const DensityTable& table, const pFastRec& f, const DrawState& state)
{
    BarcodeDrawSetup s;
    s.table = &table;
    s.type = f.type;
    s.density = EffectiveDensity(int(f.type), int(f.density), f.options.has(UPS));
    s.printerClass = state.printerClass;
    s.sizePoints = std::max(1, f.mainFont.height);
    s.zoom = state.zoom;
    // Off the printer the symbol is drawn at the canvas' own scale, whatever the image says.
    s.screenDpi = state.screenPpi;
    // Bar growth applies only when exporting an image; screen and printer drawing get no
    // adjustment.
    s.barWidthAdjust = state.imageExport ? state.barGrowth : 0;
    return s;
}

// On screen the resolution is the canvas pixels per inch times zoom, e.g. 96 ppi at zoom 1.5 gives
// 144; when printing it is the canvas device resolution, or printerDpi when no canvas is given.
double resolutionFor(const QPainter* canvas, bool printing, const DrawState& state)
{
    if (!printing)
        return state.screenPpi * state.zoom;
    return canvas ? DrawingResolution(*canvas, true, state.zoom) : state.printerDpi;
}

} // namespace

void TemplateBarcodeArtist::draw(
    QPainter& canvas, const pFastRec& f, const BarcodeDrawRequest& r, const DrawState& state)
{
    BarcodeDrawSetup setup = setupFor(table_, f, state);
    // The white-brush flag comes from the request rather than the draw state, so it is set after
    // the shared setup is built.
    setup.canvasBrushWhite = r.canvasBrushWhite;
    if (f.type == FieldType::UpcEan) {
        UpcDrawing how;
        how.x = r.x;
        how.y = r.y;
        how.rotationTenths = r.rotationTenths;
        how.printing = r.printing;
        how.reverse = r.reverse;
        how.bitmapMode = r.bitmap;
        how.charWidthValue = r.widthValue;
        how.humanReadable = r.hri;
        // The UPCE1 option selects number system '1'; otherwise it is '0'.
        how.numberSystem = f.options.has(UPCE1) ? '1' : '0';
        how.readable = f.shownText;
        DrawUpcEan(upcDigits_, canvas, setup, f.printData, how);
        return;
    }
    BarcodeDrawing how;
    how.x = r.x;
    how.y = r.y;
    how.rotationTenths = r.rotationTenths;
    how.printing = r.printing;
    how.reverse = r.reverse;
    how.bitmapMode = r.bitmap;
    how.bearer = r.bearer;
    how.charWidthValue = r.widthValue;
    DrawBarcode(canvas, setup, f.printData, how);
}

QSize TemplateBarcodeArtist::measure(
    QPainter* canvas, const pFastRec& f, bool printing, const DrawState& state)
{
    const BarcodeDrawSetup setup = setupFor(table_, f, state);
    const double r = resolutionFor(canvas, printing, state);
    const int height = SymbolHeightDots(setup.sizePoints, r);
    // UPC/EAN needs a canvas for this path; without one it falls through to the bitmap or
    // no-canvas branches below.
    if (f.type == FieldType::UpcEan && canvas) {
        // The routine measures as it lays the symbol out; drawing it reversed onto nothing.
        QImage scratch(1, 1, QImage::Format_Mono);
        // Dots per metre are the canvas' logical dpi over 0.0254, e.g. 96 dpi gives about 3780, so
        // the scratch image reports the canvas' resolution and the layout is computed at that
        // scale.
        const int dpm = int(std::lround(canvas->device()->logicalDpiX() / 0.0254));
        scratch.setDotsPerMeterX(dpm);
        scratch.setDotsPerMeterY(dpm);
        QPainter probe(&scratch);
        UpcDrawing how;
        how.printing = printing;
        how.reverse = true;
        how.bitmapMode = state.bitmapBarcodes;
        how.charWidthValue = characterWidthValue(f, state);
        how.humanReadable = f.options.has(hriUPC);
        const UpcLayout layout = DrawUpcEan(upcDigits_, probe, setup, f.printData, how);
        return { int(std::lround(layout.width)), int(std::lround(layout.height)) };
    }
    // Zip fields are never measured as bitmap characters; they take the font path even in bitmap
    // mode.
    if (state.bitmapBarcodes && f.type != FieldType::Zip) {
        const CharacterMeasure m = MeasureBitmapCharacters(
            table_, f.type, state.printerClass, setup.density, f.printData, printing, r);
        return { m.total, height };
    }
    // Without a canvas the font width cannot be measured, so only the height is returned.
    if (!canvas)
        return { 0, height };
    const int width = int(std::lround(
        TrueTypeStringWidth(*canvas, setup, printing, f.printData, characterWidthValue(f, state))));
    return { width, height };
}

int TemplateBarcodeArtist::characterWidthValue(const pFastRec& f, const DrawState& state)
{
    // Density is resolved exactly as in setupFor, so this width value matches the one the drawing
    // setup uses.
    const int density = EffectiveDensity(int(f.type), int(f.density), f.options.has(UPS));
    return CharacterWidthValue(table_, int(f.type), density, state.printerClass, state.bitmapBarcodes);
}

} // namespace sk
