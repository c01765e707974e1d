#pragma once
// Pages of a printed PDF as images, and every barcode on them as an independent decoder reads it.
#include <QImage>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

namespace sk::test {

// Rasterises every page of `pdf` at `dpi` (pdftoppm); empty when it cannot.
std::vector<QImage> rasterisePdf(const QString& pdf, int dpi);

struct FoundBarcode {
    std::string format;
    std::string text;
    int top = 0; // position on the page, for ordering
    int left = 0;
    QRect box; // the corners the decoder found, in the image's pixels
};

// The one barcode of a kind ("Code128", "EAN-13", "Code39", "PDF417", ...) in `image` (EAN-13
// and UPC-A with their add-on)
// (ZXing-C++); an empty text when none reads.
FoundBarcode decodeOne(const QImage& image, const std::string& format);

// A grid of labels on a page, in pixels.
struct LabelGrid {
    double left = 0, top = 0; // first label's corner
    double pitchX = 0, pitchY = 0; // label to label
    double width = 0, height = 0; // one label
    int columns = 1, rows = 1;
};
// Every label of the grid, across each row and then down.
std::vector<QImage> cutLabels(const QImage& page, const LabelGrid& grid);

// The image cut out of `page` (clamped to it).
QImage cut(const QImage& page, int x, int y, int w, int h);

} // namespace sk::test
