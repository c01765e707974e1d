/*
 * Tests the label renderer and its helpers: font and pen size conversion, where human-readable
 * text sits beside a rotated barcode, wrapping journal text, and DrawLabelFields painting text,
 * pictures, lines, boxes and PDF417 symbols onto a QImage. Most drawing tests build a Canvas,
 * append pFastRec fields to a FieldList and draw once. They then count dark pixels, read single
 * pixel colours, or read back the positions and sizes the renderer stored in the list entries. The
 * PDF417 tests also count encoder calls and reporter messages, to check that measuring and drawing
 * a field share one encode per label.
 */
#include "barcode/PDF32.h"
#include "render/Fldsbox.h"
#include "render/FontMetrics.h"
#include "render/HriPlacement.h"

#include "support/TestSupport.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace sk;

namespace {

// 100 pixels per inch keeps the arithmetic readable.
struct Canvas {
    // The 400 x 300 image is a 4 x 3 inch label, because both the context scales and the state's
    // screen and printer resolutions are 100, so printed and screen runs map one inch to 100
    // pixels alike.
    explicit Canvas(bool printing = false)
        : image(400, 300, QImage::Format_RGB32)
    {
        // A white start means every pixel darkPixels counts was put there by the renderer.
        image.fill(Qt::white);
        painter.begin(&image);
        ctx.canvas = &painter;
        ctx.printing = printing;
        ctx.scaleX = ctx.scaleY = 100.0;
        state.screenPpi = 100;
        state.printerDpi = 100;
        state.printerScale = 100.0 / 96.0;
    }
    // Ending the painter finishes its drawing before the test reads the image; since nothing
    // begins it again, each Canvas is good for a single draw.
    void draw(FieldList& list)
    {
        renderer.DrawLabelFields(ctx, list);
        painter.end();
    }
    // Counts pixels with grey below 128 inside r, edges included; r must lie inside the image, so
    // QRect(50, 50, 100, 100) checks exactly 10000 pixels.
    int darkPixels(const QRect& r) const
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    }
    QImage image;
    QPainter painter;
    RenderContext ctx;
    DrawState state;
    // Members are built in declaration order, so state exists before the renderer gets it; tests
    // change c.state after construction and expect the renderer to see the change.
    LabelRenderer renderer { state, nullptr, nullptr };
};

// The field's corner at (0.2, 0.2) inch is pixel (20, 20) on a Canvas, so the tests that sample
// (21, 21) or (22, 22) look just inside it.
pFastRec textField(const std::string& text)
{
    pFastRec f;
    f.type = FieldType::Text;
    f.fieldNum = 1;
    f.data = f.printData = text;
    f.mainFont.name = "DejaVu Sans";
    f.mainFont.height = 30;
    f.left = 0.2;
    f.top = 0.2;
    f.attr.width = 0;
    return f;
}

} // namespace

// With printerScale 6.25 the expected printed values match 20 x 6.25 = 125 for the font and 2 x
// 6.25 = 12.5, expected as 13, for the pen; the pen call with the second flag set keeps its width
// of 2.
TEST(FontMetrics, ZoomChangesScreenSizesButNotPrintedOnes)
{
    DrawState s;
    s.screenPpi = 96;
    s.printerScale = 600.0 / 96.0;
    s.printerDpi = 600;
    const int screen = TextFontHeight(s, false, 20);
    const int printed = TextFontHeight(s, true, 20);
    s.zoom = 2.0;
    EXPECT_EQ(TextFontHeight(s, false, 20), 2 * screen);
    EXPECT_EQ(TextFontHeight(s, true, 20), printed);
    EXPECT_EQ(printed, 125);
    EXPECT_EQ(BarcodeFontHeight(s, true, 36), 300);
    EXPECT_EQ(BarcodeCharacterWidth(s, false, 10), 10);
    EXPECT_EQ(BarcodeCharacterWidth(s, true, 10), 32); // round(62.5) = 63, halved 31.5 -> 32
    EXPECT_EQ(PenWidth(s, true, false, 2), 13);
    EXPECT_EQ(PenWidth(s, true, true, 2), 2);
}

TEST(HriPlacement, AnchorsForEveryRotation)
{
    HriFlags right { true, false, HriAlign::Right };
    // A right-aligned bottom HRI ends at the barcode's right edge at 0 degrees, and at top - W
    // at 90 degrees.
    EXPECT_EQ(HriAnchor(right, 0, 1.0, 2.0, 3.0, 0.5), QPointF(4.0, 2.5));
    // With 1.0, 2.0, 3.0 and 0.5 as passed, the 90-degree anchor is x 1.0 + 0.5 and y 2.0 - 3.0.
    EXPECT_EQ(HriAnchor(right, 90, 1.0, 2.0, 3.0, 0.5), QPointF(1.5, -1.0));
    // For right alignment, 0 degrees moves x back by 120 (400 to 280) and 90 degrees moves y on by
    // 120 (-100 to 20); each case also moves the other axis by one pixel.
    EXPECT_EQ(HriShift(right, 0, QPoint(400, 250), 120, 20), QPoint(280, 251));
    EXPECT_EQ(HriShift(right, 90, QPoint(150, -100), 120, 20), QPoint(151, 20));
    HriFlags topCentre { true, true, HriAlign::Center };
    EXPECT_EQ(HriAnchor(topCentre, 180, 1.0, 2.0, 3.0, 0.5), QPointF(-0.5, 2.0));
    EXPECT_EQ(HriAnchor(topCentre, 270, 1.0, 2.0, 3.0, 0.5), QPointF(1.0, 3.5));
    // Centred at 270 degrees, y moves back by half of 120 (350 to 290) and x moves on by 20.
    EXPECT_EQ(HriShift(topCentre, 270, QPoint(100, 350), 120, 20), QPoint(120, 290));

    pFastRec f;
    f.type = FieldType::Code128;
    f.options.set(hri128top);
    f.options.set(hri128lft);
    const HriFlags flags = HriFlagsFor(f);
    EXPECT_TRUE(flags.on);
    EXPECT_TRUE(flags.top);
    EXPECT_EQ(flags.align, HriAlign::Left);
    // The same top and left options on a Code39 field give no HRI, so HriFlagsFor reads these
    // options only for Code128 here.
    f.type = FieldType::Code39;
    EXPECT_FALSE(HriFlagsFor(f).on);
}

TEST(Journal, LinesBreakAtSpacesAndStopAtTheBoxHeight)
{
    // Ten pixels per character, so a line's width is its length times ten.
    auto measure = [](const std::string& s) { return int(s.size()) * 10; };
    // Fits: one line.
    EXPECT_EQ(JournalLines("ab cd ", 100, 10, 20, measure), std::vector<std::string> { "ab cd " });
    // Too small for one line: the first line still shows, the rest is dropped.
    EXPECT_EQ(JournalLines("aaa bbb ccc ", 60, 5, 20, measure), std::vector<std::string> { "aaa " });
    // A width of 90 takes "aaa bbb " (80 pixels) but not a third word, and a height of 60 has room
    // for both lines.
    EXPECT_EQ(JournalLines("aaa bbb ccc ddd ", 90, 60, 20, measure),
        (std::vector<std::string> { "aaa bbb ", "ccc ddd " }));
    // A second line needs two line heights of room.
    EXPECT_EQ(JournalLines("aaa bbb ccc ddd ", 90, 39, 20, measure), std::vector<std::string> { "aaa bbb " });
    // A word wider than the box still makes progress.
    EXPECT_EQ(JournalLines("aaaaaaaaaaaa b ", 50, 100, 20, measure),
        (std::vector<std::string> { "aaaaaaaaaaaa ", "b " }));
}

TEST(DrawLabelFields, DummyAndNoteFieldsNeverPrint)
{
    for (Attribute a : { Dummy, Note }) {
        Canvas c(true);
        FieldList list;
        pFastRec f = textField("HIDDEN");
        f.attr.set(a);
        list.appendEntry(f);
        c.draw(list);
        // Printing a Dummy or Note field leaves the whole image without a single dark pixel.
        EXPECT_EQ(c.darkPixels(c.image.rect()), 0);

        Canvas screen(false);
        FieldList l2;
        l2.appendEntry(f);
        // On screen, with includeCurrent set, the same hidden field shows an aqua background just
        // inside its corner.
        screen.ctx.includeCurrent = true;
        screen.draw(l2);
        EXPECT_EQ(screen.image.pixelColor(22, 22), QColor(0, 255, 255)) << "aqua background on screen";
    }
}

TEST(DrawLabelFields, WhiteFillIsTransparentOtherFillsAreOpaque)
{
    for (Rgb fill : { kWhite, Rgb(0xFF0000) }) { // white, then blue (red in the low byte)
        Canvas c(true);
        // A green background tells the fill apart: a transparent fill leaves it green, an opaque
        // one replaces it.
        c.image.fill(QColor(0, 200, 0));
        FieldList list;
        pFastRec f = textField("W");
        f.attr.fillColor = fill;
        list.appendEntry(f);
        c.draw(list);
        const QColor behind = c.image.pixelColor(21, 21);
        if (fill == kWhite)
            EXPECT_EQ(behind, QColor(0, 200, 0));
        else
            EXPECT_EQ(behind, QColor(0, 0, 255));
    }
}

TEST(DrawLabelFields, ProportionalPicturesComeOutSquare)
{
    test::TempProgramDir dir;
    QImage wide(200, 50, QImage::Format_RGB32);
    wide.fill(Qt::black);
    // The picture is 200 x 50 black pixels, four times as wide as it is high.
    ASSERT_TRUE(wide.save(QString::fromStdString(dir.file("wide.png").string())));
    Canvas c(true);
    c.state.programDir = dir.path();
    FieldList list;
    pFastRec f;
    f.type = FieldType::Picture;
    f.data = "C:\\labels\\wide.png"; // found by its bare name in the program directory
    f.left = 0.5;
    f.top = 0.5;
    f.width = 2.0;
    f.height = 1.0;
    f.attr.set(Proportional);
    list.appendEntry(f);
    c.draw(list);
    // The 2 x 1 inch box is 200 x 100 pixels at (50, 50); with Proportional the picture fills only
    // the 100 x 100 square at its left, whatever the picture's own shape.
    EXPECT_EQ(c.darkPixels(QRect(50, 50, 100, 100)), 100 * 100);
    EXPECT_EQ(c.darkPixels(QRect(151, 50, 100, 100)), 0);
}

TEST(DrawLabelFields, MissingPictureMessageOnceOnScreenEveryTimeWhenPrinting)
{
    test::RecordingReporter rec;
    for (bool printing : { false, true }) {
        // Each mode starts with no shown messages and a fresh state and renderer, so the count
        // covers only that mode's three draws.
        rec.presenter.shown.clear();
        DrawState state;
        state.reporter = &rec.reporter;
        LabelRenderer renderer(state, nullptr, nullptr);
        FieldList list;
        pFastRec f;
        f.type = FieldType::Picture;
        f.data = "nowhere.bmp";
        f.width = f.height = 1.0;
        list.appendEntry(f);
        for (int i = 0; i < 3; ++i) {
            QImage image(100, 100, QImage::Format_RGB32);
            QPainter p(&image);
            RenderContext ctx;
            ctx.canvas = &p;
            ctx.printing = printing;
            ctx.includeCurrent = true;
            renderer.DrawLabelFields(ctx, list);
        }
        // Message 37, with the file name as its detail: one entry after three screen draws, three
        // after three printed ones.
        EXPECT_EQ(rec.presenter.numbers(), std::vector<int>(printing ? 3 : 1, 37));
        EXPECT_EQ(rec.presenter.shown[0].detail, "nowhere.bmp");
    }
}

TEST(DrawLabelFields, LinesRunFromAngleAndLength)
{
    Canvas c(true);
    FieldList list;
    pFastRec f;
    f.type = FieldType::Line;
    f.left = 0.5;
    f.top = 2.0;
    f.length = 1.0;
    f.rotation = 90;
    f.attr.width = 3;
    list.appendEntry(f);
    c.draw(list);
    // At 90 degrees the line runs from y 200 up to y 100 at x 50; the 3-pixel column over those
    // 100 rows should be nearly all dark, over 250 of its 300 pixels.
    EXPECT_GT(c.darkPixels(QRect(49, 100, 3, 100)), 250);
    EXPECT_NEAR(list.at(1).right, 1.5, 1e-9) << "the stored extent of a line is its length";
}

TEST(DrawLabelFields, CenterUsesTheLabelWidthAndJustRightAligns)
{
    Canvas c(true);
    c.state.labelWidth = 4.0;
    FieldList list;
    pFastRec box;
    box.type = FieldType::Box;
    box.width = 1.0;
    box.height = 0.5;
    box.attr.set(Center);
    list.appendEntry(box);
    // The second entry copies the same box with Center cleared and Just set; the first entry keeps
    // Center, as its expected left shows.
    box.attr.set(Center, false);
    box.attr.set(Just);
    list.appendEntry(box);
    c.draw(list);
    // Center gives (4.0 - 1.0) / 2 = 1.5, and Just puts the right edge on the label's, 4.0 - 1.0 =
    // 3.0.
    EXPECT_DOUBLE_EQ(list.at(1).left, 1.5);
    EXPECT_DOUBLE_EQ(list.at(2).left, 3.0);
}

TEST(DrawLabelFields, WidthZeroDrawsOneDevicePixelNotNothing)
{
    // A 1.0 x 0.5 in shape at (0.5, 1.0) on the 100-pixel-per-inch canvas, pen width 0: every
    // side is one pixel thick, so a cut across it meets exactly one dark pixel per side.
    struct Case {
        const char* name;
        FieldType type;
        bool printing;
        int acrossColumn; // dark pixels down column 100
        int acrossRow; // dark pixels along row 125 (inside the shape, below a line)
    };
    // Column 100 crosses a line once and a box's top and bottom; row 125 lies below a line at y
    // 100, so it meets nothing there but crosses a box's left and right sides.
    const Case cases[] = {
        { "line on screen", FieldType::Line, false, 1, 0 },
        { "line printed", FieldType::Line, true, 1, 0 },
        { "box on screen", FieldType::Box, false, 2, 2 },
        { "box printed", FieldType::Box, true, 2, 2 },
        { "ellipse printed", FieldType::Circle, true, 2, 2 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(k.printing);
        FieldList list;
        pFastRec f;
        f.type = k.type;
        f.left = 0.5;
        f.top = 1.0;
        f.length = f.width = 1.0;
        f.height = 0.5;
        f.attr.width = 0;
        list.appendEntry(f);
        c.draw(list);
        EXPECT_EQ(c.darkPixels(QRect(100, 0, 1, 300)), k.acrossColumn);
        EXPECT_EQ(c.darkPixels(QRect(0, 125, 400, 1)), k.acrossRow);
        // The shape spans 100 pixels, so at least 100 dark pixels show it was drawn end to end.
        EXPECT_GE(c.darkPixels(QRect(0, 0, 400, 300)), 100) << "the whole length is drawn";
    }
}

TEST(DrawLabelFields, PrintedPdf417IsMeasuredAsDrawn)
{
    // A 300-dpi printer (class 1, Medium: 3-dot modules, a 2-module quiet zone on each side).
    // Just puts the measured right edge on the label's; the ink must lie inside the measured
    // box and fill it but for the quiet zones. An older template draws the fixed settings and
    // must be measured with them too.
    constexpr int kDpi = 300;
    // Two modules of 3 dots each: 6 pixels of blank on every side.
    constexpr int kQuietZone = 2 * 3;
    struct Case {
        const char* name;
        const char* templateVersion;
    };
    const Case cases[] = { { "current template", "3.41" }, { "template older than 3.41", "3.40" } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // 5 x 2 inches at 300 dpi is 1500 x 600 pixels, enough room for a symbol whose right edge
        // is put at 4 inches.
        QImage image(5 * kDpi, 2 * kDpi, QImage::Format_RGB32);
        image.fill(Qt::white);
        DrawState state;
        state.printerDpi = kDpi;
        state.printerScale = kDpi / 96.0;
        state.printerClass = 1;
        state.labelWidth = 4.0;
        state.templateVersion = k.templateVersion;
        Pdf417Maker maker(nullptr);
        LabelRenderer renderer(state, nullptr, &maker);
        FieldList list;
        pFastRec f;
        f.type = FieldType::Pdf417;
        f.fieldNum = 1;
        f.data = f.printData = "ASSET 000123 STIKORA LABEL";
        f.left = 0.5;
        f.top = 0.3;
        f.density = Density::Medium;
        f.length = 1002; // error correction level 2
        f.attr.width = 20; // overall ratio 2.0
        f.attr.fillColor = 4; // fixed dimensions...
        f.attr.fillBrush = 6; // ...6 columns
        f.attr.lineColor = 12; // ...12 rows
        f.attr.set(Just);
        list.appendEntry(f);
        {
            QPainter p(&image);
            RenderContext ctx;
            ctx.canvas = &p;
            ctx.printing = true;
            ctx.scaleX = ctx.scaleY = kDpi;
            renderer.DrawLabelFields(ctx, list);
        }
        // Uniting one-pixel rects leaves ink as the bounding box of every dark pixel.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        const pFastRec& m = list.at(1);
        // The stored inch values times 300 give pixel edges; right and bottom lose one because a
        // QRect built from two points includes both.
        const QRect measured(QPoint(int(std::lround(m.left * kDpi)), int(std::lround(m.top * kDpi))),
            QPoint(int(std::lround(m.right * kDpi)) - 1, int(std::lround(m.bottom * kDpi)) - 1));
        EXPECT_NEAR(m.right, state.labelWidth, 1e-9);
        // One pixel of slack on each side allows for rounding the stored edges.
        EXPECT_TRUE(measured.adjusted(-1, -1, 1, 1).contains(ink)) << "ink outside the measured box";
        // The measured box should exceed the ink by a quiet zone on each side, 2 x 6 pixels, give
        // or take 2.
        EXPECT_NEAR(measured.width(), ink.width() + 2 * kQuietZone, 2);
        EXPECT_NEAR(measured.height(), ink.height() + 2 * kQuietZone, 2);
        EXPECT_NEAR(m.width, m.right - m.left, 1e-9) << "the stored width is the measured one";
    }
}

namespace {

// Counts the encodes the maker asks of the encoder.
class CountingEncoder final : public Pdf417Encoder {
public:
    // Counts each call and then encodes as the base class does, so the symbols produced are
    // unchanged.
    int16_t PDFEncode(const PdfMemoryObject& input, int length) override
    {
        ++encodes;
        return Pdf417Encoder::PDFEncode(input, length);
    }
    int encodes = 0;
};

} // namespace

TEST(DrawLabelFields, APdf417FieldIsEncodedOncePerLabel)
{
    // Laying a field out measures its symbol (more than once when Just places it) and drawing
    // draws it: one encode per field and label, whether the encoder makes the symbol or refuses
    // the data. Every label carries new data, as a serial gives it.
    struct Case {
        const char* name;
        std::string data;
        int rows, columns; // fixed dimensions
        int fieldsPerLabel;
        bool just;
    };
    const Case cases[] = {
        { "a symbol made", "ASSET 000123 STIKORA LABEL", 12, 6, 1, false },
        { "a symbol made, placed by Just", "ASSET 000123 STIKORA LABEL", 12, 6, 1, true },
        { "two symbols on the label", "ASSET 000123 STIKORA LABEL", 12, 6, 2, true },
        { "data the symbol cannot hold", std::string(300, 'A'), 3, 1, 1, false },
        { "data the symbol cannot hold, placed by Just", std::string(300, 'A'), 3, 1, 1, true },
    };
    constexpr int kLabels = 3;
    for (const Case& k : cases) {
        for (bool printing : { false, true }) {
            SCOPED_TRACE(std::string(k.name) + (printing ? ", printing" : ", screen"));
            test::RecordingReporter rec;
            DrawState state;
            state.reporter = &rec.reporter;
            state.templateVersion = "3.41";
            CountingEncoder encoder;
            Pdf417Maker maker(&encoder);
            LabelRenderer renderer(state, nullptr, &maker);
            FieldList list;
            for (int n = 1; n <= k.fieldsPerLabel; ++n) {
                pFastRec f;
                f.type = FieldType::Pdf417;
                f.fieldNum = n;
                // Fields stack one inch apart, at top 0 and top 1.
                f.top = n - 1;
                f.length = 1002;
                f.attr.width = 20;
                f.attr.fillColor = 4;
                f.attr.fillBrush = k.columns;
                f.attr.lineColor = k.rows;
                if (k.just)
                    f.attr.set(Just);
                list.appendEntry(f);
            }
            QImage image(200, 200, QImage::Format_RGB32);
            QPainter p(&image);
            RenderContext ctx;
            ctx.canvas = &p;
            ctx.printing = printing;
            ctx.includeCurrent = true;
            for (int label = 0; label < kLabels; ++label) {
                for (pFastRec& f : list.entries())
                    f.data = f.printData
                        = k.data.substr(0, k.data.size() - 1) + char('0' + 2 * label + f.fieldNum);
                renderer.DrawLabelFields(ctx, list);
            }
            // Three labels times the fields per label: one encode each, however often the field is
            // measured.
            EXPECT_EQ(encoder.encodes, kLabels * k.fieldsPerLabel);
        }
    }
}

TEST(DrawLabelFields, ABadPdf417ImageIsReportedOncePerField)
{
    // Data the fixed 1 x 3 symbol cannot hold: no image. Just measures the field more than once
    // while placing it; the user hears of it once, when printing only.
    for (bool printing : { false, true }) {
        SCOPED_TRACE(printing ? "printing" : "screen");
        test::RecordingReporter rec;
        DrawState state;
        state.reporter = &rec.reporter;
        state.templateVersion = "3.41";
        Pdf417Maker maker(nullptr);
        LabelRenderer renderer(state, nullptr, &maker);
        FieldList list;
        pFastRec f;
        f.type = FieldType::Pdf417;
        f.fieldNum = 1;
        f.data = f.printData = std::string(300, 'A');
        f.length = 1002;
        f.attr.width = 20;
        f.attr.fillColor = 4;
        f.attr.fillBrush = 1;
        f.attr.lineColor = 3;
        f.attr.set(Just);
        list.appendEntry(f);
        QImage image(200, 200, QImage::Format_RGB32);
        QPainter p(&image);
        RenderContext ctx;
        ctx.canvas = &p;
        ctx.printing = printing;
        ctx.includeCurrent = true;
        renderer.DrawLabelFields(ctx, list);
        std::vector<std::string> texts;
        for (const auto& shown : rec.presenter.shown)
            texts.push_back(shown.text);
        // The renderer's own message shows only when printing, and the encoder's text appears
        // exactly once in both modes.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Bad PDF Image (wkfld)"), printing ? 1 : 0);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "input data length exceed barcode"), 1)
            << "the encoder's text once, however often the field is measured";
    }
}
