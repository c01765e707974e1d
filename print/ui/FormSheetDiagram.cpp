/*
 * Paints the Form Setup sheet preview and the legend beside each form ruler. FormSheetDiagram
 * keeps a SheetLayout and a page size in inches, both set by setSheet. On each paint it scales
 * inches to pixels separately per axis, draws dotted guides, then one rounded outline per label.
 * FormRulerLegend keeps parallel name and colour lists and paints a swatch and name for each pair,
 * rotated for the vertical ruler.
 */
#include "print/ui/FormSheetDiagram.h"

#include <QPainter>

#include <cmath>

namespace sk {

namespace {

constexpr int kCornerSize = 15;
constexpr int kSwatch = 8;

} // namespace

FormSheetDiagram::FormSheetDiagram(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Sheet"));
}

void FormSheetDiagram::setSheet(const SheetLayout& sheet, double width, double height)
{
    sheet_ = sheet;
    // A non-positive size falls back to 8.5 x 11 inches, so paintEvent never divides by zero.
    width_ = width > 0 ? width : 8.5;
    height_ = height > 0 ? height : 11.0;
    update();
}

void FormSheetDiagram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Each axis has its own scale, so the page fills the widget without keeping its aspect: a
    // 170-pixel width over 8.5 inches gives sx = 20, so a 1-inch margin lands at x = 20.
    const double sx = width() / width_;
    const double sy = height() / height_;
    const auto x = [&](double inches) { return int(std::lround(inches * sx)); };
    const auto y = [&](double inches) { return int(std::lround(inches * sy)); };

    painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
    const auto vertical = [&](double inches) { painter.drawLine(x(inches), 0, x(inches), height()); };
    const auto horizontal = [&](double inches) { painter.drawLine(0, y(inches), width(), y(inches)); };
    vertical(sheet_.leftMargin);
    vertical(sheet_.leftMargin + sheet_.labelWidth);
    // The first column start is the left margin drawn above, so a single-column sheet gets no
    // pitch lines.
    for (int k = 1; k < sheet_.columns; ++k)
        vertical(sheet_.leftMargin + k * sheet_.colOffset);
    horizontal(sheet_.topMargin);
    horizontal(sheet_.topMargin + sheet_.labelHeight);
    for (int k = 1; k < sheet_.rows; ++k)
        horizontal(sheet_.topMargin + k * sheet_.rowOffset);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // Labels smaller than a pixel still show as a one-pixel outline.
    const int w = std::max(1, x(sheet_.labelWidth));
    const int h = std::max(1, y(sheet_.labelHeight));
    for (int r = 0; r < sheet_.rows; ++r)
        for (int c = 0; c < sheet_.columns; ++c) {
            const int left = x(sheet_.leftMargin + c * sheet_.colOffset);
            const int top = y(sheet_.topMargin + r * sheet_.rowOffset);
            painter.drawRoundedRect(QRect(left, top, w, h), kCornerSize / 2.0, kCornerSize / 2.0);
        }
}

FormRulerLegend::FormRulerLegend(bool vertical, QWidget* parent)
    : QWidget(parent)
    , vertical_(vertical)
{
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
}

void FormRulerLegend::setEntries(const QStringList& names, const QList<QColor>& colours)
{
    names_ = names;
    colours_ = colours;
    setAccessibleName(names.join(QStringLiteral(", ")));
    update();
}

void FormRulerLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The painter turns 270 degrees about the bottom-left corner, so x then runs up the widget.
    int length = vertical_ ? height() : width();
    if (vertical_) {
        painter.translate(0, height());
        painter.rotate(270);
    }
    const int depth = vertical_ ? width() : height();
    int at = 2;
    // Only as many entries as both lists hold are drawn.
    for (int i = 0; i < names_.size() && i < colours_.size(); ++i) {
        painter.fillRect(at, (depth - kSwatch) / 2, kSwatch, kSwatch, colours_[i]);
        painter.setPen(Qt::black);
        painter.drawRect(at, (depth - kSwatch) / 2, kSwatch, kSwatch);
        at += kSwatch + 3;
        const int textWidth = painter.fontMetrics().horizontalAdvance(names_[i]);
        painter.drawText(QRect(at, 0, textWidth + 1, depth), Qt::AlignVCenter | Qt::AlignLeft, names_[i]);
        at += textWidth + 10;
        // The entry that crossed the end is already drawn and clipped; no later entries follow.
        if (at >= length)
            break;
    }
}

} // namespace sk
