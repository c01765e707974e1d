#pragma once
// The low level of our PDF writer: numbers and names as PDF writes them, Flate compression with
// one reused zlib stream, and the numbered objects of a file with their cross-reference table.
#include <QByteArray>
#include <QIODevice>

#include <charconv>
#include <cmath>
#include <vector>

#include <zlib.h>

namespace sk {

// `v` with at most three decimals, trailing zeros (and a bare point) dropped.
inline void appendNumber(QByteArray& out, double v)
{
    char buf[48];
    if (!std::isfinite(v))
        v = 0;
    const double r = std::round(v);
    std::to_chars_result res;
    if (std::abs(v - r) < 0.0005 && std::abs(r) < 1e15)
        res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(r));
    else {
        res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
        char* end = res.ptr;
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
        res.ptr = end;
        if (res.ptr - buf == 2 && buf[0] == '-' && buf[1] == '0')
            res.ptr = buf + 1, buf[0] = '0';
    }
    out.append(buf, res.ptr - buf);
}

inline void appendInt(QByteArray& out, long long v)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr - buf);
}

// Numbers separated by blanks, then the operator and a line end.
inline void appendOp(QByteArray& out, std::initializer_list<double> numbers, const char* op)
{
    for (const double n : numbers) {
        appendNumber(out, n);
        out.append(' ');
    }
    out.append(op);
    out.append('\n');
}

// Text as a PDF string literal: UTF-16BE with its byte-order mark when it is not plain ASCII.
QByteArray pdfTextString(const QString& text);

class Deflater {
public:
    // Level 3: as small as Qt's writer makes the address sheet's pages (2.1 MB for 334), at
    // 60 % of level 6's cost; level 1 is cheaper still but 12 % larger.
    static constexpr int kDefaultLevel = 3;
    explicit Deflater(int level = kDefaultLevel);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    void setLevel(int level);
    // `data` compressed into `out` (replacing what it held; its capacity is kept).
    void compress(const char* data, size_t size, QByteArray& out);

private:
    z_stream z_ {};
    int level_ = kDefaultLevel;
};

class PdfObjects {
public:
    explicit PdfObjects(QIODevice& out);

    // A number for an object written later (or now).
    int reserve();
    // Starts object `number` (reserved before); its body goes into `out()`.
    void begin(int number);
    void end();
    QByteArray& out() { return buffer_; }
    // A whole stream object: `dict` holds the dictionary's entries other than /Length (and
    // /Filter, added when `compress`).
    void stream(int number, const QByteArray& dict, const char* data, size_t size, bool compress);
    Deflater& deflater() { return deflater_; }
    // Writes the cross-reference table and the trailer naming `root` and `info`; false when
    // the device did not take every byte.
    bool finish(int root, int info);

private:
    void flush(bool force);

    QIODevice& device_;
    QByteArray buffer_;
    QByteArray packed_;
    Deflater deflater_;
    long long written_ = 0; // bytes handed to the device before `buffer_`
    std::vector<long long> offsets_ { 0 }; // by object number; 0 is the free head
    bool failed_ = false;
};

} // namespace sk
