// Reads back a printed page of the printing benchmark: the Code 128 of every label of its 30-up
// sheet (2.625 x 1 in labels, 3 x 10 on US Letter), one line per label across each row and then
// down, an empty line where none reads. An independent decoder (ZXing-C++) does the reading.
//
//   decode_print_page <page.png>        the page as pdftoppm rasterised it (any resolution)
#include <ZXing/ReadBarcode.h>

#include <QImage>

#include <cstdio>
#include <string>

namespace {

constexpr int kColumns = 3;
constexpr int kRows = 10;
constexpr double kLeft = 0.1875, kTop = 0.5; // first label's corner, inches
constexpr double kPitchX = 2.75, kPitchY = 1.0;
constexpr double kWidth = 2.625, kHeight = 1.0;
constexpr double kPageWidth = 8.5;

std::string decode(const QImage& label)
{
    ZXing::ImageView view(
        label.constBits(), label.width(), label.height(), ZXing::ImageFormat::Lum, int(label.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setFormats(ZXing::BarcodeFormat::Code128);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    if (!r.isValid())
        return {};
    const auto& bytes = r.bytes();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: decode_print_page <page.png>\n");
        return 2;
    }
    const QImage page = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_Grayscale8);
    if (page.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const double dpi = page.width() / kPageWidth;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const QRect cell(int((kLeft + c * kPitchX) * dpi), int((kTop + r * kPitchY) * dpi),
                int(kWidth * dpi), int(kHeight * dpi));
            std::printf("%s\n", decode(page.copy(cell & page.rect())).c_str());
        }
    return 0;
}
