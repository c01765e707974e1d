#pragma once
// PDF417 fields: the encoder settings a field carries, the module width that follows density
// and printer class, the symbol image made through the encoder calls, and its drawing.
#include "model/Pdf417Settings.h"
#include "platform/Pdf417Encoder.h"

#include <QByteArray>
#include <QImage>

#include <optional>

#include <string>

class QPainter;

namespace sk {

// Module width in dots of the printer class for a density code (3 for unknown classes).
int Pdf417ModuleWidth(int density, int printerClass);
// Module size in hundredths of an inch reported for sizing a field.
int Pdf417ModuleSize(int moduleWidth, int printerClass);
// Pixels per image dot of a symbol drawn on a design screen of `pixelsPerInch`: the size it
// prints at on its printer class, but never less than one pixel per module.
double Pdf417ScreenScale(double pixelsPerInch, int printerClass, int moduleWidth);
// Encoder rotation code of a rotation in degrees: 0, 256, 512, 768 (other angles 0).
int Pdf417RotationCode(int degrees);
// "1:" + ratio/10 with width 4 and 2 decimals ("1:2.00", "1:0.50").
std::string Pdf417AspectText(int ratioTenths);

// One symbol as a field asks for it on a printer class.
struct Pdf417Request {
    Pdf417Settings settings;
    int rotation = 0; // degrees: 0, 90, 180, 270 (others upright)
    int density = 0; // the field's density code
    int printerClass = 0;
    bool operator==(const Pdf417Request&) const = default;
};

// What making a symbol came to. A symbol not made carries the text the user is to be told
// (empty for encoder results without a message); the maker itself reports nothing.
struct Pdf417Made {
    bool made = false;
    std::string problem;
    PdfDetails details {};
    int moduleSize = 0; // hundredths of an inch, for sizing the field
};

// Where a symbol is drawn and how.
struct Pdf417Placement {
    int x = 0; // top-left corner, device dots
    int y = 0;
    bool erase = false; // paints the symbol's rectangle white
    bool preview = false; // scaled by device resolution / 600 (1200 for class 5), as on the screen
    bool printing = false;
    // Pixels per inch of the design screen or preview page the symbol is drawn on (zoom
    // included); 0 when not drawing on either.
    double screenDpi = 0.0;
};

// Owns the program-wide image stream and the encoder; one per program run.
class Pdf417Maker {
public:
    explicit Pdf417Maker(Pdf417Encoder* encoder = nullptr);

    // Builds the symbol image into the image stream (emptied first).
    Pdf417Made MakePdf417Image(const Pdf417Request& request, const std::string& data);

    // Builds the image and draws it: one bitmap pixel per dot when printing, at its printed
    // size (Pdf417ScreenScale) on the design screen and in preview when the placement gives the
    // surface's pixels per inch, else scaled by device resolution / 600 (1200 for class 5).
    // Erasing paints the symbol's rectangle white.
    Pdf417Made DrawPdf417(
        QPainter& canvas, const Pdf417Placement& at, const Pdf417Request& request, const std::string& data);

    const QByteArray& imageStream() const { return stream_; }

private:
    // The encoder calls of one symbol; the image lands in the (empty) stream.
    Pdf417Made encode(const Pdf417Request& request, const std::string& data, bool& renderingFailed);

    Pdf417Encoder ownEncoder_;
    Pdf417Encoder* encoder_;
    QByteArray stream_;
    std::vector<unsigned char> buffer_;

    // The last symbol asked for and what came of it (made, or refused by the encoder); asked
    // again, its image (if it was made) is still in the stream.
    std::optional<Pdf417Request> lastRequest_;
    std::string lastData_;
    Pdf417Made lastMade_;
    QImage picture_; // the stream's image as a picture, made on first drawing
};

} // namespace sk
