/*
 * Sizes and draws PDF417 symbols: density and printer class give the module width in dots, the
 * encoder is configured from the field's settings and writes a one-bit bitmap file, and the maker
 * keeps that file as its image stream. MakePdf417Image reuses the last outcome when the same
 * request and data come again, so sizing and then drawing a field encodes only once. DrawPdf417
 * either writes the bitmap's lines straight into a raster device when printing, or converts the
 * stream once into a QImage and paints that, scaled.
 */
#include "barcode/PDF32.h"

#include "barcode/DensityFormulas.h"
#include "barcode/FontFace.h"
#include "barcode/RasterTarget.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace sk {

namespace {

// The lines of an uncompressed one-bit bitmap file (as the encoder writes it), top first.
struct MonoLines {
    int width = 0, height = 0;
    QRgb colours[2] {};
    const unsigned char* top = nullptr;
    qsizetype step = 0; // from a line to the one below: negative, the file stores them bottom-up
    const unsigned char* line(int y) const { return top + y * step; }
};

std::optional<MonoLines> monoLines(const QByteArray& stream)
{
    const auto* b = reinterpret_cast<const unsigned char*>(stream.constData());
    auto u32 = [&](int at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16
            | uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](int at) { return uint16_t(b[at] | b[at + 1] << 8); };
    // Accepts only a BMP with a 40-byte info header, 1 bit per pixel and no compression; 62 bytes
    // cover both headers and a two-entry palette.
    if (stream.size() < 62 || b[0] != 'B' || b[1] != 'M' || u32(14) != 40 || u16(28) != 1 || u32(30) != 0)
        return std::nullopt;
    MonoLines m;
    m.width = int(u32(18));
    // Height is read signed, so a top-down bitmap (negative height) is refused below.
    m.height = int(int32_t(u32(22)));
    const uint32_t offset = u32(10);
    // Stored lines are padded to whole 32-bit words: a width of 100 pixels takes 16 bytes.
    const qsizetype stride = (qsizetype(m.width) + 31) / 32 * 4;
    // The size check is done in 64 bits so a large height cannot wrap around and pass.
    if (m.width <= 0 || m.height <= 0
        || offset + uint64_t(stride) * uint64_t(m.height) > uint64_t(stream.size()))
        return std::nullopt;
    // Palette entries are stored blue, green, red, so the bytes are read in reverse.
    m.colours[0] = qRgb(b[56], b[55], b[54]);
    m.colours[1] = qRgb(b[60], b[59], b[58]);
    m.top = b + offset + qsizetype(m.height - 1) * stride;
    m.step = -stride;
    return m;
}

// The encoder's bitmap file as a picture (any other bitmap through Qt's reader).
QImage pictureFromStream(const QByteArray& stream)
{
    const auto lines = monoLines(stream);
    if (!lines) {
        QImage picture;
        // Any other bitmap goes through Qt's BMP reader; if that fails the picture stays null and
        // DrawPdf417 draws nothing.
        picture.loadFromData(stream, "BMP");
        return picture;
    }
    QImage picture(lines->width, lines->height, QImage::Format_Mono);
    picture.setColorTable({ lines->colours[0], lines->colours[1] });
    const size_t copy = size_t(std::min<qsizetype>(-lines->step, picture.bytesPerLine()));
    for (int y = 0; y < lines->height; ++y)
        std::memcpy(picture.scanLine(y), lines->line(y), copy);
    return picture;
}

// Writes a one-bit bitmap straight into the image, one dot per pixel; false when its colours
// are not opaque. Equal neighbouring lines (a symbol row's height) are expanded once.
bool drawMonoDirect(const RasterTarget& target, int x, int y, const MonoLines& bitmap)
{
    const QRgb* colours = bitmap.colours;
    if (!IsOpaque(colours[0]) || !IsOpaque(colours[1]))
        return false;
    const int w = bitmap.width, h = bitmap.height;
    const size_t lineBytes = size_t(w + 7) / 8;
    // Eight pixels per source byte, looked up.
    static thread_local struct {
        QRgb colours[2] = { 0, 0 };
        std::array<std::array<QRgb, 8>, 256> pixels {};
    } expansion;
    // The lookup table is rebuilt only when the colours differ from the previous call on this
    // thread. Byte 0x80 expands to colours[1] followed by seven colours[0], most significant bit
    // first.
    if (expansion.colours[0] != colours[0]
        || expansion.colours[1] != colours[1]) { // opaque: never the initial zeros
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                expansion.pixels[size_t(b)][size_t(k)] = colours[(b >> (7 - k)) & 1];
        expansion.colours[0] = colours[0];
        expansion.colours[1] = colours[1];
    }
    static thread_local std::vector<QRgb> row;
    row.resize(lineBytes * 8);
    const int X = target.originX() + x, Y = target.originY() + y;
    const unsigned char* expanded = nullptr; // the source line `row` holds
    int from = 0; // first line showing `row`
    // The extra pass with py == h has no source line and only flushes the last run.
    for (int py = 0; py <= h; ++py) {
        const unsigned char* src = py < h ? bitmap.line(py) : nullptr;
        // A line equal to the held one extends the current run instead of being expanded again.
        if (src && expanded && std::memcmp(src, expanded, lineBytes) == 0)
            continue;
        if (expanded)
            target.copyRow(row.data(), X, w, Y + from, Y + py);
        if (!src)
            break;
        for (size_t i = 0; i < lineBytes; ++i)
            std::memcpy(row.data() + 8 * i, expansion.pixels[src[i]].data(), 8 * sizeof(QRgb));
        expanded = src;
        from = py;
    }
    return true;
}

} // namespace

int Pdf417ModuleWidth(int density, int printerClass)
{
    // Classes outside 0..5 get 3; known classes look up the density's row of the module width
    // table.
    if (printerClass < 0 || printerClass > 5)
        return 3;
    const int row = sk::density::densityRow(density);
    return sk::density::kPdf417ModuleWidths[size_t(row)][size_t(printerClass)];
}

int Pdf417ModuleSize(int moduleWidth, int printerClass)
{
    switch (printerClass) {
    case 0:
        // Example: a module width of 12 dots gives 2 on class 0 and 4 on classes 1 and 2.
        return moduleWidth / 6;
    case 1:
    case 2:
        return moduleWidth / 3;
    case 3:
    case 4:
        return moduleWidth;
    case 5:
        return moduleWidth / 12;
    default:
        return 1;
    }
}

double Pdf417ScreenScale(double pixelsPerInch, int printerClass, int moduleWidth)
{
    // Example: 96 pixels per inch on class 1 (300 dpi) gives 0.32, but a module width of 3 raises
    // it to 1/3, so a module stays one pixel wide.
    return std::max(pixelsPerInch / ClassReferenceDpi(printerClass), 1.0 / std::max(1, moduleWidth));
}

int Pdf417RotationCode(int degrees)
{
    switch (degrees) {
    case 90:
        return 256;
    case 180:
        return 512;
    case 270:
        return 768;
    default:
        return 0;
    }
}

std::string Pdf417AspectText(int ratioTenths)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "1:%4.2f", ratioTenths / 10.0);
    return buf;
}

Pdf417Maker::Pdf417Maker(Pdf417Encoder* encoder)
    : encoder_(encoder ? encoder : &ownEncoder_)
{
}

Pdf417Made Pdf417Maker::MakePdf417Image(const Pdf417Request& request, const std::string& data)
{
    // Sizing a field and drawing it ask for the same symbol in turn: the last outcome is kept,
    // a symbol made as well as data the encoder refused (it refuses the same data again). A
    // failed rendering of the image is tried again.
    if (lastRequest_ && *lastRequest_ == request && lastData_ == data)
        return lastMade_;
    // The stream and picture are emptied up front, so a failed symbol never draws the previous
    // image, and the cache is dropped so a rendering failure is not remembered.
    lastRequest_.reset();
    picture_ = QImage();
    stream_.clear();
    bool renderingFailed = false;
    Pdf417Made made = encode(request, data, renderingFailed);
    if (!renderingFailed) {
        lastMade_ = made;
        lastRequest_ = request;
        lastData_ = data;
    }
    return made;
}

Pdf417Made Pdf417Maker::encode(const Pdf417Request& request, const std::string& data, bool& renderingFailed)
{
    const Pdf417Settings& settings = request.settings;
    Pdf417Made made;
    const int moduleWidth = Pdf417ModuleWidth(request.density, request.printerClass);
    made.moduleSize = Pdf417ModuleSize(moduleWidth, request.printerClass);

    Pdf417Encoder& enc = *encoder_;
    enc.PDFSetDefaults();
    // Row height values up to 1000 use dimension type 0 with the field's rows and columns; larger
    // values use type 1 with the excess over 1000, and rows and columns are not set.
    if (settings.rowHeightValue <= 1000) {
        enc.PDFSetDimType(0);
        enc.PDFSetRowCol(settings.rows, settings.columns);
        enc.PDFSetModuleAspect(settings.rowHeightValue);
    } else {
        enc.PDFSetDimType(1);
        enc.PDFSetModuleAspect(settings.rowHeightValue - 1000);
    }
    // ECC values below 1000 are a percentage and from 1000 on a level: 1003 sets level 3.
    if (settings.eccValue < 1000)
        enc.PDFSetECCPercent(settings.eccValue);
    else
        enc.PDFSetECCLevel(settings.eccValue - 1000);
    const std::string aspect = Pdf417AspectText(settings.ratio);
    enc.PDFSetAspect(aspect.c_str());
    enc.PDFOutputAsDIBFile(moduleWidth, Pdf417RotationCode(request.rotation));

    PdfMemoryObject input;
    Pdf417Encoder::MakeMemoryObject(input, 1, data.c_str());
    const int16_t result = enc.PDFEncode(input, int(data.size()));
    // A refusal by the encoder leaves renderingFailed false, so the caller caches the refusal as
    // well.
    if (result != pdf417result::kSuccess) {
        made.problem = Pdf417ResultText(result);
        return made;
    }
    enc.PDFGetDetails(made.details);
    // Example: 1000 reported image bytes make a buffer of 1500.
    buffer_.resize(
        size_t(std::lround(1.5 * made.details.imageBytes))); // the encoder writes every byte it reports
    PdfMemoryObject output;
    Pdf417Encoder::MakeMemoryObject(output, 2, buffer_);
    int length = 0;
    if (enc.PDFMakeImage(output, length) != pdf417image::kSuccess) {
        renderingFailed = true;
        made.problem = "Error during image rendering";
        return made;
    }
    stream_ = QByteArray(reinterpret_cast<const char*>(buffer_.data()), length);
    made.made = true;
    return made;
}

Pdf417Made Pdf417Maker::DrawPdf417(
    QPainter& canvas, const Pdf417Placement& at, const Pdf417Request& request, const std::string& data)
{
    // Print preview counts as screen drawing; only real printing draws one bitmap pixel per dot.
    const bool onDevice = at.printing && !at.preview;
    const QPaintDevice* device = canvas.device();
    const double deviceDpi = device ? device->logicalDpiX() : 96.0;
    // Example: a 96 dpi device at class 0 gives 0.16; a given screenDpi replaces this with
    // Pdf417ScreenScale.
    double scale = onDevice ? 1.0 : deviceDpi / (request.printerClass == 5 ? 1200.0 : 600.0);
    if (!onDevice && at.screenDpi > 0.0)
        scale = Pdf417ScreenScale(
            at.screenDpi, request.printerClass, Pdf417ModuleWidth(request.density, request.printerClass));

    Pdf417Made made = MakePdf417Image(request, data);
    if (!made.made)
        return made;
    // The direct path needs a raster device, the encoder's own bitmap layout and opaque colours;
    // if any of these is missing, drawing falls through to the QImage path.
    if (onDevice && !at.erase)
        if (const auto direct = RasterTarget::of(canvas))
            if (const auto lines = monoLines(stream_); lines && drawMonoDirect(*direct, at.x, at.y, *lines))
                return made;
    // The picture is converted once per encoded stream and reused by later draws of the same
    // symbol.
    if (picture_.isNull())
        picture_ = pictureFromStream(stream_);
    const QImage& picture = picture_;
    if (picture.isNull())
        return made;
    const QRect target(
        at.x, at.y, int(std::lround(picture.width() * scale)), int(std::lround(picture.height() * scale)));
    if (at.erase) {
        canvas.fillRect(target, Qt::white);
        return made;
    }
    if (onDevice)
        canvas.drawImage(QPoint(at.x, at.y), picture);
    else
        canvas.drawImage(target, picture);
    return made;
}

} // namespace sk
