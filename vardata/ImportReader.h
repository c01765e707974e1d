#pragma once
// The ASCII import data reader: hands out one value per call from a comma-separated (or
// line-separated) text file. The file is read in large blocks and a small byte state machine
// walks the block, so reading a value costs no system call.
//
// Values come out as Windows-1252 bytes with the "(#nnn)" escapes decoded. A file that is valid
// UTF-8 and holds non-ASCII characters is converted on reading; characters Windows-1252 cannot
// hold become "?" and are listed in unmappable() for the validation to report.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sk {

enum class ImportValueMode {
    Comma, // quoted and unquoted values separated by commas and carriage returns
    Line   // one value per line; commas and quotes are ordinary characters
};

class ImportReader {
public:
    ImportReader() = default;
    ~ImportReader();
    ImportReader(const ImportReader&) = delete;
    ImportReader& operator=(const ImportReader&) = delete;

    // Opens a file for reading from its start; false when it cannot be opened.
    bool open(const std::filesystem::path& file, ImportValueMode mode = ImportValueMode::Comma);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Reads the next value into `value` (replacing what it held). False when nothing was left to
    // read (end of file already reached); a value that runs into the end of the file is returned
    // and sets endOfFile().
    bool readValue(std::string& value);

    // Skips the rest of the current line (up to and including its carriage return).
    void skipLine();

    // Set once the last byte of the file has been read (trailing line feeds and a final
    // end-of-file character 26 count as read).
    bool endOfFile() const { return eof_; }
    // The last value met a byte after a closing quote that is neither blank, comma, line end
    // nor a second quote: the record it belongs to is bad.
    bool lastValueBad() const { return lastBad_; }
    // The last value ended at a carriage return.
    bool lastValueEndedLine() const { return endedAtCR_; }
    // Current data line, starting at 1; each value ending at a carriage return counts one.
    int lineNumber() const { return line_; }
    // Position ÷ size × 100, rounded; 100 for an empty file.
    int percentRead() const;
    // The file is being converted from UTF-8.
    bool convertsUtf8() const { return utf8_; }
    // Characters of the last value that Windows-1252 cannot hold (as "U+XXXX", blank separated).
    const std::string& unmappable() const { return unmappable_; }

    static constexpr size_t kBlockSize = 256 * 1024;

private:
    enum class State : uint8_t { Start, Quoted, QuoteSeen, Unquoted };

    bool fill();                 // next block; false at the end of the file
    bool atEnd();                // no byte left (fills when needed)
    bool moreAfter();            // a byte follows the one at pos_ (which stays in the buffer)
    void settleEnd();            // consume trailing line feeds / final 26; set eof_
    void readComma(std::string& value);
    void readLine(std::string& value);
    void finishValue(std::string& value);

    int fd_ = -1;
    ImportValueMode mode_ = ImportValueMode::Comma;
    std::vector<char> buf_;
    size_t pos_ = 0;
    size_t len_ = 0;
    uint64_t consumedBefore_ = 0; // bytes of the file before the current block
    uint64_t size_ = 0;
    bool fileDone_ = false;
    bool eof_ = false;
    bool lastBad_ = false;
    bool endedAtCR_ = false;
    bool utf8_ = false;
    int line_ = 1;
    std::string unmappable_;
    std::string scratch_;
};

// "(#" followed by one to three digits and ")" becomes the byte with that code (modulo 256);
// any other "(#" stays as text. Works in place.
void decodeCodeEscapesInPlace(std::string& text);

// True when `bytes` hold at least one non-ASCII character and are valid UTF-8 throughout.
bool isUtf8WithNonAscii(std::string_view bytes);

// Converts UTF-8 text to Windows-1252; characters it cannot hold become "?" and are appended
// to `unmappable` as "U+XXXX" (blank separated).
void utf8ToCp1252(std::string_view utf8, std::string& out, std::string& unmappable);

} // namespace sk
