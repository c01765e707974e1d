#include "barcode/RasterTarget.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sk {

namespace {

bool wholeNumber(double v)
{
    return std::abs(v - std::round(v)) < 1e-9 && std::abs(v) < 1e8;
}

bool directFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

std::optional<RasterTarget> RasterTarget::of(const QPainter& canvas)
{
    if (!canvas.isActive() || !canvas.paintEngine() || canvas.paintEngine()->type() != QPaintEngine::Raster)
        return std::nullopt;
    QPaintDevice* device = canvas.device();
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    const auto* image = static_cast<const QImage*>(device);
    if (!directFormat(image->format()) || image->isNull())
        return std::nullopt;
    if (canvas.hasClipping() || canvas.opacity() < 1.0)
        return std::nullopt;
    const auto mode = canvas.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return std::nullopt;
    const QTransform t = canvas.deviceTransform();
    if (t.type() > QTransform::TxTranslate || !wholeNumber(t.dx()) || !wholeNumber(t.dy()))
        return std::nullopt;

    RasterTarget target;
    // The painter writes into the buffer it took at begin(); so do we (no detach here).
    target.bits_ = const_cast<uint8_t*>(image->constBits());
    target.bytesPerLine_ = long(image->bytesPerLine());
    target.width_ = image->width();
    target.height_ = image->height();
    target.dx_ = int(std::lround(t.dx()));
    target.dy_ = int(std::lround(t.dy()));
    return target;
}

uint32_t* RasterTarget::line(int y) const
{
    return reinterpret_cast<uint32_t*>(bits_ + long(y) * bytesPerLine_);
}

void RasterTarget::fill(int x0, int y0, int x1, int y1, QRgb colour) const
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int y = y0; y < y1; ++y)
        std::fill_n(line(y) + x0, x1 - x0, colour);
}

void RasterTarget::copyRow(const QRgb* row, int x0, int n, int y0, int y1) const
{
    int skip = std::max(0, -x0);
    const int from = x0 + skip;
    const int to = std::min(x0 + n, width_);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, height_);
    if (from >= to || y0 >= y1)
        return;
    const size_t bytes = size_t(to - from) * sizeof(QRgb);
    for (int y = y0; y < y1; ++y)
        std::memcpy(line(y) + from, row + skip, bytes);
}

} // namespace sk
