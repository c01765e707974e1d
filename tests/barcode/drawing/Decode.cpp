/*
 * Reads a drawn image back with ZXing-C++ by handing its greyscale bytes, row stride included, to
 * ReadBarcode, and builds white images at a chosen resolution, one of which pads an image with a
 * white margin while keeping its dpi.
 */
#include "barcode/drawing/Decode.h"

#include <ZXing/ReadBarcode.h>

#include <QPainter>

namespace sk::test {

Decoded decodeImage(const QImage& image, bool code39Extended, bool withAddOn)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(false);
    hints.setTryRotate(true);
    hints.setTryDownscale(false);
    hints.setTryCode39ExtendedMode(code39Extended);
    hints.setReturnCodabarStartEnd(true);
    // Rotated images are tried, Codabar keeps its start and stop letters, and an EAN add-on is
    // either required or ignored.
    hints.setEanAddOnSymbol(withAddOn ? ZXing::EanAddOnSymbol::Require : ZXing::EanAddOnSymbol::Ignore);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    Decoded d;
    d.ok = r.isValid();
    if (!d.ok)
        return d;
    d.format = ZXing::ToString(r.format());
    const auto& bytes = r.bytes();
    d.text.assign(bytes.begin(), bytes.end());
    d.symbologyId = r.symbologyIdentifier();
    return d;
}

QImage blankImage(int w, int h, int dpi)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Dots per metre from dots per inch, rounded: 600 dpi gives 23622.
    const int dpm = int(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

QImage withMargin(const QImage& image, int margin)
{
    QImage out = blankImage(
        image.width() + 2 * margin, image.height() + 2 * margin, int(image.dotsPerMeterX() * 0.0254 + 0.5));
    QPainter p(&out);
    p.drawImage(margin, margin, image);
    return out;
}

} // namespace sk::test
