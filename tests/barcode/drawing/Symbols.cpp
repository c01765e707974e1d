/*
 * Builds the drawing tests' inputs and images. encodeField runs the data through the
 * check-character step twice, once for the symbol form and once for the readable form, and takes
 * the encoded string from the unmodified data. drawPrinted first measures the symbol on a 1×1
 * probe painter, then draws it on a blank image at the printer class's reference resolution, with
 * a margin and an origin shifted for the turn. runsAlong reads the bars back as run lengths. The
 * density table and the fonts are loaded once from the build's program directory and shared by
 * every caller.
 */
#include "barcode/drawing/Symbols.h"

#include "barcode/BitmapBars.h"
#include "barcode/CheckChars.h"
#include "barcode/DigitPictures.h"
#include "barcode/DrawBarcode.h"
#include "barcode/Encodation.h"
#include "barcode/FontFace.h"
#include "barcode/UpcDraw.h"
#include "barcode/drawing/Decode.h"
#include "support/TestSupport.h"

#include <QFontDatabase>
#include <QPainter>

#include <cmath>
#include <filesystem>
#include <mutex>

namespace sk::test {

EncodedField encodeField(FieldType type, const std::vector<Option>& options, const std::string& data)
{
    tOptsCtl opts;
    for (Option o : options)
        opts.set(o);
    AttributeSet attrs;
    EncodedField f;
    f.symbolData = data;
    f.readable = data;
    std::string hri;
    AddCheckCharacters(f.symbolData, hri, type, CheckForm::Symbol, opts, attrs);
    AddCheckCharacters(f.readable, hri, type, CheckForm::Readable, opts, attrs);
    f.encoded = EncodePlainData(type, opts, data);
    return f;
}

const DensityTable& shippedDensityTable()
{
    // A static local is initialised once, even with concurrent callers, so every test reads the
    // same loaded table.
    static const DensityTable table = [] {
        DensityTable t;
        t.load(builtProgramDir() / kDensityFileName);
        return t;
    }();
    return table;
}

void loadBuiltFonts()
{
    static std::once_flag once;
    // call_once keeps repeated calls from registering the same fonts again.
    std::call_once(once, [] {
        for (const auto& e : std::filesystem::directory_iterator(builtProgramDir()))
            if (e.path().extension() == ".ttf")
                QFontDatabase::addApplicationFont(QString::fromStdString(e.path().string()));
    });
}

Drawn drawPrinted(FieldType type, int density, int printerClass, const std::string& encoded,
    int rotationTenths, bool bitmapMode, double sizePoints, bool bearer, char upcNumberSystem,
    const std::string& upcReadable)
{
    const int dpi = ClassReferenceDpi(printerClass);
    // UPC/EAN is drawn at 36 points or more, whatever the caller asks.
    if (type == FieldType::UpcEan)
        sizePoints = std::max(sizePoints, 36.0); // room for digits and add-on
    const DensityTable& table = shippedDensityTable();
    BarcodeDrawSetup setup;
    setup.table = &table;
    setup.type = type;
    setup.density = density;
    setup.printerClass = printerClass;
    setup.sizePoints = sizePoints;

    DigitPictureCache digitPictures;
    Drawn d;
    // Default bar height; the UPC/EAN branch replaces it with the layout's own height.
    d.height = SymbolHeightDots(sizePoints, dpi);
    const int v = CharacterWidthValue(table, int(type), density, printerClass, bitmapMode);
    // Width comes from the drawing route the symbol will take. UPC/EAN uses a trial draw's layout.
    // Bitmap mode sums the table's bitmap character widths, except for Zip, which is always drawn
    // with its font. Otherwise the TrueType advance is truncated and one dot is added so the
    // fraction still fits.
    if (type == FieldType::UpcEan) {
        QImage probe = blankImage(1, 1, dpi);
        QPainter p(&probe);
        UpcDrawing how;
        how.printing = true;
        how.bitmapMode = bitmapMode;
        how.charWidthValue = v;
        const UpcLayout layout = DrawUpcEan(digitPictures, p, setup, encoded, how);
        d.width = int(std::ceil(layout.width));
        d.height = int(std::ceil(layout.height));
    } else if (bitmapMode && type != FieldType::Zip) {
        d.width = MeasureBitmapCharacters(table, type, printerClass, density, encoded, true, dpi).total;
    } else {
        QImage probe = blankImage(1, 1, dpi);
        QPainter p(&probe);
        d.width = int(TrueTypeStringWidth(p, setup, true, encoded, v)) + 1;
    }
    // A quarter inch at the class resolution, at least 24 dots: 300 dpi gives 75, 180 dpi gives
    // 45.
    d.margin = std::max(dpi / 4, 24);
    // At 90 and 270 tenths the symbol lies across, so the image's sides swap.
    const bool sideways = rotationTenths == 900 || rotationTenths == 2700;
    const int w = (sideways ? d.height : d.width) + 2 * d.margin;
    const int h = (sideways ? d.width : d.height) + 2 * d.margin;
    d.image = blankImage(w, h, dpi);
    int x = d.margin, y = d.margin;
    // The turn is about the drawing origin, so the origin moves by the symbol's width or height to
    // keep the turned symbol inside the margin.
    switch (rotationTenths) {
    case 900:
        y += d.width;
        break;
    case 1800:
        x += d.width;
        y += d.height;
        break;
    case 2700:
        x += d.height;
        break;
    default:
        break;
    }
    QPainter p(&d.image);
    if (type == FieldType::UpcEan) {
        UpcDrawing how;
        how.x = x;
        how.y = y;
        how.rotationTenths = rotationTenths;
        how.printing = true;
        how.bitmapMode = bitmapMode;
        how.charWidthValue = v;
        how.numberSystem = upcNumberSystem;
        how.readable = upcReadable;
        DrawUpcEan(digitPictures, p, setup, encoded, how);
    } else {
        BarcodeDrawing how;
        how.x = x;
        how.y = y;
        how.rotationTenths = rotationTenths;
        how.printing = true;
        how.bitmapMode = bitmapMode;
        how.bearer = bearer;
        how.charWidthValue = v;
        DrawBarcode(p, setup, encoded, how);
    }
    return d;
}

std::vector<int> runsAlong(const QImage& image, int line, bool vertical)
{
    std::vector<int> runs;
    const int n = vertical ? image.height() : image.width();
    auto dark = [&](int i) { return qGray(vertical ? image.pixel(line, i) : image.pixel(i, line)) < 128; };
    int i = 0;
    // Light pixels at both ends are skipped, so the runs start and end dark and even indices are
    // bars. A line with no dark pixel gives an empty vector.
    while (i < n && !dark(i))
        ++i;
    int last = n - 1;
    while (last > i && !dark(last))
        --last;
    while (i <= last) {
        const bool d = dark(i);
        int len = 0;
        while (i <= last && dark(i) == d) {
            ++len;
            ++i;
        }
        runs.push_back(len);
    }
    return runs;
}

} // namespace sk::test
