#pragma once
// The barcode artist of the programs: Bitmap bars or barcode fonts from the density table.
#include "barcode/DensCtl.h"
#include "barcode/DigitPictures.h"
#include "render/BarcodeArtist.h"

namespace sk {

class TemplateBarcodeArtist final : public BarcodeArtist {
public:
    explicit TemplateBarcodeArtist(const DensityTable& table)
        : table_(table)
    {
    }
    void draw(QPainter& canvas, const pFastRec& field, const BarcodeDrawRequest& request,
        const DrawState& state) override;
    QSize measure(QPainter* canvas, const pFastRec& field, bool printing, const DrawState& state) override;
    int characterWidthValue(const pFastRec& field, const DrawState& state) override;

private:
    const DensityTable& table_;
    DigitPictureCache upcDigits_; // the digits under UPC/EAN bars, drawn once per font
};

} // namespace sk
