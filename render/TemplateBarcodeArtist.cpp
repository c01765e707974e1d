#include "render/TemplateBarcodeArtist.h"

#include "barcode/BitmapBars.h"
#include "barcode/DrawBarcode.h"
#include "barcode/FontFace.h"

#include <QPainter>

#include <cmath>

namespace sk {
namespace {

BarcodeDrawSetup setupFor(const DensityTable& table, const pFastRec& f, const DrawState& state)
{
    BarcodeDrawSetup s;
    s.table = &table;
    s.type = f.type;
    s.density = EffectiveDensity(int(f.type), int(f.density), f.options.has(UPS));
    s.printerClass = state.printerClass;
    s.sizePoints = std::max(1, f.mainFont.height);
    s.zoom = state.zoom;
    s.barWidthAdjust = state.imageExport ? state.barGrowth : 0;
    return s;
}

double resolutionFor(const QPainter* canvas, bool printing, const DrawState& state)
{
    if (canvas)
        return DrawingResolution(*canvas, printing, state.zoom);
    return printing ? state.printerDpi : state.screenPpi * state.zoom;
}

} // namespace

void TemplateBarcodeArtist::draw(QPainter& canvas, const pFastRec& f, const BarcodeDrawRequest& r,
                                 const DrawState& state)
{
    const BarcodeDrawSetup setup = setupFor(table_, f, state);
    DrawBarcode(canvas, setup, r.x, r.y, r.reverse, r.bitmap, r.bearer, r.printing, f.printData, r.widthValue,
                r.rotationTenths);
}

QSize TemplateBarcodeArtist::measure(QPainter* canvas, const pFastRec& f, bool printing, const DrawState& state)
{
    const BarcodeDrawSetup setup = setupFor(table_, f, state);
    const double r = resolutionFor(canvas, printing, state);
    const int height = SymbolHeightDots(setup.sizePoints, r);
    if (state.bitmapBarcodes && f.type != FieldType::Zip) {
        const CharacterMeasure m = MeasureBitmapCharacters(table_, f.type, state.printerClass, setup.density,
                                                           f.printData, printing, r);
        return {m.total, height};
    }
    if (!canvas)
        return {0, height};
    const int width = int(std::lround(TrueTypeStringWidth(*canvas, setup, printing, f.printData, f.attr.width)));
    return {width, height};
}

int TemplateBarcodeArtist::characterWidthValue(const pFastRec& f, const DrawState& state)
{
    return CharacterWidthValue(table_, int(f.type), int(f.density), state.printerClass, state.bitmapBarcodes);
}

} // namespace sk
