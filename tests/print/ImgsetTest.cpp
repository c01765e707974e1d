/*
 * Renders a single-box label into an imagesetting image and checks its size, dots, resolution
 * prompt and placement, then saves it as TIFF. A preparer that changes nothing drives
 * RenderImagesetLabel, so the image shows only the box. The ask callback receives the
 * class-mismatch question, and its answer decides whether any image is made. SaveImagesetTif is
 * checked for a readable file, for reporting a full disk or missing directory, and for leaving an
 * older file as it was.
 */
#include "print/Imgset.h"
#include "support/DiskFull.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sk;

namespace {

// Each step leaves the fields unchanged, so nothing but the box from oneBox is drawn.
class PlainPreparer final : public FieldPreparer {
public:
    void startRun(FieldList&) override { }
    void refresh(FieldList&) override { }
    void advance(FieldList&) override { }
};

// A black fill box 1.0 x 0.25 in at (1.0, 0.5) in with an outline width of 0. At 1200 dpi it
// covers x 1200 to 2400 and y 600 to 900 in dots.
FieldList oneBox()
{
    FieldList list;
    pFastRec box;
    box.type = FieldType::FillBox;
    box.left = 1.0;
    box.top = 0.5;
    box.width = 1.0;
    box.height = 0.25;
    box.attr.width = 0;
    box.attr.fillColor = kBlack;
    list.appendEntry(box);
    return list;
}

} // namespace

TEST(Imagesetting, DrawsAtThePrinterResolutionCappedAt1200AndSavesATiff)
{
    DrawState state;
    LabelRenderer renderer(state, nullptr, nullptr);
    PlainPreparer preparer;
    FieldList list = oneBox();
    int asked = 0;
    const auto ask = [&](const std::string&) {
        ++asked;
        return true;
    };
    // The request's first value is 2400, yet the picture is drawn at 1200 dpi. So the 1 in box
    // edge falls at x 1200: x 1250 is inside and x 1150 is outside. After rendering, imageExport
    // in the drawing state must be back to false.
    const QImage image = RenderImagesetLabel({ 2400, 5, 0 }, list, renderer, preparer, ask);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(2400, 1200));
    EXPECT_EQ(asked, 0) << "1200 dpi matches class 5";
    // The box covers 1200 x 300 dots from (1200, 600) at 1200 dpi.
    EXPECT_EQ(image.pixelColor(1250, 650), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1150, 650), QColor(Qt::white));
    EXPECT_FALSE(state.imageExport) << "drawing state restored";

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("label.tif"));
    ASSERT_TRUE(SaveImagesetTif(image, file));
    QImageReader reader(file);
    EXPECT_EQ(QString::fromLatin1(reader.format()), QStringLiteral("tiff"));
    EXPECT_EQ(reader.size(), QSize(2400, 1200));
}

TEST(Imagesetting, ClassMismatchAsksFirstAndNoStopsIt)
{
    DrawState state;
    LabelRenderer renderer(state, nullptr, nullptr);
    PlainPreparer preparer;
    FieldList list = oneBox();
    std::string question;
    const QImage image
        = RenderImagesetLabel({ 600, 1, 0 }, list, renderer, preparer, [&](const std::string& q) {
              question = q;
              return false;
          });
    EXPECT_TRUE(image.isNull());
    EXPECT_EQ(question, kImagesetMismatchQuestion);
}

TEST(Imagesetting, CenterAndJustPlaceAgainstTheFormsLabelWidth)
{
    // The form's label width is 1.5 in and the box is 1 in. Centred, it starts at 0.25 in, which
    // is 300 dots at 1200 dpi. Justified, it starts at 0.5 in, or 600 dots. Row 700 lies inside
    // the box's 600 to 900 dots. An empty ask callback is passed because no question is expected
    // here.
    for (const auto& [attribute, expectedLeft] : { std::pair { Center, 300 }, std::pair { Just, 600 } }) {
        SCOPED_TRACE(int(attribute));
        DrawState state;
        LabelRenderer renderer(state, nullptr, nullptr);
        PlainPreparer preparer;
        FieldList list = oneBox();
        list.at(1).attr.set(attribute);
        ImagesetRequest request { 1200, 5, 0 };
        request.labelWidth = 1.5; // the 1 in box centred: from 0.25 in; right-justified: from 0.5 in
        const QImage image = RenderImagesetLabel(request, list, renderer, preparer, {});
        ASSERT_FALSE(image.isNull());
        int firstInk = -1;
        for (int x = 0; x < image.width() && firstInk < 0; ++x)
            if (qGray(image.pixel(x, 700)) < 128)
                firstInk = x;
        EXPECT_EQ(firstInk, expectedLeft);
    }
}

TEST(Imagesetting, AFileThatCannotBeWrittenIsReportedAndAnOlderOneStays)
{
    // A linear congruential sequence blackens about a third of the pixels at random.
    // DiskFullAt(4096) then caps what can be written, so the save must fail with error text. The
    // older five-byte file must survive the failed write. A path in a directory that does not
    // exist fails the same way.
    QImage image(kImagesetWidth, kImagesetHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Speckles no compression shrinks much: the file outgrows the disk.
    uint32_t seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 3 == 0)
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("label.tif"));
    {
        QFile older(file);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    QString error;
    {
        const test::DiskFullAt full(4096);
        EXPECT_FALSE(SaveImagesetTif(image, file, &error)) << "a disk that fills is no success";
    }
    EXPECT_FALSE(error.isEmpty());
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("older"));

    EXPECT_FALSE(SaveImagesetTif(image, dir.filePath(QStringLiteral("missing/label.tif")), &error));
    EXPECT_FALSE(error.isEmpty());
}
