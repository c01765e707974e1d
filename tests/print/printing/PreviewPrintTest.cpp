// The print preview shows the sheet the printer gets: the bundled 30-up address sheet with its
// data file, previewed onto a 100 dpi sheet, and printed by the same engine to the PDF printer,
// rasterised at 100 dpi. Label by label, every dot of ink on one must lie within two dots of ink
// on the other but for a few percent (the printer draws 0.2 % small, text heights and bars are
// rounded to whole dots on the preview), so a field missing or moved on either fails.
#include "../PrintWindowRig.h"
#include "PageDecoder.h"

#include "model/FieldRow.h"
#include "model/FormData.h"
#include "platform/dbase/DbfTable.h"
#include "print/PrintPreview.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

constexpr int kDpi = 100;
constexpr int kReach = 2; // dots

// Ink as a bitmap: true where a dot is darker than mid grey. A frame of `edge` dots is left out.
std::vector<bool> ink(const QImage& image, int edge)
{
    std::vector<bool> dots(size_t(image.width() * image.height()), false);
    for (int y = edge; y < image.height() - edge; ++y)
        for (int x = edge; x < image.width() - edge; ++x)
            dots[size_t(y * image.width() + x)] = qGray(image.pixel(x, y)) < 128;
    return dots;
}

// Ink dots of `a` inside `area` with no ink of `b` within kReach dots.
int strayDots(
    const std::vector<bool>& a, const std::vector<bool>& b, int width, int height, const QRect& area)
{
    int stray = 0;
    for (int y = std::max(0, area.top()); y <= std::min(height - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(width - 1, area.right()); ++x) {
            if (!a[size_t(y * width + x)])
                continue;
            bool near = false;
            for (int dy = -kReach; dy <= kReach && !near; ++dy)
                for (int dx = -kReach; dx <= kReach && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < width && ny < height && b[size_t(ny * width + nx)];
                }
            stray += !near;
        }
    return stray;
}

int inkIn(const std::vector<bool>& dots, int width, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += dots[size_t(y * width + x)];
    return n;
}

TEST(PreviewPicture, TheAddressSheetWithItsDataLooksLikeItsPrintedPage)
{
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    rig.usePdfPrinter();
    const std::string data = rig.files.CurrentTemplateInfo().importFile;
    ASSERT_FALSE(data.empty()) << "the sample carries its data file";
    PrintJob job;
    job.labelsToPrint = 1;

    PrintPreview preview(rig.print);
    PreviewRequest request;
    request.job = job;
    request.importFile = data;
    ASSERT_TRUE(preview.prepare(request));
    preview.begin();
    QImage shown(int(preview.page().width * kDpi), int(preview.page().height * kDpi), QImage::Format_RGB32);
    const RunResult previewed = preview.draw(shown);
    ASSERT_TRUE(preview.end());
    ASSERT_FALSE(previewed.failed) << previewed.error;
    EXPECT_EQ(previewed.labelsPrinted, 6);

    const RunResult printed = RunInteractivePrint(rig.print, job, data, nullptr, nullptr);
    ASSERT_FALSE(printed.failed) << printed.error;
    EXPECT_EQ(printed.labelsPrinted, 6);
    const std::vector<QImage> pages = test::rasterisePdf(QString::fromStdString(rig.pdf.string()), kDpi);
    ASSERT_EQ(pages.size(), 1u);
    const QImage paper = pages.front().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(paper.size(), shown.size());

    // The preview outlines the printable area; on the PDF printer that is the paper's edge.
    const std::vector<bool> a = ink(shown, 2);
    const std::vector<bool> b = ink(paper, 2);
    const int inkShown = int(std::count(a.begin(), a.end(), true));
    const int inkPaper = int(std::count(b.begin(), b.end(), true));
    ASSERT_GT(inkPaper, 2000) << "six addresses printed";
    EXPECT_NEAR(inkShown, inkPaper, inkPaper * 0.15);
    const int w = shown.width(), h = shown.height();
    const FormData form = rig.form();
    for (int label = 0; label < 6; ++label) {
        SCOPED_TRACE("label " + std::to_string(label + 1));
        const int row = label / form.columns(), column = label % form.columns();
        const QRect area = QRectF((form.leftMargin() + column * form.columnOffset()) * kDpi,
            (form.topMargin() + row * form.rowOffset()) * kDpi, form.labelWidth() * kDpi,
            form.labelHeight() * kDpi)
                               .toAlignedRect()
                               .intersected(QRect(0, 0, w, h));
        const int onPreview = inkIn(a, w, area);
        const int onPaper = inkIn(b, w, area);
        ASSERT_GT(onPaper, 500) << "an address and its customer number";
        EXPECT_NEAR(onPreview, onPaper, onPaper * 0.1);
        EXPECT_LE(strayDots(a, b, w, h, area), onPreview * 4 / 100) << "ink on the preview the paper lacks";
        EXPECT_LE(strayDots(b, a, w, h, area), onPaper * 4 / 100) << "ink on the paper the preview lacks";
    }
    // Nothing else on either sheet.
    const QRect page(0, 0, w, h);
    EXPECT_LE(strayDots(a, b, w, h, page), inkShown * 2 / 100);
    EXPECT_LE(strayDots(b, a, w, h, page), inkPaper * 2 / 100);
    if (HasFailure()) {
        shown.save(QStringLiteral("preview-address-sheet.shown.png"));
        paper.save(QStringLiteral("preview-address-sheet.printed.png"));
    }
}

// The smallest rectangle holding every dark dot of `image` inside `area`.
QRect inkBox(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A dense PDF417 (600 dpi class, High and Medium: its module size rounds to 0 hundredths of an
// inch) on a preview sheet has the box it prints with: the same size and place, upright,
// turned and centred on its label, and it scans there.
TEST(PreviewPicture, ADensePdf417IsPreviewedAtItsPrintedSizeAndPlace)
{
    constexpr int kPreviewDpi = 300; // two pixels to a module of the High density
    constexpr const char* kData = "STK-2026|PDF417";
    struct Case {
        const char* what;
        Density density;
        int rotation;
        bool centred;
    };
    const Case cases[] = {
        { "High", Density::High, 0, false },
        { "Medium", Density::Medium, 0, false },
        { "High, turned 90", Density::High, 90, false },
        { "Medium, centred", Density::Medium, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::PrintWindowRig rig("asset-tags.lbz");
        ASSERT_TRUE(rig.opened);
        rig.usePdfPrinter();
        ASSERT_EQ(
            rig.form().printerClass(DetectPrinterClass(rig.printer.driver(), rig.printer.resolution())), 0)
            << "the PDF printer is of the 600 dpi class";
        {
            // The label holds the one symbol.
            FieldList fields = rig.savedLabels();
            pFastRec symbol;
            for (const pFastRec& f : fields.entries())
                if (f.type == FieldType::Pdf417)
                    symbol = f;
            ASSERT_EQ(symbol.type, FieldType::Pdf417);
            symbol.fieldNum = 1;
            symbol.data = kData;
            symbol.density = c.density;
            symbol.rotation = symbol.mainFont.rotation = c.rotation;
            symbol.left = 0.3;
            symbol.top = c.rotation == 90 ? 0.95 : 0.2;
            if (c.centred)
                symbol.attr.set(Center);
            FieldList one;
            one.appendEntry(symbol);
            dbf::DbfTable table;
            ASSERT_TRUE(table.open(rig.dir.path() / "savelbl.dbf"));
            ASSERT_TRUE(SaveFieldListIntoTable(one, table, &rig.rec.reporter));
        }
        PrintJob job;
        job.labelsToPrint = 1;

        PrintPreview preview(rig.print);
        PreviewRequest request;
        request.job = job;
        ASSERT_TRUE(preview.prepare(request));
        preview.begin();
        QImage shown(int(preview.page().width * kPreviewDpi), int(preview.page().height * kPreviewDpi),
            QImage::Format_RGB32);
        const RunResult previewed = preview.draw(shown);
        ASSERT_TRUE(preview.end());
        ASSERT_FALSE(previewed.failed) << previewed.error;

        const RunResult printed = RunInteractivePrint(rig.print, job, {}, nullptr, nullptr);
        ASSERT_FALSE(printed.failed) << printed.error;
        const std::vector<QImage> pages
            = test::rasterisePdf(QString::fromStdString(rig.pdf.string()), kPreviewDpi);
        ASSERT_EQ(pages.size(), 1u);
        const QImage paper = pages.front().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(paper.size(), shown.size());

        // Inside the outline of the printable area the preview draws at the paper's edge.
        const QRect inside = QRect(QPoint(0, 0), shown.size()).adjusted(3, 3, -3, -3);
        const QRect onPaper = inkBox(paper, inside);
        const QRect onPreview = inkBox(shown, inside);
        ASSERT_GT(onPaper.width(), 50) << "the symbol printed";
        EXPECT_NEAR(onPreview.width(), onPaper.width(), 2);
        EXPECT_NEAR(onPreview.height(), onPaper.height(), 2);
        EXPECT_NEAR(onPreview.left(), onPaper.left(), 2);
        EXPECT_NEAR(onPreview.top(), onPaper.top(), 2);
        const QRect around = onPreview.adjusted(-20, -20, 20, 20);
        EXPECT_EQ(test::decodeOne(
                      test::cut(shown, around.x(), around.y(), around.width(), around.height()), "PDF417")
                      .text,
            kData);
        EXPECT_EQ(test::decodeOne(paper, "PDF417").text, kData);
        EXPECT_TRUE(rig.rec.presenter.shown.empty());
        if (HasFailure()) {
            shown.save(QStringLiteral("preview-dense-pdf417.shown.png"));
            paper.save(QStringLiteral("preview-dense-pdf417.printed.png"));
        }
    }
}

} // namespace
} // namespace sk
