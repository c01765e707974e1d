/*
 * Turns each drawn image, or the part of it that is drawn, into one image XObject and returns its
 * resource name. A picture drawn again reuses the object already written. name() looks first by
 * the image's cache key and source rectangle, then by a content hash confirmed by comparing
 * pixels, and only then calls write(), which emits the pixel streams through PdfObjects. Only the
 * latest kContentKept images keep their pixels for that comparison, while key lookups work for
 * every image. dictionaryEntries() lists all images in the order they were written.
 */
#include "platform/print/PdfImages.h"

#include "platform/print/PdfObjects.h"

#include <QHash>

namespace sk {
namespace {

size_t contentHash(const QImage& image)
{
    // Size and format seed the hash, so images with equal bytes but a different shape hash apart.
    // Each scanline's bytes, padding included, then feed the hash. Collisions are settled by the
    // pixel comparison in name().
    size_t h = qHash(image.width()) ^ (qHash(image.height()) << 1) ^ size_t(image.format());
    for (int y = 0; y < image.height(); ++y)
        h = qHashBits(image.constScanLine(y), size_t(image.bytesPerLine()), h);
    return h;
}

bool isTwoColour(const QImage& image)
{
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

} // namespace

PdfImages::PdfImages(PdfObjects& objects)
    : objects_(objects)
{
}

const QByteArray& PdfImages::name(const QImage& drawn, const QRectF& source)
{
    const QRectF whole(0, 0, drawn.width(), drawn.height());
    // An invalid source means the whole image. A source that rounds to the whole rectangle is also
    // treated as whole, so no copy is made.
    const bool part = source.isValid() && source.toAlignedRect() != whole.toRect();
    const auto key
        = std::make_tuple(drawn.cacheKey(), source.x(), source.y(), source.width(), source.height());
    if (const auto found = byKey_.find(key); found != byKey_.end())
        return images_[found->second].name;
    const QImage image = part ? drawn.copy(source.toAlignedRect()) : drawn;
    const size_t hash = contentHash(image);
    // Equal hashes only make candidates: the pixels must match before an earlier image is reused,
    // and this key then points at it too.
    const auto [from, to] = byContent_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (images_[it->second].image == image) {
            byKey_.emplace(key, it->second);
            return images_[it->second].name;
        }
    // Names count from one in the order written: the first image is Im1 and the tenth is Im10.
    Kept kept { image, "Im" + QByteArray::number(qsizetype(images_.size() + 1)), write(image) };
    images_.push_back(std::move(kept));
    byKey_.emplace(key, images_.size() - 1);
    byContent_.emplace(hash, images_.size() - 1);
    // The image written kContentKept before this one loses its pixels. With 65 images, index 0 is
    // forgotten. With 10 images the computed index is also 0, and forgetContentOf returns at once.
    forgetContentOf(images_.size() - 1 - std::min(images_.size() - 1, kContentKept));
    return images_.back().name;
}

// A job drawing a different picture on every label keeps only the latest pictures' pixels for
// comparing: memory stays flat, and the same picture drawn from one image is still found by key.
void PdfImages::forgetContentOf(size_t index)
{
    // Nothing is done while the image is among the latest kContentKept or its pixels are already
    // gone.
    if (index + kContentKept >= images_.size() || images_[index].image.isNull())
        return;
    for (auto it = byContent_.begin(); it != byContent_.end(); ++it)
        if (it->second == index) {
            byContent_.erase(it);
            break;
        }
    // byKey_ still maps to this entry, so the same image drawn again is still found without its
    // pixels.
    images_[index].image = QImage();
}

int PdfImages::write(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    QByteArray dict;
    const auto size = [&] {
        dict.append("/Type/XObject/Subtype/Image/Width ");
        appendInt(dict, w);
        dict.append("/Height ");
        appendInt(dict, h);
    };
    if (isTwoColour(image)) {
        // One bit a pixel, 1 for light: the colour table decides which index that is.
        const QImage mono = image.convertToFormat(QImage::Format_Mono);
        // DeviceGray at one bit reads 0 as black and 1 as white, so the bytes are inverted when
        // colour index 0 is the light one.
        const bool zeroIsLight = mono.colorCount() > 0 && qGray(mono.color(0)) > 127;
        // Only each row's used bytes are copied, not the scanline's padding: a width of 10 gives 2
        // bytes a row.
        const int rowBytes = (w + 7) / 8;
        pixels_.resize(qsizetype(rowBytes) * h);
        for (int y = 0; y < h; ++y) {
            const uchar* line = mono.constScanLine(y);
            char* out = pixels_.data() + qsizetype(y) * rowBytes;
            for (int i = 0; i < rowBytes; ++i)
                out[i] = char(zeroIsLight ? ~line[i] : line[i]);
        }
        size();
        dict.append("/ColorSpace/DeviceGray/BitsPerComponent 1");
        const int number = objects_.reserve();
        objects_.stream(number, dict, pixels_.constData(), size_t(pixels_.size()), true);
        return number;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    bool alpha = false;
    // Only images with an alpha channel are scanned, and the scan stops at the first pixel that is
    // not fully opaque. A fully opaque image gets no mask.
    if (image.hasAlphaChannel())
        for (int y = 0; y < h && !alpha; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(line[x]) != 255) {
                    alpha = true;
                    break;
                }
        }
    int mask = 0;
    // The mask is written before the colour data because both use pixels_, and stream() compresses
    // and writes its data at once. The mask's object number then goes into /SMask.
    if (alpha) {
        pixels_.resize(qsizetype(w) * h);
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            char* out = pixels_.data() + qsizetype(y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = char(qAlpha(line[x]));
        }
        QByteArray maskDict;
        maskDict.append("/Type/XObject/Subtype/Image/Width ");
        appendInt(maskDict, w);
        maskDict.append("/Height ");
        appendInt(maskDict, h);
        maskDict.append("/ColorSpace/DeviceGray/BitsPerComponent 8");
        mask = objects_.reserve();
        objects_.stream(mask, maskDict, pixels_.constData(), size_t(pixels_.size()), true);
    }
    // Format_ARGB32 is not premultiplied, so the colours are taken as they stand, three bytes a
    // pixel.
    pixels_.resize(qsizetype(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        char* out = pixels_.data() + qsizetype(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            out[3 * x] = char(qRed(line[x]));
            out[3 * x + 1] = char(qGreen(line[x]));
            out[3 * x + 2] = char(qBlue(line[x]));
        }
    }
    size();
    dict.append("/ColorSpace/DeviceRGB/BitsPerComponent 8");
    if (mask) {
        dict.append("/SMask ");
        appendInt(dict, mask);
        dict.append(" 0 R");
    }
    const int number = objects_.reserve();
    objects_.stream(number, dict, pixels_.constData(), size_t(pixels_.size()), true);
    return number;
}

QByteArray PdfImages::dictionaryEntries() const
{
    QByteArray out;
    // Every image written is listed, including those whose pixels were forgotten.
    for (const Kept& kept : images_) {
        out.append('/');
        out.append(kept.name);
        out.append(' ');
        appendInt(out, kept.object);
        out.append(" 0 R");
    }
    return out;
}

} // namespace sk
