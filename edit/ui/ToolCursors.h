#pragma once
// The program's cursor artwork, drawn in code: the screen cursors by number (1 "HAND",
// 2 "PTHAND", 3 "BARCODE", 4 "DELETE", 5 "IMAGE", 6 "LINE", 7 "SELECT1", 8 "TEXT1", 9 "zoomp100",
// 10 "zoomp150", 11 "zoomm200", 12 "zoomm150"); 0 is the system arrow and -3 the system cross.
#include <QCursor>
#include <QPixmap>

namespace sk {

inline constexpr int kCursorArtSize = 32;

// The picture of cursor `number` (a null pixmap for the system cursors).
QPixmap ToolCursorPixmap(int number);
// Where the cursor points, in the picture.
QPoint ToolCursorHotSpot(int number);
QCursor ToolCursor(int number);

} // namespace sk
