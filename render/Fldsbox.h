#pragma once
// Drawing a field list onto any device at any scale: the design canvas, the preview, the
// printer page and the image export all come through DrawLabelFields.
#include "model/FieldList.h"
#include "render/BarcodeArtist.h"
#include "render/RenderContext.h"

#include <QImage>

#include <map>
#include <memory>
#include <string>

namespace sk {

class Pdf417Maker;
struct Pdf417Settings;

class LabelRenderer {
public:
    LabelRenderer(DrawState& state, BarcodeArtist* barcodes, Pdf417Maker* pdf417);

    // Draws the fields of `list` (every one, or the current one) and stores their measured
    // extents back into the list.
    void DrawLabelFields(const RenderContext& ctx, FieldList& list);

    // Stores the field's right and bottom edge as drawn on the context's device.
    void MeasureField(const RenderContext& ctx, pFastRec& field);

    DrawState& state() { return state_; }

private:
    void drawField(const RenderContext& ctx, pFastRec& field, bool isCurrent);
    void place(const RenderContext& ctx, pFastRec& field);
    void drawText(const RenderContext& ctx, pFastRec& field);
    void drawBarcode(const RenderContext& ctx, pFastRec& field);
    void drawHri(const RenderContext& ctx, const pFastRec& field);
    void drawPdf417(const RenderContext& ctx, pFastRec& field);
    void drawPicture(const RenderContext& ctx, pFastRec& field);
    void drawJournal(const RenderContext& ctx, pFastRec& field);
    void drawGraphic(const RenderContext& ctx, pFastRec& field);
    void drawFieldNumber(const RenderContext& ctx, const pFastRec& field);

    // Device pixels to inches on the context's device.
    double toInchesX(const RenderContext& ctx, double px) const;
    double toInchesY(const RenderContext& ctx, double px) const;
    QFont textFont(const RenderContext& ctx, const pFastRec& field) const;
    // The symbol settings a PDF417 field is measured and drawn with (older templates: fixed ones).
    Pdf417Settings pdf417Settings(const pFastRec& field) const;
    const QImage* picture(const std::string& name);

    DrawState& state_;
    BarcodeArtist* barcodes_;
    Pdf417Maker* pdf417_;
    std::map<std::string, QImage> pictures_; // loaded once per file name
};

// Whether a field is shown only on the design canvas (Dummy or Note).
bool IsDesignOnly(const pFastRec& field);

// Lines of a journal box: greedy breaks at spaces within `widthPx`, as many as fit `heightPx`
// (always at least the first).
std::vector<std::string> JournalLines(const std::string& text, int widthPx, int heightPx, int lineHeight,
                                      const std::function<int(const std::string&)>& measure);

// The picture file a field names: as given, then its bare name in the program directory, then
// in "samples" there. Empty when none exists.
std::filesystem::path FindPicture(const std::string& name, const std::filesystem::path& programDir);

} // namespace sk
