#pragma once
// Drawing a field list onto any device at any scale: the design canvas, the preview, the
// printer page and the image export all come through DrawLabelFields.
#include "model/FieldList.h"
#include "render/BarcodeArtist.h"
#include "render/FieldFonts.h"
#include "render/RenderContext.h"

#include <QImage>

#include <map>
#include <memory>
#include <string>

namespace sk {

class Pdf417Maker;
struct Pdf417Request;

// What laying a field out found that the user is told about (worst last).
enum class FieldProblem { None, BadPdfImage, MissingPicture };

// Each field is first laid out (placed by Center/Just and measured: the extent stored back into
// the field), then drawn from those values without changing anything; what the layout found is
// reported once per field, after it was drawn.
class LabelRenderer {
public:
    LabelRenderer(DrawState& state, BarcodeArtist* barcodes, Pdf417Maker* pdf417);

    // Lays out and draws the fields of `list` (every one, or the current one); their measured
    // extents are stored back into the list.
    void DrawLabelFields(const RenderContext& ctx, FieldList& list);

    // Stores the field's right and bottom edge as drawn on the context's device (a PDF417's
    // width and height too, outside the preview). Reports nothing: returns what it found.
    FieldProblem MeasureField(const RenderContext& ctx, pFastRec& field);

    DrawState& state() { return state_; }

private:
    void layOutAndDraw(const RenderContext& ctx, pFastRec& field, bool isCurrent);
    void report(const RenderContext& ctx, const pFastRec& field, FieldProblem problem);

    // Layout: changes the field, draws nothing.
    FieldProblem place(const RenderContext& ctx, pFastRec& field);
    FieldProblem layOut(const RenderContext& ctx, pFastRec& field);

    // Drawing: from the laid-out field, changing nothing.
    void drawField(const RenderContext& ctx, const pFastRec& field) const;
    void drawText(const RenderContext& ctx, const pFastRec& field) const;
    void drawBarcode(const RenderContext& ctx, const pFastRec& field) const;
    void drawHri(const RenderContext& ctx, const pFastRec& field) const;
    void drawPdf417(const RenderContext& ctx, const pFastRec& field) const;
    void drawPicture(const RenderContext& ctx, const pFastRec& field) const;
    void drawJournal(const RenderContext& ctx, const pFastRec& field) const;
    void drawGraphic(const RenderContext& ctx, const pFastRec& field) const;
    void drawFieldNumber(const RenderContext& ctx, const pFastRec& field) const;

    // Device pixels to inches on the context's device.
    double toInchesX(const RenderContext& ctx, double px) const;
    double toInchesY(const RenderContext& ctx, double px) const;
    QFont textFont(const RenderContext& ctx, const pFastRec& field) const;
    // The symbol a PDF417 field is measured and drawn as (older templates: fixed settings).
    Pdf417Request pdf417Request(const pFastRec& field) const;
    // Pixels per image dot of the field's symbol on the design screen.
    double pdf417ScreenScale(const RenderContext& ctx, const pFastRec& field) const;
    // A picture by file name, loaded once (null when there is none).
    const QImage* loadPicture(const std::string& name);
    const QImage* loadedPicture(const std::string& name) const;

    DrawState& state_;
    BarcodeArtist* barcodes_;
    Pdf417Maker* pdf417_;
    std::map<std::string, QImage> pictures_; // loaded once per file name
    mutable FieldFonts fonts_; // drawing keeps the fonts it makes
    // Why the PDF417 symbol of the field being laid out was not made, told with the field's
    // other problems (empty: nothing to tell).
    std::string pdf417Problem_;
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
