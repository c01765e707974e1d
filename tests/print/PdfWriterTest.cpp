// Our own PDF writer against Qt's on the same recorded page: both rasterised must look alike
// (and a page missing any one kind of call must not), the text must be found again, an image
// drawn on every label must be embedded once, and the file must not depend on the threads.
#include "platform/print/PageRecording.h"
#include "platform/print/PdfDocument.h"
#include "platform/print/PdfFontProgram.h"
#include "platform/print/PdfPrinter.h"

#include "support/ImageCompare.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

using namespace sk;

namespace {

constexpr int kDpi = 600;
const PageFormat kFormat { kDpi, 3 * kDpi, 2 * kDpi }; // 3 x 2 in
const QSizeF kPagePoints(216, 144);

QString barcodeFontFamily()
{
    static QString family;
    static std::once_flag once;
    std::call_once(once, [] {
        for (const auto& e : std::filesystem::directory_iterator(test::builtProgramDir()))
            if (e.path().extension() == ".ttf" && family.isEmpty()) {
                const int id = QFontDatabase::addApplicationFont(QString::fromStdString(e.path().string()));
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty() && !families.front().contains(QStringLiteral("DejaVu")))
                    family = families.front();
            }
    });
    return family;
}

QFont dejaVu(qreal points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QImage alphaImage()
{
    QImage image(60, 40, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 4, 40, 255 - y * 6, x < 30 ? 255 : 0));
    return image;
}

QImage monoImage()
{
    QImage image(40, 40, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ((x / 8) + (y / 8)) % 2);
    return image;
}

// One page with every kind of call a label makes.
void drawEverything(QPainter& p)
{
    // Bars in one colour, an outlined rectangle.
    for (int i = 0; i < 12; ++i)
        p.fillRect(QRectF(60 + i * 22, 60, 6 + (i % 3) * 4, 160), Qt::black);
    p.fillRect(QRectF(340, 60, 80, 80), QColor(200, 30, 30));
    p.setPen(QPen(Qt::blue, 6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(440, 60, 120, 80));
    // Lines of several widths and caps.
    const Qt::PenCapStyle caps[] = { Qt::FlatCap, Qt::RoundCap, Qt::SquareCap };
    const qreal widths[] = { 0, 4, 16 };
    for (int i = 0; i < 3; ++i) {
        QPen pen(Qt::black, widths[i]);
        pen.setCapStyle(caps[i]);
        p.setPen(pen);
        p.drawLine(QLineF(600, 70 + i * 40, 900, 70 + i * 40));
    }
    QPen dashed(Qt::darkGreen, 5, Qt::DashLine);
    p.setPen(dashed);
    p.drawLine(QLineF(600, 200, 900, 200));
    // Ellipse, path with a hole, both polygon fill rules, polyline, points.
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(QColor(240, 160, 0));
    p.drawEllipse(QRectF(950, 60, 200, 120));
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(1200, 60, 160, 140);
    path.addEllipse(QRectF(1240, 90, 80, 80));
    path.moveTo(1380, 200);
    path.cubicTo(1420, 40, 1480, 240, 1520, 80);
    p.setBrush(QColor(0, 120, 200));
    p.drawPath(path);
    const QPointF star[] = { { 100, 480 }, { 160, 300 }, { 220, 480 }, { 60, 370 }, { 260, 370 } };
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::darkMagenta);
    p.drawPolygon(star, 5, Qt::OddEvenFill);
    QPointF moved[5];
    for (int i = 0; i < 5; ++i)
        moved[i] = star[i] + QPointF(250, 0);
    p.drawPolygon(moved, 5, Qt::WindingFill);
    p.setPen(QPen(Qt::darkRed, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF zigzag[] = { { 560, 480 }, { 600, 320 }, { 640, 480 }, { 680, 320 }, { 720, 480 } };
    p.drawPolyline(zigzag, 5);
    p.setPen(QPen(Qt::black, 12, Qt::SolidLine, Qt::SquareCap));
    for (int i = 0; i < 6; ++i)
        p.drawPoint(QPointF(760 + i * 30, 400));
    // Images: with alpha, two-colour.
    p.drawImage(QRectF(960, 300, 240, 160), alphaImage());
    p.drawImage(QRectF(1240, 300, 160, 160), monoImage());
    // Clip by a rectangle and by a path.
    p.save();
    p.setClipRect(QRectF(1450, 300, 100, 100));
    p.fillRect(QRectF(1400, 250, 300, 300), Qt::darkCyan);
    p.restore();
    p.save();
    QPainterPath round;
    round.addEllipse(QRectF(1580, 300, 160, 160));
    p.setClipPath(round);
    p.fillRect(QRectF(1560, 280, 200, 200), Qt::darkYellow);
    p.restore();
    // Text: faces, decorations, widths, rotations, a barcode font.
    p.setPen(Qt::black);
    p.setFont(dejaVu(10));
    p.drawText(QPointF(60, 600), QString::fromUtf8("Regular café Straße 25 €"));
    p.setFont(dejaVu(10, true));
    p.drawText(QPointF(60, 700), QStringLiteral("Bold AVAWAY"));
    p.setFont(dejaVu(10, false, true));
    p.drawText(QPointF(60, 800), QStringLiteral("Italic tilted"));
    QFont under = dejaVu(10);
    under.setUnderline(true);
    p.setFont(under);
    p.drawText(QPointF(60, 900), QStringLiteral("Underlined words"));
    QFont narrow = dejaVu(10);
    narrow.setStretch(50);
    p.setFont(narrow);
    p.drawText(QPointF(60, 1000), QStringLiteral("Narrow letters"));
    QFont wide = dejaVu(10);
    wide.setStretch(200);
    p.setFont(wide);
    p.drawText(QPointF(60, 1100), QStringLiteral("Wide text"));
    const qreal angles[] = { 90, -90, 45 };
    const QPointF at[] = { { 1150, 620 }, { 1250, 1150 }, { 1350, 800 } };
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(at[i]);
        p.rotate(angles[i]);
        p.setFont(dejaVu(8));
        p.drawText(QPointF(0, 0), QStringLiteral("Rotated"));
        p.fillRect(QRectF(0, 20, 200, 16), Qt::black);
        p.restore();
    }
    if (const QString family = barcodeFontFamily(); !family.isEmpty()) {
        QFont bars(family);
        bars.setPointSizeF(24);
        p.setFont(bars);
        p.drawText(QPointF(1500, 1100), QStringLiteral("AB12"));
    }
}

std::unique_ptr<PageRecording> recordPage(const std::function<void(QPainter&)>& draw)
{
    auto page = std::make_unique<PageRecording>(kFormat);
    QPainter p(page.get());
    draw(p);
    p.end();
    return page;
}

bool writeOurs(const QString& file, const std::vector<page::Call>& calls, int pages = 1)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    PdfDocumentWriter doc(out, kPagePoints, kDpi, QStringLiteral("Every call"));
    for (int i = 0; i < pages; ++i)
        doc.writePage(calls);
    return doc.finish();
}

bool writeQts(const QString& file, const PageRecording& page)
{
    QPdfWriter writer(file);
    writer.setResolution(kDpi);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(3, 2), QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    page.play(p);
    return p.end();
}

QImage rasterise(const QString& pdf)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
            pdf, dir.filePath(QStringLiteral("page")) });
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each channel as dark or light: an edge shaded apart by the rasteriser's smoothing is still the
// same edge.
int level(QRgb c)
{
    return (qRed(c) >= 128) | (qGreen(c) >= 128) << 1 | (qBlue(c) >= 128) << 2;
}

// Whether the pixel at (x, y) of `a` has no like pixel within one pixel of it in `b`.
bool unlike(const QImage& a, const QImage& b, int x, int y)
{
    const int pixel = level(a.pixel(x, y));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int bx = x + dx;
            const int by = y + dy;
            if (bx >= 0 && by >= 0 && bx < b.width() && by < b.height() && level(b.pixel(bx, by)) == pixel)
                return false;
        }
    return true;
}

// Squares of 20 pixels where more than a few pixels have nothing like them within a pixel in
// the other image (a glyph edge drawn apart does not count; a missing bar, line, dot or word
// does).
int differingTiles(const QImage& a, const QImage& b, std::string* where = nullptr)
{
    if (a.size() != b.size())
        return -1;
    constexpr int tile = 20;
    constexpr int perTile = 6;
    int bad = 0;
    for (int ty = 0; ty < a.height(); ty += tile)
        for (int tx = 0; tx < a.width(); tx += tile) {
            int n = 0;
            for (int y = ty; y < std::min(ty + tile, a.height()); ++y)
                for (int x = tx; x < std::min(tx + tile, a.width()); ++x)
                    n += unlike(a, b, x, y) || unlike(b, a, x, y);
            if (n > perTile) {
                ++bad;
                if (where)
                    *where += " " + std::to_string(tx) + "," + std::to_string(ty) + ":" + std::to_string(n);
            }
        }
    return bad;
}

bool fontsEmbedded()
{
    const QRawFont raw = QRawFont::fromFont(dejaVu(10));
    return EmbedTrueTypeSubset(raw, { { 0u, QString() } }).has_value();
}

class PdfWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QProcess::execute(QStringLiteral("pdftoppm"), { QStringLiteral("-v") }) < 0)
            test::missingDependency("pdftoppm (poppler-utils)");
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Writes the page with Qt's writer to qt.pdf and with ours to ours.pdf, and expects both to
    // look alike through pdftoppm.
    void expectLooksAsQtWritesIt(const PageRecording& page) const
    {
        ASSERT_TRUE(writeQts(file("qt.pdf"), page));
        ASSERT_TRUE(writeOurs(file("ours.pdf"), page.calls()));
        const QImage qt = rasterise(file("qt.pdf"));
        ASSERT_FALSE(qt.isNull());
        std::string where;
        EXPECT_EQ(differingTiles(qt, rasterise(file("ours.pdf")), &where), 0)
            << "tiles differing at" << where;
    }
    QTemporaryDir dir;
};

TEST_F(PdfWriter, EveryKindOfCallLooksAsQtWritesIt)
{
    const auto page = recordPage(drawEverything);
    ASSERT_TRUE(writeQts(file("qt.pdf"), *page));
    ASSERT_TRUE(writeOurs(file("ours.pdf"), page->calls()));
    const QImage qt = rasterise(file("qt.pdf"));
    const QImage ours = rasterise(file("ours.pdf"));
    ASSERT_FALSE(qt.isNull());
    ASSERT_EQ(ours.size(), qt.size());
    std::string where;
    const int bad = differingTiles(qt, ours, &where);
    if (bad != 0) {
        qt.save(QStringLiteral("PdfWriter.qt.png"));
        ours.save(QStringLiteral("PdfWriter.ours.png"));
    }
    EXPECT_EQ(bad, 0) << "tiles differing at" << where
                      << "; written beside the test: PdfWriter.qt.png, PdfWriter.ours.png";

    // The comparison sees any one call missing.
    const auto kindOf = [](const page::Call& c) { return int(c.index()); };
    for (const int kind : { 1, 2, 3, 4, 5, 6, 7, 9 }) {
        std::vector<page::Call> calls = page->calls();
        const auto found = std::find_if(
            calls.begin(), calls.end(), [&](const page::Call& c) { return kindOf(c) == kind; });
        ASSERT_NE(found, calls.end()) << "no call of kind " << kind;
        calls.erase(found);
        ASSERT_TRUE(writeOurs(file("dropped.pdf"), calls));
        EXPECT_GT(differingTiles(qt, rasterise(file("dropped.pdf"))), 0)
            << "call kind " << kind << " dropped";
    }
}

TEST_F(PdfWriter, TextIsFoundAgain)
{
    if (!fontsEmbedded())
        GTEST_SKIP() << "the fonts cannot be embedded here: glyphs are drawn as outlines";
    const auto page = recordPage(drawEverything);
    ASSERT_TRUE(writeOurs(file("ours.pdf"), page->calls()));
    const QString text = pdfText(file("ours.pdf"));
    for (const char* word : { "Regular", "café", "Straße", "€", "Bold", "AVAWAY", "Italic", "Underlined",
             "Narrow", "letters", "Wide", "Rotated" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << " not in:\n" << text.toStdString();
}

// A character the text's font lacks is drawn from the fallback face, where Qt draws it, and
// can be found again; the rest of the text stays in its own face.
TEST_F(PdfWriter, ACharacterTheFontLacksComesFromTheFallbackFace)
{
    if (!fontsEmbedded())
        GTEST_SKIP() << "the fonts cannot be embedded here: glyphs are drawn as outlines";
    const int id = QFontDatabase::addApplicationFont(
        QString::fromStdString((test::builtProgramDir() / "THINGDNG.ttf").string()));
    ASSERT_GE(id, 0);
    QFont dingbats(QFontDatabase::applicationFontFamilies(id).value(0));
    dingbats.setPointSizeF(14);
    const QRawFont own = QRawFont::fromFont(dingbats);
    const QRawFont general = QRawFont::fromFont(dejaVu(14));
    QString lacking;
    for (const char16_t c : { u'\u2192', u'\u03A9', u'\u2713', u'\u263A' })
        if (!own.supportsCharacter(QChar(c)) && general.supportsCharacter(QChar(c))) {
            lacking = QChar(c);
            break;
        }
    ASSERT_FALSE(lacking.isEmpty()) << "no test character the dingbat face lacks";
    const QString line = QStringLiteral("LOT ") + lacking + QStringLiteral(" 4711");
    const auto page = recordPage([&](QPainter& p) {
        p.setPen(Qt::black);
        p.setFont(dingbats);
        p.drawText(QPointF(100, 300), line);
        p.drawText(QPointF(100, 600), lacking + lacking + QStringLiteral("X"));
    });
    expectLooksAsQtWritesIt(*page);
    const QString text = pdfText(file("ours.pdf"));
    EXPECT_TRUE(text.contains(line)) << text.toStdString();
    EXPECT_TRUE(text.contains(lacking + lacking + QStringLiteral("X"))) << text.toStdString();
}

// A face without a bold or italic style is drawn emboldened or slanted where Qt draws it so.
TEST_F(PdfWriter, AFaceWithoutBoldOrItalicIsEmboldenedAndSlantedAsQtDrawsIt)
{
    const int id = QFontDatabase::addApplicationFont(
        QString::fromStdString((test::builtProgramDir() / "OCRBMARG.ttf").string()));
    ASSERT_GE(id, 0);
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    const auto page = recordPage([&](QPainter& p) {
        p.setPen(Qt::black);
        for (int i = 0; i < 4; ++i) {
            QFont f(family);
            f.setPointSizeF(16);
            f.setBold(i & 1);
            f.setItalic(i & 2);
            p.setFont(f);
            p.drawText(QPointF(100, 250 + 250 * i), QStringLiteral("LOT 4711 WMW"));
        }
    });
    expectLooksAsQtWritesIt(*page);
    // The bold lines' second drawing is not text a reader finds again.
    if (fontsEmbedded()) {
        EXPECT_EQ(pdfText(file("ours.pdf")).count(QStringLiteral("LOT 4711 WMW")), 4);
    }
}

// The same picture on every label of a sheet (whether drawn from one image or from copies of
// it) goes into the file once.
TEST_F(PdfWriter, AnImageOnEveryLabelIsEmbeddedOnce)
{
    QImage logo(80, 50, QImage::Format_RGB32);
    logo.fill(qRgb(10, 120, 200));
    const auto page = recordPage([&](QPainter& p) {
        for (int i = 0; i < 30; ++i) {
            const QImage drawn = i % 2 ? logo.copy() : logo;
            p.drawImage(QRectF(20 + (i % 6) * 280, 20 + (i / 6) * 220, 160, 100), drawn);
        }
    });
    ASSERT_TRUE(writeOurs(file("logo.pdf"), page->calls(), 3));
    QFile f(file("logo.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("/Subtype/Image"), 1);
}

// The PDF printer's file is the same, byte for byte but for its creation date, whether a
// thread of its own writes the pages or the drawing thread does.
TEST_F(PdfWriter, OneAndTwoThreadsWriteTheSameBytes)
{
    QByteArray written[2];
    for (const bool threaded : { false, true }) {
        PdfPrinterBackend pdf;
        const QString out = file(threaded ? "two.pdf" : "one.pdf");
        pdf.setOutputFile(out);
        pdf.setWriterThread(threaded);
        const PrinterDevice device = pdf.printers().front();
        QString error;
        const auto surface
            = pdf.begin(device, *pdf.defaultDeviceMode(device), QStringLiteral("Threads"), &error);
        ASSERT_TRUE(surface) << error.toStdString();
        for (int page = 0; page < 5; ++page) {
            if (page > 0)
                surface->newPage();
            QPainter& p = *surface->painter();
            drawEverything(p);
            p.setFont(dejaVu(12, page % 2 == 1));
            p.drawText(QPointF(100, 1180), QStringLiteral("Page %1").arg(page + 1));
        }
        ASSERT_TRUE(surface->finish()) << surface->errorText().toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        static const QRegularExpression date(QStringLiteral("/CreationDate ?\\(D:[^)]*\\)"));
        written[threaded] = QString::fromLatin1(f.readAll()).replace(date, QString()).toLatin1();
    }
    EXPECT_GT(written[0].size(), 1000);
    EXPECT_TRUE(written[0] == written[1]);
}

} // namespace
