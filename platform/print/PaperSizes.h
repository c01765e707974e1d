#pragma once
// Windows paper codes, as templates store them, against Qt page sizes.
#include <QPageSize>

namespace sk {

constexpr int kCustomPaperCode = 256;

// The page size for a paper code; custom (and unknown) codes use the width and length given in
// tenths of a millimetre.
QPageSize pageSizeForCode(int paperCode, int widthTenthsMm, int lengthTenthsMm);
// The paper code of a page size, 256 when it has none.
int paperCodeFor(const QPageSize& size);
// Portrait width and length of a page size in tenths of a millimetre.
void tenthsOfMm(const QPageSize& size, int* width, int* length);

} // namespace sk
