#pragma once
// Writing bars straight into the pixels of a 32-bit image. Bars and PDF417 modules are
// axis-aligned, opaque and whole dots; when the painter only translates by whole dots and
// neither clips nor blends, filling spans of the image's own memory gives the same pixels as
// the painter's rectangles at a fraction of the cost. Any other painter takes the general path.
#include <QRgb>

#include <cstdint>
#include <optional>
#include <utility>

class QPainter;

namespace sk {

class RasterTarget {
public:
    // A target when `canvas` paints a 32-bit image (RGB32, ARGB32 or premultiplied ARGB32)
    // under a whole-dot translation, without clipping, at full opacity, composing opaque
    // colours over or in place of the destination; none otherwise.
    static std::optional<RasterTarget> of(const QPainter& canvas);

    int width() const { return width_; }
    int height() const { return height_; }
    // The painter's translation: device position of the painter's origin.
    int originX() const { return dx_; }
    int originY() const { return dy_; }

    // Fills the device rectangle [x0, x1) × [y0, y1), cut to the image.
    void fill(int x0, int y0, int x1, int y1, QRgb colour) const;
    // Fills the column ranges [x0, x1) of `spans` on device lines [y0, y1), line by line (cut
    // to the image): many narrow bars of one height at the speed of the memory.
    void fillSpans(const std::pair<int, int>* spans, size_t count, int y0, int y1, QRgb colour) const;
    // Copies `row` (n pixels, device column x0 onwards) into device lines [y0, y1), cut to
    // the image.
    void copyRow(const QRgb* row, int x0, int n, int y0, int y1) const;

private:
    RasterTarget() = default;
    uint32_t* line(int y) const;

    uint8_t* bits_ = nullptr;
    long bytesPerLine_ = 0;
    int width_ = 0, height_ = 0;
    int dx_ = 0, dy_ = 0;
};

// True when a colour can be written as it is (fully opaque).
inline bool IsOpaque(QRgb colour)
{
    return qAlpha(colour) == 255;
}

} // namespace sk
