#pragma once
// Plain records describing a printer, its device mode and its page geometry.
#include <QString>

namespace sk {

// One installed printer (a print queue, or the built-in PDF printer).
struct PrinterDevice {
    QString device; // the queue name: what users and templates call the printer
    QString driver; // make and model of the driver (printer class detection reads it)
    QString port; // where jobs go: "CUPS" for a queue, the output file for the PDF printer
    QString displayName; // what lists show
};

// The settings a print job carries to the driver. Paper sizes use the Windows paper codes that
// templates store (1 Letter, 9 A4, 256 custom, ...); widths and lengths are tenths of a millimetre.
struct DeviceMode {
    bool landscape = false;
    int paperSize = 1;
    int paperWidth = 2159;
    int paperLength = 2794;
    int copies = 1;
    int defaultSource = 7; // 7: automatic selection
    int yResolution = 0;
    bool hasResolution = false;
};

// The device's page in its own dots.
struct PageGeometry {
    int physicalWidth = 0;
    int physicalHeight = 0;
    int offsetX = 0; // unprintable strip at the left
    int offsetY = 0; // unprintable strip at the top
    int dpiX = 0;
    int dpiY = 0;

    double printableWidthInches() const
    {
        return dpiX > 0 ? double(physicalWidth - 2 * offsetX) / dpiX : 0.0;
    }
    double printableHeightInches() const
    {
        return dpiY > 0 ? double(physicalHeight - 2 * offsetY) / dpiY : 0.0;
    }
    double pageWidthInches() const { return dpiX > 0 ? double(physicalWidth) / dpiX : 0.0; }
    double pageHeightInches() const { return dpiY > 0 ? double(physicalHeight) / dpiY : 0.0; }
};

} // namespace sk
