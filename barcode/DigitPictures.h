#pragma once
// The digits under UPC/EAN bars drawn from small pre-rendered pictures: text at label sizes
// is otherwise filled as outlines on every label. A cache belongs to one renderer and holds
// the pictures of a few fonts; the least recently used font makes way for a new one.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace sk {

struct DigitPictures {
    QImage digit[10]; // cut to the digit's ink
    QPoint offset[10]; // of the ink from the picture's origin
    double advance = 0;
    double ascent = 0;
};

class DigitPictureCache {
public:
    // A symbol uses two sizes in one ink; a few more cover zoom levels, print and screen.
    static constexpr size_t kDefaultCapacity = 8;

    explicit DigitPictureCache(size_t capacity = kDefaultCapacity);

    // The pictures of the digits in `font` (face, size and style) drawn in `ink`. The reference
    // holds until the next call.
    const DigitPictures& pictures(const QFont& font, QRgb ink);

    size_t size() const { return entries_.size(); }
    size_t capacity() const { return capacity_; }

private:
    struct Entry {
        QFont font;
        QRgb ink = 0;
        std::uint64_t lastUse = 0;
        DigitPictures pictures;
    };

    size_t capacity_;
    std::uint64_t clock_ = 0;
    std::vector<Entry> entries_;
};

} // namespace sk
