/*
 * Renders one label's fields into a fixed-size white bitmap and writes that bitmap as a one-bit
 * LZW-compressed TIFF. RenderImagesetLabel switches the renderer's shared DrawState into
 * image-export mode, draws the fields, then puts the saved state back. SaveImagesetTif encodes the
 * whole file in memory first, then hands the bytes to a QSaveFile in one write.
 */
#include "print/Imgset.h"

#include "print/SysPrint.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace sk {

QImage RenderImagesetLabel(const ImagesetRequest& request, FieldList& labels, LabelRenderer& renderer,
    FieldPreparer& preparer, const std::function<bool(const std::string&)>& ask)
{
    // The drawing resolution is capped at 1200, so a 1440 dpi request draws at 1200. The question
    // is asked whenever that capped value differs from the class's resolution.
    const int dpi = std::min(1200, request.printerDpi);
    const int classDpi = ClassResolution(request.printerClass);
    if (dpi != classDpi && ask && !ask(kImagesetMismatchQuestion))
        return {};

    QImage image(kImagesetWidth, kImagesetHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Converts inches to metres so the image records the drawing resolution: at 600 dpi, 600 /
    // 0.0254 = 23622.05…, rounded to 23622.
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);

    DrawState& state = renderer.state();
    // The renderer's state is copied here and restored after painting, so the export settings
    // below do not carry over into later drawing.
    const DrawState saved = state;
    state.imageExport = true;
    state.exportDpi = classDpi;
    state.printerDpi = dpi;
    state.printerClass = request.printerClass;
    state.barGrowth = std::clamp(request.barGrowth, -25, 25);
    state.viewMode = 0;
    state.labelWidth = request.labelWidth;
    // The width in inches that the bitmap covers, for example 2400 / 600 = 4.0 at 600 dpi.
    state.printableWidth = double(kImagesetWidth) / dpi;

    QPainter painter(&image);
    RenderContext ctx;
    ctx.canvas = &painter;
    ctx.printing = true;
    ctx.scaleX = ctx.scaleY = dpi;
    preparer.refresh(labels);
    renderer.DrawLabelFields(ctx, labels);
    // The painter is finished before the state is restored and the image is returned.
    painter.end();
    state = saved;
    return image;
}

bool SaveImagesetTif(const QImage& image, const QString& file, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The TIFF writer does not report every failed write of the file (libtiff's last strip is
    // written while the writer closes, unchecked): it writes into memory, the file takes the
    // bytes in one write whose failure the file reports.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "tiff");
    writer.setCompression(1); // LZW
    // Threshold conversion to mono gives pure black and white, with no dither pattern on the bars.
    if (!writer.write(image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)))
        return fail(writer.errorString());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    const QByteArray& bytes = encoded.data();
    if (out.write(bytes) != bytes.size()) {
        const QString why = out.errorString();
        out.cancelWriting();
        return fail(why);
    }
    return out.commit() || fail(out.errorString());
}

} // namespace sk
