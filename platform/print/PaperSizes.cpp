/*
 * Converts between Windows paper codes, as templates store them, and Qt page sizes. Custom or
 * unknown codes fall back to an exact size in millimetres, and then to Letter.
 */
#include "platform/print/PaperSizes.h"

#include <QSizeF>

#include <cmath>

namespace sk {

QPageSize pageSizeForCode(int paperCode, int widthTenthsMm, int lengthTenthsMm)
{
    if (paperCode != kCustomPaperCode && paperCode > 0) {
        const QPageSize::PageSizeId id = QPageSize::id(paperCode);
        if (id != QPageSize::Custom)
            return QPageSize(id);
    }
    // Example: 2100 and 2970 tenths become an exact 210 × 297 mm page; a zero or negative
    // dimension falls through to Letter.
    if (widthTenthsMm > 0 && lengthTenthsMm > 0)
        return QPageSize(QSizeF(widthTenthsMm / 10.0, lengthTenthsMm / 10.0), QPageSize::Millimeter,
            QString(), QPageSize::ExactMatch);
    return QPageSize(QPageSize::Letter);
}

int paperCodeFor(const QPageSize& size)
{
    const int code = size.windowsId();
    return code > 0 && size.id() != QPageSize::Custom ? code : kCustomPaperCode;
}

void tenthsOfMm(const QPageSize& size, int* width, int* length)
{
    // A 210 × 297 mm page gives 2100 and 2970.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    *width = int(std::lround(mm.width() * 10.0));
    *length = int(std::lround(mm.height() * 10.0));
}

} // namespace sk
