#include "barcode/RasterTarget.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// n pixels of one colour. Bars are a few pixels wide: four at a time, the last four written
// again where they overlap, costs less than a general fill's set-up per run.
void fillRun(uint32_t* p, int n, uint32_t colour)
{
#if defined(__SSE2__)
    if (n >= 4) {
        const __m128i four = _mm_set1_epi32(int(colour));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), four);
        for (int i = 4; i < n - 4; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
        return;
    }
#endif
    for (int i = 0; i < n; ++i)
        p[i] = colour;
}

using Run = std::pair<int, int>; // first column, length

// Lines of runs, with the plain stores above.
void fillRunLines(uint8_t* first, long bytesPerLine, int lines, const std::vector<Run>& runs, uint32_t colour)
{
    for (int y = 0; y < lines; ++y) {
        auto* l = reinterpret_cast<uint32_t*>(first + y * bytesPerLine);
        for (const auto& [x, n] : runs)
            fillRun(l + x, n, colour);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with 8-pixel stores that write only the run's pixels: a narrow bar is one store, a
// wider one a few. Eight pixels take one store slot where sixteen take two, and most bars are
// narrower than eight dots. The stores are worked out once for all the lines: a line is then a
// loop without branches.
__attribute__((target("avx512f,avx512vl"))) void fillRunLinesWide(
    uint8_t* first, long bytesPerLine, int lines, const std::vector<Run>& runs, uint32_t colour)
{
    struct Store {
        int x;
        uint8_t mask;
    };
    static thread_local std::vector<Store> stores;
    stores.clear();
    for (const auto& [x, n] : runs)
        for (int i = 0; i < n; i += 8)
            stores.push_back({ x + i, uint8_t(n - i >= 8 ? 0xFF : (1u << (n - i)) - 1) });
    const __m256i eight = _mm256_set1_epi32(int(colour));
    for (int y = 0; y < lines; ++y) {
        auto* l = reinterpret_cast<uint32_t*>(first + y * bytesPerLine);
        for (const Store& s : stores)
            _mm256_mask_storeu_epi32(l + s.x, __mmask8(s.mask), eight);
    }
}

bool wideStores()
{
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    return available;
}
#endif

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

void RasterTarget::fillSpans(
    const std::pair<int, int>* spans, size_t count, int y0, int y1, QRgb colour) const
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, height_);
    if (y0 >= y1)
        return;
    // The spans cut to the image once.
    static thread_local std::vector<Run> runs;
    runs.clear();
    for (size_t i = 0; i < count; ++i) {
        const int x0 = std::max(spans[i].first, 0);
        const int x1 = std::min(spans[i].second, width_);
        if (x0 < x1)
            runs.emplace_back(x0, x1 - x0);
    }
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideStores()) {
        fillRunLinesWide(reinterpret_cast<uint8_t*>(line(y0)), bytesPerLine_, y1 - y0, runs, colour);
        return;
    }
#endif
    fillRunLines(reinterpret_cast<uint8_t*>(line(y0)), bytesPerLine_, y1 - y0, runs, colour);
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
