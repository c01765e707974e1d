/*
 * Renders the ten digits of a font and ink into images cropped to their ink, with each crop's
 * offset, and keeps them in a fixed-size cache keyed by font and ink. Each lookup advances a clock
 * and stamps the entry it hits. On a miss the cache grows up to its capacity, then re-renders into
 * the entry with the oldest stamp.
 */
#include "barcode/DigitPictures.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>

namespace sk {

namespace {

// The smallest rectangle holding every pixel that is not fully transparent.
QRect inkBounds(const QImage& img)
{
    // right and bottom start at -1 to mean no ink seen; a blank image yields an empty QRect, which
    // copy() treats as the whole image, at offset 0,0.
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

DigitPictures render(const QFont& font, QRgb ink)
{
    const QFontMetricsF fm(font);
    DigitPictures d;
    d.advance = fm.horizontalAdvance(QChar('0'));
    d.ascent = fm.ascent();
    for (int i = 0; i < 10; ++i) {
        // One pixel of margin on each side keeps ink reaching just past the advance box from being
        // clipped.
        QImage img(int(std::ceil(d.advance)) + 2, int(std::ceil(fm.height())) + 2,
            QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(QColor::fromRgb(ink));
        p.drawText(QPointF(1, 1 + d.ascent), QString(QChar('0' + i)));
        p.end();
        const QRect bounds = inkBounds(img);
        d.digit[i] = img.copy(bounds);
        d.offset[i] = bounds.topLeft();
    }
    return d;
}

} // namespace

DigitPictureCache::DigitPictureCache(size_t capacity)
    : capacity_(std::max<size_t>(1, capacity))
{
    // With this reserve, emplace_back never reallocates, so returned references stay on live
    // entries.
    entries_.reserve(capacity_);
}

const DigitPictures& DigitPictureCache::pictures(const QFont& font, QRgb ink)
{
    ++clock_;
    for (Entry& e : entries_)
        if (e.ink == ink && e.font == font) {
            e.lastUse = clock_;
            return e.pictures;
        }
    Entry* slot = nullptr;
    if (entries_.size() < capacity_) {
        slot = &entries_.emplace_back();
    } else {
        // clock_ rises on every call, so stamps are distinct and the smallest is the least
        // recently used.
        slot = &*std::min_element(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    }
    slot->font = font;
    slot->ink = ink;
    slot->lastUse = clock_;
    slot->pictures = render(font, ink);
    return slot->pictures;
}

} // namespace sk
