#include "vardata/ImportReader.h"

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
    bool result() const { return valid_ && pending_ == 0 && nonAscii_; }

private:
    // Rules out overlong forms, surrogates and code points above U+10FFFF.
    bool secondOk(unsigned char b) const
    {
        if (lead_ == 0xE0) return b >= 0xA0;
        if (lead_ == 0xED) return b <= 0x9F;
        if (lead_ == 0xF0) return b >= 0x90;
        if (lead_ == 0xF4) return b <= 0x8F;
        return true;
    }
    bool valid_ = true;
    bool nonAscii_ = false;
    int pending_ = 0;
    int need_ = 0;
    unsigned char lead_ = 0;
};

int cp1252ByteFor(uint32_t cp)
{
    static constexpr uint16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool isUtf8WithNonAscii(std::string_view bytes)
{
    Utf8Check check;
    check.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return check.result();
}

void utf8ToCp1252(std::string_view in, std::string& out, std::string& unmappable)
{
    out.clear();
    for (size_t i = 0; i < in.size();) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        uint32_t cp = b;
        int extra = 0;
        if (b >= 0xF0) { cp = b & 0x07; extra = 3; }
        else if (b >= 0xE0) { cp = b & 0x0F; extra = 2; }
        else if (b >= 0xC0) { cp = b & 0x1F; extra = 1; }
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

ImportReader::~ImportReader() { close(); }

bool ImportReader::open(const std::filesystem::path& file, ImportValueMode mode)
{
    close();
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return false;
    }
    mode_ = mode;
    size_ = uint64_t(st.st_size);
    buf_.resize(kBlockSize);

    // One pass decides whether the file is UTF-8 to convert.
    Utf8Check check;
    for (;;) {
        const ssize_t n = ::read(fd_, buf_.data(), buf_.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        check.feed(reinterpret_cast<const unsigned char*>(buf_.data()), size_t(n));
    }
    utf8_ = check.result();
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        close();
        return false;
    }
    pos_ = len_ = 0;
    consumedBefore_ = 0;
    fileDone_ = false;
    eof_ = false;
    lastBad_ = false;
    endedAtCR_ = false;
    line_ = 1;
    unmappable_.clear();
    if (size_ == 0)
        eof_ = true;
    return true;
}

void ImportReader::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    eof_ = true;
}

bool ImportReader::fill()
{
    if (fileDone_ || fd_ < 0)
        return false;
    consumedBefore_ += len_;
    pos_ = len_ = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buf_.data(), buf_.size());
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

bool ImportReader::atEnd() { return pos_ >= len_ && !fill(); }

bool ImportReader::moreAfter()
{
    if (pos_ + 1 < len_)
        return true;
    if (fileDone_ || fd_ < 0)
        return false;
    // The byte ends the block: the next block is read in behind it, so it stays to be read.
    buf_[0] = buf_[pos_];
    consumedBefore_ += pos_;
    pos_ = 0;
    len_ = 1;
    for (;;) {
        const ssize_t n = ::read(fd_, buf_.data() + 1, buf_.size() - 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fileDone_ = true;
            return false;
        }
        len_ += size_t(n);
        return true;
    }
}

void ImportReader::settleEnd()
{
    // Line feeds are ignored in every state, so consuming them now changes no value; it only
    // lets a file that ends with a line end report its end with its last value.
    while (!atEnd()) {
        const char c = buf_[pos_];
        if (c == kLF) {
            ++pos_;
            continue;
        }
        if (c == kEofChar && !moreAfter()) {
            ++pos_;
            break;
        }
        return; // a 26 before other bytes is an ordinary value terminator
    }
    eof_ = true;
}

int ImportReader::percentRead() const
{
    if (size_ == 0)
        return 100;
    const uint64_t at = consumedBefore_ + pos_;
    return int((at * 100 + size_ / 2) / size_);
}

bool ImportReader::readValue(std::string& value)
{
    value.clear();
    lastBad_ = false;
    endedAtCR_ = false;
    unmappable_.clear();
    if (eof_ || fd_ < 0)
        return false;
    if (mode_ == ImportValueMode::Line)
        readLine(value);
    else
        readComma(value);
    if (endedAtCR_)
        ++line_;
    settleEnd();
    finishValue(value);
    return true;
}

void ImportReader::finishValue(std::string& value)
{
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
    decodeCodeEscapesInPlace(value);
}

void ImportReader::readLine(std::string& value)
{
    while (!atEnd()) {
        const char* p = buf_.data() + pos_;
        const char* end = buf_.data() + len_;
        const char* run = p;
        while (p < end && *p != kCR && *p != kLF)
            ++p;
        value.append(run, size_t(p - run));
        pos_ = size_t(p - buf_.data());
        if (p == end)
            continue;
        ++pos_;
        if (*p == kCR) {
            endedAtCR_ = true;
            return;
        }
    }
}

void ImportReader::readComma(std::string& value)
{
    State state = State::Start;
    while (!atEnd()) {
        const char* base = buf_.data();
        const char* p = base + pos_;
        const char* end = base + len_;
        while (p < end) {
            const char c = *p;
            switch (state) {
            case State::Start:
                ++p;
                if (c == kLF)
                    break;
                if (c == kCR || c == ',' || c == kEofChar) {
                    pos_ = size_t(p - base);
                    endedAtCR_ = c == kCR;
                    return;
                }
                if (c == '"') {
                    state = State::Quoted;
                    break;
                }
                value.push_back(c);
                state = State::Unquoted;
                break;
            case State::Unquoted: {
                const char* run = p;
                while (p < end && *p != kCR && *p != ',' && *p != kLF)
                    ++p;
                value.append(run, size_t(p - run));
                if (p == end)
                    break;
                const char t = *p++;
                if (t == kLF)
                    break;
                pos_ = size_t(p - base);
                endedAtCR_ = t == kCR;
                return;
            }
            case State::Quoted: {
                const char* run = p;
                while (p < end && *p != kCR && *p != '"' && *p != kLF)
                    ++p;
                value.append(run, size_t(p - run));
                if (p == end)
                    break;
                const char t = *p++;
                if (t == kLF)
                    break;
                if (t == '"') {
                    state = State::QuoteSeen;
                    break;
                }
                pos_ = size_t(p - base);
                endedAtCR_ = true;
                return;
            }
            case State::QuoteSeen:
                ++p;
                if (c == kLF || c == ' ')
                    break;
                if (c == kCR || c == ',') {
                    pos_ = size_t(p - base);
                    endedAtCR_ = c == kCR;
                    return;
                }
                if (c == '"') {
                    value.push_back('"');
                    state = State::Quoted;
                    break;
                }
                pos_ = size_t(p - base);
                lastBad_ = true;
                return;
            }
        }
        pos_ = len_;
    }
}

void ImportReader::skipLine()
{
    if (endedAtCR_ || eof_)
        return;
    while (!atEnd()) {
        const char* p = buf_.data() + pos_;
        const char* end = buf_.data() + len_;
        const void* cr = std::memchr(p, kCR, size_t(end - p));
        if (!cr) {
            pos_ = len_;
            continue;
        }
        pos_ = size_t(static_cast<const char*>(cr) - buf_.data()) + 1;
        ++line_;
        endedAtCR_ = true;
        break;
    }
    settleEnd();
}

} // namespace sk
