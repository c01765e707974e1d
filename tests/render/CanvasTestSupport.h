#pragma once
// What the canvas window tests share: a barcode artist drawing a plain block, and a small label
// of a text, a box and a barcode.
#include "render/BarcodeArtist.h"
#include "render/ui/FieldsForm.h"

#include <QPainter>

#include <cmath>

namespace sk::test {

// Draws every barcode as a solid block 1.2 x 0.4 inch: enough to see where it lies.
class BlockArtist final : public BarcodeArtist {
public:
    void draw(
        QPainter& canvas, const pFastRec& field, const BarcodeDrawRequest& r, const DrawState& state) override
    {
        canvas.fillRect(QRect(QPoint(r.x, r.y), measure(nullptr, field, r.printing, state)),
            r.reverse ? Qt::white : Qt::black);
    }
    QSize measure(QPainter*, const pFastRec&, bool, const DrawState& state) override
    {
        const double ppi = state.screenPpi * state.zoom;
        return { int(std::lround(1.2 * ppi)), int(std::lround(0.4 * ppi)) };
    }
    int characterWidthValue(const pFastRec&, const DrawState&) override { return 0; }
};

// Field 1: "HELLO" at (0.3, 0.3); field 2: a box (2.0, 0.5) 1.0 x 0.8; field 3: a Code 39 at
// (0.5, 1.3).
inline void AddSmallLabel(FieldList& fields)
{
    pFastRec text;
    text.type = FieldType::Text;
    text.data = text.printData = "HELLO";
    text.mainFont.name = "DejaVu Sans";
    text.mainFont.height = 30;
    text.attr.width = 0;
    text.left = 0.3;
    text.top = 0.3;
    fields.appendEntry(text);

    pFastRec box;
    box.type = FieldType::Box;
    box.left = 2.0;
    box.top = 0.5;
    box.width = 1.0;
    box.height = 0.8;
    box.attr.width = 2;
    box.placeSecondCorner();
    fields.appendEntry(box);

    pFastRec code;
    code.type = FieldType::Code39;
    code.data = code.printData = "*123*";
    code.mainFont.height = 20;
    code.hriFont.height = 10;
    code.left = 0.5;
    code.top = 1.3;
    fields.appendEntry(code);
}

} // namespace sk::test
