#pragma once
// The ASCII import data reader: hands out one value per call from a comma-separated (or
// line-separated) text file. The file is read in large blocks and a small byte state machine
// walks the block, so reading a value costs no system call.
//
// A line ends at a carriage return, a line feed or the pair of them, so files written on
// Windows and on Linux read alike. Line ends, blanks and end-of-file characters after the last
// line that holds anything are no data: the file ends with that line.
//
// Values come out as Windows-1252 bytes with the "(#nnn)" escapes decoded. A file that is valid
// UTF-8 and holds non-ASCII characters (or starts with a UTF-8 byte-order mark, which is not
// data) is converted on reading; characters Windows-1252 cannot hold become "?" and are listed
// in unmappable() for the validation to report, and valueAsWritten() keeps the value as the
// file holds it so that such stand-ins never make it look like a comment or a command.
//
// A value keeps at most valueLimit() bytes; the rest of it is read past (never held), and
// lastValueCut() tells the caller the value was longer.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

enum class ImportValueMode {
    Comma, // quoted and unquoted values separated by commas and line ends
    Line // one value per line; commas and quotes are ordinary characters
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

    // Skips the rest of the current line (up to and including its line end).
    void skipLine();

    // Set once the last value of the file has been read: the file's bytes are used up, or only
    // line ends, blanks and end-of-file characters (26) follow the line end of the last value.
    bool endOfFile() const { return eof_; }
    // The file holds something besides line ends, blanks and end-of-file characters.
    bool holdsData() const { return contentEnd_ > dataStart_; }
    // The last value met a byte after a closing quote that is neither blank, comma, line end
    // nor a second quote: the record it belongs to is bad.
    bool lastValueBad() const { return lastBad_; }
    // The last value ended at a line end.
    bool lastValueEndedLine() const { return endedLine_; }
    // The last value was longer than valueLimit() and was cut there.
    bool lastValueCut() const { return cut_; }
    // Current data line, starting at 1; each value ending at a line end counts one.
    int lineNumber() const { return line_; }
    // Position ÷ size × 100, rounded; 100 for an empty file.
    int percentRead() const;
    // The file is being converted from UTF-8.
    bool convertsUtf8() const { return utf8_; }
    // Characters of the last value that Windows-1252 cannot hold (as "U+XXXX", blank separated).
    const std::string& unmappable() const { return unmappable_; }
    // The last value as the file holds it (before conversion and escape decoding) when it had
    // characters Windows-1252 cannot hold; empty otherwise.
    std::string_view valueAsWritten() const { return unmappable_.empty() ? std::string_view() : scratch_; }

    // Most bytes a value keeps: more than the largest value any field holds (65,536 characters)
    // takes even when every character of it is written as a six-byte "(#nnn)" escape.
    static constexpr size_t kDefaultValueLimit = 6 * (65536 + 1);
    void setValueLimit(size_t bytes) { limit_ = bytes > 0 ? bytes : 1; }
    size_t valueLimit() const { return limit_; }

    static constexpr size_t kBlockSize = 256 * 1024;

private:
    enum class State : uint8_t { Start, Quoted, QuoteSeen, Unquoted };

    bool fill(); // next block; false at the end of the data
    bool atEnd(); // no byte left (fills when needed)
    uint64_t offset() const { return consumedBefore_ + pos_; }
    bool scanFile(); // the one pass of open(): UTF-8, byte-order mark, data extent
    void settleEnd(); // the line feed of a CR LF pair; sets eof_
    // Appends a run of a value's bytes up to the value limit; what is beyond it is only read past.
    void keep(std::string& value, const char* run, size_t n)
    {
        if (value.size() + n <= limit_)
            value.append(run, n);
        else
            keepCut(value, run, n);
    }
    void keepCut(std::string& value, const char* run, size_t n);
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
    uint64_t dataStart_ = 0; // after a byte-order mark
    uint64_t dataEnd_ = 0; // the file's size less a final end-of-file character
    uint64_t contentEnd_ = 0; // after the last byte that is not a line end, blank or 26
    size_t limit_ = kDefaultValueLimit;
    bool fileDone_ = false;
    bool eof_ = false;
    bool lastBad_ = false;
    bool endedLine_ = false;
    bool endedAtCR_ = false; // the line end was a carriage return (a line feed may pair with it)
    bool cut_ = false;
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
