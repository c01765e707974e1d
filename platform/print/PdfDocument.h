#pragma once
// A PDF 1.4 document written by ourselves from recorded pages: the pages' calls become content
// streams in device dots (one `cm` turns the page's dots into points), images are embedded once
// per document, fonts are embedded as the glyphs the document used. Objects are numbered and
// written in the order pages use them, so the same pages always give the same bytes.
#include "platform/print/PageCalls.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

namespace sk {

class PdfObjects;
class PdfFonts;
class PdfImages;
class PdfContentStream;

class PdfDocumentWriter {
public:
    // `pageSize` in points; page content comes in dots of `dpi`.
    PdfDocumentWriter(QIODevice& out, const QSizeF& pageSize, int dpi, const QString& title);
    ~PdfDocumentWriter();
    PdfDocumentWriter(const PdfDocumentWriter&) = delete;
    PdfDocumentWriter& operator=(const PdfDocumentWriter&) = delete;

    // The creation date written into the document's information (now unless set).
    void setCreationDate(const QDateTime& when) { created_ = when; }
    // The zlib level content streams and images are compressed with.
    void setCompressionLevel(int level);

    // One page made of `calls`.
    void writePage(const std::vector<page::Call>& calls);
    // Fonts, the page tree, the information and the cross-reference table; false when the
    // device did not take every byte.
    bool finish();
    int pages() const;

private:
    std::unique_ptr<PdfObjects> objects_;
    std::unique_ptr<PdfFonts> fonts_;
    std::unique_ptr<PdfImages> images_;
    std::unique_ptr<PdfContentStream> content_;
    QSizeF pageSize_;
    int dpi_ = 600;
    QString title_;
    QDateTime created_ = QDateTime::currentDateTime();
    std::vector<int> pageObjects_;
    int pagesObject_ = 0;
    int resourcesObject_ = 0;
};

} // namespace sk
