// The print preview: where its window puts rulers and sheet, what it draws, the messages that keep
// it from drawing, and that previewing leaves the template's tables, serials and master serial
// files exactly as they were. The window is compared with a stored image.
//
// The stored image is rewritten only by tests/print/update-preview-image.sh (never under CI);
// look at it in tests/print/data before committing it.
#include "PrintWindowRig.h"

#include "model/MessageNumbers.h"
#include "print/PrintPreview.h"
#include "print/ui/PreviewForm.h"
#include "render/ui/FormRulerBar.h"
#include "support/ImageCompare.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace sk {
namespace {

namespace fs = std::filesystem;

// Every file a preview could change, by name, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir, const std::vector<std::string>& names)
{
    std::map<std::string, std::string> bytes;
    for (const std::string& name : names)
        bytes[name] = fs::exists(dir / name) ? test::readFile(dir / name) : std::string("<none>");
    return bytes;
}

const std::vector<std::string> kTemplateFiles
    = { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt", "formdata.dbf" };

// The data file the template names ("" for none).
std::string importFileOf(test::PrintWindowRig& rig)
{
    // Reads the import file recorded in the current template's info.
    return rig.files.CurrentTemplateInfo().importFile;
}

// One showing without the window: prepared, begun, drawn at `dpi` and ended.
QImage previewSheet(test::PrintWindowRig& rig, const PreviewRequest& request, int dpi = 50,
    const std::function<void()>& whileShown = {})
{
    // Returns a null image if prepare refuses the request. The sheet is the page size in inches
    // times dpi, e.g. an 8.5 x 11 page at the default 50 dpi gives 425 x 550 pixels.
    PrintPreview preview(rig.print);
    if (!preview.prepare(request))
        return {};
    preview.begin();
    QImage sheet(int(preview.page().width * dpi), int(preview.page().height * dpi), QImage::Format_RGB32);
    const RunResult run = preview.draw(sheet);
    EXPECT_FALSE(run.failed) << run.error;
    EXPECT_TRUE(preview.active());
    EXPECT_TRUE(rig.context.flags.buildingPreview) << "master serials and the status log stand aside";
    // whileShown runs after drawing and before end, while the preview is still active and
    // buildingPreview is set.
    if (whileShown)
        whileShown();
    EXPECT_TRUE(preview.end());
    EXPECT_FALSE(preview.active());
    EXPECT_FALSE(rig.context.flags.buildingPreview);
    return sheet;
}

int darkPixels(const QImage& image)
{
    // Counts pixels whose gray level is below 128; a blank white sheet gives 0.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST(PreviewLayout, TheLongerSideOfThePageFillsTheFrameAndTheOtherFollows)
{
    struct Case {
        const char* what;
        QSize screen;
        QSizeF page;
        QRect surface;
    };
    // Frame = window less 120 x 50 at (5, 5); rulers 24 deep start 5 pixels inside it.
    const Case cases[] = {
        { "Letter portrait, height decides", { 1290, 1030 }, { 8.5, 11 }, { 34, 34, 708, 916 } },
        { "Letter landscape, width decides", { 1290, 1030 }, { 11, 8.5 }, { 34, 34, 1126, 870 } },
        { "portrait on a narrow screen: width limits", { 500, 1030 }, { 8.5, 11 }, { 34, 34, 336, 435 } },
        { "landscape on a low screen: height limits", { 1290, 700 }, { 11, 8.5 }, { 34, 34, 758, 586 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Worked through the first case: screen 1290 x 1030 gives window 1280 x 1000 and frame
        // 1160 x 950. The surface starts at 34 (frame 5, plus 5, plus ruler 24) and is 950 - 34 =
        // 916 high, so its width is 916 x 8.5 / 11, rounded to 708. In the narrow case the frame
        // is 370 wide, so the width is 336 and the height is 336 x 11 / 8.5, rounded to 435.
        const PreviewLayout l = LayOutPreview(c.screen, c.page, 24);
        EXPECT_EQ(l.window, QRect(0, 0, c.screen.width() - 10, c.screen.height() - 30));
        EXPECT_EQ(l.frame, QRect(5, 5, l.window.width() - 120, l.window.height() - 50));
        EXPECT_EQ(l.buttonsLeft, l.window.width() - 115);
        EXPECT_EQ(l.surface, c.surface);
        EXPECT_EQ(l.horizontalRuler, QRect(34, 10, c.surface.width(), 24));
        EXPECT_EQ(l.verticalRuler, QRect(10, 34, 24, c.surface.height()));
    }
}

TEST(PrintPreview, TwoShowingsDrawTheSameSheetAndLeaveEveryFileAsItWas)
{
    test::PrintWindowRig rig("asset-tags.lbz");
    ASSERT_TRUE(rig.opened);
    const std::vector<std::string> files = { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt",
        "formdata.dbf", "samples/asset-tags.lbz" };
    // The list includes the template archive itself, not only the field tables.
    const auto before = snapshot(rig.dir.path(), files);
    PreviewRequest request;
    request.job.labelsToPrint = 30;
    const QImage first = previewSheet(rig, request);
    const QImage second = previewSheet(rig, request);
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(darkPixels(first), 1000) << "the serialised asset tags are drawn";
    // Identical images from two separate showings mean the first showing's serials did not carry
    // over into the second.
    EXPECT_EQ(first, second) << "the serials start from the template's own values each time";
    EXPECT_EQ(snapshot(rig.dir.path(), files), before);
    // A clean preview raises no message at all.
    EXPECT_TRUE(rig.rec.presenter.shown.empty());
}

TEST(PrintPreview, ClosingPutsTheFieldTablesBackByteForByte)
{
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    const auto before = snapshot(rig.dir.path(), kTemplateFiles);
    // The snapshot is taken before the window opens and compared only after end(), so end must
    // rewrite both spoilt files from what they held beforehand.
    previewSheet(rig, PreviewRequest {}, 50, [&] {
        // Whatever happens to the tables while the window is up, closing restores them.
        test::writeFile(rig.dir.path() / "savelbl.dbf", "spoilt");
        test::writeFile(rig.dir.path() / "saveovl.dbt", "spoilt");
    });
    EXPECT_EQ(snapshot(rig.dir.path(), kTemplateFiles), before);
}

TEST(PrintPreview, AMasterSerialFileIsNeitherReadNorAdvanced)
{
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    const fs::path master = rig.dir.path() / "master.txt";
    // The master file is given content and its write time is recorded, so that both a rewrite and
    // a mere touch would be caught.
    test::writeFile(master, "0042\r\n");
    FieldList labels = rig.savedLabels();
    ASSERT_GT(labels.count(), 0);
    pFastRec& f = labels.entries().front();
    f.data = "!0001!";
    f.attr.set(MasterSer);
    f.attr.autoInc.masterSerial = true;
    f.attr.autoInc.masterFile = master.string();
    f.attr.autoInc.serialStart = 1;
    f.attr.autoInc.serialEnd = 4;
    f.attr.autoInc.serialValue = 1;
    {
        dbf::DbfTable table;
        ASSERT_TRUE(table.open(rig.dir.path() / "savelbl.dbf"));
        std::string error;
        // Saving the altered field into savelbl.dbf lets the preview load the master-serial field
        // from disk; the snapshot is taken only after this save.
        ASSERT_TRUE(SaveFieldListIntoTable(labels, table, &rig.rec.reporter, &error)) << error;
    }
    const auto before = snapshot(rig.dir.path(), { "master.txt", "savelbl.dbf", "savelbl.dbt" });
    const auto stamp = fs::last_write_time(master);
    PreviewRequest request;
    request.job.labelsToPrint = 30;
    previewSheet(rig, request);
    EXPECT_EQ(snapshot(rig.dir.path(), { "master.txt", "savelbl.dbf", "savelbl.dbt" }), before);
    EXPECT_EQ(fs::last_write_time(master), stamp);
    EXPECT_FALSE(rig.rec.presenter.showed(39)) << "no master serial message during a preview";
}

TEST(PrintPreview, AMissingDataFileRaises31WithItsNameAndNoWindow)
{
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    PrintPreview preview(rig.print);
    TPreviewForm form;
    PreviewRequest request;
    request.importFile = "absent.txt";
    // ShowPreview fails before the form is shown, and the preview is never left active.
    EXPECT_FALSE(ShowPreview(form, preview, request));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(preview.active());
    ASSERT_TRUE(rig.rec.presenter.showed(kMsgImportFileMissing));
    const auto& shown = rig.rec.presenter.shown;
    const auto it = std::find_if(shown.begin(), shown.end(),
        [](const MessageRequest& r) { return r.number == kMsgImportFileMissing; });
    EXPECT_NE(it->text.find("absent.txt"), std::string::npos) << it->text;
    // Status-box entries are left out of the count, so exactly one real message box was raised.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                  [](const MessageRequest& r) { return r.kind != BoxKind::Status; }),
        1)
        << "one message, the status box aside";
    EXPECT_TRUE(rig.rec.presenter.showedText("Preparing To Preview"));
    EXPECT_FALSE(rig.rec.presenter.statusVisible) << "the status box is hidden again";
    // The data file the template names is read: no message, a sheet with its addresses.
    rig.rec.presenter.shown.clear();
    request.importFile = importFileOf(rig);
    ASSERT_FALSE(request.importFile.empty());
    EXPECT_GT(darkPixels(previewSheet(rig, request)), 500);
    EXPECT_FALSE(rig.rec.presenter.showed(kMsgImportFileMissing));
}

TEST(PrintPreview, DataWithoutAFieldToTakeItRaises22AndLeavesTheSheetBlank)
{
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    FieldList labels = rig.savedLabels();
    // Clearing NotFixed on every field leaves no field that can take imported data; the labels are
    // saved so the preview loads them.
    for (pFastRec& f : labels.entries())
        f.attr.set(NotFixed, false);
    {
        dbf::DbfTable table;
        ASSERT_TRUE(table.open(rig.dir.path() / "savelbl.dbf"));
        std::string error;
        ASSERT_TRUE(SaveFieldListIntoTable(labels, table, &rig.rec.reporter, &error)) << error;
    }
    PreviewRequest request;
    request.importFile = importFileOf(rig);
    const QImage sheet = previewSheet(rig, request);
    EXPECT_TRUE(rig.rec.presenter.showed(kMsgNoImportableField));
    // A sheet with no dark pixels means nothing was drawn once the data could not be placed.
    EXPECT_EQ(darkPixels(sheet), 0);
    // Without a data file the same labels draw, and 22 is not raised.
    rig.rec.presenter.shown.clear();
    EXPECT_GT(darkPixels(previewSheet(rig, PreviewRequest {})), 100);
    EXPECT_FALSE(rig.rec.presenter.showed(kMsgNoImportableField));
}

TEST(PrintPreview, StartLabelLabelCountAndAutomation)
{
    // Interactive: the job of "Print Labels" (start label 5, 4 labels, no data: positions 5 to 8).
    // For an automation client: every position of the sheet from label 1, the data file set aside.
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    TPreviewForm form;
    struct Case {
        const char* what;
        PreviewRequest request;
        int drawn;
    };
    PreviewRequest interactive;
    interactive.job.startLabel = 5;
    interactive.job.labelsToPrint = 4;
    PreviewRequest automation;
    automation.automation = true;
    automation.importFile = importFileOf(rig);
    automation.job.startLabel = 7;
    // The interactive job draws its 4 labels. The automation request draws all 30 positions,
    // although it sets start label 7 and names a data file.
    const Case cases[] = { { "interactive", interactive, 4 }, { "automation", automation, 30 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintPreview preview(rig.print);
        ASSERT_TRUE(preview.prepare(c.request));
        form.present(preview);
        EXPECT_EQ(form.lastRun().labelsPrinted, c.drawn);
        // The Help button is hidden only for automation clients.
        EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("Help"))->isVisible(), !c.request.automation);
        // Closing the form must end the preview, so each case starts from an inactive one.
        form.done(QDialog::Accepted);
        EXPECT_FALSE(preview.active());
    }
    EXPECT_TRUE(rig.rec.presenter.shown.empty());
}

// The bounding box of the ink, with the rows and columns of the printable-area outline left out.
QRect inkBox(const QImage& image, const QRect& outline)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x != outline.left() && x != outline.right() && y != outline.top() && y != outline.bottom()
                && qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(PrintPreview, TheSheetIsMeasuredFromThePaperEdgeWhateverThePrintersMargins)
{
    // The same sheet previewed for the PDF printer (no unprintable edge) and for a laser printer
    // with a quarter inch unprintable: the labels lie at the same place on the paper, and the
    // laser printer's printable area is outlined 25 dots in at 100 dpi.
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    PreviewRequest request;
    request.job.labelsToPrint = 30;
    rig.printer.setPrinterIndex(0);
    ASSERT_EQ(rig.printer.device(), "Label Laser");
    const QImage laser = previewSheet(rig, request, 100);
    rig.usePdfPrinter();
    const QImage pdf = previewSheet(rig, request, 100);
    // 850 x 1100 is a Letter page at 100 dpi.
    ASSERT_EQ(laser.size(), QSize(850, 1100));
    ASSERT_EQ(pdf.size(), laser.size());
    EXPECT_LT(qGray(laser.pixel(25, 500)), 128) << "the printable area's left edge";
    EXPECT_LT(qGray(laser.pixel(400, 25)), 128) << "and its top";
    // A quarter inch at 100 dpi is 25 dots: this outline has left and top 25, right 825 and bottom
    // 1075, i.e. 25 in from each edge of 850 x 1100.
    const QRect outline(25, 25, 801, 1051);
    const QRect onLaser = inkBox(laser, outline);
    const QRect onPdf = inkBox(pdf, QRect(0, 0, 851, 1101));
    ASSERT_FALSE(onPdf.isEmpty());
    // One pixel of slack on each edge allows for rounding when both sheets are placed from the
    // paper edge.
    EXPECT_NEAR(onLaser.left(), onPdf.left(), 1);
    EXPECT_NEAR(onLaser.top(), onPdf.top(), 1);
    EXPECT_NEAR(onLaser.right(), onPdf.right(), 1);
    EXPECT_NEAR(onLaser.bottom(), onPdf.bottom(), 1);
    // On failure both sheets are saved to the working directory for inspection.
    if (HasFailure()) {
        laser.save(QStringLiteral("preview-laser.png"));
        pdf.save(QStringLiteral("preview-pdf.png"));
    }
}

TEST(PreviewWindow, ThirtyUpAddressSheetWithItsData)
{
    test::PrintWindowRig rig("address-sheet.lbz");
    ASSERT_TRUE(rig.opened);
    rig.usePdfPrinter();
    const auto before = snapshot(rig.dir.path(), kTemplateFiles);
    PrintPreview preview(rig.print);
    TPreviewForm form;
    QString helpTopic;
    form.help = [&](const QString& topic) { helpTopic = topic; };
    PreviewRequest request;
    request.importFile = importFileOf(rig);
    // Only 1 label is asked for, but with a data file the preview draws one per record, 6 below.
    request.job.labelsToPrint = 1;
    ASSERT_TRUE(preview.prepare(request));
    form.present(preview);
    EXPECT_EQ(form.windowTitle(), "Print Preview");
    EXPECT_TRUE(preview.active());
    for (Qt::Orientation o : { Qt::Horizontal, Qt::Vertical }) {
        tFormRulerBar* ruler = form.ruler(o);
        // With the PDF printer the rulers show scale only, span the whole page and have no margin.
        EXPECT_TRUE(ruler->scaleOnly());
        EXPECT_DOUBLE_EQ(ruler->axis().pageLength(), o == Qt::Horizontal ? 8.5 : 11.0);
        EXPECT_DOUBLE_EQ(ruler->axis().margin(), 0.0);
        EXPECT_FALSE(ruler->axis().autoFit());
    }
    // The drawing surface is exactly as long as each ruler, so the ruler marks line up with the
    // sheet.
    EXPECT_EQ(form.surface()->width(), form.ruler(Qt::Horizontal)->width());
    EXPECT_EQ(form.surface()->height(), form.ruler(Qt::Vertical)->height());
    EXPECT_EQ(form.lastRun().labelsPrinted, 6) << "one label per address of the data file";
    QPushButton* help = form.findChild<QPushButton*>(QStringLiteral("Help"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->accessibleName(), "Help");
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(helpTopic, "Print_Preview_Dialog");

    // The grabbed window is compared with the stored image within the given tolerances. The listed
    // variable and script are the way named to rewrite that image.
    test::expectLooksLike(form.grab().toImage(), "preview-address-sheet.png", { 16, 4, 40 },
        { "SK_GOLDEN_UPDATE", "tests/print/update-preview-image.sh" });

    QPushButton* finished = form.findChild<QPushButton*>(QStringLiteral("Finished"));
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->text(), "&Finished");
    // Clicking Finished hides the form and ends the preview; after that, the template files must
    // match the snapshot taken before prepare.
    QTest::mouseClick(finished, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(preview.active());
    EXPECT_EQ(snapshot(rig.dir.path(), kTemplateFiles), before);
}

} // namespace
} // namespace sk
