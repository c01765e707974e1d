#pragma once
// Recorded pages played onto cairo's PDF surface: the alternative PDF writer the printing
// benchmark measures against Qt's on the same pages. Only the benchmark uses it; without cairo
// in the build `open` gives nothing and the benchmark says so.
#include "platform/print/PageRecording.h"

#include <memory>
#include <string>

namespace sk::bench {

class CairoPdf {
public:
    virtual ~CairoPdf() = default;
    // Plays every call of `page` onto a page of its own.
    virtual void play(const PageRecording& page) = 0;
    // Writes the document's tail (its fonts) and closes the file; false when it failed.
    virtual bool finish() = 0;

    // Whether the build has cairo at all.
    static bool available();
    // A PDF file of pages `widthPoints` × `heightPoints` (1/72 in) whose recordings are drawn at
    // `dpi`; nothing when the build has no cairo or the file cannot be made. With `mergeFills`
    // solid rectangles of one colour in a row are filled as one path, as a writer of the
    // recorded calls may do; otherwise each call is a fill of its own, as Qt's writer makes it.
    static std::unique_ptr<CairoPdf> open(
        const std::string& path, double widthPoints, double heightPoints, int dpi, bool mergeFills);
};

} // namespace sk::bench
