// libFuzzer harness for the font program a PDF document embeds: the input is a TrueType file.
// Its tables are read from its directory and embedded for its first 16 glyphs after glyph 0 (as
// many as maxp says it has, or glyphs 1 to 3 without a maxp), then for no glyph.
//
// Checks: nothing crashes or reads outside a table; an embedded font has a width for every used
// glyph, a program whose directory reads back with a head table and whose words sum to the
// checksum magic (head.checkSumAdjustment), and embedding the program again for the same glyphs
// gives the same program.
#include "platform/print/PdfFontProgram.h"
#include "platform/print/TrueTypeTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void embed(const sk::TrueTypeTables& tables, const std::map<quint32, QString>& used)
{
    const std::optional<sk::PdfEmbeddedFont> font = sk::EmbedTrueTypeTables(tables, used, "Family", "Style");
    if (!font)
        return;
    check(font->widths.size() == used.size());
    check(sk::TrueTypeChecksum(font->program) == 0xB1B0AFBA);
    const std::optional<sk::TrueTypeTables> written = sk::ReadTrueTypeFile(font->program);
    check(written && written->count(sk::TrueTypeTag("head")));
    const std::optional<sk::PdfEmbeddedFont> again
        = sk::EmbedTrueTypeTables(*written, used, "Family", "Style");
    check(again && again->program == font->program);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<sk::TrueTypeTables> tables = sk::ReadTrueTypeFile(file);
    if (!tables)
        return 0;
    quint32 glyphs = 4;
    if (const auto maxp = tables->find(sk::TrueTypeTag("maxp"));
        maxp != tables->end() && sk::FitsIn(maxp->second, 4, 2))
        glyphs = std::min<quint32>(sk::ReadU16(maxp->second, 4), 17);
    std::map<quint32, QString> used;
    const QString texts[] = { "A", QString(), "ffi" };
    for (quint32 glyph = 1; glyph < glyphs; ++glyph)
        used.emplace(glyph, texts[glyph % 3]);
    embed(*tables, used);
    embed(*tables, {});
    return 0;
}
