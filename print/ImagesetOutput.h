#pragma once
// "Imagesetting Options": the bar growth stored in the template's form-data record and "Save As
// TIF", which draws the open template's label through the print engine's renderer at the current
// printer's resolution (at most 1200 dpi) and writes it as a TIFF file. Widget-free: the dialog
// binds its controls to this class, and the tests drive it directly.
#include "print/InteractivePrint.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

namespace sk {

// The save dialog's filter ("TIF files|*.tif").
inline constexpr const char* kTifFileFilter = "TIF files (*.tif)";
inline constexpr int kMinBarGrowth = -25;
inline constexpr int kMaxBarGrowth = 25;

enum class ImagesetResult {
    Written, // the TIFF file is in place
    Declined, // the resolution question was answered no: nothing written
    NoFile, // the save dialog was cancelled
    NotWritten // the label could not be drawn or the file not written (the reason was shown)
};

class ImagesetOptions {
public:
    // `print`: the open template's working set, the current printer and the print services.
    explicit ImagesetOptions(const InteractivePrint& print);

    // "Bar Growth Pixels (+/-)": the template's value at opening, -25..25.
    int barGrowth() const { return barGrowth_; }
    void setBarGrowth(int pixels);
    // A changed bar growth was stored in the template's working set (it needs saving).
    bool templateChanged() const { return templateChanged_; }

    // The printer's resolution the label is drawn at (at most 1200 dpi) and the resolution of
    // the template's printer class; they differ when the question is asked.
    int drawingResolution() const;
    int classResolution() const;

    // "Save As TIF": stores the bar growth in the template; when the resolutions differ asks
    // "Printer Resolution and Printer Class setting do not match. Continue?"; then the file
    // from `chooseFile` (the save dialog) gets the label (SaveAsTif).
    using FileChooser = std::function<std::optional<std::filesystem::path>()>;
    ImagesetResult SaveAsTifClick(const FileChooser& chooseFile);

    // Draws the label fields at the printer's resolution and writes the TIFF file (beside it
    // first, then renamed into place, so a file that cannot be written leaves an older one as
    // it was).
    ImagesetResult SaveAsTif(const std::filesystem::path& file);

private:
    void refuse(const std::string& why) const;
    bool resolutionAccepted() const;

    const InteractivePrint& print_;
    int barGrowth_ = 0;
    bool templateChanged_ = false;
};

} // namespace sk
