// A label made from nothing on the designer's window, only with its tools and dialogs: a text,
// three bar codes, a journal box, a picture and four shapes. Saved through File Save, opened
// again in a new window, printed by `kov3_32 <template>` to PDF, and every bar code on the page
// read back by an independent decoder.
#include "DesignerDriver.h"

#include "../print/printing/PageDecoder.h"
#include "edit/Toolsdlg.h"
#include "render/LabelCanvas.h"
#include "support/RunDirectory.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>

#include <cmath>
#include <numbers>

namespace sk {
namespace {

namespace fs = std::filesystem;
using test::clickButton;
using test::typeLine;
using test::typeMemo;
using test::typeSpin;

// Every stored value of two fields, lengths to the table's precision.
void expectSameField(const pFastRec& made, const pFastRec& back)
{
    SCOPED_TRACE("field " + std::to_string(made.fieldNum));
    EXPECT_EQ(back.fieldNum, made.fieldNum);
    EXPECT_EQ(back.type, made.type);
    EXPECT_EQ(back.data, made.data);
    EXPECT_EQ(back.density, made.density);
    EXPECT_EQ(back.options, made.options);
    EXPECT_EQ(back.attr.attributes, made.attr.attributes);
    EXPECT_EQ(back.attr.width, made.attr.width);
    EXPECT_EQ(back.attr.fillColor, made.attr.fillColor);
    EXPECT_EQ(back.attr.lineColor, made.attr.lineColor);
    EXPECT_EQ(back.attr.fillBrush, made.attr.fillBrush);
    EXPECT_EQ(back.mainFont, made.mainFont);
    EXPECT_EQ(back.hriFont, made.hriFont);
    EXPECT_EQ(back.rotation, made.rotation);
    for (auto [a, b] : { std::pair { made.left, back.left }, { made.top, back.top },
             { made.right, back.right }, { made.bottom, back.bottom }, { made.width, back.width },
             { made.height, back.height }, { made.length, back.length } })
        EXPECT_NEAR(b, a, 0.0011);
}

// Saves the designer's template through File Save (the unnamed template asks for its name) and
// opens it in a new window over another program directory: every field as it was made.
void expectSavedAndReopenedAsMade(test::DesignerWindow& d, const std::vector<pFastRec>& made)
{
    d.trigger("File/&Save");
    ASSERT_TRUE(fs::exists(d.templateFile));
    test::DesignerWindow again;
    again.templateFile = d.templateFile;
    again.trigger("File/&Open...");
    QApplication::processEvents();
    ASSERT_EQ(again.fields().count(), int(made.size()));
    for (size_t i = 0; i < made.size(); ++i)
        expectSameField(made[i], again.fields().at(int(i) + 1));
    EXPECT_TRUE(again.messages.presenter.shown.empty()) << again.messages.presenter.shown.front().text;
}

// A black square with a white centre, as a picture file.
void writePicture(const fs::path& file)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter(&image).fillRect(20, 20, 20, 20, Qt::white);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
}

constexpr int kDpi = 600;
// The first label's corner on the page: the form's margins.
constexpr double kLabelLeft = 0.25, kLabelTop = 0.25;

int greyAt(const QImage& page, double x, double y)
{
    const QPoint p(int((kLabelLeft + x) * kDpi), int((kLabelTop + y) * kDpi));
    return page.valid(p) ? qGray(page.pixel(p)) : 255;
}

// Whether a dark pixel lies within 0.01 in of a point of the label.
bool darkNear(const QImage& page, double x, double y)
{
    for (double dy = -0.01; dy <= 0.01; dy += 1.0 / kDpi)
        for (double dx = -0.01; dx <= 0.01; dx += 1.0 / kDpi)
            if (greyAt(page, x + dx, y + dy) < 100)
                return true;
    return false;
}

QString pdfWords(const fs::path& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QString::fromStdString(pdf.string()), QStringLiteral("-") });
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(LabelFromNothing, MadeWithToolsAndDialogsSavedReopenedPrintedAndScanned)
{
    // The template and its picture go where the print run finds them.
    const test::RunDirectory run;
    test::DesignerWindow d;
    d.templateFile = run.path() / "made.lbz";
    FieldList& fields = d.fields();
    ASSERT_EQ(fields.count(), 0);
    const QString fieldAttributes
        = QString::fromStdString(d.messages.reporter.GetMessageText(kMsgFieldAttributes));
    test::DialogScript script;

    // 1. Text from the tool bar; its Attributes widen the characters.
    d.toolButton("Text");
    script.then("Field Control", [&](QWidget* w) {
        typeLine(w, "Data", "Stikora Demo");
        clickButton(w, "Attributes");
        typeLine(w, "Data", "Stikora Demo 42"); // typed after the attributes: kept
        clickButton(w, "OK");
    });
    script.then(fieldAttributes, [&](QWidget* w) {
        typeLine(w, "% default width (0=100)", "120");
        clickButton(w, "Zero Suppress");
        clickButton(w, "OK");
    });
    d.click(0.1, 0.02);
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(fields.count(), 1);

    // 2. Code 128 from the Tools menu, its symbology from "Select Bar Code".
    d.trigger("Tools/Bar Code");
    script.then("Field Control", [&](QWidget* w) {
        clickButton(w, "Font");
        typeLine(w, "Data", "STK-2026");
        clickButton(w, "OK");
    });
    script.then("Select Bar Code", [](QWidget* w) {
        clickButton(w, "Code 128");
        typeSpin(w, "Size (pts):", "24");
        clickButton(w, "OK");
    });
    d.click(0.15, 0.28);
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(fields.count(), 2);

    // 3. EAN-13 with a two-digit add-on.
    d.toolButton("Bar Code");
    script.then("Field Control", [&](QWidget* w) {
        clickButton(w, "Font");
        typeLine(w, "Data", "40063813339312");
        clickButton(w, "OK");
    });
    script.then("Select Bar Code", [](QWidget* w) {
        clickButton(w, "UPC/EAN");
        clickButton(w, "EAN-13  (12 digits)");
        clickButton(w, "2 Digit Supplement");
        typeSpin(w, "Size (pts):", "24");
        clickButton(w, "OK");
    });
    d.click(0.15, 0.72);
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(fields.count(), 3);

    // 4. PDF417: its data in the memo.
    d.trigger("Tools/Bar Code");
    script.then("Field Control", [&](QWidget* w) {
        clickButton(w, "Font");
        typeMemo(w, "Data", "Stikora|PDF417|made from nothing");
        clickButton(w, "OK");
    });
    script.then("Select Bar Code", [](QWidget* w) {
        clickButton(w, "PDF417");
        clickButton(w, "OK");
    });
    d.click(0.1, 1.32);
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(fields.count(), 4);

    // 5. A journal box dragged out with the Tools menu.
    d.trigger("Tools/Journal");
    script.then("Field Control", [&](QWidget* w) {
        typeMemo(w, "Data", "Wrap text in a box");
        clickButton(w, "OK");
    });
    d.drag({ 1.35, 0.25 }, { 1.97, 0.65 });
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(fields.count(), 5);

    // 6. A picture from the tool bar, its file typed in.
    const fs::path picture = run.path() / "mark.png";
    writePicture(picture);
    d.toolButton("Image");
    script.then("Field Control", [&](QWidget* w) {
        typeLine(w, "File Name", QString::fromStdString(picture.string()));
        clickButton(w, "OK");
    });
    d.drag({ 0.95, 1.32 }, { 1.0, 1.37 });
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(fields.count(), 6);

    // 7. A line drawn up and right at 45 degrees.
    d.trigger("Tools/Line");
    script.then(
        QString::fromStdString(d.messages.reporter.GetMessageText(kMsgActiveToolOptions)), [](QWidget* w) {
            clickButton(w, "None");
            clickButton(w, "OK");
        });
    d.trigger("Tools/Active Tool Options");
    ASSERT_TRUE(script.finished());
    d.drag({ 0.95, 1.95 }, { 1.2, 1.7 });
    ASSERT_EQ(fields.count(), 7);

    // 8. A box with rounded corners: the Box tool's options first.
    d.toolButton("Box");
    script.then(
        QString::fromStdString(d.messages.reporter.GetMessageText(kMsgActiveToolOptions)), [](QWidget* w) {
            clickButton(w, "Rounded");
            clickButton(w, "OK");
        });
    d.trigger("Tools/Active Tool Options");
    ASSERT_TRUE(script.finished());
    d.drag({ 1.2, 1.32 }, { 1.95, 1.55 });
    ASSERT_EQ(fields.count(), 8);

    // 9. A filled circle.
    d.trigger("Tools/Filled Circle");
    d.drag({ 1.4, 1.65 }, { 1.7, 1.95 });
    ASSERT_EQ(fields.count(), 9);

    const std::vector<pFastRec> made = fields.entries();
    const auto field = [&made](FieldType type) {
        for (const pFastRec& f : made)
            if (f.type == type)
                return f;
        return pFastRec {};
    };
    // What the dialogs put into the fields.
    EXPECT_EQ(field(FieldType::Text).data, "Stikora Demo 42");
    EXPECT_EQ(field(FieldType::Text).attr.width, 120);
    EXPECT_TRUE(field(FieldType::Text).attr.has(ZeroSup));
    EXPECT_EQ(field(FieldType::Code128).data, "STK-2026");
    EXPECT_EQ(field(FieldType::Code128).mainFont.height, 24);
    const pFastRec ean = field(FieldType::UpcEan);
    EXPECT_TRUE(ean.options.has(EAN13) && ean.options.has(SUP2)) << ean.options.toStoredText();
    EXPECT_EQ(field(FieldType::Pdf417).data, "Stikora|PDF417|made from nothing");
    EXPECT_EQ(field(FieldType::Journal).data, "Wrap text in a box");
    EXPECT_EQ(field(FieldType::Picture).data, picture.string());
    EXPECT_EQ(field(FieldType::Line).rotation, 45);
    EXPECT_NEAR(field(FieldType::Line).length, std::hypot(0.25, 0.25), 0.01);
    EXPECT_TRUE(field(FieldType::Box).attr.has(Rounded));
    EXPECT_EQ(field(FieldType::FillCircle).type, FieldType::FillCircle);
    // The one message: the encoder's, when the new PDF417 field was drawn before its data was
    // typed.
    ASSERT_EQ(d.messages.presenter.shown.size(), 1u);
    EXPECT_EQ(d.messages.presenter.shown[0].text, "input data length exceed barcode");

    expectSavedAndReopenedAsMade(d, made);
    EXPECT_FALSE(d.window->session().modified());

    // Printed as `kov3_32 <template>` prints, onto the PDF printer.
    const fs::path pdf = run.path() / "made.pdf";
    run.writeSettings("[PROGRAM]\r\nPdfOutput=" + pdf.string() + "\r\n");
    const test::RunDirectory::Ended printed = run.run({ QString::fromStdString(d.templateFile.string()) });
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    QImageReader::setAllocationLimit(512); // a page at 600 dpi
    const std::vector<QImage> pages = test::rasterisePdf(QString::fromStdString(pdf.string()), kDpi);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];

    // Every bar code scans to the data typed (the EAN-13 with its check digit and add-on).
    EXPECT_EQ(test::decodeOne(page, "Code128").text, "STK-2026");
    EXPECT_EQ(test::decodeOne(page, "EAN-13").text, "4006381333931 12");
    EXPECT_EQ(test::decodeOne(page, "PDF417").text, "Stikora|PDF417|made from nothing");
    // The texts are on the page, and the graphics where they were drawn.
    const QString words = pdfWords(pdf);
    EXPECT_TRUE(words.contains("Stikora Demo 42")) << words.toStdString();
    EXPECT_TRUE(words.contains("Wrap")) << words.toStdString();
    const pFastRec line = field(FieldType::Line);
    EXPECT_TRUE(darkNear(page, line.left + 0.125, line.top - 0.125)) << "the line's middle, up and right";
    EXPECT_FALSE(darkNear(page, line.left + 0.125, line.top)) << "not a flat line";
    const pFastRec box = field(FieldType::Box);
    EXPECT_TRUE(darkNear(page, (box.left + box.right) / 2, box.top)) << "the box's top edge";
    EXPECT_GT(greyAt(page, box.left + 0.003, box.top + 0.003), 200) << "its corner is rounded off";
    const pFastRec circle = field(FieldType::FillCircle);
    EXPECT_LT(greyAt(page, (circle.left + circle.right) / 2, (circle.top + circle.bottom) / 2), 240)
        << "the circle is filled";
    EXPECT_GT(greyAt(page, circle.left + 0.01, circle.top + 0.01), 240) << "a circle, not a box";
    const pFastRec pict = field(FieldType::Picture);
    EXPECT_TRUE(darkNear(page, pict.left + pict.width / 6, pict.top + pict.height / 6)) << "the picture";
}

// Lines drawn with the Line tool in every direction are, as made, the fields read back after
// File Save and File Open: their angle in the field and in its fonts alike.
TEST(LabelFromNothing, LinesDrawnAtAnAngleAreTheFieldsReadBackAfterSaveAndOpen)
{
    test::DesignerWindow d;
    test::DialogScript script;
    constexpr double kLength = 0.5;
    const int angles[] = { 30, 45, 120, 200, 300, 90 };
    for (size_t i = 0; i < std::size(angles); ++i) {
        // A drawn field hands back to the Edit tool; the Line tool comes back constrained.
        d.trigger("Tools/Line");
        script.then(QString::fromStdString(d.messages.reporter.GetMessageText(kMsgActiveToolOptions)),
            [](QWidget* w) {
                clickButton(w, "None");
                clickButton(w, "OK");
            });
        d.trigger("Tools/Active Tool Options");
        ASSERT_TRUE(script.finished());
        const QPointF start(0.6 + 0.35 * double(i), i % 2 ? 1.4 : 0.8);
        const double a = angles[i] * std::numbers::pi / 180.0;
        d.drag(start, start + QPointF(kLength * std::cos(a), -kLength * std::sin(a)));
    }
    FieldList& fields = d.fields();
    ASSERT_EQ(fields.count(), int(std::size(angles)));
    const std::vector<pFastRec> made = fields.entries();
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE("line at " + std::to_string(angles[i]));
        const pFastRec& line = made[i];
        ASSERT_EQ(line.type, FieldType::Line);
        EXPECT_NEAR(line.rotation, angles[i], 1) << "the pixel grid moves the end a little";
        EXPECT_NEAR(line.length, kLength, 0.02);
        EXPECT_EQ(line.mainFont.rotation, line.rotation);
        EXPECT_EQ(line.hriFont.rotation, line.rotation);
    }

    EXPECT_TRUE(d.messages.presenter.shown.empty()) << d.messages.presenter.shown.front().text;

    expectSavedAndReopenedAsMade(d, made);
}

} // namespace
} // namespace sk
