// Barcodes on the label canvas have the size they print at: the program's own bars, digits and
// PDF417 symbols, drawn on the canvas at two zooms and on a 600 dpi page, measured by their ink.
#include "barcode/DensCtl.h"
#include "barcode/PDF32.h"
#include "model/FieldFactory.h"
#include "model/Pdf417Settings.h"
#include "model/ProgramContext.h"
#include "render/FieldContents.h"
#include "render/Fldsbox.h"
#include "render/TemplateBarcodeArtist.h"
#include "render/ui/FieldsForm.h"
#include "vardata/Serials.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace sk;

namespace {

constexpr int kPrinterDpi = 600; // printer class 0
constexpr double kLeft = 0.25;
constexpr double kTop = 0.2;

bool isDark(QRgb c)
{
    return qGray(c) < 128;
}

// First and last dark pixel of row y, as a width in pixels (0 when the row has no ink).
int inkWidth(const QImage& image, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (isDark(image.pixel(x, y))) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

struct Case {
    const char* name;
    FieldType type;
    Density density;
    std::string data;
    std::initializer_list<Option> options;
};

pFastRec makeField(const Case& c)
{
    FieldFont hri;
    hri.name = "DejaVu Sans";
    hri.height = 8;
    pFastRec f = MakeBarcodeField(c.type, c.density, kLeft, kTop, "", 24, c.options, hri);
    if (c.type == FieldType::Pdf417) {
        Pdf417Settings s;
        s.eccValue = 1002;
        s.ratio = 30;
        StorePdf417Settings(f, s);
    }
    setFieldData(f, c.data, VarDataContext {});
    return f;
}

struct CanvasBarcodeSize : ::testing::Test {
    CanvasBarcodeSize()
    {
        ProgramContext context;
        context.programDir = test::builtProgramDir();
        context.reporter = &rec.reporter;
        loaded = LoadDensityTable(density, context);
        form.setArtists(&artist, &pdf417);
        form.drawState().templateVersion = kPdf417SettingsVersion;
        form.setLabelGeometry(4.0, 2.0, 8.0, 10.5);
        form.relayout(1200, 1200); // 300 pixels per inch at 100 %
        form.show();
    }

    void show(const pFastRec& field, double zoom)
    {
        FieldList& fields = form.canvas().fields();
        fields = FieldList();
        fields.appendEntry(field);
        FieldContents(vars).refresh(fields);
        form.setZoom(zoom);
        form.scrollTo(0.0, 0.0);
        form.UpdateCanvas(6);
    }
    const pFastRec& shown() { return form.canvas().fields().at(1); }
    double pixelsPerInch() const { return form.horizontalAxis().pixelsPerInch(); }
    QPoint at(double x, double y) const
    {
        const RulerAxis& h = form.horizontalAxis();
        const RulerAxis& v = form.verticalAxis();
        return { h.unitsToImagePixels(x) - h.scrollOffsetPx(), v.unitsToImagePixels(y) - v.scrollOffsetPx() };
    }
    QImage screen() { return form.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The field printed alone on a 600 dpi page of the colour `underneath`: its measured box
    // and its page.
    std::pair<pFastRec, QImage> printed(
        const pFastRec& field, bool bitmapBarcodes = true, const QColor& underneath = Qt::white)
    {
        FieldList list;
        list.appendEntry(field);
        FieldContents(vars).refresh(list);
        DrawState state;
        state.printerClass = 0;
        state.printerDpi = kPrinterDpi;
        state.printerScale = kPrinterDpi / 96.0;
        state.templateVersion = kPdf417SettingsVersion;
        state.bitmapBarcodes = bitmapBarcodes;
        LabelRenderer renderer(state, &artist, &pdf417);
        QImage page(4 * kPrinterDpi, 2 * kPrinterDpi, QImage::Format_RGB32);
        const int dotsPerMetre = int(std::lround(kPrinterDpi / 0.0254));
        page.setDotsPerMeterX(dotsPerMetre);
        page.setDotsPerMeterY(dotsPerMetre);
        page.fill(underneath);
        QPainter painter(&page);
        RenderContext ctx;
        ctx.canvas = &painter;
        ctx.printing = true;
        ctx.scaleX = ctx.scaleY = kPrinterDpi;
        renderer.DrawLabelFields(ctx, list);
        return { list.at(1), page };
    }

    void click(QPoint p)
    {
        for (auto [type, button, buttons] :
            { std::tuple { QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton },
                std::tuple { QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton } }) {
            QMouseEvent e(type, QPointF(p), form.mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(&form, &e);
        }
    }

    test::RecordingReporter rec;
    DensityTable density;
    bool loaded = false;
    TemplateBarcodeArtist artist { density };
    Pdf417Maker pdf417;
    VarDataContext vars;
    tFieldsForm form { &rec.reporter };
};

TEST_F(CanvasBarcodeSize, BarcodesShowAtTheSizeTheyPrintAtEveryZoom)
{
    ASSERT_TRUE(loaded);
    const Case cases[] = {
        { "Code 128", FieldType::Code128, Density::High, "STK-2026", { hri128bot } },
        { "EAN-13", FieldType::UpcEan, Density::Medium, "590123412345", { EAN13, NOSUP } },
        { "PDF417 Low", FieldType::Pdf417, Density::Low, "Stikora|PDF417|made from nothing", {} },
        { "PDF417 High", FieldType::Pdf417, Density::High, "Stikora|PDF417|made from nothing", {} },
    };
    for (const Case& c : cases) {
        const pFastRec field = makeField(c);
        const auto [onPage, page] = printed(field);
        const double printedWidth = onPage.right - onPage.left;
        const double printedHeight = onPage.bottom - onPage.top;
        // A row through the bars, below any text over them and above the digits under them.
        const double row = onPage.top + 0.3 * printedHeight;
        const double printedInk = inkWidth(page, int(row * kPrinterDpi)) / double(kPrinterDpi);
        ASSERT_GT(printedInk, 0.3) << c.name;
        for (double zoom : { 1.0, 1.5 }) {
            SCOPED_TRACE(std::string(c.name) + " at zoom " + std::to_string(zoom));
            show(field, zoom);
            const double ppi = pixelsPerInch();
            // Two pixels of the canvas, and the screen's rounding of each bar-code character
            // (at most half a pixel each, about 1 % of a Code 128).
            const double tolerance = 2.0 / ppi + 0.01 * printedWidth;
            EXPECT_NEAR(shown().right - shown().left, printedWidth, tolerance);
            EXPECT_NEAR(shown().bottom - shown().top, printedHeight, tolerance);
            const double shownInk = inkWidth(screen(), at(0, row).y()) / ppi;
            EXPECT_NEAR(shownInk, printedInk, tolerance);
        }
    }
}

TEST_F(CanvasBarcodeSize, ADensePdf417HasItsPrintedBoxAndIsSelectedByAClick)
{
    ASSERT_TRUE(loaded);
    for (Density d : { Density::High, Density::Medium }) {
        SCOPED_TRACE(int(d));
        const pFastRec field
            = makeField({ "PDF417", FieldType::Pdf417, d, "Stikora|PDF417|made from nothing", {} });
        const double printedWidth = printed(field).first.right - field.left;
        ASSERT_GT(printedWidth, 0.2);
        show(field, 1.0);
        EXPECT_NEAR(shown().right - shown().left, printedWidth, 2.0 / pixelsPerInch());
        EXPECT_GT(shown().bottom - shown().top, 0.05);
        EXPECT_EQ(form.canvas().currentField(), 0);
        click(at((shown().left + shown().right) / 2, (shown().top + shown().bottom) / 2));
        EXPECT_EQ(form.canvas().currentField(), 1);
    }
}

TEST(Pdf417ScreenScale, ThePrintedSizeButNeverBelowOnePixelPerModule)
{
    EXPECT_DOUBLE_EQ(Pdf417ScreenScale(300, 0, 4), 0.5); // 600 dpi class
    EXPECT_DOUBLE_EQ(Pdf417ScreenScale(450, 0, 4), 0.75); // zoomed
    EXPECT_DOUBLE_EQ(Pdf417ScreenScale(300, 1, 2), 1.0); // 300 dpi class: its own resolution
    EXPECT_DOUBLE_EQ(Pdf417ScreenScale(96, 5, 8), 0.125); // one pixel per module at least
    EXPECT_DOUBLE_EQ(Pdf417ScreenScale(48, 5, 8), 0.125);
}

} // namespace

// In TrueType mode a printed barcode leaves what lies under its spaces, unless the field's fill
// is a colour: then its glyphs sit on a white cell, as a text field sits on its fill.
TEST_F(CanvasBarcodeSize, ATrueTypeBarcodeFilledWithAColourSitsOnAWhiteCell)
{
    ASSERT_TRUE(loaded);
    for (const auto& e : std::filesystem::directory_iterator(test::builtProgramDir()))
        if (e.path().extension() == ".ttf")
            QFontDatabase::addApplicationFont(QString::fromStdString(e.path().string()));
    const QColor underneath(150, 230, 150); // light: not taken for a bar
    for (const Rgb fill : { kWhite, Rgb(0xFF0000) }) {
        SCOPED_TRACE(fill == kWhite ? "white fill" : "coloured fill");
        pFastRec field = makeField({ "Code 39", FieldType::Code39, Density::Medium, "STK2026", {} });
        field.attr.fillColor = fill;
        const auto [drawn, page] = printed(field, false, underneath);
        // A row through the bars, from the first bar to the last.
        const int y = int((drawn.top + 0.5 * (drawn.bottom - drawn.top)) * kPrinterDpi);
        int first = page.width(), last = -1, bars = 0, white = 0, untouched = 0;
        for (int x = 0; x < page.width(); ++x)
            if (isDark(page.pixel(x, y))) {
                first = std::min(first, x);
                last = x;
            }
        ASSERT_LT(first, last);
        for (int x = first; x <= last; ++x) {
            const QColor c = page.pixelColor(x, y);
            bars += isDark(c.rgb());
            white += c == QColor(Qt::white);
            untouched += c == underneath;
        }
        EXPECT_GT(bars, 100);
        if (fill == kWhite) {
            EXPECT_EQ(white, 0);
            EXPECT_GT(untouched, 100);
        } else {
            EXPECT_EQ(untouched, 0);
            EXPECT_GT(white, 100);
        }
    }
}
