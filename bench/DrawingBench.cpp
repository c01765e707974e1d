// Drawing barcodes into a 600-dpi image, symbols per second, side by side with libzint's own
// encode-and-raster of the same data (Code 128, EAN-13 with its digits, 300-byte PDF417).
// Ours: check characters, encodation and Bitmap bars (PDF417: encoder calls, bitmap, picture)
// drawn onto a fresh image the size of the symbol, as one label's barcode is drawn.
#include "barcode/BitmapBars.h"
#include "barcode/DensCtl.h"
#include "barcode/DigitPictures.h"
#include "barcode/DrawBarcode.h"
#include "barcode/Encodation.h"
#include "barcode/FontFace.h"
#include "barcode/PDF32.h"
#include "barcode/UpcDraw.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

using namespace sk;

constexpr int kDpi = 600;
constexpr int kDotsPerMetre = 23622;

const DensityTable& table()
{
    static const DensityTable t = [] {
        DensityTable d;
        d.load(std::string(SK_PROGRAM_DIR) + "/_KOV.DNS");
        return d;
    }();
    return t;
}

// A fresh 600-dpi image; `white` when the drawing does not paint every pixel itself.
QImage canvas(int w, int h, bool white)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.setDotsPerMeterX(kDotsPerMetre);
    img.setDotsPerMeterY(kDotsPerMetre);
    if (white)
        img.fill(Qt::white);
    return img;
}

std::string encode(FieldType type, std::initializer_list<Option> options, const std::string& data)
{
    tOptsCtl opts;
    for (Option o : options)
        opts.set(o);
    return EncodePlainData(type, opts, data);
}

std::string pdfData()
{
    std::mt19937 rng(5);
    std::string s;
    for (int i = 0; i < 300; ++i)
        s += char('A' + rng() % 26);
    return s;
}

const std::string kCode128Data = "AB12345678CD";
const std::string kEan13Data = "590123412345";

void Ours_Code128(benchmark::State& state)
{
    BarcodeDrawSetup setup;
    setup.table = &table();
    setup.type = FieldType::Code128;
    BarcodeDrawing printedBars;
    printedBars.printing = true;
    printedBars.bitmapMode = true;
    for (auto _ : state) {
        const std::string encoded = encode(FieldType::Code128, { std128, SubSetABC }, kCode128Data);
        const int width
            = MeasureBitmapCharacters(table(), FieldType::Code128, 0, 2, encoded, true, kDpi).total;
        QImage img = canvas(width, SymbolHeightDots(36, kDpi), false); // spaces are painted
        QPainter p(&img);
        DrawBarcode(p, setup, encoded, printedBars);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

// The same Code 128 in TrueType mode: the string set in the generated barcode font.
void Ours_Code128_TrueType(benchmark::State& state)
{
    BarcodeDrawSetup setup;
    setup.table = &table();
    setup.type = FieldType::Code128;
    const int v = CharacterWidthValue(table(), int(FieldType::Code128), 2, 0, false);
    BarcodeDrawing printedGlyphs;
    printedGlyphs.printing = true;
    printedGlyphs.charWidthValue = v;
    for (auto _ : state) {
        const std::string encoded = encode(FieldType::Code128, { std128, SubSetABC }, kCode128Data);
        QImage img = canvas(1, 1, false);
        int width = 0;
        {
            QPainter probe(&img);
            width = int(TrueTypeStringWidth(probe, setup, true, encoded, v)) + 1;
        }
        img = canvas(width, SymbolHeightDots(36, kDpi), true);
        QPainter p(&img);
        DrawBarcode(p, setup, encoded, printedGlyphs);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

void Ours_Ean13(benchmark::State& state)
{
    BarcodeDrawSetup setup;
    setup.table = &table();
    setup.type = FieldType::UpcEan;
    DigitPictureCache digitPictures; // kept by the renderer from label to label
    for (auto _ : state) {
        const std::string encoded = encode(FieldType::UpcEan, { EAN13, NOSUP }, kEan13Data);
        const int width
            = MeasureBitmapCharacters(table(), FieldType::UpcEan, 0, 2, encoded, true, kDpi).total;
        QImage img = canvas(width + 120, SymbolHeightDots(36, kDpi) + 120, true);
        QPainter p(&img);
        UpcDrawing how;
        how.x = 60;
        how.printing = true;
        how.bitmapMode = true;
        how.humanReadable = std::getenv("NOHRI") == nullptr;
        DrawUpcEan(digitPictures, p, setup, encoded, how);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

// Each label's symbol differs (a serial in its last characters): the maker keeps only the last
// symbol, so a repeat of the same data would not be encoded again.
void nextLabel(std::string& data, unsigned& serial)
{
    const std::string digits = std::to_string(100000 + serial++ % 900000);
    data.replace(data.size() - digits.size(), digits.size(), digits);
}

void Ours_Pdf417(benchmark::State& state)
{
    Pdf417Maker maker(nullptr);
    std::string data = pdfData();
    unsigned serial = 0;
    const Pdf417Request request { { 1003, 20, 1003, 0, 0 }, 0, 2, 0 };
    const PdfDetails details = maker.MakePdf417Image(request, data).details; // the image's size
    Pdf417Placement onPrinter;
    onPrinter.printing = true;
    for (auto _ : state) {
        nextLabel(data, serial);
        QImage img = canvas(details.imageWidth, details.imageHeight, false); // the picture covers it
        QPainter p(&img);
        maker.DrawPdf417(p, onPrinter, request, data);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

// zint at the same module widths: 6 dots (Code 128 and EAN-13 Medium at 600 dpi is 6 and 8;
// zint's raster scale s gives 2 × s pixels per module) and 5 dots for PDF417.
void Zint(
    benchmark::State& state, int symbology, std::string data, float scale, float height, bool varying = false)
{
    unsigned serial = 0;
    for (auto _ : state) {
        if (varying)
            nextLabel(data, serial);
        zint_symbol* s = ZBarcode_Create();
        s->symbology = symbology;
        s->scale = scale;
        s->height = height;
        ZBarcode_Encode_and_Buffer(
            s, reinterpret_cast<const unsigned char*>(data.data()), int(data.size()), 0);
        benchmark::DoNotOptimize(s->bitmap);
        ZBarcode_Delete(s);
    }
    state.SetItemsProcessed(state.iterations());
}

void Zint_Code128(benchmark::State& state)
{
    Zint(state, BARCODE_CODE128, kCode128Data, 3.0f, 50);
}
void Zint_Ean13(benchmark::State& state)
{
    Zint(state, BARCODE_EANX, kEan13Data, 4.0f, 37.5f);
}
void Zint_Pdf417(benchmark::State& state)
{
    Zint(state, BARCODE_PDF417, pdfData(), 2.5f, 0, true);
}

} // namespace

BENCHMARK(Ours_Code128);
BENCHMARK(Zint_Code128);
BENCHMARK(Ours_Code128_TrueType);
BENCHMARK(Ours_Ean13);
BENCHMARK(Zint_Ean13);
BENCHMARK(Ours_Pdf417);
BENCHMARK(Zint_Pdf417);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QFontDatabase::addApplicationFont(QString::fromLatin1(SK_PROGRAM_DIR "/OCRBMARG.ttf"));
    QFontDatabase::addApplicationFont(QString::fromLatin1(SK_PROGRAM_DIR "/")
        + QString::fromStdString(BarcodeFontFileName(int(FieldType::Code128), 2, 0))
        + QStringLiteral(".ttf"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
