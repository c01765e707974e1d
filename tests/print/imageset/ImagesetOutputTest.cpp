// "Save As TIF" of the open template: the label drawn at the printer's resolution, written as a
// TIFF file and read back by an independent decoder; the resolution question and its answers;
// targets that cannot be written.
#include "PageDecoder.h"

#include "model/FieldFactory.h"
#include "print/ImagesetOutput.h"
#include "print/PrintWindowRig.h"
#include "support/DiskFull.h"

#include <QImageReader>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace fs = std::filesystem;
using namespace sk;

namespace {

// The product label (3 x 2 in, EAN-13 with add-on) with a Code 128 beside its text.
class ImagesetOutput : public ::testing::Test {
protected:
    // SetUp appends a Code 128 field to the saved label fields and writes the whole list back into
    // savelbl.dbf, so each test's TIF holds both the EAN-13 and the Code 128. The PDF printer is
    // chosen before any test builds its ImagesetOptions from rig.print.
    void SetUp() override
    {
        ASSERT_TRUE(rig.opened);
        FieldList labels = rig.savedLabels();
        labels.appendEntry(MakeBarcodeField(FieldType::Code128, Density::Medium, 1.2, 0.7, "STK-4711", 18,
            { std128, SubSetABC }, { "DejaVu Sans Mono", 10, 0, kBlack, 0 }));
        dbf::DbfTable table;
        ASSERT_TRUE(table.open(rig.dir.path() / "savelbl.dbf"));
        ASSERT_TRUE(SaveFieldListIntoTable(labels, table, &rig.rec.reporter));
        rig.usePdfPrinter(); // 600 dpi, read as a 600 dpi laser
    }

    // Checks that the written file is detected as TIFF before decoding it; a null image means it
    // could not be read.
    QImage readBack(const fs::path& file)
    {
        QImageReader reader(QString::fromStdString(file.string()));
        EXPECT_EQ(reader.format(), QByteArray("tiff"));
        return reader.read();
    }

    // True once the presenter has shown the question about printer resolution and printer class.
    bool askedResolution() const
    {
        return rig.rec.presenter.showedText(
            "Printer Resolution and Printer Class setting do not match. Continue?");
    }

    // rig is declared before tif so that tif's initializer can use rig.dir; swapping the two
    // members would read an unbuilt rig.
    test::PrintWindowRig rig { "product-label.lbz" };
    fs::path tif = rig.dir.path() / "label.tif";
};

TEST_F(ImagesetOutput, WritesTheLabelAtThePrinterResolutionAndEveryBarcodeScans)
{
    ImagesetOptions options(rig.print);
    EXPECT_EQ(options.barGrowth(), 0);
    EXPECT_EQ(options.drawingResolution(), 600);
    EXPECT_EQ(options.classResolution(), 600);
    // The bar growth is clamped to -25..25, so 99 is stored as 25; it is then set to 1, the value
    // the template keeps.
    options.setBarGrowth(99);
    EXPECT_EQ(options.barGrowth(), 25) << "held to -25..25";
    options.setBarGrowth(1);
    ASSERT_EQ(options.SaveAsTifClick([&] { return std::optional(tif); }), ImagesetResult::Written);
    EXPECT_FALSE(askedResolution());
    EXPECT_EQ(rig.form().correction(), 1) << "the bar growth is kept in the template";
    EXPECT_TRUE(options.templateChanged());

    const QImage image = readBack(tif);
    ASSERT_FALSE(image.isNull());
    // A 3 x 2 in label at 600 dpi: 3 × 600 = 2400 by 2 × 600 = 1200 pixels.
    EXPECT_EQ(image.size(), QSize(2400, 1200));
    // dotsPerMeterX times 0.0254 m per inch gives dpi: about 23622 dots per metre × 0.0254 rounds
    // to 600.
    EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), 600);
    EXPECT_EQ(test::decodeOne(image, "EAN-13").text, "4006381333931 52495");
    EXPECT_EQ(test::decodeOne(image, "Code128").text, "STK-4711");
    EXPECT_TRUE(rig.rec.presenter.shown.empty());
}

TEST_F(ImagesetOutput, ClassMismatchAsksFirstAndOnlyOkWrites)
{
    // The template's class says 300 dpi; the printer draws at 600.
    rig.form().setClassOverride(true);
    // Printer class 1 makes classResolution 300 while drawing stays at 600, which brings up the
    // question.
    rig.form().setPrinterClass(1);
    ImagesetOptions options(rig.print);
    EXPECT_EQ(options.classResolution(), 300);

    bool fileAsked = false;
    const auto choose = [&] {
        fileAsked = true;
        return std::optional(tif);
    };
    // The next message box is answered with Cancel, so the save must stop before the file chooser
    // runs.
    rig.rec.presenter.script(BoxResult::Cancel);
    EXPECT_EQ(options.SaveAsTifClick(choose), ImagesetResult::Declined);
    EXPECT_TRUE(askedResolution());
    EXPECT_FALSE(fileAsked) << "the question comes before the save dialog";
    EXPECT_FALSE(fs::exists(tif));
    EXPECT_FALSE(rig.rec.reporter.cancelRequested()) << "the answer stops no print run";

    rig.rec.presenter.shown.clear();
    rig.rec.presenter.script(BoxResult::Ok);
    EXPECT_EQ(options.SaveAsTifClick(choose), ImagesetResult::Written);
    EXPECT_TRUE(askedResolution());
    const QImage image = readBack(tif);
    EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), 600) << "drawn at the printer's resolution";
    EXPECT_EQ(test::decodeOne(image, "Code128").text, "STK-4711");
}

TEST_F(ImagesetOutput, ATargetThatCannotBeWrittenIsNamedAndAnOlderFileStays)
{
    ImagesetOptions options(rig.print);
    // A chooser that returns no path, as when the save dialog is dismissed, gives NoFile and shows
    // no message.
    EXPECT_EQ(options.SaveAsTifClick([] { return std::nullopt; }), ImagesetResult::NoFile);

    // A folder that does not exist.
    const fs::path missing = rig.dir.path() / "no-such-folder" / "label.tif";
    EXPECT_EQ(options.SaveAsTifClick([&] { return std::optional(missing); }), ImagesetResult::NotWritten);
    ASSERT_FALSE(rig.rec.presenter.shown.empty());
    EXPECT_NE(rig.rec.presenter.shown.back().text.find("The TIF file cannot be written: " + missing.string()),
        std::string::npos)
        << rig.rec.presenter.shown.back().text;

    // A disk that fills while the file is written: the older file stays as it was.
    {
        // The inner block closes the stream, so "older" is on disk before the save is tried.
        std::ofstream(tif) << "older";
    }
    rig.rec.presenter.shown.clear();
    {
        // The simulated full disk lasts only for this block, so the read-back below is unaffected.
        const test::DiskFullAt full(4096);
        EXPECT_EQ(options.SaveAsTifClick([&] { return std::optional(tif); }), ImagesetResult::NotWritten);
    }
    EXPECT_TRUE(rig.rec.presenter.showedText("The TIF file cannot be written: " + tif.string()));
    std::ifstream in(tif);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "older");
}

} // namespace
