// Embedding a font in a PDF document: the TrueType subset of DejaVu Sans for 100 used glyphs
// (with its description, widths and ToUnicode map), as the PDF writer makes it once per font
// and document. Items per second = fonts embedded per second.
//
//   bench_pdf_font [--benchmark_filter=Tables]
#include "platform/print/PdfFontProgram.h"
#include "platform/print/TrueTypeSubset.h"

#include <QGuiApplication>
#include <QRawFont>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace sk;

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

QRawFont DejaVuSans()
{
    return QRawFont(QString::fromLatin1(kFontFile), 12);
}

// 100 glyphs: printable ASCII and a few Windows-1252 letters, accented ones built of components.
std::map<quint32, QString> HundredGlyphs(const QRawFont& font)
{
    QString text;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        text.append(QChar(c));
    text += QStringLiteral("éßü€ÄÖ");
    std::map<quint32, QString> used;
    for (const QChar c : text)
        used.emplace(font.glyphIndexesForString(QString(c)).value(0), QString(c));
    return used;
}

// The whole call: the tables read through QRawFont, the subset, description, widths, ToUnicode.
void EmbedFromRawFont(benchmark::State& state)
{
    const QRawFont font = DejaVuSans();
    const std::map<quint32, QString> used = HundredGlyphs(font);
    if (used.size() != 100 || !EmbedTrueTypeSubset(font, used))
        state.SkipWithError("DejaVu Sans missing or not embeddable");
    for (auto _ : state) {
        std::optional<PdfEmbeddedFont> embedded = EmbedTrueTypeSubset(font, used);
        benchmark::DoNotOptimize(embedded->program.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The table work alone, on tables read once.
void SubsetTables(benchmark::State& state)
{
    const QRawFont font = DejaVuSans();
    const std::map<quint32, QString> used = HundredGlyphs(font);
    const TrueTypeTables tables = ReadEmbeddingTables(font);
    std::optional<QByteArray> program;
    for (auto _ : state) {
        program = SubsetTrueTypeTables(tables, used);
        benchmark::DoNotOptimize(program->data());
    }
    state.counters["bytes"] = double(program ? program->size() : 0);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK(EmbedFromRawFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(SubsetTables)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
