// The bundled samples printed to PDF in print mode, rasterised and read back by an independent
// decoder: what is on paper must scan to what the template says.
#include "PageDecoder.h"

#include "barcode/FontFace.h"
#include "model/FormData.h"
#include "platform/Broadcast.h"
#include "print/PrintMode.h"
#include "support/TestSupport.h"
#include "support/UnattendedPrint.h"

#include <QFontDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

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
