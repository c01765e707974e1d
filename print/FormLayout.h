#pragma once
// Sheet geometry: page size from the printer's paper code, the minimum margins, and where
// every label of the sheet lies.
#include "platform/print/PrinterTypes.h"

#include <QPointF>
#include <QSizeF>

namespace sk {

// Portrait width and height of a paper code in inches; codes outside the table (24-26, 256 and
// unknown) measure the printable area of the printer instead. Landscape exchanges the two,
// except for code 256.
QSizeF PageSizeFromPaperCode(int paperCode, bool landscape, const PageGeometry& geometry);

// Half the unprintable width and height of the page.
struct MinimumMargins {
    double left = 0.0;
    double top = 0.0;
};
MinimumMargins MinimumMarginsFor(const QSizeF& page, const PageGeometry& geometry);

// The stored layout of a sheet (form-data record values, inches).
struct SheetLayout {
    int columns = 1;
    int rows = 1;
    double colOffset = 0.0;
    double rowOffset = 0.0;
    double leftMargin = 0.0;
    double topMargin = 0.0;
    double labelWidth = 0.0;
    double labelHeight = 0.0;
};

// Top-left corner of the label in row r, column c, from the origin of the printable area.
QPointF LabelPosition(const SheetLayout& sheet, const MinimumMargins& min, int row, int column);

// Row and column of label k (1-based, across each row and then down).
struct GridCell {
    int row = 0;
    int column = 0;
};
GridCell LabelCell(const SheetLayout& sheet, int labelNumber);

// Where the print engine starts on the first sheet for start label s (s >= 2; 1 is the origin).
GridCell StartCell(const SheetLayout& sheet, int startLabel);

} // namespace sk
