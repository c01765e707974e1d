#pragma once
// The symbol the barcode dialog shows for its current choices: the data through the check
// characters and the encodation of the chosen symbology, drawn by the same barcode drawing as
// a printed label (Bitmap bars, the UPC/EAN routine, the PDF417 encoder image) at the printer
// class's reference resolution.
#include "barcode/Bcfntctl.h"
#include "barcode/DensCtl.h"

#include <QImage>

#include <memory>
#include <string>

namespace sk {

class DigitPictureCache;
class Pdf417Maker;

// Data that shows a symbology when the field has none (UPC/EAN: fits the variant and add-on).
std::string PreviewSampleData(FieldType type, const tOptsCtl& options);

class BarcodePreviewMaker {
public:
    BarcodePreviewMaker();
    ~BarcodePreviewMaker();
    BarcodePreviewMaker(const BarcodePreviewMaker&) = delete;
    BarcodePreviewMaker& operator=(const BarcodePreviewMaker&) = delete;

    // The symbol of `data` (the sample when empty or not encodable) for the choices, with a quiet
    // zone; a null image when nothing can be drawn (no density table, or the data does not encode).
    QImage make(const TBarcodeChoice& choice, const tOptsCtl& options, const std::string& data,
        const DensityTable* table, int printerClass);

private:
    QImage linear(const BarcodeChoices& c, const tOptsCtl& options, const std::string& encoded,
        const DensityTable& table, int printerClass);
    QImage pdf417(const TBarcodeChoice& choice, const std::string& data, int printerClass);

    std::unique_ptr<DigitPictureCache> digits_;
    std::unique_ptr<Pdf417Maker> pdf_;
};

} // namespace sk
