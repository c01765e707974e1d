#pragma once
// The images of our PDF writer, each embedded once per document however many labels draw it:
// RGB with its alpha as a soft mask, or one bit a pixel for a two-colour image, Flate-compressed.
#include <QByteArray>
#include <QImage>
#include <QRectF>

#include <map>
#include <unordered_map>
#include <vector>

namespace sk {

class PdfObjects;

class PdfImages {
public:
    explicit PdfImages(PdfObjects& objects);

    // The resource name of `image` (its part `source`), written when first drawn.
    const QByteArray& name(const QImage& image, const QRectF& source);
    int count() const { return int(images_.size()); }
    // "/Im1 5 0 R..." for the resource dictionary.
    QByteArray dictionaryEntries() const;

private:
    struct Kept {
        QImage image; // as written, for comparing content
        QByteArray name;
        int object = 0;
    };
    int write(const QImage& image);
    void forgetContentOf(size_t index);

    static constexpr size_t kContentKept = 64;

    PdfObjects& objects_;
    std::vector<Kept> images_;
    // Images by their cache key and part drawn, then by a hash of their content.
    std::map<std::tuple<qint64, qreal, qreal, qreal, qreal>, size_t> byKey_;
    std::unordered_multimap<size_t, size_t> byContent_;
    QByteArray pixels_;
};

} // namespace sk
