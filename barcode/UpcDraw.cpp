/*
 * Lays out and draws a UPC/EAN symbol from its encoded string. split cuts the string into guard,
 * digit-half, gap, add-on and hidden pieces. Each visible piece is measured in turn to get its
 * offset along the symbol, then drawn on its own through DrawBarcode at its own height. With
 * human-readable text on, a digit size is fitted to the narrowest half and the digits are drawn
 * from cached pictures in the symbol's rotated frame. The variant, read back from the pieces,
 * decides which digits sit smaller outside the bars.
 */
#include "barcode/UpcDraw.h"

#include "barcode/BitmapBars.h"
#include "barcode/CharacterContract.h"
#include "barcode/DigitPictures.h"
#include "barcode/FontFace.h"
#include "platform/FaceFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <vector>

namespace sk {

namespace {

// Digit sizes in points; digits outside the bars use 0.8 of the size chosen for those under them.
constexpr double kStartDigitPoints = 14;
constexpr double kSmallestDigitPoints = 11;
constexpr double kOutsideDigitScale = 0.8;

// The quiet space between the main symbol and an add-on, in modules. The published range is
// 7..12 modules for EAN and 9..12 for UPC; common decoders read up to about 10.5, so the
// routine sets 10 instead of the four 3-module gap characters the string carries.
constexpr int kAddOnGapModules = 10;

// Hidden pieces take no width and draw no bars: unknown single codes, and the readable digit after
// an end guard, which is drawn only as text.
enum class PieceKind { Guard, Digits, Gap, AddOn, Hidden };

// text views into the encoded string, so digitsOf finds a piece's position in it by pointer
// difference.
struct Piece {
    PieceKind kind;
    std::string_view text;
    double x = 0; // offset from the symbol's start, dots
    double width = 0; // dots
};

bool isDigitCode(unsigned char c)
{
    return c >= contract::kUpcSetA && c < contract::kUpcSetB + 10;
}
// Tests the bases from set B's downward, so a code belongs to the highest base it reaches and its
// digit is its distance from that base.
int digitOf(unsigned char c)
{
    if (c >= contract::kUpcSetB)
        return c - contract::kUpcSetB;
    if (c >= contract::kUpcSetC)
        return c - contract::kUpcSetC;
    return c - contract::kUpcSetA;
}

// Splits the string into guards, digit halves, the add-on and the trailing readable digit.
std::vector<Piece> split(std::string_view s)
{
    std::vector<Piece> pieces;
    size_t i = 0;
    auto take = [&](PieceKind kind, size_t n) {
        pieces.push_back({ kind, s.substr(i, n) });
        i += n;
    };
    // find's npos is cut to the size, so without a gap character no Gap or AddOn piece arises.
    const size_t addOn = std::min(s.find(char(contract::kUpcAddOnGap)), s.size());
    while (i < addOn) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == contract::kUpcGuard || c == contract::kUpcCentre || c == contract::kUpcEEnd) {
            take(PieceKind::Guard, 1);
        } else if (isDigitCode(c)) {
            // A normal guard marks a trailing digit only once more than two pieces exist, so a
            // guard among the first two pieces, such as the start guard, never does, while the end
            // guard does.
            size_t n = 0;
            while (i + n < addOn && isDigitCode(static_cast<unsigned char>(s[i + n])))
                ++n;
            // A digit after the end guard is the readable leading (EAN-13) or check (UPC-E) digit.
            const bool trailing = !pieces.empty() && pieces.back().kind == PieceKind::Guard
                && (pieces.back().text[0] == char(contract::kUpcEEnd)
                    || (pieces.back().text[0] == char(contract::kUpcGuard) && pieces.size() > 2));
            take(trailing ? PieceKind::Hidden : PieceKind::Digits, n);
        } else {
            take(PieceKind::Hidden, 1);
        }
    }
    if (addOn < s.size()) {
        // Counts the gap characters in a row; whatever follows them becomes one AddOn piece.
        size_t gaps = 0;
        while (addOn + gaps < s.size() && s[addOn + gaps] == char(contract::kUpcAddOnGap))
            ++gaps;
        take(PieceKind::Gap, gaps);
        if (i < s.size())
            take(PieceKind::AddOn, s.size() - i);
    }
    return pieces;
}

double pieceWidth(QPainter& canvas, const BarcodeDrawSetup& setup, bool bitmapMode, bool printing,
    std::string_view text, int charWidthValue, double r)
{
    if (bitmapMode && setup.table)
        return MeasureBitmapCharacters(*setup.table, setup.type, setup.printerClass, setup.density, text,
            printing, r, setup.barWidthAdjust)
            .total;
    return TrueTypeStringWidth(canvas, setup, printing, text, charWidthValue);
}

// The text under the bars, position by position with the encoded string: the digit a digit
// code stands for, or the readable digit given for it (a blank where one is suppressed).
QString shownDigits(std::string_view encoded, std::string_view readable)
{
    QString s(qsizetype(encoded.size()), QChar(' '));
    size_t next = 0;
    for (size_t i = 0; i < encoded.size(); ++i) {
        const auto c = static_cast<unsigned char>(encoded[i]);
        if (!isDigitCode(c))
            continue;
        // Only whether the readable character is a blank matters; otherwise, or past its end, the
        // encoded digit is shown. Example: codes for 1, 2, 3 with readable "1 3" show "1 3", and
        // with an empty readable they show "123".
        const char given = next < readable.size() ? readable[next] : '\0';
        ++next;
        s[qsizetype(i)] = given == ' ' ? QChar(' ') : QChar('0' + digitOf(c));
    }
    return s;
}

void drawDigitText(
    QPainter& canvas, const DigitPictures& d, const QString& text, double left, double baseline)
{
    // Every character takes one advance whether it is drawn or not, so blanks keep their places.
    double x = left;
    for (QChar c : text) {
        const int v = c.unicode() - '0';
        if (v >= 0 && v <= 9)
            canvas.drawImage(QPointF(x - 1, baseline - d.ascent - 1) + d.offset[v], d.digit[v]);
        x += d.advance;
    }
}

} // namespace

UpcLayout DrawUpcEan(DigitPictureCache& digitPictures, QPainter& canvas, const BarcodeDrawSetup& setup,
    std::string_view encoded, const UpcDrawing& how)
{
    const int x = how.x, y = how.y, rotationTenths = how.rotationTenths, charWidthValue = how.charWidthValue;
    const bool printing = how.printing, reverse = how.reverse, bitmapMode = how.bitmapMode;
    const bool humanReadable = how.humanReadable;
    const char numberSystem = how.numberSystem;
    const std::string_view readable = how.readable;
    UpcLayout layout;
    if (encoded.empty())
        return layout;
    const double r = DrawingResolution(canvas, printing, setup);
    std::vector<Piece> pieces = split(encoded);
    const std::string_view guard = "?";
    // The module is the measured width of the string "?" divided by three; it sizes only the
    // add-on gap.
    const double module = pieceWidth(canvas, setup, bitmapMode, printing, guard, charWidthValue, r) / 3.0;
    double cx = 0;
    // Offsets accumulate in string order; hidden pieces keep x and width 0 and add nothing to the
    // width.
    for (Piece& p : pieces) {
        if (p.kind == PieceKind::Hidden)
            continue;
        p.x = cx;
        p.width = p.kind == PieceKind::Gap
            ? std::round(kAddOnGapModules * module)
            : pieceWidth(canvas, setup, bitmapMode, printing, p.text, charWidthValue, r);
        cx += p.width;
    }
    layout.width = cx;
    const int barHeight = SymbolHeightDots(setup.sizePoints, r);

    // Digit size: from the starting size down by a point while a digit is wider than its
    // share of the bars, but never below 11 points.
    // Digit widths scale with the size: measured once at a large size, the shrinking is a
    // division rather than a font per step.
    static const double kDigitAdvancePerPixel = [] {
        // Computed once per process; at 1000 pixels the advance of '0' divided by 1000 gives a
        // per-pixel ratio with little rounding.
        QFont f = FaceFont(QString::fromLatin1(kOcrDigitsFace));
        f.setPixelSize(1000);
        return QFontMetricsF(f).horizontalAdvance(QChar('0')) / 1000.0;
    }();
    QFont digitFont = FaceFont(QString::fromLatin1(kOcrDigitsFace));
    double points = kStartDigitPoints;
    if (humanReadable) {
        double narrowest = 1e9;
        for (const Piece& p : pieces)
            if (p.kind == PieceKind::Digits)
                narrowest = std::min(narrowest, p.width / double(p.text.size()));
        // Example with r = 203: 14 points is lround(39.47) = 39 pixels. With a ratio of 0.6 and an
        // 18-dot share per digit, 23.4 is too wide, so the loop steps down to 11 points (31
        // pixels, 18.6 dots) and stops there, though still too wide. Without Digits pieces
        // narrowest stays 1e9 and 14 points holds.
        while (points > kSmallestDigitPoints
            && std::lround(points * r / 72.0) * kDigitAdvancePerPixel > narrowest)
            points -= 1;
        digitFont.setPixelSize(std::max(1, int(std::lround(points * r / 72.0))));
        layout.digitPoints = points;
    }
    const double digitHeight = humanReadable ? QFontMetricsF(digitFont).height() : 0;
    // Guards reach half a digit line below the other bars. Add-on bars start one digit line down,
    // leaving room for their digits, and with height guardHeight - addOnDigits they end level with
    // the guards.
    const int guardHeight = barHeight + int(std::lround(digitHeight / 2));
    const int addOnDigits = humanReadable ? int(std::lround(digitHeight)) : 0;
    layout.height = std::max<double>(guardHeight, barHeight) + (humanReadable ? digitHeight / 2 : 0);

    // Pieces are placed along the symbol's (rotated) axis.
    const QTransform turn = QTransform().rotate(-rotationTenths / 10.0);
    auto at = [&](double dx, double dy) {
        const QPointF p = turn.map(QPointF(dx, dy));
        return QPoint(x + int(std::lround(p.x())), y + int(std::lround(p.y())));
    };
    for (const Piece& p : pieces) {
        if (p.kind == PieceKind::Hidden || p.kind == PieceKind::Gap)
            continue;
        // Each piece draws as its own barcode from a copy of the setup whose point size carries
        // the piece's height: 120 dots at r = 300 gives 28.8 points.
        BarcodeDrawSetup piece = setup;
        double top = 0;
        int height = barHeight;
        if (p.kind == PieceKind::Guard)
            height = guardHeight;
        if (p.kind == PieceKind::AddOn) {
            top = addOnDigits;
            height = std::max(1, guardHeight - addOnDigits);
        }
        piece.sizePoints = height * 72.0 / r;
        const QPoint o = at(p.x, top);
        BarcodeDrawing bars;
        bars.x = o.x();
        bars.y = o.y();
        bars.rotationTenths = rotationTenths;
        bars.printing = printing;
        bars.reverse = reverse;
        bars.bitmapMode = bitmapMode;
        bars.charWidthValue = charWidthValue;
        DrawBarcode(canvas, piece, p.text, bars);
    }
    if (!humanReadable)
        return layout;

    canvas.save();
    canvas.translate(x, y);
    canvas.rotate(-rotationTenths / 10.0);
    const QRgb ink = reverse ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    auto drawDigits = [&](const QString& text, double left, double width, double baseline, const QFont& f) {
        const DigitPictures& d = digitPictures.pictures(f, ink);
        const double w = d.advance * text.size();
        drawDigitText(canvas, d, text, left + (width - w) / 2, baseline);
    };
    const double below = barHeight + QFontMetricsF(digitFont).ascent();
    QFont small = digitFont;
    small.setPixelSize(std::max(1, int(std::lround(points * kOutsideDigitScale * r / 72.0))));
    const double smallWidth = QFontMetricsF(small).horizontalAdvance(QChar('0'));
    int halves = 0;
    std::string_view trailing;
    for (const Piece& p : pieces)
        if (p.kind == PieceKind::Digits)
            ++halves;
        else if (p.kind == PieceKind::Hidden && !p.text.empty()
            && isDigitCode(static_cast<unsigned char>(p.text[0])))
            trailing = p.text;
    // The variant comes from the pieces: an E end code means UPC-E; otherwise a trailing digit
    // means EAN-13; otherwise two halves with six digit codes in the first mean UPC-A, and the
    // lambda checks only the first Digits piece.
    const bool upcE = encoded.find(char(contract::kUpcEEnd)) != std::string_view::npos;
    const bool ean13 = !upcE && !trailing.empty();
    const bool upcA = !upcE && !ean13 && halves == 2 && pieces.size() > 2 && [&] {
        for (const Piece& p : pieces)
            if (p.kind == PieceKind::Digits)
                return p.text.size() == 6;
        return false;
    }();
    double mainEnd = 0; // end of the main symbol, before any add-on
    for (const Piece& p : pieces)
        if (p.kind == PieceKind::Guard || p.kind == PieceKind::Digits)
            mainEnd = p.x + p.width;
    const QString shown = shownDigits(encoded, readable);
    auto digitsOf = [&](std::string_view piece) {
        return shown.mid(qsizetype(piece.data() - encoded.data()), qsizetype(piece.size()));
    };
    int half = 0;
    for (const Piece& p : pieces) {
        if (p.kind == PieceKind::Digits) {
            QString text = digitsOf(p.text);
            double left = p.x, width = p.width;
            const double per = p.width / double(p.text.size());
            // The first digit goes into a small box starting one and a half small advances left of
            // the symbol, and the rest are centred in the half less that digit's share.
            if (upcA && half == 0) { // number system digit outside, to the left
                drawDigits(text.left(1), -smallWidth * 1.5, smallWidth, below, small);
                text = text.mid(1);
                left += per;
                width -= per;
            }
            // Likewise the last digit goes half a small advance past mainEnd, and its share comes
            // off the right.
            if (upcA && half == 1) { // check digit outside, to the right
                drawDigits(text.right(1), mainEnd + smallWidth * 0.5, smallWidth, below, small);
                text.chop(1);
                width -= per;
            }
            drawDigits(text, left, width, below, digitFont);
            ++half;
        } else if (p.kind == PieceKind::AddOn) {
            QString text;
            const QString piece = digitsOf(p.text);
            for (size_t i = 0; i < p.text.size(); ++i)
                if (isDigitCode(static_cast<unsigned char>(p.text[i])))
                    text += piece[qsizetype(i)];
            // The width of the add-on's first character is skipped so the digits centre over its
            // data, on a baseline one ascent from the top, above the lowered add-on bars.
            const double guardOffset
                = pieceWidth(canvas, setup, bitmapMode, printing, p.text.substr(0, 1), charWidthValue, r);
            drawDigits(
                text, p.x + guardOffset, p.width - guardOffset, QFontMetricsF(digitFont).ascent(), digitFont);
        }
    }
    if (ean13)
        drawDigits(digitsOf(trailing), -smallWidth * 1.5, smallWidth, below, small);
    if (upcE) {
        // UPC-E's number system comes from how.numberSystem, not from the encoded string; its
        // check digit, when present, sits on the right.
        drawDigits(QString(QChar(numberSystem)), -smallWidth * 1.5, smallWidth, below, small);
        if (!trailing.empty())
            drawDigits(digitsOf(trailing), mainEnd + smallWidth * 0.5, smallWidth, below, small);
    }
    canvas.restore();
    return layout;
}

} // namespace sk
