// One label holding a field of every type, printed at 300 dpi through the label renderer with the
// programs' barcode artist and density table, compared with a stored image.
//
// To regenerate the stored image after an intended change in drawing, run the test with
// SK_GOLDEN_UPDATE=1 in the environment, look at tests/golden/data/all-field-types-300dpi.png,
// and commit it:
//   SK_GOLDEN_UPDATE=1 <build>/bin/test_golden --gtest_filter='GoldenLabel.*'
#include "barcode/Bcfntctl.h"
#include "barcode/DensCtl.h"
#include "barcode/PDF32.h"
#include "model/FieldFactory.h"
#include "model/FieldList.h"
#include "model/ProgramContext.h"
#include "render/FieldContents.h"
#include "render/Fldsbox.h"
#include "render/TemplateBarcodeArtist.h"
#include "support/TestSupport.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace sk;

namespace {

constexpr int kDpi = 300;
constexpr double kLabelWidth = 4.0; // inches
constexpr double kLabelHeight = 6.0;
// Share of pixels that may differ (font hinting or rounding in another Qt build).
constexpr double kTolerance = 0.0005;

pFastRec text(double left, double top, std::string data, int points, uint8_t style = 0)
{
    return MakeTextField(left, top, std::move(data), {"DejaVu Sans", points, style, kBlack, 0});
}

pFastRec barcode(FieldType type, double left, double top, std::string data, int points,
                 std::initializer_list<Option> options)
{
    return MakeBarcodeField(type, Density::Medium, left, top, std::move(data), points, options,
                            {"DejaVu Sans Mono", 8, 0, kBlack, 0});
}

pFastRec shape(FieldType type, double left, double top, double width, double height, int pen = 2)
{
    pFastRec f = MakeRectangleField(type, left, top, width, height, pen);
    f.attr.fillColor = kBlack;
    return f;
}

// A picture of the test's own: a black disc inside a black frame on white, 64 x 64.
QString writePicture(const QTemporaryDir& dir)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 4));
    p.drawRect(2, 2, 59, 59);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(32, 32), 16, 16);
    p.end();
    const QString path = dir.filePath(QStringLiteral("golden-picture.png"));
    image.save(path);
    return path;
}

FieldList everyFieldType(const QString& picturePath)
{
    std::vector<pFastRec> fields = {
        text(0.2, 0.1, "Every field type at 300 dpi", 14, StyleBold),
        barcode(FieldType::Code39, 0.2, 0.5, "GOLD-39", 24, {hriC39bot}),
        barcode(FieldType::Code128, 2.2, 0.5, "Gold 128", 24, {std128, SubSetABC, hri128bot}),
        barcode(FieldType::I2of5, 0.2, 1.2, "12345678", 24, {stdI25, hriI25bot}),
        barcode(FieldType::Code93, 2.2, 1.2, "GOLD93", 24, {hriC93bot}),
        barcode(FieldType::Msi, 0.2, 1.9, "123456", 24, {M10, hriMSIbot}),
        barcode(FieldType::Codabar, 2.2, 1.9, "A40156B", 24, {hriCODbot}),
        barcode(FieldType::UpcEan, 0.2, 2.6, "40063813339352495", 54, {EAN13, SUP5, hriUPC}),
        barcode(FieldType::Zip, 2.4, 2.8, "12345", 12, {}),
    };
    pFastRec pdf = shape(FieldType::Pdf417, 2.2, 3.3, 1.6, 0.6, 0);
    pdf.data = "Golden label PDF417: every field type";
    pdf.length = 1002;        // error correction level 2
    pdf.attr.width = 30;      // width/height ratio 3.0
    pdf.attr.fillColor = 1003;
    pdf.attr.fillBrush = 4;   // data columns
    pdf.attr.lineColor = 0;   // rows: automatic
    fields.push_back(pdf);

    pFastRec picture = shape(FieldType::Picture, 0.2, 3.3, 0.8, 0.8, 0);
    picture.data = picturePath.toStdString();
    picture.attr.set(Proportional);
    fields.push_back(picture);

    pFastRec journal = shape(FieldType::Journal, 1.1, 3.3, 1.0, 0.9, 1);
    journal.data = "A journal box wraps its words at spaces and drops the lines that do not fit. ";
    journal.mainFont = {"DejaVu Sans", 8, 0, kBlack, 0};
    journal.attr.fillColor = kWhite;
    fields.push_back(journal);

    pFastRec line;
    line.type = FieldType::Line;
    line.left = 0.2;
    line.top = 4.6;
    line.length = 1.6;
    line.rotation = 20;
    line.attr.width = 3;
    fields.push_back(line);

    fields.push_back(shape(FieldType::Box, 0.2, 4.9, 0.9, 0.7, 3));
    fields.push_back(shape(FieldType::FillBox, 1.2, 4.9, 0.9, 0.7, 1));
    fields.push_back(shape(FieldType::Circle, 2.2, 4.9, 0.7, 0.7, 3));
    fields.push_back(shape(FieldType::FillCircle, 3.0, 4.9, 0.7, 0.7, 1));

    FieldList list;
    int number = 0;
    for (pFastRec& f : fields) {
        f.fieldNum = ++number;
        list.appendEntry(f);
    }
    return list;
}

// Black or white, whatever the image's format.
QImage monochrome(const QImage& image)
{
    return image.convertToFormat(QImage::Format_Grayscale8)
        .convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither | Qt::AvoidDither);
}

double differingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1.0;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    long differing = 0;
    for (int y = 0; y < ga.height(); ++y) {
        const uchar* ra = ga.constScanLine(y);
        const uchar* rb = gb.constScanLine(y);
        for (int x = 0; x < ga.width(); ++x)
            differing += (ra[x] < 128) != (rb[x] < 128);
    }
    return double(differing) / (double(ga.width()) * ga.height());
}

// The barcode fonts the build generates, registered as the programs register them (PostNet is
// always drawn with its font).
void registerBarcodeFonts()
{
    for (const auto& e : std::filesystem::directory_iterator(test::builtProgramDir()))
        if (e.path().extension() == ".ttf")
            QFontDatabase::addApplicationFont(QString::fromStdString(e.path().string()));
}

QString goldenPath() { return QString::fromStdString(test::testData("all-field-types-300dpi.png").string()); }

} // namespace

TEST(GoldenLabel, EveryFieldTypeAt300DpiMatchesTheStoredImage)
{
    const QFontInfo font(QFont(QStringLiteral("DejaVu Sans")));
    ASSERT_EQ(font.family(), QStringLiteral("DejaVu Sans")) << "fonts-dejavu-core is needed for a stable image";

    test::RecordingReporter rec;
    ProgramContext context;
    context.programDir = test::builtProgramDir();
    context.reporter = &rec.reporter;
    DensityTable density;
    ASSERT_TRUE(LoadDensityTable(density, context));

    registerBarcodeFonts();
    QTemporaryDir dir;
    FieldList list = everyFieldType(writePicture(dir));
    // Face, density and options as the barcode choices give them for a 300 dpi laser.
    ReDeriveBarcodeFields(list, 1);
    VarDataContext vars;
    vars.reporter = &rec.reporter;
    FieldContents(vars).refresh(list);

    DrawState state;
    state.programDir = context.programDir;
    state.reporter = &rec.reporter;
    state.bitmapBarcodes = true;
    state.printerClass = 1; // 300 dpi laser
    state.printerDpi = kDpi;
    state.printerScale = kDpi / 96.0;
    state.labelWidth = kLabelWidth;
    state.printableWidth = kLabelWidth;
    TemplateBarcodeArtist artist(density);
    Pdf417Maker pdf417(&rec.reporter);
    LabelRenderer renderer(state, &artist, &pdf417);

    QImage image(int(kLabelWidth * kDpi), int(kLabelHeight * kDpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        RenderContext ctx;
        ctx.canvas = &painter;
        ctx.printing = true;
        ctx.scaleX = ctx.scaleY = kDpi;
        renderer.DrawLabelFields(ctx, list);
    }
    EXPECT_TRUE(rec.presenter.shown.empty()) << rec.presenter.shown.front().text;
    const QImage drawn = monochrome(image);

    if (qEnvironmentVariableIsSet("SK_GOLDEN_UPDATE")) {
        ASSERT_TRUE(drawn.save(goldenPath())) << goldenPath().toStdString();
        GTEST_SKIP() << "wrote " << goldenPath().toStdString();
    }
    const QImage golden(goldenPath());
    ASSERT_FALSE(golden.isNull()) << "no stored image; run with SK_GOLDEN_UPDATE=1 to write it";
    const double share = differingShare(drawn, golden);
    if (share > kTolerance)
        drawn.save(QStringLiteral("all-field-types-300dpi.actual.png"));
    EXPECT_LE(share, kTolerance) << "the drawn label (all-field-types-300dpi.actual.png in the working directory) "
                                 << "differs from the stored image in " << share * 100 << " % of its pixels";
}
