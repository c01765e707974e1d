// One label holding a field of every type, printed at 300 dpi through the label renderer with the
// programs' barcode artist and density table, onto an image that reports 300 dpi (so fonts and
// barcodes are sized for 300 dpi as on a printer page), and compared with a stored image tile by
// tile, so that one missing text line or symbol anywhere fails. Every field (and the
// human-readable line under each barcode) must also leave ink in its own place, whatever the
// stored image holds.
//
// The stored image is rewritten only by scripts/update-golden-images.sh (never under CI); look
// at tests/golden/data/all-field-types-300dpi.png before committing it.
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

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace sk;

namespace {

constexpr int kDpi = 300;
constexpr double kLabelWidth = 4.0; // inches
constexpr double kLabelHeight = 6.0;
// The image is compared in squares of kTile pixels (0.1 inch). A square may differ in at most
// kTileTolerance pixels and the whole image in kTotalTolerance (a glyph edge hinted one pixel
// apart on another build of the font stack); the smallest piece on the label, the lone digit
// left of the EAN-13 symbol, has about 200 dark pixels, a human-readable character about 150.
constexpr int kTile = 30;
constexpr int kTileTolerance = 12;
constexpr int kTotalTolerance = 200;
// Dark pixels a field (or its human-readable line) must at least leave in its own place.
constexpr int kLeastInk = 40;

pFastRec text(double left, double top, std::string data, int points, uint8_t style = 0)
{
    return MakeTextField(left, top, std::move(data), { "DejaVu Sans", points, style, kBlack, 0 });
}

pFastRec barcode(FieldType type, double left, double top, std::string data, int points,
    std::initializer_list<Option> options)
{
    return MakeBarcodeField(type, Density::Medium, left, top, std::move(data), points, options,
        { "DejaVu Sans Mono", 8, 0, kBlack, 0 });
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
        barcode(FieldType::Code39, 0.2, 0.5, "GOLD-39", 24, { hriC39bot }),
        barcode(FieldType::Code128, 2.2, 0.5, "Gold 128", 24, { std128, SubSetABC, hri128bot }),
        barcode(FieldType::I2of5, 0.2, 1.2, "12345678", 24, { stdI25, hriI25bot }),
        barcode(FieldType::Code93, 2.2, 1.2, "GOLD93", 24, { hriC93bot }),
        barcode(FieldType::Msi, 0.2, 2.0, "123456", 24, { M10, hriMSIbot }),
        barcode(FieldType::Codabar, 2.2, 2.0, "A40156B", 24, { hriCODbot }),
        barcode(FieldType::UpcEan, 0.2, 2.65, "40063813339352495", 54, { EAN13, SUP5, hriUPC }),
        barcode(FieldType::Zip, 2.45, 2.85, "12345", 12, {}),
    };
    pFastRec pdf = shape(FieldType::Pdf417, 2.2, 3.65, 1.6, 0.6, 0);
    pdf.data = "Golden label PDF417: every field type";
    pdf.length = 1002; // error correction level 2
    pdf.attr.width = 30; // width/height ratio 3.0
    pdf.attr.fillColor = 1003;
    pdf.attr.fillBrush = 4; // data columns
    pdf.attr.lineColor = 0; // rows: automatic
    fields.push_back(pdf);

    pFastRec picture = shape(FieldType::Picture, 0.2, 3.65, 0.8, 0.8, 0);
    picture.data = picturePath.toStdString();
    picture.attr.set(Proportional);
    fields.push_back(picture);

    pFastRec journal = shape(FieldType::Journal, 1.1, 3.65, 1.0, 0.9, 1);
    journal.data = "A journal box wraps its words at spaces and drops the lines that do not fit. ";
    journal.mainFont = { "DejaVu Sans", 8, 0, kBlack, 0 };
    journal.attr.fillColor = kWhite;
    fields.push_back(journal);

    pFastRec line;
    line.type = FieldType::Line;
    line.left = 2.3;
    line.top = 4.95;
    line.length = 1.5;
    line.rotation = 20;
    line.attr.width = 3;
    fields.push_back(line);

    fields.push_back(shape(FieldType::Box, 0.2, 5.15, 0.9, 0.7, 3));
    fields.push_back(shape(FieldType::FillBox, 1.2, 5.15, 0.9, 0.7, 1));
    fields.push_back(shape(FieldType::Circle, 2.2, 5.15, 0.7, 0.7, 3));
    fields.push_back(shape(FieldType::FillCircle, 3.0, 5.15, 0.7, 0.7, 1));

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

bool dark(const QImage& grey, int x, int y)
{
    return grey.constScanLine(y)[x] < 128;
}

// Dark pixels of `image` (Format_Grayscale8) inside `r`; none in an empty or inverted box.
int inkIn(const QImage& grey, QRect r)
{
    if (!r.isValid())
        return 0;
    r = r.intersected(grey.rect());
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += dark(grey, x, y);
    return ink;
}

struct Comparison {
    long total = 0; // differing pixels
    std::vector<QRect> badTiles; // squares beyond kTileTolerance
    QImage differences; // differing pixels in red over the stored image
};

Comparison compareTiles(const QImage& drawn, const QImage& stored)
{
    const QImage a = drawn.convertToFormat(QImage::Format_Grayscale8);
    const QImage b = stored.convertToFormat(QImage::Format_Grayscale8);
    Comparison c;
    c.differences = stored.convertToFormat(QImage::Format_RGB32);
    for (int ty = 0; ty < a.height(); ty += kTile)
        for (int tx = 0; tx < a.width(); tx += kTile) {
            const QRect tile = QRect(tx, ty, kTile, kTile).intersected(a.rect());
            int differing = 0;
            for (int y = tile.top(); y <= tile.bottom(); ++y)
                for (int x = tile.left(); x <= tile.right(); ++x)
                    if (dark(a, x, y) != dark(b, x, y)) {
                        ++differing;
                        c.differences.setPixel(x, y, qRgb(255, 0, 0));
                    }
            c.total += differing;
            if (differing > kTileTolerance)
                c.badTiles.push_back(tile);
        }
    return c;
}

std::string inches(const QRect& r)
{
    std::ostringstream s;
    s.precision(2);
    s << std::fixed << "(" << r.left() / double(kDpi) << ", " << r.top() / double(kDpi) << ") in";
    return s.str();
}

// Pixels of the box from (left, top) to (right, bottom) in inches; empty unless right > left and
// bottom > top.
QRect deviceRect(double left, double top, double right, double bottom)
{
    const auto px = [](double inch) { return int(std::lround(inch * kDpi)); };
    return QRect(QPoint(px(left), px(top)), QPoint(px(right) - 1, px(bottom) - 1));
}

// The bottom human-readable option of each linear symbology the label uses.
bool hasBottomHri(const pFastRec& f)
{
    for (const Option o : { hriC39bot, hri128bot, hriI25bot, hriC93bot, hriMSIbot, hriCODbot })
        if (f.options.has(o))
            return true;
    return false;
}

struct InkRegion {
    std::string what;
    QRect rect;
};

// Where each field, as measured by the drawing, must have left ink: its own box (a line's
// bounding box) and, for a barcode with its human-readable text below, the band under the bars.
// A field the drawing did not measure has an empty box, and so no ink.
std::vector<InkRegion> inkRegions(const FieldList& list)
{
    std::vector<InkRegion> regions;
    for (const pFastRec& f : list.entries()) {
        const std::string name
            = "field " + std::to_string(f.fieldNum) + " (" + std::string(fieldTypeName(f.type)) + ")";
        if (f.type == FieldType::Line) { // rising to the right
            const double angle = f.rotation * M_PI / 180.0;
            regions.push_back({ name,
                deviceRect(
                    f.left, f.top - std::sin(angle) * f.length, f.left + std::cos(angle) * f.length, f.top)
                    .adjusted(-3, -3, 3, 3) });
            continue;
        }
        regions.push_back({ name, deviceRect(f.left, f.top, f.right, f.bottom) });
        if (hasBottomHri(f))
            regions.push_back(
                { "human-readable line of " + name, deviceRect(f.left, f.bottom, f.right, f.bottom + 0.12) });
    }
    return regions;
}
// The barcode fonts the build generates, registered as the programs register them (PostNet is
// always drawn with its font).
void registerBarcodeFonts()
{
    for (const auto& e : std::filesystem::directory_iterator(test::builtProgramDir()))
        if (e.path().extension() == ".ttf")
            QFontDatabase::addApplicationFont(QString::fromStdString(e.path().string()));
}

QString goldenPath()
{
    return QString::fromStdString(test::testData("all-field-types-300dpi.png").string());
}

} // namespace

TEST(GoldenLabel, EveryFieldTypeAt300DpiMatchesTheStoredImage)
{
    const QFontInfo font(QFont(QStringLiteral("DejaVu Sans")));
    ASSERT_EQ(font.family(), QStringLiteral("DejaVu Sans"))
        << "fonts-dejavu-core is needed for a stable image";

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
    Pdf417Maker pdf417;
    LabelRenderer renderer(state, &artist, &pdf417);

    QImage image(int(kLabelWidth * kDpi), int(kLabelHeight * kDpi), QImage::Format_RGB32);
    // A 300 dpi picture: fonts and barcodes take the device's resolution, as on a printer page.
    const int dotsPerMetre = int(std::lround(kDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    ASSERT_EQ(image.logicalDpiX(), kDpi);
    ASSERT_EQ(image.logicalDpiY(), kDpi);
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

    // Every field is on the label, whatever the stored image says.
    const QImage grey = drawn.convertToFormat(QImage::Format_Grayscale8);
    for (const InkRegion& r : inkRegions(list))
        EXPECT_GE(inkIn(grey, r.rect), kLeastInk) << r.what << " left no ink at " << inches(r.rect);

    if (qEnvironmentVariableIsSet("SK_GOLDEN_UPDATE")) {
        if (test::underCi())
            FAIL() << "stored images are never rewritten under CI";
        ASSERT_FALSE(HasFailure()) << "not stored: the drawing is incomplete";
        ASSERT_TRUE(drawn.save(goldenPath())) << goldenPath().toStdString();
        GTEST_SKIP() << "wrote " << goldenPath().toStdString() << "; look at it before committing it";
    }
    const QImage golden(goldenPath());
    ASSERT_FALSE(golden.isNull()) << "no stored image; write it with scripts/update-golden-images.sh";
    ASSERT_EQ(drawn.size(), golden.size());
    const Comparison c = compareTiles(drawn, golden);
    std::ostringstream where;
    for (size_t i = 0; i < c.badTiles.size() && i < 12; ++i)
        where << " " << inches(c.badTiles[i]);
    if (c.badTiles.size() > 12)
        where << " ...";
    if (!c.badTiles.empty() || c.total > kTotalTolerance) {
        drawn.save(QStringLiteral("all-field-types-300dpi.actual.png"));
        c.differences.save(QStringLiteral("all-field-types-300dpi.diff.png"));
    }
    EXPECT_TRUE(c.badTiles.empty())
        << c.badTiles.size() << " squares of 0.1 in differ from the stored image in more than "
        << kTileTolerance << " pixels, at" << where.str()
        << " (all-field-types-300dpi.actual.png and .diff.png in the working directory)";
    EXPECT_LE(c.total, kTotalTolerance) << "pixels differing from the stored image";
}
