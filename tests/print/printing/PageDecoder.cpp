/*
 * Turns a printed PDF into page images with the external pdftoppm tool and reads barcodes in them
 * with ZXing-C++. rasterisePdf writes grey PNG pages into a temporary folder and loads them in
 * name order. decodeOne converts any image to 8-bit grey and hands its pixel rows to ZXing.
 * cutLabels steps through a LabelGrid, row by row, and cuts each cell with cut, which trims it to
 * the page.
 */
#include "PageDecoder.h"

#include <ZXing/ReadBarcode.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace sk::test {

std::vector<QImage> rasterisePdf(const QString& pdf, int dpi)
{
    std::vector<QImage> pages;
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
            dir.filePath(QStringLiteral("page")) });
    // Waits up to five minutes. A timeout, a failed start or a non-zero exit gives an empty list.
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return pages;
    QStringList files = QDir(dir.path()).entryList({ QStringLiteral("page*.png") }, QDir::Files, QDir::Name);
    for (const QString& f : files)
        pages.emplace_back(dir.filePath(f));
    return pages;
}

FoundBarcode decodeOne(const QImage& image, const std::string& format)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // bytesPerLine is passed as the row stride because QImage pads each row to a 4-byte boundary.
    ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setFormats(ZXing::BarcodeFormatFromString(format));
    // EAN-13 and UPC-A must carry their add-on, so the text includes it, as in "4006381333931
    // 52495".
    hints.setEanAddOnSymbol(format == "EAN-13" || format == "UPC-A" ? ZXing::EanAddOnSymbol::Require
                                                                    : ZXing::EanAddOnSymbol::Ignore);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    FoundBarcode b;
    if (!r.isValid())
        return b;
    const auto& bytes = r.bytes();
    b.format = ZXing::ToString(r.format());
    b.text.assign(bytes.begin(), bytes.end());
    b.top = r.position().topLeft().y;
    b.left = r.position().topLeft().x;
    // The 1 x 1 rectangles at each corner are united into their bounding box.
    for (const auto& corner : r.position())
        b.box |= QRect(corner.x, corner.y, 1, 1);
    return b;
}

std::vector<QImage> cutLabels(const QImage& page, const LabelGrid& g)
{
    std::vector<QImage> out;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c)
            out.push_back(cut(
                page, int(g.left + c * g.pitchX), int(g.top + r * g.pitchY), int(g.width), int(g.height)));
    return out;
}

QImage cut(const QImage& page, int x, int y, int w, int h)
{
    return page.copy(QRect(x, y, w, h) & page.rect());
}

} // namespace sk::test
