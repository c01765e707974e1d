#include "platform/print/PdfFontProgram.h"

namespace sk {

std::optional<PdfEmbeddedFont> EmbedTrueTypeSubset(
    const QRawFont& font, const std::map<quint32, QString>& used)
{
    (void)font;
    (void)used;
    return std::nullopt;
}

} // namespace sk
