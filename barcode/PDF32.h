#pragma once
// PDF417 fields: the encoder settings a field carries, the module width that follows density
// and printer class, the symbol image made through the encoder calls, and its drawing.
#include "platform/Pdf417Encoder.h"

#include <QByteArray>
#include <QImage>

#include <optional>

#include <string>

class QPainter;

namespace sk {

class Reporter;

// Module width in dots of the printer class for a density code (3 for unknown classes).
int Pdf417ModuleWidth(int density, int printerClass);
// Module size in hundredths of an inch reported for sizing a field.
int Pdf417ModuleSize(int moduleWidth, int printerClass);
// Encoder rotation code of a rotation in degrees: 0, 256, 512, 768 (other angles 0).
int Pdf417RotationCode(int degrees);
// "1:" + ratio/10 with width 4 and 2 decimals ("1:2.00", "1:0.50").
std::string Pdf417AspectText(int ratioTenths);

// The symbol settings of a field as its columns hold them.
struct Pdf417Settings {
    int eccValue = 0;        // percentage 0..400, or 1000 + level
    int ratio = 20;          // overall width/height in tenths
    int rowHeightValue = 1003; // 1..5, + 1000 when the dimensions are automatic
    int columns = 0;
    int rows = 0;
};
// Templates older than version "3.41" draw with 30 columns, 90 rows and row-height value 1003.
Pdf417Settings Pdf417SettingsForTemplate(Pdf417Settings settings, const std::string& templateVersion);

// Owns the program-wide image stream and the encoder; one per program run.
class Pdf417Maker {
public:
    explicit Pdf417Maker(Reporter* reporter, Pdf417Encoder* encoder = nullptr);

    // Builds the symbol image into the image stream (emptied first); false on failure, after
    // the failure text was shown.
    bool MakePdf417Image(int eccValue, int ratio, int rowHeightValue, PdfDetails& details,
                         int& moduleSize, int rotation, int density, int printerClass,
                         const std::string& data, int columns, int rows);

    // Builds the image and draws it at (x, y): one bitmap pixel per dot when printing, scaled
    // by device resolution / 600 (1200 for class 5) on the screen and in preview. Erasing
    // paints the symbol's rectangle white.
    void DrawPdf417(QPainter& canvas, int x, int y, bool erase, bool preview, bool printing,
                    const std::string& data, int columns, int rows, int rowHeightValue, int ratio,
                    int eccValue, int rotation, int density, int printerClass);

    const QByteArray& imageStream() const { return stream_; }

private:
    Reporter* reporter_;
    Pdf417Encoder ownEncoder_;
    Pdf417Encoder* encoder_;
    QByteArray stream_;
    std::vector<unsigned char> buffer_;

    // The arguments of the last symbol made; asked again, its image is still in the stream.
    struct LastSymbol {
        int eccValue, ratio, rowHeightValue, rotation, density, printerClass, columns, rows;
        std::string data;
        bool operator==(const LastSymbol&) const = default;
    };
    std::optional<LastSymbol> last_;
    PdfDetails lastDetails_{};
    int lastModuleSize_ = 0;
    QImage picture_; // the stream's image as a picture, made on first drawing
};

} // namespace sk
