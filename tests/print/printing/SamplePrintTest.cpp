// The bundled samples printed to PDF in print mode, rasterised and read back by an independent
// decoder: what is on paper must scan to what the template says.
#include "PageDecoder.h"

#include "barcode/FontFace.h"
#include "model/FieldRow.h"
#include "model/FormData.h"
#include "platform/Broadcast.h"
#include "platform/dbase/DbfTable.h"
#include "print/PrintMode.h"
#include "support/TestSupport.h"
#include "support/UnattendedPrint.h"

#include <QFontDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace sk;

namespace {

struct PrintedSample {
    PrintModeResult result;
    std::vector<QImage> pages;
};

class SamplePrinting : public ::testing::Test {
protected:
    PrintedSample print(const std::string& sample, int dpi = 300, const PrintModeServices& services = {})
    {
        const fs::path samples = test::builtProgramDir() / "samples";
        fs::create_directories(dir.path() / "samples");
        for (const auto& e : fs::directory_iterator(samples))
            if (e.is_regular_file()) // the form layouts live in a folder of their own
                fs::copy_file(e.path(), dir.path() / "samples" / e.path().filename(),
                    fs::copy_options::overwrite_existing);
        const fs::path pdf = dir.path() / (sample + ".pdf");
        PrintedSample out;
        out.result = test::PrintUnattended(
            dir.path(), rec.reporter, { dir.path() / "samples" / sample, pdf, {}, services });
        out.pages = test::rasterisePdf(QString::fromStdString(pdf.string()), dpi);
        return out;
    }

    // The sample saved again with the form's TrueType bar-code flag set, as "<name>-truetype.lbz".
    std::string trueTypeVariant(const std::string& sample)
    {
        const std::string name = fs::path(sample).stem().string() + "-truetype.lbz";
        test::SaveSampleVariant(
            dir, rec.reporter, sample, dir.path() / "samples" / name, [&](const fs::path& work) {
                EXPECT_TRUE(FormData(work / "formdata.dbf", &rec.reporter).setTrueType(true));
            });
        return name;
    }

    test::TempProgramDir dir;
    test::RecordingReporter rec;
};

// The label grid of a sample at `dpi` (its form setup; the PDF printer has no unprintable edge).
test::LabelGrid grid(double dpi, double left, double top, double pitchX, double pitchY, double w, double h,
    int columns, int rows)
{
    return { left * dpi, top * dpi, pitchX * dpi, pitchY * dpi, w * dpi, h * dpi, columns, rows };
}

std::string fiveDigits(int n)
{
    std::string s = std::to_string(n);
    return std::string(5 - s.size(), '0') + s;
}

} // namespace

TEST_F(SamplePrinting, ShippingLabelCarriesAnAdvancingSscc)
{
    BroadcastListener done(QString::fromLatin1(broadcast::kDonePrinting));
    BroadcastListener loaded(QString::fromLatin1(broadcast::kDoneLoadingTemplate));
    const PrintedSample s = print("shipping-label.lbz");
    EXPECT_TRUE(done.wait(std::chrono::seconds(10))) << "other programs learn that printing is done";
    EXPECT_TRUE(loaded.wait(std::chrono::seconds(10))) << "and that the template was opened";
    ASSERT_EQ(s.result.exitStatus, 0) << s.result.message;
    EXPECT_EQ(s.result.labelsPrinted, 3);
    ASSERT_EQ(s.pages.size(), 3u);
    for (size_t i = 0; i < s.pages.size(); ++i) {
        const test::FoundBarcode found = test::decodeOne(s.pages[i], "Code128");
        const std::string serial = "000" + std::to_string(i + 1);
        EXPECT_NE(found.text.find("0061414100000" + serial), std::string::npos)
            << "page " << i << ": " << found.text;
    }
}

TEST_F(SamplePrinting, ProductLabelsScanAsEan13WithTheirAddOn)
{
    const PrintedSample s = print("product-label.lbz");
    ASSERT_EQ(s.result.exitStatus, 0) << s.result.message;
    ASSERT_EQ(s.pages.size(), 1u);
    int label = 0;
    for (const QImage& image : test::cutLabels(s.pages[0], grid(300, 0.75, 0.5, 3.25, 2.0, 3.0, 2.0, 2, 5)))
        EXPECT_EQ(test::decodeOne(image, "EAN-13").text, "4006381333931 52495") << "label " << ++label;
    EXPECT_TRUE(rec.presenter.shown.empty()) << "the picture is found beside the template";
}

TEST_F(SamplePrinting, AssetTagsCarryCode39SerialsAndPdf417)
{
    const PrintedSample s = print("asset-tags.lbz");
    ASSERT_EQ(s.result.exitStatus, 0) << s.result.message;
    ASSERT_EQ(s.pages.size(), 1u);
    int i = 0;
    for (const QImage& image : test::cutLabels(s.pages[0], grid(300, 0.1, 0.5, 2.75, 1.0, 2.5, 1.0, 3, 10))) {
        EXPECT_EQ(test::decodeOne(image, "Code39").text, "AT" + fiveDigits(100 + i)) << "label " << i;
        EXPECT_EQ(test::decodeOne(image, "PDF417").text,
            "ASSET TAG|Stikora Demo|Building 7|Property of the Stikora demo lab")
            << "label " << i;
        ++i;
    }
}

// In TrueType bar-code mode the run asks for each barcode field's font and sets the symbols in
// it (into the label image, so the PDF carries pixels, not the face); what is printed scans.
TEST_F(SamplePrinting, AssetTagsInTrueTypeModeSetTheBarcodeFontAndScan)
{
    const std::string sample = trueTypeVariant("asset-tags.lbz");
    std::vector<std::string> asked;
    PrintModeServices services;
    services.loadFont = [&asked](int symbology, int density, int printerClass) {
        const std::string file = BarcodeFontFileName(symbology, density, printerClass);
        asked.push_back(BarcodeFaceName(symbology, density, printerClass));
        const fs::path ttf = test::builtProgramDir() / (file + ".ttf");
        return QFontDatabase::addApplicationFont(QString::fromStdString(ttf.string())) >= 0;
    };
    const PrintedSample s = print(sample, 300, services);
    ASSERT_EQ(s.result.exitStatus, 0) << s.result.message;
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.front().find("Code 39"), std::string::npos) << asked.front();
    ASSERT_EQ(s.pages.size(), 1u);
    int i = 0;
    for (const QImage& image : test::cutLabels(s.pages[0], grid(300, 0.1, 0.5, 2.75, 1.0, 2.5, 1.0, 3, 10))) {
        EXPECT_EQ(test::decodeOne(image, "Code39").text, "AT" + fiveDigits(100 + i)) << "label " << i;
        ++i;
    }
}

TEST_F(SamplePrinting, AddressSheetCarriesTheImportedCustomerNumbersInOrder)
{
    const PrintedSample s = print("address-sheet.lbz");
    ASSERT_EQ(s.result.exitStatus, 0) << s.result.message;
    EXPECT_EQ(s.result.labelsPrinted, 6);
    ASSERT_EQ(s.pages.size(), 1u);
    const std::vector<QImage> labels
        = test::cutLabels(s.pages[0], grid(300, 0.1875, 0.5, 2.75, 1.0, 2.625, 1.0, 3, 10));
    for (int i = 0; i < 30; ++i) {
        const std::string expected = i < 6 ? "C100" + std::to_string(i + 1) : "";
        EXPECT_EQ(test::decodeOne(labels[size_t(i)], "Code128").text, expected) << "label " << i + 1;
    }
}

namespace {

// A barcode's quiet zone in modules: before, after and above/below the symbol.
struct QuietZone {
    int before, after, across;
};

const std::map<FieldType, std::pair<std::string, QuietZone>>& symbologies()
{
    static const std::map<FieldType, std::pair<std::string, QuietZone>> known = {
        { FieldType::Code39, { "Code39", { 10, 10, 0 } } },
        { FieldType::Code128, { "Code128", { 10, 10, 0 } } },
        { FieldType::UpcEan, { "EAN-13", { 11, 7, 0 } } },
        { FieldType::Pdf417, { "PDF417", { 2, 2, 2 } } },
    };
    return known;
}

bool dark(const QImage& grey, int x, int y)
{
    return grey.constScanLine(y)[x] < 128;
}

// The dark and light runs along row `y` of `image` from `left` to `right`, as (dark, width).
std::vector<std::pair<bool, int>> runsAlong(const QImage& grey, int y, int left, int right)
{
    std::vector<std::pair<bool, int>> runs;
    for (int x = std::max(0, left); x <= std::min(grey.width() - 1, right); ++x) {
        const bool d = dark(grey, x, y);
        if (runs.empty() || runs.back().first != d)
            runs.push_back({ d, 0 });
        ++runs.back().second;
    }
    return runs;
}

// The module width of a symbol found at `box`, in pixels: along the middle of its box, the mean
// of its narrow bars and its narrow spaces (ink spread widens one as much as it narrows the
// other).
double moduleWidth(const QImage& grey, const QRect& box)
{
    // A linear symbol is found as the line it was read on, which may be its first row of dots,
    // where the bars' edge can be too light to count: the line of dots a few rows in is taken then.
    std::vector<std::pair<bool, int>> runs;
    for (int down = 0; down <= 8 && runs.empty(); down += 2) {
        runs = runsAlong(
            grey, std::clamp(box.center().y() + down, 0, grey.height() - 1), box.left(), box.right());
        while (!runs.empty() && !runs.front().first)
            runs.erase(runs.begin());
        while (!runs.empty() && !runs.back().first)
            runs.pop_back();
    }
    double mean[2] = { 0, 0 };
    for (bool d : { false, true }) {
        int narrowest = 1 << 20;
        for (const auto& [isDark, width] : runs)
            if (isDark == d)
                narrowest = std::min(narrowest, width);
        double sum = 0;
        int n = 0;
        for (const auto& [isDark, width] : runs)
            if (isDark == d && width <= narrowest * 3 / 2 + 1) {
                sum += width;
                ++n;
            }
        mean[d] = n > 0 ? sum / n : 0;
    }
    return (mean[0] + mean[1]) / 2;
}

bool inkIn(const QImage& grey, const QRect& area)
{
    const QRect in = area & grey.rect();
    for (int y = in.top(); y <= in.bottom() && !in.isEmpty(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (dark(grey, x, y))
                return true;
    return false;
}

// The whole symbol around what the decoder found: its box grown by every row above and below
// with ink across it, and sideways over spaces narrower than `gap` pixels.
QRect symbolBox(const QImage& grey, QRect box, int gap)
{
    for (bool grown = true; grown;) {
        grown = false;
        if (inkIn(grey, QRect(box.left(), box.top() - 1, box.width(), 1)) && box.top() > 0) {
            box.setTop(box.top() - 1);
            grown = true;
        }
        if (inkIn(grey, QRect(box.left(), box.bottom() + 1, box.width(), 1))
            && box.bottom() < grey.height() - 1) {
            box.setBottom(box.bottom() + 1);
            grown = true;
        }
        if (inkIn(grey, QRect(box.left() - gap, box.top(), gap, box.height())) && box.left() > 0) {
            box.setLeft(box.left() - 1);
            grown = true;
        }
        if (inkIn(grey, QRect(box.right() + 1, box.top(), gap, box.height()))
            && box.right() < grey.width() - 1) {
            box.setRight(box.right() + 1);
            grown = true;
        }
    }
    return box;
}

} // namespace

// Every bundled sample printed as `kov3_32 <template>` prints it: no ink of any field lies
// outside its label, and every barcode of every label scans with its quiet zone inside the
// label.
TEST_F(SamplePrinting, EverySampleKeepsItsFieldsAndQuietZonesInsideItsLabels)
{
    constexpr int kDpi = 300;
    std::vector<std::string> samples;
    for (const auto& e : fs::directory_iterator(test::builtProgramDir() / "samples"))
        if (e.path().extension() == ".lbz")
            samples.push_back(e.path().filename().string());
    std::sort(samples.begin(), samples.end());
    ASSERT_GE(samples.size(), 4u);
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        const PrintedSample s = print(sample, kDpi);
        ASSERT_EQ(s.result.exitStatus, 0) << s.result.message;
        ASSERT_GT(s.result.labelsPrinted, 0);
        // The run left the sample's form and fields in the working set.
        const FormData form(dir.path() / "formdata.dbf", &rec.reporter);
        FieldList fields;
        {
            dbf::DbfTable table;
            ASSERT_TRUE(table.open(dir.path() / "savelbl.dbf"));
            ASSERT_TRUE(LoadTableIntoFieldList(table, fields, &rec.reporter));
        }
        std::vector<FieldType> barcodes;
        for (const pFastRec& f : fields.entries())
            if (isBarcodeType(f.type)) {
                ASSERT_TRUE(symbologies().count(f.type)) << "a symbology this test does not know";
                barcodes.push_back(f.type);
            }

        const int perPage = std::max(1, form.columns() * form.rows());
        ASSERT_EQ(int(s.pages.size()), (s.result.labelsPrinted + perPage - 1) / perPage);
        int label = 0;
        for (size_t page = 0; page < s.pages.size(); ++page) {
            const QImage grey = s.pages[page].convertToFormat(QImage::Format_Grayscale8);
            std::vector<QRect> labels;
            for (int at = 0; at < perPage && label < s.result.labelsPrinted; ++at, ++label) {
                const int row = at / form.columns(), column = at % form.columns();
                labels.push_back(QRectF((form.leftMargin() + column * form.columnOffset()) * kDpi,
                    (form.topMargin() + row * form.rowOffset()) * kDpi, form.labelWidth() * kDpi,
                    form.labelHeight() * kDpi)
                                     .toAlignedRect());
            }
            // Ink outside every printed label (a pixel of rounding allowed).
            int outside = 0;
            QPoint first;
            for (int y = 0; y < grey.height(); ++y)
                for (int x = 0; x < grey.width(); ++x) {
                    if (!dark(grey, x, y))
                        continue;
                    const bool inLabel = std::any_of(labels.begin(), labels.end(),
                        [&](const QRect& r) { return r.adjusted(-1, -1, 1, 1).contains(x, y); });
                    if (!inLabel && outside++ == 0)
                        first = QPoint(x, y);
                }
            EXPECT_EQ(outside, 0) << "page " << page + 1 << ": ink outside the labels, first at " << first.x()
                                  << ", " << first.y() << " px (" << kDpi << " dpi)";
            for (size_t i = 0; i < labels.size(); ++i) {
                const QRect& r = labels[i];
                const QImage one = grey.copy(r);
                for (FieldType type : barcodes) {
                    const auto& [format, zone] = symbologies().at(type);
                    SCOPED_TRACE("page " + std::to_string(page + 1) + ", label " + std::to_string(i + 1)
                        + ", " + format);
                    test::FoundBarcode found = test::decodeOne(one, format);
                    EXPECT_FALSE(found.text.empty()) << "the barcode scans";
                    if (found.text.empty())
                        continue;
                    const double x = moduleWidth(one, found.box);
                    ASSERT_GT(x, 0.5);
                    // A stacked symbol is found by its corners; its ink is measured.
                    if (type == FieldType::Pdf417)
                        found.box = symbolBox(one, found.box, int(7 * x) + 2);
                    EXPECT_GE(found.box.left(), zone.before * x - 1) << "quiet zone before the symbol";
                    EXPECT_GE(one.width() - 1 - found.box.right(), zone.after * x - 1)
                        << "quiet zone after the symbol";
                    EXPECT_GE(found.box.top(), zone.across * x - 1) << "quiet zone above";
                    EXPECT_GE(one.height() - 1 - found.box.bottom(), zone.across * x - 1)
                        << "quiet zone below";
                    // Nothing else is printed into the quiet zone (two pixels of the decoder's
                    // rounding left to the symbol).
                    const QRect b = found.box;
                    const int before = int(zone.before * x), after = int(zone.after * x);
                    const int across = int(zone.across * x);
                    const QRect strips[] = { QRect(QPoint(b.left() - before, b.top()),
                                                 QPoint(b.left() - 3, b.bottom())),
                        QRect(QPoint(b.right() + 3, b.top()), QPoint(b.right() + after, b.bottom())),
                        QRect(QPoint(b.left(), b.top() - across), QPoint(b.right(), b.top() - 3)),
                        QRect(QPoint(b.left(), b.bottom() + 3), QPoint(b.right(), b.bottom() + across)) };
                    for (const QRect& strip : strips) {
                        if (!strip.isValid())
                            continue; // no quiet zone on that side
                        EXPECT_FALSE(inkIn(one, strip))
                            << "ink in the quiet zone " << strip.x() << "," << strip.y() << " "
                            << strip.width() << "x" << strip.height();
                    }
                }
            }
            if (HasFailure())
                s.pages[page].save(QString::fromStdString(
                    fs::path(sample).stem().string() + "-page" + std::to_string(page + 1) + ".png"));
        }
    }
}
