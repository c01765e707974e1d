/*
 * Writes a PDF file through a buffer. Objects are reserved by number, their bytes are appended to
 * buffer_, and the buffer is handed to the device once it holds 64 KiB. Each object's byte offset
 * is recorded for the cross-reference table that finish() writes last. stream() compresses data
 * with the one shared Deflater and writes large data past the buffer. Any short device write sets
 * failed_, which finish() reports.
 */
#include "platform/print/PdfObjects.h"

#include <QString>

#include <cstdio>

namespace sk {

QByteArray pdfTextString(const QString& text)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    QByteArray bytes;
    if (ascii)
        bytes = text.toLatin1();
    else {
        bytes.append("\xFE\xFF", 2);
        for (const QChar c : text) {
            // Each QChar is one UTF-16 unit, so a character outside the basic plane goes out as
            // its two surrogates.
            bytes.append(char(c.unicode() >> 8));
            bytes.append(char(c.unicode() & 0xFF));
        }
    }
    QByteArray out("(");
    for (const char c : bytes) {
        // An unescaped parenthesis or backslash would end or alter the literal, so a(b is written
        // as (a\(b).
        if (c == '(' || c == ')' || c == '\\')
            out.append('\\');
        out.append(c);
    }
    out.append(')');
    return out;
}

Deflater::Deflater(int level)
    : level_(level)
{
    deflateInit(&z_, level_);
}

Deflater::~Deflater()
{
    deflateEnd(&z_);
}

void Deflater::setLevel(int level)
{
    level_ = level;
    deflateEnd(&z_);
    z_ = {};
    deflateInit(&z_, level_);
}

void Deflater::compress(const char* data, size_t size, QByteArray& out)
{
    // Resetting keeps the stream's allocations. Sizing the output to deflateBound lets one
    // Z_FINISH call complete the whole compression.
    deflateReset(&z_);
    const uLong bound = deflateBound(&z_, uLong(size));
    out.resize(qsizetype(bound));
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z_.avail_in = uInt(size);
    z_.next_out = reinterpret_cast<Bytef*>(out.data());
    z_.avail_out = uInt(bound);
    deflate(&z_, Z_FINISH);
    out.resize(qsizetype(bound - z_.avail_out));
}

PdfObjects::PdfObjects(QIODevice& out)
    : device_(out)
{
    buffer_.reserve(1 << 17);
    buffer_.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfObjects::reserve()
{
    // -1 marks a number whose object was never written; finish() lists it as free.
    offsets_.push_back(-1);
    return int(offsets_.size() - 1);
}

void PdfObjects::begin(int number)
{
    // The offset counts the bytes already handed to the device plus what is buffered ahead of this
    // object.
    offsets_[size_t(number)] = written_ + buffer_.size();
    appendInt(buffer_, number);
    buffer_.append(" 0 obj\n");
}

void PdfObjects::end()
{
    buffer_.append("\nendobj\n");
    flush(false);
}

void PdfObjects::stream(int number, const QByteArray& dict, const char* data, size_t size, bool compress)
{
    if (compress) {
        deflater_.compress(data, size, packed_);
        data = packed_.constData();
        size = size_t(packed_.size());
    }
    begin(number);
    buffer_.append("<<");
    buffer_.append(dict);
    buffer_.append(compress ? "/Filter/FlateDecode/Length " : "/Length ");
    appendInt(buffer_, qint64(size));
    buffer_.append(">>\nstream\n");
    // Above 64 KiB the buffer is flushed first so the bytes stay in order, and the data then goes
    // straight to the device without being copied. Adding its size to written_ keeps later offsets
    // right.
    if (size > 65536) {
        flush(true);
        if (device_.write(data, qint64(size)) != qint64(size))
            failed_ = true;
        written_ += qint64(size);
    } else
        buffer_.append(data, qsizetype(size));
    buffer_.append("\nendstream");
    end();
}

void PdfObjects::flush(bool force)
{
    if (!force && buffer_.size() < (1 << 16))
        return;
    if (!buffer_.isEmpty() && device_.write(buffer_) != buffer_.size())
        failed_ = true;
    written_ += buffer_.size();
    buffer_.resize(0); // keeps its capacity
}

bool PdfObjects::finish(int root, int info)
{
    const long long xref = written_ + buffer_.size();
    buffer_.append("xref\n0 ");
    appendInt(buffer_, qint64(offsets_.size()));
    buffer_.append("\n0000000000 65535 f \n");
    char line[24];
    for (size_t i = 1; i < offsets_.size(); ++i) {
        const long long at = offsets_[i] < 0 ? 0 : offsets_[i];
        // Each entry is exactly 20 bytes, as the table requires: an object at offset 15 gives
        // 0000000015 00000 n followed by a space and a newline.
        std::snprintf(line, sizeof line, "%010lld 00000 %c \n", at, offsets_[i] < 0 ? 'f' : 'n');
        buffer_.append(line, 20);
    }
    buffer_.append("trailer\n<</Size ");
    // /Size counts object 0 as well.
    appendInt(buffer_, qint64(offsets_.size()));
    buffer_.append("/Root ");
    appendInt(buffer_, root);
    buffer_.append(" 0 R/Info ");
    appendInt(buffer_, info);
    buffer_.append(" 0 R>>\nstartxref\n");
    appendInt(buffer_, xref);
    buffer_.append("\n%%EOF\n");
    flush(true);
    return !failed_;
}

} // namespace sk
