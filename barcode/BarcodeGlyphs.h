#pragma once
// The glyphs of a barcode font as TrueType mode sets them: each byte's outline at the layout
// size and its advance, taken from the font once per thread instead of laying every symbol's
// text out and shaping it again. The outlines and advances are the ones the text layout gives,
// so a symbol built from them is the symbol the layout draws.
#include <QFont>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sk {

// Barcode fonts map every byte b also at U+F000 + b; text set through those code points is
// never shaped (0xAD, a soft hyphen in Latin-1, would otherwise vanish).
QString BarcodeFontText(std::string_view bytes);

// The barcode font of a face at the layout size. Printing draws without antialiasing.
QFont BarcodeLayoutFont(const QString& face, bool printing);
// Qt lays a font out at whole-pixel sizes; a large size under a painter scale keeps the bar
// font's proportions exact.
inline constexpr int kBarcodeLayoutPixelSize = 1000;

// One barcode face: measured with the screen font (the metrics of a non-antialiased font at a
// large pixel size come out in the wrong unit, though it draws the same advances), drawn with
// the font of the device.
class BarcodeGlyphs {
public:
    BarcodeGlyphs(const QString& face, bool printing);

    // Metrics of the screen font, layout units.
    double ascent() const { return ascent_; }
    double height() const { return height_; }
    double averageCharWidth() const { return averageCharWidth_; }
    // Advance of the bytes set in the screen font.
    double width(std::string_view bytes) const;

    // Appends the outlines of the bytes set in the drawing font, from x = 0 with the baseline
    // at ascent(); addRepeated sets `count` copies of one byte.
    void addText(QPainterPath& path, std::string_view bytes) const;
    void addRepeated(QPainterPath& path, unsigned char byte, size_t count) const;

    // A byte's advance in the drawing font, and its outline as the closed polygons of its
    // contours at x = 0 (the outline's own points: move a polygon by the pen position and it
    // holds the points addText gives).
    double advance(unsigned char byte) const { return drawingAdvance_[byte]; }
    const QList<QPolygonF>& polygons(unsigned char byte) const { return polygons_[byte]; }
    // Whether the byte's outline is made of straight lines only (the polygons are exact).
    bool straight(unsigned char byte) const { return straight_[byte]; }

    // A contour that is a rectangle on the layout's axes: its least and greatest corner, from
    // the contour's own points at x = 0.
    struct Rectangle {
        double x0, y0, x1, y1;
    };
    static constexpr int kNotRectangles = 2;
    // How the byte's contours turn when each is a rectangle and all turn the same way: +1 or -1
    // (as the sign of the cross product of their first two edges), 0 for a byte without
    // contours; kNotRectangles for any other outline.
    int rectanglesTurn(unsigned char byte) const { return rectanglesTurn_[byte]; }
    const std::vector<Rectangle>& rectangles(unsigned char byte) const { return rectangles_[byte]; }

private:
    double ascent_ = 0, height_ = 0, averageCharWidth_ = 0;
    std::array<double, 256> drawingAdvance_ {};
    std::array<double, 256> screenAdvance_ {};
    std::array<QPainterPath, 256> outlines_; // drawing font, baseline at ascent()
    std::array<QList<QPolygonF>, 256> polygons_;
    std::array<bool, 256> straight_ {};
    std::array<std::vector<Rectangle>, 256> rectangles_;
    std::array<int8_t, 256> rectanglesTurn_ {};
};

// This thread's glyphs of a face (empty `face`: the one of type, density and class), made on
// first use; fonts added to or removed from the font database make them anew.
const BarcodeGlyphs& BarcodeGlyphsOf(
    const QString& face, int type, int density, int printerClass, bool printing);

} // namespace sk
