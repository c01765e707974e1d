#pragma once
// Screenshot tests: a grabbed window compared with a stored image square by square, so that a
// missing field, ruler, row or control fails while a glyph edge hinted apart does not. Stored
// images are rewritten only when the update variable is set, and never under CI.
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace sk::test {

// A square of `tile` pixels may differ in at most `perTile` pixels, the whole image in `total`.
struct ImageTolerance {
    int tile = 20;
    int perTile = 6;
    int total = 60;
};

// How the stored images of one test executable are rewritten.
struct ImageUpdate {
    const char* variable = "SK_GOLDEN_UPDATE"; // set by the script below
    const char* script = ""; // named in the failure message
};

inline bool pixelsDiffer(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > 64 || std::abs(qGreen(a) - qGreen(b)) > 64
        || std::abs(qBlue(a) - qBlue(b)) > 64;
}

// Compares `shown` with the image `name` of the test's data folder (or stores it when asked).
// On a difference the grabbed image is written beside the test as `name`.actual.png.
inline void expectLooksLike(
    const QImage& shown, const std::string& name, const ImageTolerance& tolerance, const ImageUpdate& update)
{
    const QString path = QString::fromStdString(testData(name).string());
    if (qEnvironmentVariableIsSet(update.variable)) {
        if (underCi())
            FAIL() << "stored images are never rewritten under CI";
        std::filesystem::create_directories(testData(""));
        ASSERT_TRUE(shown.save(path)) << path.toStdString();
        std::printf("wrote %s; look at it before committing it\n", qPrintable(path));
        return;
    }
    const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(stored.isNull()) << "no stored image; write it with " << update.script;
    const QImage image = shown.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), stored.size()) << name;
    int total = 0;
    std::ostringstream bad;
    for (int ty = 0; ty < image.height(); ty += tolerance.tile)
        for (int tx = 0; tx < image.width(); tx += tolerance.tile) {
            int n = 0;
            for (int y = ty; y < std::min(ty + tolerance.tile, image.height()); ++y)
                for (int x = tx; x < std::min(tx + tolerance.tile, image.width()); ++x)
                    n += pixelsDiffer(image.pixel(x, y), stored.pixel(x, y));
            total += n;
            if (n > tolerance.perTile)
                bad << " (" << tx << "," << ty << "):" << n;
        }
    if (!bad.str().empty() || total > tolerance.total)
        image.save(QString::fromStdString(name + ".actual.png"));
    EXPECT_TRUE(bad.str().empty()) << name << ": squares differing in more than " << tolerance.perTile
                                   << " pixels:" << bad.str() << " (" << name << ".actual.png written)";
    EXPECT_LE(total, tolerance.total) << name << ": pixels differing from the stored image";
}

} // namespace sk::test
