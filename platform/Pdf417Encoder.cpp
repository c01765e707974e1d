/*
 * Drives libzint to make a PDF417 symbol and turns it into a 1-bit bitmap file in memory. The
 * setters fill layout and output fields, and PDFOutputAsDIBFile must run before PDFEncode will
 * encode. PDFEncode estimates the data codewords, picks an error-correction level and a column
 * count, and calls encodeWith, which copies zint's module matrix into modules_. buildBitmap then
 * draws those modules into bitmap_, scaled, with a quiet zone and turned as asked. PDFGetDetails
 * and PDFMakeImage read the last successful encode; PDFSetDefaults and every failed PDFEncode
 * clear it.
 */
#include "platform/Pdf417Encoder.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace sk {

namespace {

// Column and row limits of a PDF417 symbol: one symbol holds at most 928 codewords, and levels 0
// to 8 add 2 << level error-correction codewords, from 2 to 512.
constexpr int kMinColumns = 1;
constexpr int kMaxColumns = 30;
constexpr int kMinRows = 3;
constexpr int kMaxRows = 90;
constexpr int kMaxLevel = 8;
constexpr int kMaxCodewords = 928;
constexpr int kQuietModules = 2; // the quiet zone the published symbology asks for, every side

// Lets ZintSymbol free the zint symbol with ZBarcode_Delete on every return path of encodeWith.
struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using ZintSymbol = std::unique_ptr<zint_symbol, ZintDeleter>;

// zint's own choice when no level is given, used only to estimate the layout.
int recommendedLevel(int dataCodewords)
{
    // Thresholds by data codeword count. PDFEncode uses the result only for chooseColumns'
    // estimate; zint still receives the level as it was given.
    if (dataCodewords <= 40)
        return 2;
    if (dataCodewords <= 160)
        return 3;
    if (dataCodewords <= 320)
        return 4;
    if (dataCodewords <= 863)
        return 5;
    return 6;
}

// Little-endian stores into a buffer the caller has already sized; BMP headers keep their numbers
// least significant byte first.
void put16(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = (v >> (8 * i)) & 0xFF;
}

} // namespace

// Maps PDFEncode's negative result codes to their messages; success, -6 and any other code give an
// empty string.
std::string Pdf417ResultText(int result)
{
    switch (result) {
    case -4:
        return "no input routine specified";
    case -5:
        return "PDFObject corrupt";
    case -7:
        return "re-size of barcode cannot contain data";
    case -8:
        return "PDFObject was not input type";
    case -9:
        return "PDFObject was not output type";
    case -10:
        return "PDFSetOutput never called";
    case -11:
        return "input data length exceed barcode";
    case -12:
        return "attempt to print/query without barcode";
    case -14:
        return "barcode too small for MPDF info";
    case -16:
        return "too many barcodes for MPDF";
    case -17:
        return "barcode too small for ECC specified";
    case -18:
        return "failure in MPDF buffering function";
    case -99:
        return "internal API error";
    default:
        return {};
    }
}

// Any code without an entry, pdf417image::kSuccess included, gets the generic unknown message.
std::string Pdf417ImageErrorText(int code)
{
    switch (code) {
    case pdf417image::kMemory:
        return "Memory allocation error";
    case pdf417image::kEncode:
        return "Error during encode";
    case pdf417image::kFile:
        return "Could not open/create barcode image file";
    default:
        return "Unknown error code";
    }
}

Pdf417Encoder::Pdf417Encoder() = default;
Pdf417Encoder::~Pdf417Encoder() = default;

// Restores the starting values and forgets the last encode. outputSet_ goes back to false, so
// PDFOutputAsDIBFile must be called again before PDFEncode will encode.
void Pdf417Encoder::PDFSetDefaults()
{
    dimType_ = 1;
    rows_ = 0;
    columns_ = 0;
    moduleAspect_ = 3;
    eccPercent_ = -1;
    eccLevel_ = -1;
    aspect_ = 2.0;
    moduleWidth_ = 1;
    rotationCode_ = 0;
    outputSet_ = false;
    encoded_ = false;
    bitmap_.clear();
}

void Pdf417Encoder::PDFSetDimType(int type)
{
    // Any value other than 0 selects the ratio-driven layout.
    dimType_ = type == 0 ? 0 : 1;
}

void Pdf417Encoder::PDFSetRowCol(int rows, int columns)
{
    // Negative counts become 0; PDFEncode passes 0 to zint unclamped.
    rows_ = std::max(0, rows);
    columns_ = std::max(0, columns);
}

void Pdf417Encoder::PDFSetModuleAspect(int aspect)
{
    moduleAspect_ = std::clamp(aspect, 1, 10);
}

void Pdf417Encoder::PDFSetECCPercent(int percent)
{
    // A percentage and a level exclude each other: the setter called last wins, and it marks the
    // other -1.
    eccPercent_ = std::clamp(percent, 0, 400);
    eccLevel_ = -1;
}

void Pdf417Encoder::PDFSetECCLevel(int level)
{
    eccLevel_ = std::clamp(level, 0, kMaxLevel);
    eccPercent_ = -1;
}

void Pdf417Encoder::PDFSetAspect(const char* text)
{
    // "h:w"; anything unreadable keeps the previous ratio.
    if (!text)
        return;
    const char* colon = std::strchr(text, ':');
    if (!colon)
        return;
    // atof reads the leading number of each part, so "1:2.00" gives h = 1, w = 2 and aspect_ = 2.
    // An unreadable side reads as 0, which the test below rejects.
    const double h = std::atof(text);
    const double w = std::atof(colon + 1);
    if (h > 0 && w > 0)
        aspect_ = w / h;
}

void Pdf417Encoder::PDFOutputAsDIBFile(int moduleWidth, int rotationCode)
{
    moduleWidth_ = std::clamp(moduleWidth, 1, 100);
    // Only the three quarter-turn codes are kept; any other value draws the symbol upright.
    rotationCode_ = (rotationCode == 256 || rotationCode == 512 || rotationCode == 768) ? rotationCode : 0;
    outputSet_ = true;
}

void Pdf417Encoder::MakeMemoryObject(PdfMemoryObject& object, int type, const char* data)
{
    // Resets the object first so a reused object keeps no old buffer or text. A null data pointer
    // leaves the input empty, and a later PDFEncode with a positive length then returns
    // kObjectCorrupt.
    object = {};
    object.type = type;
    if (data)
        object.input = data;
}

void Pdf417Encoder::MakeMemoryObject(PdfMemoryObject& object, int type, std::vector<unsigned char>& buffer)
{
    object = {};
    object.type = type;
    // Holds only a pointer, so the buffer must outlive the object; PDFMakeImage writes into it
    // without resizing.
    object.output = &buffer;
}

// Estimates zint's compaction in three ways. Digits alone use numeric compaction. Printable text
// uses text compaction, counted in half-codewords. Anything else uses byte compaction. Numeric and
// byte compaction each add one latch codeword.
int Pdf417Encoder::EstimateDataCodewords(const std::string& data)
{
    const auto n = int(data.size());
    bool allDigits = n > 0, textOnly = true;
    int halves = 0;
    // mode is the text submode the previous character left. A character in that submode costs one
    // half, a switch costs two, and a space costs one without changing the mode.
    enum { Upper, Lower, Other } mode = Upper;
    for (unsigned char c : data) {
        allDigits = allDigits && c >= '0' && c <= '9';
        if (c >= 128 || (c < 32 && c != '\t' && c != '\n' && c != '\r'))
            textOnly = false;
        if (c >= 'a' && c <= 'z') {
            halves += mode == Lower ? 1 : 2;
            mode = Lower;
        } else if ((c >= 'A' && c <= 'Z') || c == ' ') {
            halves += mode == Upper || c == ' ' ? 1 : 2;
            if (c != ' ')
                mode = Upper;
        } else if (c >= '0' && c <= '9') {
            halves += mode == Other ? 1 : 2;
            mode = Other;
        } else {
            halves += 2;
        }
    }
    // Numeric: 15 codewords per 44 digits, plus one per three leftover digits and one more; 10
    // digits give 1 + 0 + (3 + 1) = 5.
    if (allDigits)
        return 1 + (n / 44) * 15 + (n % 44 ? (n % 44) / 3 + 1 : 0);
    // Two halves per codeword, rounded up: "Ab1" costs 1 + 2 + 2 = 5 halves, so 3 codewords.
    if (textOnly)
        return (halves + 1) / 2;
    // Byte: five codewords per six bytes, one per leftover byte, plus the latch; 7 bytes give 1 +
    // 5 + 1 = 7.
    return 1 + (n / 6) * 5 + n % 6;
}

int Pdf417Encoder::LevelForPercent(int percent, int dataCodewords)
{
    // Example: 50 % of 40 data codewords wants 20. Level 3 gives 16 (gap 4) and level 4 gives 32
    // (gap 12), so level 3 wins. On a tie the lower level stays because the test is strict. Fewer
    // than one data codeword counts as one.
    const double wanted = percent / 100.0 * std::max(1, dataCodewords);
    int best = 0;
    double bestGap = 1e18;
    for (int level = 0; level <= kMaxLevel; ++level) {
        const double gap = std::fabs(double(2 << level) - wanted);
        if (gap < bestGap) {
            best = level;
            bestGap = gap;
        }
    }
    return best;
}

int Pdf417Encoder::chooseColumns(int totalCodewords) const
{
    // Symbol width in modules is 17 × columns + 69 (start, row indicators, stop); its height
    // is rows × module aspect. Take the column count whose shape comes nearest the ratio.
    int best = kMaxColumns;
    double bestGap = 1e18;
    for (int c = kMinColumns; c <= kMaxColumns; ++c) {
        // Rows are the codewords spread over c columns, rounded up and never below 3. Column
        // counts that need more than 90 rows are skipped; if none fits, the widest count is
        // returned.
        const int r = std::max(kMinRows, (totalCodewords + c - 1) / c);
        if (r > kMaxRows)
            continue;
        const double ratio = double(17 * c + 69) / double(r * moduleAspect_);
        // Comparing logarithms puts a shape twice too wide as far off as one twice too tall. For
        // 100 codewords, module aspect 3 and ratio 2: 4 columns give 25 rows, 137 by 75, ratio
        // 1.83 (gap 0.09). 5 columns give 137 by 60... 154 by 60, ratio 2.57 (gap 0.25). So 4
        // wins.
        const double gap = std::fabs(std::log(ratio / aspect_));
        if (gap < bestGap) {
            best = c;
            bestGap = gap;
        }
    }
    return best;
}

// Runs one zint encode with the given level, columns and rows. On success it stores the symbol's
// size, columns, level and module matrix for buildBitmap and PDFGetDetails.
int16_t Pdf417Encoder::encodeWith(const std::string& data, int level, int columns, int rows)
{
    ZintSymbol symbol(ZBarcode_Create());
    if (!symbol)
        return pdf417result::kInternal;
    symbol->symbology = BARCODE_PDF417;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = level;
    symbol->option_2 = columns;
    symbol->option_3 = rows;
    // Fixed dimensions must hold the data as they are: zint would otherwise grow the rows.
    if (dimType_ == 0)
        symbol->warn_level = WARN_FAIL_ALL;
    const int rc = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    // Memory and encoding failures become internal errors. Every other zint error, such as a
    // symbol that cannot hold the data, becomes kDataTooLong.
    if (rc >= ZINT_ERROR) {
        if (rc == ZINT_ERROR_MEMORY || rc == ZINT_ERROR_ENCODING_PROBLEM)
            return pdf417result::kInternal;
        return pdf417result::kDataTooLong;
    }
    symbolRows_ = symbol->rows;
    symbolWidth_ = symbol->width;
    // Inverts the width formula 17 × columns + 69: a width of 137 modules gives 4 columns.
    usedColumns_ = (symbolWidth_ - 69) / 17;
    // Reads back the level zint leaves in option_1, falling back to the requested level when that
    // is negative.
    usedLevel_ = symbol->option_1 >= 0 ? symbol->option_1 : level;
    // zint's rows as they are: module c of a row in bit c % 8 of byte c / 8.
    rowBytes_ = size_t(symbolWidth_ + 7) / 8;
    modules_.resize(size_t(symbolRows_) * rowBytes_);
    for (int r = 0; r < symbolRows_; ++r)
        std::memcpy(modules_.data() + size_t(r) * rowBytes_, symbol->encoded_data[r], rowBytes_);
    return pdf417result::kSuccess;
}

int16_t Pdf417Encoder::PDFEncode(const PdfMemoryObject& input, int length)
{
    // Clearing first means a failed encode leaves PDFGetDetails and PDFMakeImage with nothing to
    // report.
    encoded_ = false;
    bitmap_.clear();
    if (input.type == 0)
        return pdf417result::kNoInput;
    if (input.type != 1)
        return pdf417result::kNotInputType;
    if (!outputSet_)
        return pdf417result::kNoOutput;
    // The length must lie within the stored text; any text after it is ignored.
    if (length < 0 || size_t(length) > input.input.size())
        return pdf417result::kObjectCorrupt;
    const std::string data = input.input.substr(0, size_t(length));
    if (data.empty())
        return pdf417result::kDataTooLong;

    // The estimate feeds both the percent-to-level conversion and the column choice. With neither
    // a percent nor a level set, level stays -1.
    const int dataCodewords = EstimateDataCodewords(data);
    int level = eccLevel_;
    if (eccPercent_ >= 0)
        level = LevelForPercent(eccPercent_, dataCodewords);
    int16_t rc;
    if (dimType_ == 0) {
        const int columns = columns_ == 0 ? 0 : std::clamp(columns_, kMinColumns, kMaxColumns);
        int rows = rows_ == 0 ? 0 : std::clamp(rows_, kMinRows, kMaxRows);
        // A symbol holds at most 928 codewords: more rows than that allows are not asked for.
        if (columns > 0 && rows > 0 && columns * rows > kMaxCodewords)
            rows = std::max(kMinRows, kMaxCodewords / columns);
        rc = encodeWith(data, level, columns, rows);
        // Tell a symbol too small for its error correction from one too small for the data.
        if (rc == pdf417result::kDataTooLong && level > 0
            && encodeWith(data, 0, columns, rows) == pdf417result::kSuccess)
            rc = pdf417result::kTooSmallForEcc;
    } else {
        // The ratio layout needs a level even when zint chooses one, so an automatic level is
        // estimated from the data size.
        const int estLevel = level >= 0 ? level : recommendedLevel(dataCodewords);
        // Total codewords: data, one length codeword and 2 << level error-correction codewords;
        // 100 data codewords at level 3 make 117.
        const int columns = chooseColumns(dataCodewords + 1 + (2 << estLevel));
        rc = encodeWith(data, level, columns, 0);
        // If the chosen columns cannot hold the data, zint gets a second try with the columns left
        // open.
        if (rc != pdf417result::kSuccess)
            rc = encodeWith(data, level, 0, 0);
    }
    if (rc != pdf417result::kSuccess)
        return rc;
    encoded_ = true;
    buildBitmap();
    return pdf417result::kSuccess;
}

void Pdf417Encoder::buildBitmap()
{
    // The unrotated picture: modules `moduleWidth_` dots wide, rows moduleAspect_ modules high,
    // with the quiet zone; then turned as asked (counter-clockwise quarter turns, as text escapement turns).
    const int mw = moduleWidth_;
    const int rowHeight = moduleAspect_ * mw;
    const int quiet = kQuietModules * mw;
    const int w0 = symbolWidth_ * mw + 2 * quiet;
    const int h0 = symbolRows_ * rowHeight + 2 * quiet;
    const bool sideways = rotationCode_ == 256 || rotationCode_ == 768;
    imageWidth_ = sideways ? h0 : w0;
    imageHeight_ = sideways ? w0 : h0;

    // Each BMP line is padded to a multiple of four bytes: 100 dots take 13 bytes, rounded up to
    // 16.
    const uint32_t stride = uint32_t((imageWidth_ + 31) / 32 * 4);
    const uint32_t pixelBytes = stride * uint32_t(imageHeight_);
    // A 14-byte file header, a 40-byte info header and two 4-byte palette entries, so the pixels
    // start at byte 62.
    const uint32_t offset = 14 + 40 + 8;
    bitmap_.assign(offset + pixelBytes, 0);
    bitmap_[0] = 'B';
    bitmap_[1] = 'M';
    // Offsets 2 and 10 hold the file size and pixel offset. Bytes 14 to 46 fill the info header:
    // its size, width, height, one plane, one bit per pixel, the pixel byte count, the resolutions
    // and two palette colours. A positive height means the rows are stored bottom-up.
    put32(bitmap_, 2, offset + pixelBytes);
    put32(bitmap_, 10, offset);
    put32(bitmap_, 14, 40);
    put32(bitmap_, 18, uint32_t(imageWidth_));
    put32(bitmap_, 22, uint32_t(imageHeight_));
    put16(bitmap_, 26, 1);
    put16(bitmap_, 28, 1);
    put32(bitmap_, 34, pixelBytes);
    put32(bitmap_, 38, 23622); // 600 dpi in pixels per metre
    put32(bitmap_, 42, 23622);
    put32(bitmap_, 46, 2);
    // Palette: index 0 white, index 1 black.
    bitmap_[54] = bitmap_[55] = bitmap_[56] = 0xFF;

    unsigned char* const pixels = bitmap_.data() + offset;
    auto line = [&](int y) { return pixels + size_t(imageHeight_ - 1 - y) * stride; }; // bottom-up
    // Sets the dots [from, to) of a line, leftmost dot in the high bit; whole bytes at once.
    auto setDots = [](unsigned char* out, int from, int to) {
        if (from >= to)
            return;
        // Example: dots 3 to 12 (from 3, to 13) OR head 0x1F into byte 0 and tail 0xF8 into byte
        // 1; any bytes between are filled whole.
        int i = from >> 3;
        const int last = (to - 1) >> 3;
        const auto head = uint8_t(0xFF >> (from & 7));
        const auto tail = uint8_t(0xFF << (7 - ((to - 1) & 7)));
        if (i == last) {
            out[i] |= head & tail;
            return;
        }
        out[i] |= head;
        for (++i; i < last; ++i)
            out[i] = 0xFF;
        out[last] |= tail;
    };
    // Reads module c of symbol row r from the layout encodeWith copied.
    auto module
        = [&](int r, int c) { return (modules_[size_t(r) * rowBytes_ + size_t(c >> 3)] >> (c & 7)) & 1; };

    if (rotationCode_ == 0 || rotationCode_ == 512) {
        // Upright or upside down: one line per symbol row, repeated for the row's height.
        const bool flipped = rotationCode_ == 512;
        // Image lines outside every symbol row stay zero, which is palette white; this forms the
        // quiet zone.
        for (int r = 0; r < symbolRows_; ++r) {
            const int first = quiet + r * rowHeight;
            // Upside down mirrors both axes: line h0 - 1 - y, and dots w0 - x.
            unsigned char* out = line(flipped ? h0 - 1 - first : first);
            for (int c = 0; c < symbolWidth_; ++c) {
                if (!module(r, c))
                    continue;
                int end = c + 1; // a bar of several modules is one run of dots
                while (end < symbolWidth_ && module(r, end))
                    ++end;
                const int ux = quiet + c * mw, ux1 = quiet + end * mw;
                if (flipped)
                    setDots(out, w0 - ux1, w0 - ux);
                else
                    setDots(out, ux, ux1);
                // Jumping to end skips the white module that stopped the run; the loop's ++c then
                // moves past it.
                c = end;
            }
            // The rest of the row's height copies the finished first line whole, so that line must
            // be complete first.
            for (int k = 1; k < rowHeight; ++k) {
                const int y0 = first + k;
                std::memcpy(line(flipped ? h0 - 1 - y0 : y0), out, stride);
            }
        }
    } else {
        // Turned a quarter: one line per module column, repeated for the module's width; along
        // the line the symbol rows follow upwards (90°, reading up) or downwards (270°).
        const bool up = rotationCode_ == 256;
        for (int c = 0; c < symbolWidth_; ++c) {
            const int ux = quiet + c * mw; // the unrotated column
            // Turned up, unrotated column x lands on line w0 - x - mw, so the leftmost column ends
            // at the bottom of the image.
            const int first = up ? w0 - ux - mw : ux;
            unsigned char* out = line(first);
            for (int r = 0; r < symbolRows_; ++r) {
                if (!module(r, c))
                    continue;
                const int uy = quiet + r * rowHeight;
                if (up)
                    setDots(out, uy, uy + rowHeight);
                else
                    setDots(out, h0 - uy - rowHeight, h0 - uy);
            }
            for (int k = 1; k < mw; ++k)
                std::memcpy(line(first + k), out, stride);
        }
    }
}

void Pdf417Encoder::PDFGetDetails(PdfDetails& details) const
{
    // All fields stay zero until an encode succeeds.
    details = {};
    if (!encoded_)
        return;
    details.imageBytes = int32_t(bitmap_.size());
    // Sizes above 65535 are capped to fit the 16-bit fields.
    details.imageWidth = uint16_t(std::min(imageWidth_, 65535));
    details.imageHeight = uint16_t(std::min(imageHeight_, 65535));
    details.moduleWidth = moduleWidth_;
    details.rows = symbolRows_;
    details.columns = usedColumns_;
    details.eccLevel = usedLevel_;
}

int Pdf417Encoder::PDFMakeImage(PdfMemoryObject& output, int& length)
{
    length = 0;
    if (!encoded_)
        return pdf417image::kEncode;
    // Checks run in order: a successful encode, an output object with a buffer, then room. The
    // buffer is not grown, so the caller sizes it from PDFGetDetails' imageBytes.
    if (output.type != 2 || !output.output)
        return pdf417image::kFile;
    if (output.output->size() < bitmap_.size())
        return pdf417image::kMemory;
    std::copy(bitmap_.begin(), bitmap_.end(), output.output->begin());
    length = int(bitmap_.size());
    return pdf417image::kSuccess;
}

} // namespace sk
