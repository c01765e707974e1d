#pragma once
// The PDF417 encoder calls the label program makes, over libzint: settings, one encode, the
// symbol details and the symbol as a 1-bit device-independent bitmap file in memory. zint does
// the high-level encoding and error correction; this adapter chooses the layout (columns from
// the overall ratio, the level nearest to a percentage), builds the bitmap from zint's module
// matrix and turns zint's outcomes into the encoder's result codes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sk {

// Result codes of PDFEncode (1 = success).
namespace pdf417result {
inline constexpr int16_t kSuccess = 1;
inline constexpr int16_t kNoInput = -4;
inline constexpr int16_t kObjectCorrupt = -5;
inline constexpr int16_t kNoMessage = -6;
inline constexpr int16_t kResizeCannotHold = -7;
inline constexpr int16_t kNotInputType = -8;
inline constexpr int16_t kNotOutputType = -9;
inline constexpr int16_t kNoOutput = -10;
inline constexpr int16_t kDataTooLong = -11;
inline constexpr int16_t kNoBarcode = -12;
inline constexpr int16_t kTooSmallForMpdf = -14;
inline constexpr int16_t kTooManyForMpdf = -16;
inline constexpr int16_t kTooSmallForEcc = -17;
inline constexpr int16_t kMpdfBuffering = -18;
inline constexpr int16_t kInternal = -99;
} // namespace pdf417result

// Result codes of PDFMakeImage (0 = success).
namespace pdf417image {
inline constexpr int kSuccess = 0;
inline constexpr int kMemory = 1;
inline constexpr int kEncode = 3;
inline constexpr int kFile = 4;
} // namespace pdf417image

// The text shown for a failed PDFEncode; empty for results without a message.
std::string Pdf417ResultText(int result);
// The text of the library's message table for a PDFMakeImage result.
std::string Pdf417ImageErrorText(int code);

// An input (type 1) or output (type 2) memory object.
struct PdfMemoryObject {
    int type = 0;
    std::string input; // type 1: the data (a null-terminated copy)
    std::vector<unsigned char>* output = nullptr; // type 2: the caller's buffer
};

// The 24-byte details record (six 32-bit slots): the image size in bytes first, then the
// image width and height in pixels as 16-bit values at byte offsets 4 and 6.
struct PdfDetails {
    int32_t imageBytes = 0; // size of the bitmap file
    uint16_t imageWidth = 0; // pixels, after rotation
    uint16_t imageHeight = 0;
    int32_t rows = 0; // symbol rows
    int32_t columns = 0; // data columns
    int32_t eccLevel = 0; // error-correction level used (0..8)
    int32_t moduleWidth = 0; // dots
};
static_assert(sizeof(PdfDetails) == 24);

class Pdf417Encoder {
public:
    Pdf417Encoder();
    virtual ~Pdf417Encoder();
    Pdf417Encoder(const Pdf417Encoder&) = delete;
    Pdf417Encoder& operator=(const Pdf417Encoder&) = delete;

    virtual void PDFSetDefaults();
    virtual void PDFSetDimType(int type); // 0 fixed rows and columns, 1 from the overall ratio
    virtual void PDFSetRowCol(int rows, int columns);
    virtual void PDFSetModuleAspect(int aspect); // row height in module widths
    virtual void PDFSetECCPercent(int percent);
    virtual void PDFSetECCLevel(int level);
    virtual void PDFSetAspect(const char* text); // "1:2.00": height 1 to width 2.00
    virtual void PDFOutputAsDIBFile(
        int moduleWidth, int rotationCode); // 0, 256, 512, 768: quarter turns counter-clockwise
    static void MakeMemoryObject(PdfMemoryObject& object, int type, const char* data);
    static void MakeMemoryObject(PdfMemoryObject& object, int type, std::vector<unsigned char>& buffer);
    virtual int16_t PDFEncode(const PdfMemoryObject& input, int length);
    virtual void PDFGetDetails(PdfDetails& details) const;
    virtual int PDFMakeImage(PdfMemoryObject& output, int& length);

    // The error-correction level a percentage comes to for `dataCodewords` data codewords.
    static int LevelForPercent(int percent, int dataCodewords);
    // A close estimate of the data codewords zint's compaction makes of `data`.
    static int EstimateDataCodewords(const std::string& data);

private:
    struct Layout;
    int16_t encodeWith(const std::string& data, int level, int columns, int rows);
    int chooseColumns(int totalCodewords) const;
    void buildBitmap();

    int dimType_ = 1;
    int rows_ = 0;
    int columns_ = 0;
    int moduleAspect_ = 3;
    int eccPercent_ = -1; // -1: a level was given
    int eccLevel_ = -1; // -1: automatic
    double aspect_ = 2.0; // width : height
    int moduleWidth_ = 1;
    int rotationCode_ = 0;
    bool outputSet_ = false;

    // Last encode.
    bool encoded_ = false;
    int symbolRows_ = 0;
    int symbolWidth_ = 0; // modules
    int usedColumns_ = 0;
    int usedLevel_ = 0;
    std::vector<uint8_t> modules_; // symbolRows_ rows of rowBytes_ bytes, one bit per module, 1 = bar
    size_t rowBytes_ = 0;
    std::vector<unsigned char> bitmap_;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
};

} // namespace sk
