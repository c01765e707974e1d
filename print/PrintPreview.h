#pragma once
// The print preview without its window: whether it may be shown (the import file can be read),
// the page and minimum margins of the current printer, where the window puts its rulers and
// surface, the first sheet drawn through the print engine, and the template's field tables put
// back exactly as they were when the window closes.
#include "print/FormSetup.h"
#include "print/InteractivePrint.h"

#include <QRect>
#include <QSizeF>

#include <filesystem>
#include <string>

class QImage;

namespace sk {

inline constexpr const char* kPreviewCaption = "Print Preview";
inline constexpr const char* kPreviewHelpTopic = "Print_Preview_Dialog";
inline constexpr const char* kPreparingToPreview = "Preparing To Preview";

// What a caller previews: the job of the "Print Labels" dialog (labels to print, start label,
// start record), the connected data file (empty: none), and whether an automation client asked
// (every position from label 1, no data, no Help).
struct PreviewRequest {
    PrintJob job;
    std::string importFile;
    bool automation = false;
    bool centimetres = false; // the rulers' display unit
};

// Where the window puts its parts, in its own pixels.
struct PreviewLayout {
    QRect window; // on the screen
    QRect frame;
    QRect horizontalRuler;
    QRect verticalRuler;
    QRect surface; // in the rulers' inner corner, as long as they are
    int buttonsLeft = 0; // the button column
};

// The window on a screen of `screen` pixels for a page of `page` inches; `rulerDepth` is the
// thickness of a ruler. The longer side of the page fills the frame less 5 pixels; the other
// follows the page's proportions.
PreviewLayout LayOutPreview(QSize screen, QSizeF page, int rulerDepth);

class PrintPreview {
public:
    explicit PrintPreview(const InteractivePrint& print);
    ~PrintPreview();
    PrintPreview(const PrintPreview&) = delete;
    PrintPreview& operator=(const PrintPreview&) = delete;

    // Before the window: the status box ("Preparing To Preview") while a connected data file is
    // opened and closed again. False, with message 31 naming the file, when it cannot be read
    // (or with 242 when it holds no record): the window is not shown.
    bool prepare(const PreviewRequest& request);

    // The window is shown: the page is measured, the field tables are backed up and the preview
    // is active. A data file without a field that takes its data raises message 22; then, or
    // without any label field, the surface stays blank.
    void begin();
    // Whether the surface shows the sheet.
    bool drawsSheet() const { return draw_; }
    // On from begin() to end(): serials then ignore master serial files and nothing is logged.
    bool active() const { return active_; }

    // The page of the current printer and its minimum margins (measured again by begin()).
    const PrinterPage& page() const { return page_; }
    void measurePage();

    // The sheet onto `surface` (the page at the surface's own scale): white, the printable area
    // outlined, then the first sheet of the run. An empty result when the surface stays blank.
    RunResult draw(QImage& surface);

    // The window closed: the field tables are copied back from their backups. False when one
    // could not be put back (the backups then stay beside them).
    bool end();

    const PreviewRequest& request() const { return request_; }
    const std::filesystem::path& programDir() const;

private:
    bool importReadable();
    bool labelFieldsTakeData();
    // The label layer as the template's table holds it.
    FieldList savedLabels() const;
    std::filesystem::path file(const char* name) const;

    InteractivePrint print_;
    PreviewRequest request_;
    PrinterPage page_;
    bool draw_ = false;
    bool active_ = false;
    bool backedUp_ = false;
};

} // namespace sk
