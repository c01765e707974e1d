// Drawing barcodes into a 600-dpi image, symbols per second, side by side with libzint's own
// encode-and-raster of the same data in the same run: every symbology of the catalogue, in
// Bitmap mode and in TrueType mode. Ours does what printing one label's barcode does: check
// characters and encodation, the symbol measured on the page's painter, a fresh image the
// symbol's size, the symbol drawn into it (PDF417: the encoder calls, measured, then drawn).
// The run ends with a table of the medians and the ratios to zint.
#include "barcode/DensCtl.h"
#include "barcode/Encodation.h"
#include "barcode/FontFace.h"
#include "barcode/PDF32.h"
#include "render/TemplateBarcodeArtist.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace sk;

constexpr int kDpi = 600;
constexpr int kDotsPerMetre = 23622;
constexpr int kUpcMargin = 60; // room for the digits left and right of the bars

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
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.setDotsPerMeterX(kDotsPerMetre);
    img.setDotsPerMeterY(kDotsPerMetre);
    if (white)
        img.fill(Qt::white);
    return img;
}

// One symbology of the catalogue with its data, and zint's symbology for the same symbol.
struct Symbology {
    const char* name;
    FieldType type;
    std::vector<Option> options;
    std::string data; // as the field holds it; zint gets the same characters
    int zintSymbology;
    int zintOption2 = 0;
};

std::string pdfData()
{
    std::mt19937 rng(5);
    std::string s;
    for (int i = 0; i < 300; ++i)
        s += char('A' + rng() % 26);
    return s;
}

const std::vector<Symbology>& catalogue()
{
    static const std::vector<Symbology> all = {
        { "Code 39", FieldType::Code39, {}, "AB12345678CD", BARCODE_CODE39 },
        { "EAN-13", FieldType::UpcEan, { EAN13, NOSUP, hriUPC }, "590123412345", BARCODE_EANX },
        { "Code 128", FieldType::Code128, { std128, SubSetABC }, "AB12345678CD", BARCODE_CODE128 },
        { "I 2of5", FieldType::I2of5, { stdI25 }, "1234567890", BARCODE_C25INTER },
        { "MSI", FieldType::Msi, { M0 }, "1234567890", BARCODE_MSI_PLESSEY, 1 },
        { "Codabar", FieldType::Codabar, {}, "A1234567890B", BARCODE_CODABAR },
        { "Code 93", FieldType::Code93, {}, "AB12345678CD", BARCODE_CODE93 },
        { "Zip", FieldType::Zip, {}, "12345678901", BARCODE_POSTNET },
        { "PDF417", FieldType::Pdf417, {}, pdfData(), BARCODE_PDF417 },
    };
    return all;
}

// Each PDF417 label's symbol differs (a serial in its last characters), for ours and for zint:
// the maker keeps the last symbol for the field's drawing after its sizing.
void nextLabel(std::string& data, unsigned& serial)
{
    const std::string digits = std::to_string(100000 + serial++ % 900000);
    data.replace(data.size() - digits.size(), digits.size(), digits);
}

pFastRec fieldOf(const Symbology& s)
{
    pFastRec f;
    f.type = s.type;
    f.density = Density::Medium;
    for (Option o : s.options)
        f.options.set(o);
    f.mainFont.height = s.type == FieldType::Zip ? 19 : 36;
    return f;
}

DrawState printerState(bool bitmap)
{
    DrawState state;
    state.printerDpi = kDpi;
    state.printerClass = 0;
    state.bitmapBarcodes = bitmap;
    return state;
}

// The size in dots of our symbol in Bitmap mode, as zint is asked to match it (measured here:
// the benchmarks run in any order).
QSize ourBitmapSize(const Symbology& s)
{
    TemplateBarcodeArtist artist(table());
    pFastRec field = fieldOf(s);
    tOptsCtl options;
    for (Option o : s.options)
        options.set(o);
    field.printData = EncodePlainData(s.type, options, s.data);
    QImage probe = canvas(1, 1, true);
    QPainter page(&probe);
    return artist.measure(&page, field, true, printerState(true));
}

// What a symbol is drawn onto.
enum class Ground {
    FreshImage, // a new image per symbol; the field paints its own dots (see below)
    WhiteImage, // a new image per symbol filled white, glyphs drawn transparent over it
    Page, // one white image kept from label to label, as printing draws onto a page it cleared
};

// Dots of `img` still `colour` after drawing.
int dotsOf(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        n += int(std::count(line, line + img.width(), colour));
    }
    return n;
}

// On a fresh image the field is drawn as one whose fill is a colour: Bitmap bars paint their
// spaces in any case, and TrueType glyphs (and Zip's in both modes) then sit on a white cell
// written with them, so the image needs no white first. UPC/EAN's digits and margins are not
// part of a cell: its image is filled white first and the field drawn transparent. The
// `unpainted` counter gives the dots a fresh image would have left as they were.
void OursLinear(benchmark::State& bench, const Symbology& s, bool bitmap, Ground ground)
{
    TemplateBarcodeArtist artist(table());
    const DrawState state = printerState(bitmap);
    pFastRec field = fieldOf(s);
    const bool upc = s.type == FieldType::UpcEan;
    const int margin = upc ? kUpcMargin : 0;
    const bool white = ground == Ground::WhiteImage || upc;
    BarcodeDrawRequest request;
    request.x = margin;
    request.bitmap = bitmap;
    request.printing = true;
    request.canvasBrushWhite = ground != Ground::FreshImage || upc;
    request.widthValue = artist.characterWidthValue(field, state);
    request.hri = upc;
    request.densityA = 11; // UPC/EAN layout values of density Medium
    request.densityB = 10;
    QImage probe = canvas(1, 1, true); // the page's painter, where a field is measured
    QPainter pageProbe(&probe);
    tOptsCtl options;
    for (Option o : s.options)
        options.set(o);
    auto imageSize = [&](QSize symbol) {
        return QSize(symbol.width() + 2 * margin, symbol.height() + (upc ? 2 * margin : 0));
    };
    field.printData = EncodePlainData(s.type, options, s.data);
    QSize size = artist.measure(&pageProbe, field, true, state);
    QImage labelPage;
    if (ground == Ground::Page)
        labelPage = canvas(imageSize(size).width(), imageSize(size).height(), true);
    if (ground == Ground::FreshImage && !white) {
        constexpr QRgb kMarker = 0xFFFF00FF;
        QImage check = canvas(imageSize(size).width(), imageSize(size).height(), false);
        check.fill(kMarker);
        QPainter p(&check);
        artist.draw(p, field, request, state);
        p.end();
        bench.counters["unpainted"] = dotsOf(check, kMarker);
    }
    for (auto _ : bench) {
        field.printData = EncodePlainData(s.type, options, s.data);
        size = artist.measure(&pageProbe, field, true, state);
        QImage img = ground == Ground::Page
            ? QImage()
            : canvas(imageSize(size).width(), imageSize(size).height(), white);
        QPainter p(ground == Ground::Page ? &labelPage : &img);
        artist.draw(p, field, request, state);
        p.end();
        benchmark::DoNotOptimize(ground == Ground::Page ? labelPage.constBits() : img.constBits());
    }
    bench.SetItemsProcessed(bench.iterations());
    bench.counters["w"] = size.width();
    bench.counters["h"] = size.height();
}

void OursPdf417(benchmark::State& bench, const Symbology& s)
{
    Pdf417Maker maker(nullptr);
    std::string data = s.data;
    unsigned serial = 0;
    const Pdf417Request request { { 1003, 20, 1003, 0, 0 }, 0, 2, 0 };
    Pdf417Placement onPrinter;
    onPrinter.printing = true;
    PdfDetails details {};
    for (auto _ : bench) {
        nextLabel(data, serial);
        details = maker.MakePdf417Image(request, data).details; // measured, then drawn
        QImage img = canvas(details.imageWidth, details.imageHeight, false); // the picture covers it
        QPainter p(&img);
        maker.DrawPdf417(p, onPrinter, request, data);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
    bench.SetItemsProcessed(bench.iterations());
    bench.counters["w"] = details.imageWidth;
    bench.counters["h"] = details.imageHeight;
}

zint_symbol* zintSymbol(const Symbology& s, float scale, float height)
{
    zint_symbol* z = ZBarcode_Create();
    z->symbology = s.zintSymbology;
    z->option_2 = s.zintOption2;
    z->scale = scale;
    if (height > 0)
        z->height = height;
    if (s.type != FieldType::UpcEan)
        z->show_hrt = 0; // ours draws the text under the bars only for UPC/EAN
    return z;
}

// zint's encode-and-raster of the same data, its raster scaled to the size of our symbol (zint's
// scale s gives 2 × s pixels per module; the height is in modules).
void Zint(benchmark::State& bench, const Symbology& s)
{
    const QSize ours = s.type == FieldType::Pdf417 ? QSize() : ourBitmapSize(s);
    const std::string& data0 = s.data;
    float scale = 1, height = 0;
    {
        zint_symbol* probe = zintSymbol(s, 1, 0);
        ZBarcode_Encode(probe, reinterpret_cast<const unsigned char*>(data0.data()), int(data0.size()));
        if (s.type == FieldType::Pdf417) {
            scale = 2.5f; // 5-dot modules, as ours at density Medium on a 600-dpi class
        } else if (probe->width > 0) {
            scale = std::max(0.5f, std::round(2.0f * ours.width() / (2.0f * probe->width)) / 2.0f);
            if (s.type != FieldType::Zip)
                height = float(ours.height()) / (2.0f * scale);
        }
        ZBarcode_Delete(probe);
    }
    std::string data = data0;
    unsigned serial = 0;
    int w = 0, h = 0;
    for (auto _ : bench) {
        if (s.type == FieldType::Pdf417)
            nextLabel(data, serial);
        zint_symbol* z = zintSymbol(s, scale, height);
        ZBarcode_Encode_and_Buffer(
            z, reinterpret_cast<const unsigned char*>(data.data()), int(data.size()), 0);
        benchmark::DoNotOptimize(z->bitmap);
        w = z->bitmap_width;
        h = z->bitmap_height;
        ZBarcode_Delete(z);
    }
    bench.SetItemsProcessed(bench.iterations());
    bench.counters["w"] = w;
    bench.counters["h"] = h;
}

// Collects the medians and prints the table of ratios after the run.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const auto it = run.counters.find("items_per_second");
            if (it != run.counters.end())
                medians_[run.run_name.function_name] = it->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n| Symbol | Bitmap/s | TrueType/s | TrueType on the page/s | TrueType, white image "
                    "first/s | zint/s | Bitmap ÷ zint | TrueType ÷ zint | on the page ÷ zint | white first ÷ "
                    "zint |\n|---|---|---|---|---|---|---|---|---|---|\n");
        for (const Symbology& s : catalogue()) {
            const double bitmap = value(s, "Bitmap"), trueType = value(s, "TrueType"),
                         page = value(s, "TrueType on the page"),
                         white = value(s, "TrueType, white image first"), zint = value(s, "zint");
            auto ratio = [zint](double v) { return zint > 0 ? v / zint : 0; };
            std::printf("| %s | %.0f | %.0f | %.0f | %.0f | %.0f | %.2f | %.2f | %.2f | %.2f |\n", s.name,
                bitmap, trueType, page, white, zint, ratio(bitmap), ratio(trueType), ratio(page),
                ratio(white));
        }
    }

private:
    double value(const Symbology& s, const char* column) const
    {
        const auto it = medians_.find(std::string(s.name) + "/" + column);
        return it == medians_.end() ? 0 : it->second;
    }
    std::map<std::string, double> medians_;
};

void registerAll()
{
    for (const Symbology& s : catalogue()) {
        const std::string name = s.name;
        if (s.type == FieldType::Pdf417) {
            // The same symbol in either mode.
            for (const char* mode : { "Bitmap", "TrueType" })
                benchmark::RegisterBenchmark(
                    (name + "/" + mode).c_str(), [&s](benchmark::State& b) { OursPdf417(b, s); });
        } else {
            benchmark::RegisterBenchmark((name + "/Bitmap").c_str(),
                [&s](benchmark::State& b) { OursLinear(b, s, true, Ground::FreshImage); });
            benchmark::RegisterBenchmark((name + "/TrueType").c_str(),
                [&s](benchmark::State& b) { OursLinear(b, s, false, Ground::FreshImage); });
            benchmark::RegisterBenchmark((name + "/TrueType on the page").c_str(),
                [&s](benchmark::State& b) { OursLinear(b, s, false, Ground::Page); });
            benchmark::RegisterBenchmark((name + "/TrueType, white image first").c_str(),
                [&s](benchmark::State& b) { OursLinear(b, s, false, Ground::WhiteImage); });
        }
        benchmark::RegisterBenchmark((name + "/zint").c_str(), [&s](benchmark::State& b) { Zint(b, s); });
    }
}

void registerFonts()
{
    const QString dir = QString::fromLatin1(SK_PROGRAM_DIR "/");
    QFontDatabase::addApplicationFont(dir + QStringLiteral("OCRBMARG.ttf"));
    for (const Symbology& s : catalogue())
        if (s.type != FieldType::Pdf417)
            QFontDatabase::addApplicationFont(dir
                + QString::fromStdString(BarcodeFontFileName(int(s.type), 2, 0)) + QStringLiteral(".ttf"));
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    registerFonts();
    // Medians of 5 unless the command line says otherwise, the repetitions of all the symbols
    // run in a random order, so that a spell of load on the machine falls on ours and zint's
    // alike rather than on one column.
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven = repetitionsGiven || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(aggregates);
        args.push_back(interleaving);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    registerAll();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
