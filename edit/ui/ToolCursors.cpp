/*
 * Draws the tool cursors in code on transparent 32-pixel pixmaps. ToolCursorPixmap paints the
 * picture for a cursor number, ToolCursorHotSpot gives the point it aims with, and ToolCursor
 * joins the two into a QCursor. ToolCursor falls back to the system cross or the arrow for numbers
 * without artwork. The creating tools share a small cross centred at (8, 8), with their own symbol
 * drawn lower right.
 */
#include "edit/ui/ToolCursors.h"

#include "render/CanvasTool.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace sk {
namespace {

namespace c = toolcursor;

// Black outlines on white, so every cursor shows on any background.
QPen outline(int width = 1)
{
    return QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A small cross whose centre is the hot spot (the creating tools point with it).
void crossAt(QPainter& p, QPoint centre, int arm = 7)
{
    // A 3-pixel white stroke drawn under the thin black one gives the cross a halo, so it shows on
    // dark ground too.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(centre - QPoint(arm, 0), centre + QPoint(arm, 0));
    p.drawLine(centre - QPoint(0, arm), centre + QPoint(0, arm));
    p.setPen(outline());
    p.drawLine(centre - QPoint(arm, 0), centre + QPoint(arm, 0));
    p.drawLine(centre - QPoint(0, arm), centre + QPoint(0, arm));
}

void hand(QPainter& p, bool pointing)
{
    QPainterPath palm;
    // The palm is painted after the fingers, so it covers their lower ends.
    palm.addRoundedRect(QRectF(8, 15, 16, 14), 4, 4);
    p.setPen(outline());
    p.setBrush(Qt::white);
    // Fingers: four up for the open hand, the index finger alone for the pointing hand.
    const int fingers = pointing ? 1 : 4;
    for (int i = 0; i < fingers; ++i) {
        // Open hand: fingers at x 8, 12, 16 and 20. The pointing hand has its single finger at x
        // 10.
        const int x = pointing ? 10 : 8 + i * 4;
        // The outer fingers start at y 8 and the middle ones at 5, so the middle fingers look
        // longer.
        const int top = pointing ? 1 : (i == 0 || i == 3 ? 8 : 5);
        // The height 17 - top makes every finger end at y 17, inside the palm that starts at y 15.
        // For example, top 5 gives height 12.
        p.drawRoundedRect(QRectF(x, top, 4, 17 - top), 2, 2);
    }
    if (pointing)
        p.drawRoundedRect(QRectF(14, 12, 10, 5), 2, 2); // the folded fingers
    p.drawPath(palm);
}

void magnifier(QPainter& p, bool zoomIn, int marks)
{
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn first, so the white lens painted next covers its inner end.
    p.drawLine(17, 17, 27, 27);
    p.setPen(outline(2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(11, 11), 9, 9);
    p.setPen(outline(2));
    // The horizontal bar alone reads as minus; zoomIn adds the vertical bar to make a plus.
    p.drawLine(7, 11, 15, 11);
    if (zoomIn)
        p.drawLine(11, 7, 11, 15);
    // Marks below tell the steps apart: 100, 150 and 200 %.
    p.setPen(outline());
    for (int i = 0; i < marks; ++i)
        p.drawLine(2 + i * 4, 29, 2 + i * 4, 31);
}

void drawArt(QPainter& p, int number)
{
    switch (number) {
    case c::kHand:
        hand(p, false);
        break;
    case c::kPtHand:
        hand(p, true);
        break;
    case c::kBarcode:
        crossAt(p, { 8, 8 });
        // A white backing from x 14 to 30 keeps the black bars readable on any background; every
        // bar lies within it.
        p.fillRect(QRect(14, 16, 17, 12), Qt::white);
        for (const auto& [x, w] :
            { std::pair { 15, 1 }, { 17, 2 }, { 21, 1 }, { 23, 1 }, { 26, 2 }, { 29, 1 } })
            p.fillRect(QRect(x, 17, w, 10), Qt::black);
        break;
    case c::kDelete:
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(6, 6, 26, 26);
        p.drawLine(26, 6, 6, 26);
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(6, 6, 26, 26);
        p.drawLine(26, 6, 6, 26);
        break;
    case c::kImage:
        crossAt(p, { 8, 8 });
        p.setPen(outline());
        p.setBrush(Qt::white);
        p.drawRect(QRect(13, 15, 17, 14));
        p.setBrush(Qt::black);
        p.drawPolygon(
            QPolygon({ QPoint(15, 27), QPoint(20, 20), QPoint(24, 25), QPoint(26, 22), QPoint(29, 27) }));
        p.drawEllipse(QPoint(26, 18), 1, 1);
        break;
    case c::kLine:
        crossAt(p, { 8, 8 });
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(14, 28, 29, 13);
        p.setPen(outline(2));
        p.drawLine(14, 28, 29, 13);
        break;
    case c::kSelect1:
        crossAt(p, { 8, 8 });
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(13, 13, 16, 14));
        break;
    case c::kText1:
        p.setPen(QPen(Qt::white, 4));
        p.drawLine(8, 2, 8, 22);
        p.setPen(outline(2));
        p.drawLine(8, 2, 8, 22);
        p.drawLine(4, 2, 12, 2);
        p.drawLine(4, 22, 12, 22);
        // QFont falls back to another family when the named one is not installed.
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold));
        p.drawText(QRect(14, 14, 18, 18), Qt::AlignCenter, QStringLiteral("A"));
        break;
    case c::kZoomP100:
        magnifier(p, true, 1);
        break;
    case c::kZoomP150:
        magnifier(p, true, 2);
        break;
    case c::kZoomM200:
        magnifier(p, false, 3);
        break;
    case c::kZoomM150:
        magnifier(p, false, 2);
        break;
    default:
        break;
    }
}

} // namespace

QPixmap ToolCursorPixmap(int number)
{
    // Numbers outside the artwork range, such as 0 and -3, give a null pixmap, which ToolCursor
    // turns into a system cursor.
    if (number < c::kHand || number > c::kZoomM150)
        return {};
    QPixmap art(kCursorArtSize, kCursorArtSize);
    art.fill(Qt::transparent);
    QPainter p(&art);
    // With antialiasing off, lines land on whole pixels without grey fringes.
    p.setRenderHint(QPainter::Antialiasing, false);
    drawArt(p, number);
    return art;
}

QPoint ToolCursorHotSpot(int number)
{
    switch (number) {
    case c::kHand:
        return { 16, 16 };
    case c::kPtHand:
        // The pointing hand aims with the fingertip: its finger spans x 10 to 14 from y 1.
        return { 12, 1 };
    case c::kDelete:
        return { 16, 16 };
    case c::kText1:
        return { 8, 12 };
    case c::kZoomP100:
    case c::kZoomP150:
    case c::kZoomM200:
    case c::kZoomM150:
        return { 11, 11 };
    default:
        // Barcode, image, line and select all draw crossAt at (8, 8), so their hot spot is the
        // cross centre.
        return { 8, 8 }; // the small cross of the creating tools
    }
}

QCursor ToolCursor(int number)
{
    // The cross is tested first because its number lies outside the artwork range and would
    // otherwise fall through to the arrow.
    if (number == c::kCross)
        return QCursor(Qt::CrossCursor);
    const QPixmap art = ToolCursorPixmap(number);
    // Every other number without artwork, 0 included, shows the system arrow.
    if (art.isNull())
        return QCursor(Qt::ArrowCursor);
    const QPoint hot = ToolCursorHotSpot(number);
    return QCursor(art, hot.x(), hot.y());
}

} // namespace sk
