/*
 * Turns a printer paper code into a page size and the page's minimum margins. It then places
 * labels on the sheet from the stored layout. All lengths are in inches, and label positions are
 * measured from the printable area rather than from the paper edge.
 */
#include "print/FormLayout.h"

#include <algorithm>
#include <utility>

namespace sk {
namespace {

struct PaperRow {
    int code;
    double width;
    double height;
};

constexpr PaperRow kPapers[] = {
    { 1, 8.5, 11 },
    { 2, 8.5, 11 },
    { 18, 8.5, 11 },
    { 3, 11, 17 },
    { 17, 11, 17 },
    { 4, 17, 11 },
    { 5, 8.5, 14 },
    { 6, 5.5, 8.5 },
    { 7, 7.25, 10.5 },
    { 8, 11.69, 16.54 },
    { 9, 8.27, 11.69 },
    { 10, 8.27, 11.69 },
    { 11, 5.83, 8.27 },
    { 12, 9.84, 13.94 },
    { 13, 7.17, 10.12 },
    { 14, 8.5, 13 },
    { 15, 8.46, 10.83 },
    { 16, 10, 14 },
    { 19, 3.875, 8.875 },
    { 20, 4.125, 9.5 },
    { 21, 4.5, 10.375 },
    { 22, 4.75, 11 },
    { 23, 5, 11.5 },
};

} // namespace

QSizeF PageSizeFromPaperCode(int paperCode, bool landscape, const PageGeometry& geometry)
{
    // The printable area is the fallback; a matching code in the table replaces it.
    QSizeF size(geometry.printableWidthInches(), geometry.printableHeightInches());
    for (const PaperRow& row : kPapers)
        if (row.code == paperCode)
            size = QSizeF(row.width, row.height);
    // Only the table's or the fallback's size is swapped, so code 256 stays as measured.
    if (landscape && paperCode != 256)
        size.transpose();
    return size;
}

MinimumMargins MinimumMarginsFor(const QSizeF& page, const PageGeometry& geometry)
{
    // For example, a page 8.5 wide with 8.0 printable gives a left margin of 0.25.
    return { (page.width() - geometry.printableWidthInches()) / 2.0,
        (page.height() - geometry.printableHeightInches()) / 2.0 };
}

QPointF LabelPosition(const SheetLayout& sheet, const MinimumMargins& min, int row, int column)
{
    // The minimum margin is subtracted because the printer's origin is the printable edge. For
    // example, left margin 0.5, minimum 0.25, column offset 2.75 and column 2 give 0.25 + 5.5 =
    // 5.75.
    return { (sheet.leftMargin - min.left) + sheet.colOffset * column,
        (sheet.topMargin - min.top) + sheet.rowOffset * row };
}

GridCell LabelCell(const SheetLayout& sheet, int labelNumber)
{
    const int columns = std::max(1, sheet.columns);
    // With 3 columns, label 5 gives row 1, column 1; a column count of zero or less counts as one.
    return { (labelNumber - 1) / columns, (labelNumber - 1) % columns };
}

GridCell StartCell(const SheetLayout& sheet, int startLabel)
{
    const int columns = std::max(1, sheet.columns);
    const int rows = std::max(1, sheet.rows);
    // A start label of 1, 0 or a negative number gives the origin cell.
    if (startLabel < 2)
        return {};
    const int row = std::min(rows - 1, (startLabel - 1) / columns);
    const int rest = startLabel % columns;
    // This is the same cell as LabelCell, but the row is held to the last row. For example, 3
    // columns and 2 rows with s = 6 give row 1, column 2, and s = 10 gives row 1, column 0.
    const int column = rest != 0 ? std::min(columns - 1, rest - 1) : columns - 1;
    return { row, column };
}

} // namespace sk
