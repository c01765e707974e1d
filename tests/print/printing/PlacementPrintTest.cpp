// Centred and right-justified fields on the printed page: a label field places against the
// form's label width and an overlay field against the printable width of the page, whatever
// width the form has. Printed through the print engine to the PDF printer, rasterised, and the
// ink measured.
#include "PageDecoder.h"

#include "print/Prtctl.h"
#include "print/SysPrint.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sk;

namespace {

constexpr int kDpi = 100;

pFastRec filledBox(double left, double top, double width, Attribute placement)
{
    pFastRec f;
    f.type = FieldType::FillBox;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = 0.25;
    f.attr.width = 0;
    f.attr.fillColor = kBlack;
    f.attr.lineColor = kBlack;
    f.attr.set(placement);
    return f;
}

// A two-inch label at half an inch from the paper's edges; one box centred and one
// right-justified on the label, and one right-justified box on the page overlay.
class NarrowFormTemplate final : public PrintTemplate {
public:
    SheetLayout sheet() override
    {
        SheetLayout s;
        s.labelWidth = 2.0;
        s.labelHeight = 1.0;
        s.colOffset = 2.0;
        s.rowOffset = 1.0;
        s.leftMargin = 0.5;
        s.topMargin = 0.5;
        return s;
    }
    int printerClass() override { return 0; }
    void prepareWorkTables() override { }
    FieldList loadLabelFields() override
    {
        FieldList list;
        list.appendEntry(filledBox(0.0, 0.1, 1.0, Center));
        list.appendEntry(filledBox(0.0, 0.5, 0.5, Just));
        return list;
    }
    FieldList loadOverlayFields() override
    {
        FieldList list;
        list.appendEntry(filledBox(0.0, 3.0, 1.0, Just));
        return list;
    }
    void storeWorkFields(const FieldList&, const FieldList&) override { }
    void keepSerials(const FieldList&, const FieldList&) override { }
    bool setAutoFitting(bool) override { return true; }
};

class PlainPreparer final : public FieldPreparer {
public:
    void startRun(FieldList&) override { }
    void refresh(FieldList&) override { }
    void advance(FieldList&) override { }
};

// First and last dark column along row y, in inches from the page's left edge.
std::pair<double, double> inkAlong(const QImage& page, double yInches)
{
    const int y = int(yInches * kDpi);
    int first = -1, last = -1;
    for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    return { double(first) / kDpi, double(last + 1) / kDpi };
}

// The ink of the three boxes on a page drawn at kDpi.
void expectPlaced(const QImage& page)
{
    // The engine draws at 0.2 % under the device resolution, so allow a few hundredths.
    constexpr double kTolerance = 0.04;
    struct Expected {
        const char* what;
        double row; // inches from the top of the paper
        double left, right; // inches from the left edge of the paper
    };
    const Expected expected[] = {
        { "label box centred on the 2 in label", 0.5 + 0.2, 0.5 + 0.5, 0.5 + 1.5 },
        { "label box right-justified on the 2 in label", 0.5 + 0.6, 0.5 + 1.5, 0.5 + 2.0 },
        { "overlay box right-justified on the 8.5 in page", 3.1, 7.5, 8.5 },
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        const auto [left, right] = inkAlong(page, e.row);
        EXPECT_NEAR(left, e.left, kTolerance);
        EXPECT_NEAR(right, e.right, kTolerance);
    }
}

struct Rig {
    Rig()
    {
        pdf.pdf().setOutputFile(file);
        EngineOptions options;
        options.sendNotice = false;
        engine.setOptions(options);
    }
    // The PDF the printer wrote, rasterised.
    QImage printedPage() const
    {
        const std::vector<QImage> pages = test::rasterisePdf(file, kDpi);
        EXPECT_EQ(pages.size(), 1u);
        return pages.empty() ? QImage() : pages.front();
    }
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("placed.pdf"));
    TSysPrinter pdf { nullptr }; // the built-in PDF printer: Letter, no unprintable edge
    NarrowFormTemplate tmpl;
    PlainPreparer preparer;
    DrawState state;
    LabelRenderer renderer { state, nullptr, nullptr };
    PrintEngine engine { tmpl, preparer, renderer, nullptr };
};

} // namespace

TEST(PrintedPlacement, CenterAndJustUseTheFormsLabelWidthAndThePagesPrintableWidth)
{
    Rig rig;
    const RunResult run = rig.engine.Print(rig.pdf, PrintJob {});
    ASSERT_FALSE(run.failed) << run.error;
    expectPlaced(rig.printedPage());
}

TEST(PrintedPlacement, TheTestPagePlacesTheLabelFieldsLikewise)
{
    Rig rig;
    const RunResult run = rig.engine.TestPage(rig.pdf);
    ASSERT_FALSE(run.failed) << run.error;
    const QImage page = rig.printedPage();
    for (double row : { 0.7, 1.1 }) { // the label boxes; the test page has no overlay
        const auto [left, right] = inkAlong(page, row);
        EXPECT_NEAR(left, row < 1.0 ? 1.0 : 2.0, 0.04);
        EXPECT_NEAR(right, row < 1.0 ? 2.0 : 2.5, 0.04);
    }
}

TEST(PrintedPlacement, ThePreviewPlacesLikeThePrintedPage)
{
    Rig rig;
    QImage page(int(8.5 * kDpi), 11 * kDpi, QImage::Format_RGB32);
    page.fill(Qt::white);
    rig.engine.Preview(page, 8.5, PrintJob {});
    expectPlaced(page);
}
