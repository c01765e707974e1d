// The cache of digit pictures under UPC/EAN bars: one entry per font (face and size) and ink,
// never more than its capacity, the least recently used font giving way.
#include "barcode/DigitPictures.h"
#include "platform/FaceFont.h"

#include <gtest/gtest.h>

namespace sk {
namespace {

QFont fontOf(const char* face, int pixels)
{
    QFont f = FaceFont(QString::fromLatin1(face));
    f.setPixelSize(pixels);
    return f;
}

// A picture's identity: a picture drawn again is a new image.
qint64 identity(const DigitPictures& d)
{
    return d.digit[8].cacheKey();
}

TEST(DigitPictureCache, FacesOfOneSizeKeepTheirOwnDigits)
{
    DigitPictureCache cache;
    const QRgb black = qRgb(0, 0, 0);
    const DigitPictures& mono = cache.pictures(fontOf("DejaVu Sans Mono", 40), black);
    const qint64 monoPicture = identity(mono);
    const QImage monoEight = mono.digit[8];
    const DigitPictures& serif = cache.pictures(fontOf("Nimbus Roman", 40), black);
    EXPECT_NE(identity(serif), monoPicture);
    EXPECT_NE(serif.digit[8], monoEight);
    EXPECT_EQ(cache.size(), 2u);
    // Asked again, each face finds its own pictures without drawing them again.
    EXPECT_EQ(identity(cache.pictures(fontOf("DejaVu Sans Mono", 40), black)), monoPicture);
}

TEST(DigitPictureCache, StaysWithinItsCapacityDroppingTheLeastRecentlyUsed)
{
    DigitPictureCache cache(2);
    const QRgb black = qRgb(0, 0, 0);
    const QFont a = fontOf("DejaVu Sans Mono", 20), b = fontOf("DejaVu Sans Mono", 21),
                c = fontOf("DejaVu Sans Mono", 22);
    const qint64 aPicture = identity(cache.pictures(a, black));
    const qint64 bPicture = identity(cache.pictures(b, black));
    EXPECT_EQ(identity(cache.pictures(a, black)), aPicture); // a is now the more recent
    cache.pictures(c, black); // makes way by dropping b
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(identity(cache.pictures(a, black)), aPicture);
    EXPECT_NE(identity(cache.pictures(b, black)), bPicture);

    for (int pixels = 10; pixels < 60; ++pixels)
        cache.pictures(fontOf("DejaVu Sans Mono", pixels), black);
    EXPECT_EQ(cache.size(), cache.capacity());
}

TEST(DigitPictureCache, InksAreKeptApart)
{
    DigitPictureCache cache;
    const QFont f = fontOf("DejaVu Sans Mono", 30);
    const DigitPictures& black = cache.pictures(f, qRgb(0, 0, 0));
    const QImage blackEight = black.digit[8];
    const DigitPictures& white = cache.pictures(f, qRgb(255, 255, 255));
    EXPECT_NE(white.digit[8], blackEight);
    EXPECT_EQ(cache.size(), 2u);
}

} // namespace
} // namespace sk
