#pragma once
// A document being printed: the one thing the print engine draws on. Printer queues, the PDF
// printer, preview images and the silent scan pass all offer it.
#include "platform/print/PrinterTypes.h"

#include <QString>

class QPainter;

namespace sk {

class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    // The painter of the current page; its origin is the top-left corner of the printable area
    // and one unit is one device dot. Null for a surface that draws nothing.
    virtual QPainter* painter() = 0;
    virtual void newPage() = 0;
    // Finishes the document and hands it over (to the spooler, to the file).
    virtual bool finish() = 0;
    // Drops the document: nothing of it is printed or kept.
    virtual void abort() = 0;
    virtual PageGeometry geometry() const = 0;
    virtual int pagesStarted() const = 0;
    // What went wrong when start or finish failed (the file and the reason); empty if unknown.
    virtual QString errorText() const { return {}; }
};

} // namespace sk
