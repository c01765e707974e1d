/*
 * Writes a PDF document. The page tree and the shared resources dictionary get object numbers
 * first, so every page object can refer to them before they are written. Each writePage turns its
 * calls into a content stream and a page object at once. finish then writes the fonts, the
 * resources, the page tree, the catalog and the information dictionary. One resources dictionary
 * serves every page, so it lists every font, image and alpha state used on any page. The order of
 * calls is writePage for each page, then finish.
 */
#include "platform/print/PdfDocument.h"

#include "platform/print/PdfContentStream.h"
#include "platform/print/PdfFonts.h"
#include "platform/print/PdfImages.h"
#include "platform/print/PdfObjects.h"

namespace sk {

PdfDocumentWriter::PdfDocumentWriter(QIODevice& out, const QSizeF& pageSize, int dpi, const QString& title)
    : objects_(std::make_unique<PdfObjects>(out))
    , fonts_(std::make_unique<PdfFonts>(*objects_))
    , images_(std::make_unique<PdfImages>(*objects_))
    , content_(std::make_unique<PdfContentStream>(*fonts_, *images_, pageSize.height(), dpi))
    , pageSize_(pageSize)
    , dpi_(dpi)
    , title_(title)
{
    // Reserved here, before any page, because each page object names these two objects by number
    // while their contents are only written in finish.
    pagesObject_ = objects_->reserve();
    resourcesObject_ = objects_->reserve();
}

PdfDocumentWriter::~PdfDocumentWriter() = default;

void PdfDocumentWriter::setCompressionLevel(int level)
{
    objects_->deflater().setLevel(level);
}

int PdfDocumentWriter::pages() const
{
    return int(pageObjects_.size());
}

void PdfDocumentWriter::writePage(const std::vector<page::Call>& calls)
{
    // The returned buffer is reused by the next page's content, so it is written out into its
    // stream right below, before anything else asks for a page.
    const QByteArray& content = content_->page(calls);
    const int page = objects_->reserve();
    const int stream = objects_->reserve();
    // The stream object takes the second of the two reserved numbers, yet is written before the
    // page object that refers to it.
    objects_->stream(stream, QByteArray(), content.constData(), size_t(content.size()), true);
    QByteArray& out = objects_->out();
    objects_->begin(page);
    out.append("<</Type/Page/Parent ");
    appendInt(out, pagesObject_);
    out.append(" 0 R/Resources ");
    appendInt(out, resourcesObject_);
    out.append(" 0 R/Contents ");
    appendInt(out, stream);
    out.append(" 0 R>>");
    objects_->end();
    pageObjects_.push_back(page);
}

bool PdfDocumentWriter::finish()
{
    // A document without pages still gets one page made of no calls, so Count is at least 1 and
    // Kids is never empty.
    if (pageObjects_.empty())
        writePage({});
    // Fonts are written only now, once every page has drawn with them. Their object numbers were
    // reserved when each face was first used, so the page streams and the font entries of the
    // resources agree.
    fonts_->writeFaces();
    QByteArray& out = objects_->out();

    objects_->begin(resourcesObject_);
    out.append("<</ProcSet[/PDF/Text/ImageB/ImageC]");
    // Each resource category is left out when nothing of its kind was used.
    if (const QByteArray fonts = fonts_->dictionaryEntries(); !fonts.isEmpty())
        out.append("/Font<<" + fonts + ">>");
    if (const QByteArray images = images_->dictionaryEntries(); !images.isEmpty())
        out.append("/XObject<<" + images + ">>");
    if (const QByteArray states = content_->alphaStates(); !states.isEmpty())
        out.append("/ExtGState<<" + states + ">>");
    out.append(">>");
    objects_->end();

    objects_->begin(pagesObject_);
    // The MediaBox sits on the single Pages node, so every page inherits the same size in points.
    out.append("<</Type/Pages/MediaBox[0 0 ");
    appendNumber(out, pageSize_.width());
    out.append(' ');
    appendNumber(out, pageSize_.height());
    out.append("]/Count ");
    appendInt(out, qint64(pageObjects_.size()));
    out.append("/Kids[");
    for (size_t i = 0; i < pageObjects_.size(); ++i) {
        // Every 16 references a line break replaces the space. For example, the 17th kid (i = 16)
        // starts a new line.
        if (i > 0)
            out.append(i % 16 == 0 ? '\n' : ' ');
        appendInt(out, pageObjects_[i]);
        out.append(" 0 R");
    }
    out.append("]>>");
    objects_->end();

    const int catalog = objects_->reserve();
    objects_->begin(catalog);
    out.append("<</Type/Catalog/Pages ");
    appendInt(out, pagesObject_);
    out.append(" 0 R>>");
    objects_->end();

    const int info = objects_->reserve();
    objects_->begin(info);
    out.append("<</Title ");
    out.append(pdfTextString(title_));
    out.append("/Creator(Stikora)/Producer(Stikora PDF writer)/CreationDate (D:");
    const QDateTime utc = created_.toUTC();
    out.append(utc.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1());
    out.append("Z)>>");
    objects_->end();
    return objects_->finish(catalog, info);
}

} // namespace sk
