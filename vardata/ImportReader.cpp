/*
 * Reads an import data file one value at a time, either a whole line per value or comma-separated
 * with quotes. open first scans the whole file once. The scan decides whether the data is UTF-8,
 * finds where real content ends and drops a trailing end-of-file byte. It then seeks back to the
 * data start. After that, readValue pulls fixed-size blocks through fill and parses with readLine
 * or readComma. The reader tracks line numbers and end of data. Each value then has non-ASCII
 * UTF-8 converted to Windows-1252 and "(#n)" escapes decoded.
 */
#include "vardata/ImportReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sk {
namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kEofChar = 26;

// Streaming UTF-8 check: fed block by block, remembers an unfinished sequence.
class Utf8Check {
public:
    // pending_ counts the continuation bytes still owed and carries across calls, so a sequence
    // split between blocks is still checked. Only the first continuation goes through secondOk.
    // For example, E2 82 AC sets need_ to 2, checks 82 and then accepts AC. C0, C1, F5 to FF and a
    // stray continuation byte in lead position make the data invalid, and checking then stops.
    void feed(const unsigned char* p, size_t n)
    {
        for (size_t i = 0; i < n && valid_; ++i) {
            const unsigned char b = p[i];
            if (pending_ > 0) {
                if ((b & 0xC0) != 0x80 || (pending_ == need_ && !secondOk(b))) {
                    valid_ = false;
                    return;
                }
                --pending_;
                continue;
            }
            if (b < 0x80)
                continue;
            nonAscii_ = true;
            lead_ = b;
            if (b >= 0xC2 && b <= 0xDF)
                need_ = 1;
            else if (b >= 0xE0 && b <= 0xEF)
                need_ = 2;
            else if (b >= 0xF0 && b <= 0xF4)
                need_ = 3;
            else {
                valid_ = false;
                return;
            }
            pending_ = need_;
        }
    }
    // An unfinished sequence at the very end makes the data invalid.
    bool valid() const { return valid_ && pending_ == 0; }
    bool nonAscii() const { return nonAscii_; }
    bool result() const { return valid() && nonAscii_; }

private:
    // Rules out overlong forms, surrogates and code points above U+10FFFF.
    bool secondOk(unsigned char b) const
    {
        if (lead_ == 0xE0)
            return b >= 0xA0;
        if (lead_ == 0xED)
            return b <= 0x9F;
        if (lead_ == 0xF0)
            return b >= 0x90;
        if (lead_ == 0xF4)
            return b <= 0x8F;
        return true;
    }
    bool valid_ = true;
    bool nonAscii_ = false;
    int pending_ = 0;
    int need_ = 0;
    unsigned char lead_ = 0;
};

// ASCII and A0 to FF map to themselves. Any other code point is looked up in the 32-entry table,
// whose index i stands for byte 0x80 + i. Anything else gives -1.
int cp1252ByteFor(uint32_t cp)
{
    static constexpr uint16_t kHigh[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C,
        0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Bytes that make no data after the last line: line ends, blanks and end-of-file characters.
bool isFiller(char c)
{
    return c == kCR || c == kLF || c == ' ' || c == '	' || c == kEofChar;
}

} // namespace

// Pure ASCII gives false even when valid.
bool isUtf8WithNonAscii(std::string_view bytes)
{
    Utf8Check check;
    check.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return check.result();
}

// Decodes lead and continuation bits without validating them, and stops early if a sequence runs
// past the end. Each unmappable code point becomes '?' and is appended to unmappable, which is not
// cleared here, so names collect across calls.
void utf8ToCp1252(std::string_view in, std::string& out, std::string& unmappable)
{
    out.clear();
    for (size_t i = 0; i < in.size();) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        uint32_t cp = b;
        int extra = 0;
        if (b >= 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        }
        ++i;
        for (int k = 0; k < extra && i < in.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(in[i]) & 0x3F);
        const int mapped = cp1252ByteFor(cp);
        if (mapped >= 0) {
            out.push_back(static_cast<char>(mapped));
            continue;
        }
        out.push_back('?');
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", unsigned(cp));
        if (!unmappable.empty())
            unmappable.push_back(' ');
        unmappable += name;
    }
}

// Compacts in place. The write index never passes the read index because an escape is never
// shorter than its byte. An escape takes one to three digits, and the code is reduced modulo 256:
// "A(#66)C" gives "ABC" and "(#300)" gives byte 44. "(#)" and "(#1234)" are copied unchanged.
void decodeCodeEscapesInPlace(std::string& text)
{
    size_t at = text.find("(#");
    if (at == std::string::npos)
        return;
    size_t out = at;
    size_t i = at;
    while (i < text.size()) {
        if (text[i] == '(' && i + 1 < text.size() && text[i + 1] == '#') {
            size_t j = i + 2;
            int code = 0;
            while (j < text.size() && j < i + 5 && isDigit(text[j]))
                code = code * 10 + (text[j++] - '0');
            if (j > i + 2 && j < text.size() && text[j] == ')') {
                text[out++] = static_cast<char>(code % 256);
                i = j + 1;
                continue;
            }
        }
        text[out++] = text[i++];
    }
    text.resize(out);
}

ImportReader::~ImportReader()
{
    close();
}

bool ImportReader::open(const std::filesystem::path& file, ImportValueMode mode)
{
    // Closes any previous file, so a reader can be reopened.
    close();
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    struct stat st { };
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return false;
    }
    mode_ = mode;
    size_ = uint64_t(st.st_size);
    buf_.resize(kBlockSize);
    // The scan leaves the file at its end; seeking to dataStart_ skips the byte-order mark.
    if (!scanFile() || ::lseek(fd_, off_t(dataStart_), SEEK_SET) != off_t(dataStart_)) {
        close();
        return false;
    }
    pos_ = len_ = 0;
    consumedBefore_ = dataStart_;
    fileDone_ = false;
    lastBad_ = false;
    endedLine_ = endedAtCR_ = false;
    cut_ = false;
    line_ = 1;
    unmappable_.clear();
    // A file holding only filler reads as empty from the start.
    eof_ = !holdsData();
    return true;
}

// Reads every block once. The byte-order mark is recognised only at offset 0, and only when the
// first read returns at least 3 bytes. contentEnd_ becomes the offset just past the last
// non-filler byte. For example, "A,B\r\n" followed by the end-of-file byte has size 6, dataEnd_ 5
// and contentEnd_ 3.
bool ImportReader::scanFile()
{
    Utf8Check check;
    uint64_t at = 0;
    unsigned char last = 0;
    dataStart_ = 0;
    contentEnd_ = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buf_.data(), buf_.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        const auto* bytes = reinterpret_cast<const unsigned char*>(buf_.data());
        size_t from = 0;
        if (at == 0 && n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
            from = dataStart_ = 3;
        check.feed(bytes + from, size_t(n) - from);
        for (size_t i = size_t(n); i > from; --i)
            if (!isFiller(char(bytes[i - 1]))) {
                contentEnd_ = at + i;
                break;
            }
        at += uint64_t(n);
        last = bytes[n - 1];
    }
    // What the file held when it was opened is what is read.
    size_ = at;
    dataEnd_ = at > dataStart_ && last == kEofChar ? at - 1 : at;
    // A byte-order mark makes a valid all-ASCII file count as UTF-8 too.
    utf8_ = check.valid() && (check.nonAscii() || dataStart_ > 0);
    return true;
}

void ImportReader::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // Setting eof_ makes every later readValue return false.
    eof_ = true;
}

// Never reads past dataEnd_, so a final end-of-file byte never reaches the parsers.
// consumedBefore_ adds up the lengths of earlier blocks.
bool ImportReader::fill()
{
    if (fileDone_ || fd_ < 0)
        return false;
    consumedBefore_ += len_;
    pos_ = len_ = 0;
    const uint64_t left = dataEnd_ > consumedBefore_ ? dataEnd_ - consumedBefore_ : 0;
    const size_t want = size_t(std::min<uint64_t>(buf_.size(), left));
    for (;;) {
        const ssize_t n = want > 0 ? ::read(fd_, buf_.data(), want) : 0;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fileDone_ = true;
            return false;
        }
        len_ = size_t(n);
        return true;
    }
}

bool ImportReader::atEnd()
{
    // Refills only when the current block is used up; true only when no more data can be read.
    return pos_ >= len_ && !fill();
}

void ImportReader::settleEnd()
{
    // A line feed right after a carriage return ends the same line.
    if (endedAtCR_ && !atEnd() && buf_[pos_] == kLF)
        ++pos_;
    // Once a line has ended, only filler remains past contentEnd_, so the reader reports end of
    // data without an empty trailing value.
    if ((endedLine_ && offset() >= contentEnd_) || atEnd())
        eof_ = true;
}

int ImportReader::percentRead() const
{
    if (size_ == 0 || eof_)
        return 100;
    // Rounded to the nearest percent: with size_ 3 and offset() 1, (100 + 1) / 3 gives 33.
    return int((offset() * 100 + size_ / 2) / size_);
}

bool ImportReader::readValue(std::string& value)
{
    // Per-value flags are reset first, so the caller's checks after this call describe only this
    // value.
    value.clear();
    lastBad_ = false;
    endedLine_ = endedAtCR_ = false;
    cut_ = false;
    unmappable_.clear();
    if (eof_ || fd_ < 0)
        return false;
    if (mode_ == ImportValueMode::Line)
        readLine(value);
    else
        readComma(value);
    // line_ advances only when this value ended its line, so errors on the value report the line
    // it began on.
    if (endedLine_)
        ++line_;
    settleEnd();
    finishValue(value);
    return true;
}

void ImportReader::finishValue(std::string& value)
{
    // Only values that hold non-ASCII bytes go through the conversion, which reuses scratch_ as
    // its buffer.
    if (utf8_) {
        bool ascii = true;
        for (char c : value)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        if (!ascii) {
            utf8ToCp1252(value, scratch_, unmappable_);
            value.swap(scratch_);
        }
    }
    // Escapes are decoded after the UTF-8 conversion, so bytes they produce are never read again
    // as UTF-8.
    decodeCodeEscapesInPlace(value);
}

void ImportReader::keepCut(std::string& value, const char* run, size_t n)
{
    cut_ = true;
    // Appends only what still fits under limit_ and marks the value as cut.
    value.append(run, limit_ > value.size() ? std::min(n, limit_ - value.size()) : 0);
}

// A line may span blocks: when a run reaches the block end the loop refills and keeps appending.
// The LF of a CRLF pair is consumed later by settleEnd.
void ImportReader::readLine(std::string& value)
{
    while (!atEnd()) {
        const char* p = buf_.data() + pos_;
        const char* end = buf_.data() + len_;
        const char* run = p;
        while (p < end && *p != kCR && *p != kLF)
            ++p;
        keep(value, run, size_t(p - run));
        pos_ = size_t(p - buf_.data());
        if (p == end)
            continue;
        ++pos_;
        endedLine_ = true;
        endedAtCR_ = *p == kCR;
        return;
    }
}

void ImportReader::readComma(std::string& value)
{
    // The state survives a block refill, so a value split across blocks is parsed as if it were
    // contiguous.
    State state = State::Start;
    const auto endAt = [&](const char* base, const char* p, char terminator) {
        pos_ = size_t(p - base);
        endedLine_ = terminator == kCR || terminator == kLF;
        endedAtCR_ = terminator == kCR;
    };
    while (!atEnd()) {
        const char* base = buf_.data();
        const char* p = base + pos_;
        const char* end = base + len_;
        while (p < end) {
            const char c = *p;
            switch (state) {
            case State::Start:
                ++p;
                // A comma, line end or end-of-file byte as the first character gives an empty
                // value. Only a line end marks the line as ended.
                if (c == kCR || c == kLF || c == ',' || c == kEofChar) {
                    endAt(base, p, c);
                    return;
                }
                if (c == '"') {
                    state = State::Quoted;
                    break;
                }
                value.push_back(c); // the value is empty here, and the limit is at least 1
                state = State::Unquoted;
                break;
            case State::Unquoted: {
                const char* run = p;
                // Quotes inside an unquoted value are kept literally.
                while (p < end && *p != kCR && *p != ',' && *p != kLF)
                    ++p;
                keep(value, run, size_t(p - run));
                if (p == end)
                    break;
                const char t = *p++;
                endAt(base, p, t);
                return;
            }
            case State::Quoted: {
                const char* run = p;
                // Commas are kept inside quotes, but a line end still ends the value.
                while (p < end && *p != kCR && *p != '"' && *p != kLF)
                    ++p;
                keep(value, run, size_t(p - run));
                if (p == end)
                    break;
                const char t = *p++;
                if (t == '"') {
                    state = State::QuoteSeen;
                    break;
                }
                endAt(base, p, t);
                return;
            }
            // After a closing quote, blanks are skipped, and a doubled quote adds one quote and
            // returns to Quoted, so "a""b" gives a"b. Any other character marks the value bad and
            // is consumed.
            case State::QuoteSeen:
                ++p;
                if (c == ' ')
                    break;
                if (c == kCR || c == kLF || c == ',') {
                    endAt(base, p, c);
                    return;
                }
                if (c == '"') {
                    keep(value, &c, 1);
                    state = State::Quoted;
                    break;
                }
                pos_ = size_t(p - base);
                lastBad_ = true;
                return;
            }
        }
        // The block is used up mid-value, so the outer loop refills and carries on in the same
        // state.
        pos_ = len_;
    }
}

void ImportReader::skipLine()
{
    // Nothing to skip when the last value already ended its line.
    if (endedLine_ || eof_)
        return;
    while (!atEnd()) {
        const char* p = buf_.data() + pos_;
        const char* end = buf_.data() + len_;
        while (p < end && *p != kCR && *p != kLF)
            ++p;
        pos_ = size_t(p - buf_.data());
        if (p == end)
            continue;
        ++pos_;
        ++line_;
        endedLine_ = true;
        endedAtCR_ = *p == kCR;
        break;
    }
    // Settles CRLF pairing and end of data as after any value.
    settleEnd();
}

} // namespace sk
