/*
 * Builds the dialog's preview image. make sends PDF417 to pdf417, which asks the PDF417 maker for
 * an image stream and frames it with a fixed 24-pixel margin. Other linear types are encoded,
 * falling back to sample data, and passed to linear. linear first draws into a 1×1 probe to learn
 * the symbol size, then draws again into a white image of that size plus a quiet zone. Every image
 * carries the printer class's reference dpi, and the unrotated symbol is turned by the choice's
 * rotation last.
 */
#include "barcode/BarcodePreview.h"

#include "barcode/BitmapBars.h"
#include "barcode/DigitPictures.h"
#include "barcode/DrawBarcode.h"
#include "barcode/Encodation.h"
#include "barcode/FontFace.h"
#include "barcode/PDF32.h"
#include "barcode/UpcDraw.h"

#include <QPainter>

#include <cmath>

namespace sk {
namespace {

QImage whiteImage(int w, int h, int dpi)
{
    // Clamped to at least 1×1, so a measured width of zero still gives a non-null image.
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Converts dots per inch to dots per metre: 300 / 0.0254 ≈ 11811.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

std::string upcSample(const tOptsCtl& o)
{
    // Digit counts match upcDataDigits: 6 for UPC-E/E1, 7 for EAN-8, 12 for EAN-13 and 11 for
    // UPC-A, before any add-on digits are appended.
    std::string digits = o.has(UPCE) || o.has(UPCE1) ? "123457"
        : o.has(EAN8)                                ? "1234567"
        : o.has(EAN13)                               ? "590123412345"
                                                     : "03600029145";
    if (o.has(SUP2))
        digits += "12";
    else if (o.has(SUP5))
        digits += "52495";
    return digits;
}

// Turns the unrotated symbol image a quarter turn at a time, as the field would stand.
QImage rotated(const QImage& image, int degrees)
{
    if (degrees == 0 || image.isNull())
        return image;
    QTransform t;
    // QImage::transformed sizes the result to the turned bounds, so a 90-degree turn swaps width
    // and height.
    t.rotate(degrees);
    return image.transformed(t);
}

} // namespace

std::string PreviewSampleData(FieldType type, const tOptsCtl& options)
{
    switch (type) {
    case FieldType::Code39:
        return "CODE 39";
    case FieldType::UpcEan:
        return upcSample(options);
    case FieldType::Code128:
        if (options.has(UCCtop) || options.has(UCCbot))
            return "00123456789012345675"; // serial shipping container code
        if (options.has(SCC14))
            return "10012345678902";
        if (options.has(EAN128top) || options.has(EAN128bot))
            return "0112345678901231";
        return "Code 128";
    case FieldType::I2of5:
        return "12345670";
    case FieldType::Msi:
        return "1234567";
    case FieldType::Codabar:
        return "A123456B";
    case FieldType::Code93:
        return "CODE 93";
    case FieldType::Zip:
        return "12345";
    case FieldType::Pdf417:
        return "Stikora PDF417";
    default:
        return {};
    }
}

BarcodePreviewMaker::BarcodePreviewMaker()
    : digits_(std::make_unique<DigitPictureCache>())
    , pdf_(std::make_unique<Pdf417Maker>(nullptr))
{
}
BarcodePreviewMaker::~BarcodePreviewMaker() = default;

QImage BarcodePreviewMaker::make(const TBarcodeChoice& choice, const tOptsCtl& options,
    const std::string& data, const DensityTable* table, int printerClass)
{
    const BarcodeChoices& c = choice.choices();
    if (c.symbology == FieldType::Pdf417) {
        QImage image = pdf417(choice, data, printerClass);
        // When real data fails, the sample is tried instead. Empty data stays null here, whereas
        // the linear path falls back to the sample for it.
        if (image.isNull() && !data.empty())
            image = pdf417(choice, PreviewSampleData(c.symbology, options), printerClass);
        return image;
    }
    if (!table || !isLinearBarcodeType(c.symbology))
        return {};
    // An empty encoding is treated as not encodable and replaced by the sample's encoding; if that
    // is empty too, no image is made.
    std::string encoded = data.empty() ? std::string() : EncodePlainData(c.symbology, options, data);
    if (encoded.empty())
        encoded = EncodePlainData(c.symbology, options, PreviewSampleData(c.symbology, options));
    if (encoded.empty())
        return {};
    return rotated(linear(c, options, encoded, *table, printerClass), c.rotation);
}

QImage BarcodePreviewMaker::linear(const BarcodeChoices& c, const tOptsCtl& options,
    const std::string& encoded, const DensityTable& table, int printerClass)
{
    const int dpi = ClassReferenceDpi(printerClass);
    // The density comes from EffectiveDensity, which gets the UPS-shipping flag only for I 2 of 5.
    // Every measurement and drawing below uses this density.
    const int density
        = EffectiveDensity(int(c.symbology), c.density, c.symbology == FieldType::I2of5 && c.upsShipping);
    BarcodeDrawSetup setup;
    setup.table = &table;
    setup.type = c.symbology;
    setup.density = density;
    setup.printerClass = printerClass;
    // UPC/EAN is never drawn below 36 points, so a 24-point choice becomes 36.
    setup.sizePoints = c.symbology == FieldType::UpcEan ? std::max(c.pointSize, 36) : c.pointSize;
    const bool bitmap = c.symbology != FieldType::Zip; // Zip has no bars of its own: its font draws it
    const int v = CharacterWidthValue(table, int(c.symbology), density, printerClass, bitmap);
    const bool upc = c.symbology == FieldType::UpcEan;
    const char numberSystem = options.has(UPCE1) ? '1' : '0';
    const auto upcDrawing = [&](int at) {
        UpcDrawing how;
        how.x = at;
        how.y = at;
        how.printing = true;
        how.bitmapMode = bitmap;
        how.charWidthValue = v;
        how.humanReadable = c.hriUpc;
        how.numberSystem = numberSystem;
        return how;
    };

    int width = 0;
    // The height derived from the point size serves bitmap and TrueType symbols; UPC/EAN replaces
    // it with its laid-out height.
    int height = SymbolHeightDots(setup.sizePoints, dpi);
    {
        // The probe only gives the UPC and TrueType measurements a painter; nothing drawn on it is
        // kept.
        QImage probe = whiteImage(1, 1, dpi);
        QPainter p(&probe);
        if (upc) {
            const UpcLayout layout = DrawUpcEan(*digits_, p, setup, encoded, upcDrawing(0));
            width = int(std::ceil(layout.width));
            height = int(std::ceil(layout.height));
        } else if (bitmap) {
            width = MeasureBitmapCharacters(table, c.symbology, printerClass, density, encoded, true, dpi)
                        .total;
        } else {
            width = int(std::ceil(TrueTypeStringWidth(p, setup, true, encoded, v)));
        }
    }
    // The quiet zone is an eighth of an inch but at least 24 pixels: 37 at 300 dpi, and 24 at 150
    // dpi, where an eighth would be 18.
    const int margin = std::max(dpi / 8, 24);
    QImage image = whiteImage(width + 2 * margin, height + 2 * margin, dpi);
    QPainter p(&image);
    if (upc) {
        DrawUpcEan(*digits_, p, setup, encoded, upcDrawing(margin));
    } else {
        BarcodeDrawing how;
        how.x = margin;
        how.y = margin;
        how.printing = true;
        how.bitmapMode = bitmap;
        how.charWidthValue = v;
        DrawBarcode(p, setup, encoded, how);
    }
    return image;
}

QImage BarcodePreviewMaker::pdf417(const TBarcodeChoice& choice, const std::string& data, int printerClass)
{
    const BarcodeChoices& c = choice.choices();
    const Pdf417Settings s = choice.SavePdf();
    Pdf417Request request;
    request.settings = s;
    request.rotation = c.rotation;
    request.density = c.density;
    request.printerClass = printerClass;
    // Empty data or a refused request gives a null image, which lets make retry with the sample.
    if (data.empty() || !pdf_->MakePdf417Image(request, data).made)
        return {};
    const QImage symbol = QImage::fromData(pdf_->imageStream());
    if (symbol.isNull())
        return {};
    const int margin = 24;
    QImage image = whiteImage(
        symbol.width() + 2 * margin, symbol.height() + 2 * margin, ClassReferenceDpi(printerClass));
    QPainter p(&image);
    p.drawImage(margin, margin, symbol);
    return image;
}

} // namespace sk
