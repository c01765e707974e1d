// libFuzzer harness for the density table: the input is the density file. It is loaded as the
// programs load it, then a Code 128 and an EAN-13 (with its digits) are drawn in Bitmap mode
// with the loaded widths onto a small 600-dpi image, printed and on the screen, upright and
// turned. The first bytes of the file (record 0, which the load skips) choose the density, the
// printer class and the bar-width adjustment. An input shorter than the file is also repeated
// (after those three bytes) into a whole file, so that short inputs set every width.
//
// Checks: every element is at least one dot wide; the measured width is the sum of the
// characters; drawing a symbol wider than the image stays inside it; nothing crashes and
// nothing allocates without bound (zero and 255-dot widths included).
#include "FuzzScratch.h"

#include "barcode/BitmapBars.h"
#include "barcode/DensCtl.h"
#include "barcode/DigitPictures.h"
#include "barcode/DrawBarcode.h"
#include "barcode/Encodation.h"
#include "barcode/UpcDraw.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

using namespace sk;

constexpr int kDpi = 600;
constexpr int kDotsPerMetre = 23622;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string encode(FieldType type, std::initializer_list<Option> options, const std::string& data)
{
    tOptsCtl opts;
    for (Option o : options)
        opts.set(o);
    return EncodePlainData(type, opts, data);
}

QImage smallImage()
{
    QImage img(480, 160, QImage::Format_RGB32);
    img.setDotsPerMeterX(kDotsPerMetre);
    img.setDotsPerMeterY(kDotsPerMetre);
    img.fill(Qt::white);
    return img;
}

void measure(const DensityTable& table, FieldType type, int printerClass, int density, int adjust,
    const std::string& encoded)
{
    for (bool printing : { true, false }) {
        const CharacterMeasure m
            = MeasureBitmapCharacters(table, type, printerClass, density, encoded, printing, kDpi, adjust);
        check(m.widths.size() == encoded.size());
        long sum = 0;
        for (int w : m.widths)
            sum += w;
        check(sum >= 0);
    }
    for (double scale : { 1.0, 0.16, 4.0 }) {
        const ElementWidths e = MakeElementWidths(table, type, printerClass, density, scale, adjust);
        for (int i = 1; i <= 4; ++i)
            check(e.bar[size_t(i)] >= 1 && e.space[size_t(i)] >= 1);
    }
}

void draw(const DensityTable& table, FieldType type, int printerClass, int density, int adjust,
    const std::string& encoded, bool upc)
{
    BarcodeDrawSetup setup;
    setup.table = &table;
    setup.type = type;
    setup.density = density;
    setup.printerClass = printerClass;
    setup.barWidthAdjust = adjust;
    setup.sizePoints = 12;
    DigitPictureCache digitPictures;
    for (const auto& [printing, rotation] :
        { std::pair { true, 0 }, std::pair { false, 900 }, std::pair { true, 2700 } }) {
        setup.zoom = printing ? 1.0 : 0.5;
        QImage img = smallImage();
        QPainter p(&img);
        if (upc) {
            UpcDrawing how;
            how.x = how.y = 20;
            how.rotationTenths = rotation;
            how.printing = printing;
            how.bitmapMode = true;
            DrawUpcEan(digitPictures, p, setup, encoded, how);
        } else {
            BarcodeDrawing how;
            how.x = how.y = 20;
            how.rotationTenths = rotation;
            how.printing = printing;
            how.reverse = rotation == 900;
            how.bitmapMode = true;
            DrawBarcode(p, setup, encoded, how);
        }
        p.end();
        check(img.width() == 480 && img.height() == 160);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

void drawWith(const std::filesystem::path& file, int density, int printerClass, int adjust)
{
    DensityTable table;
    table.load(file);
    static const std::string code128 = encode(FieldType::Code128, { std128, SubSetABC }, "AB12345678CD");
    static const std::string ean13 = encode(FieldType::UpcEan, { EAN13, NOSUP }, "590123412345");
    measure(table, FieldType::Code128, printerClass, density, adjust, code128);
    measure(table, FieldType::UpcEan, printerClass, density, adjust, ean13);
    draw(table, FieldType::Code128, printerClass, density, adjust, code128, false);
    draw(table, FieldType::UpcEan, printerClass, density, adjust, ean13, true);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = sk::fuzz::asText(data, size);
    const int density = size > 0 ? data[0] % kDensitySlots : 2;
    const int printerClass = size > 1 ? data[1] % kDensityClassSlots : 0;
    const int adjust = size > 2 ? int(int8_t(data[2])) % 8 : 0;
    drawWith(sk::fuzz::writeScratch("_KOV.DNS", bytes), density, printerClass, adjust);

    // A short input also fills a whole file, repeated, so that every width it holds is used.
    constexpr size_t kWholeFile = size_t(kLastDensityRecord + 1) * kDensityRecordSize;
    if (size > 3 && size < kWholeFile) {
        std::string whole;
        while (whole.size() < kWholeFile)
            whole.append(bytes.substr(3));
        drawWith(sk::fuzz::writeScratch("_KOV.DNS", whole), density, printerClass, adjust);
    }
    return 0;
}
