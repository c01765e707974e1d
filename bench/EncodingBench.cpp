// Barcode encoding benchmark: AddCheckCharacters (symbol form) followed by EncodeForFont for one
// field of each symbology, as the label canvas and the print engine run them for every label.
// Items per second = fields per second.
//
//   bench_encoding [--benchmark_filter=Code128]
#include "barcode/CheckChars.h"
#include "barcode/Encodation.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace sk;

// Sets each listed Option on a fresh tOptsCtl in list order. The fields that pass {} (Codabar,
// Code93, Zip) get a default-constructed tOptsCtl without calling this.
tOptsCtl options(std::initializer_list<Option> list)
{
    tOptsCtl o;
    for (const Option x : list)
        o.set(x);
    return o;
}

// Everything the two calls need besides the field text is built once, before the timed loop, so
// the timing covers only AddCheckCharacters and EncodeForFont.
void encodeField(benchmark::State& state, FieldType type, std::string_view input, tOptsCtl o)
{
    const AttributeSet attributes;
    const tAutoIncRec serial;
    CodabarMemory memory;
    EncodeEnvironment env { memory };
    std::string data, hri, encoded;
    for (auto _ : state) {
        // data is reset from input at the top of every round, so each round starts from the same
        // field text, whatever the previous calls left in data.
        data.assign(input);
        AddCheckCharacters(data, hri, type, CheckForm::Symbol, o, attributes);
        EncodeForFont(data, serial, type, "", o, attributes, env, encoded);
        // DoNotOptimize on the result buffer, together with ClobberMemory, keeps the compiler from
        // dropping the encoding as an unused result.
        benchmark::DoNotOptimize(encoded.data());
        benchmark::ClobberMemory();
    }
    // One item is counted per iteration, with one field encoded in each.
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void Code128Mixed12(benchmark::State& s)
{
    encodeField(s, FieldType::Code128, "AB12345678CD", options({ std128, SubSetABC }));
}
void Code128Digits12(benchmark::State& s)
{
    encodeField(s, FieldType::Code128, "123456789012", options({ std128, SubSetABC }));
}
void Code128Sscc(benchmark::State& s)
{
    encodeField(s, FieldType::Code128, "0012345678901234567", options({ UCCtop, SubSetABC }));
}
void Code39Mod43(benchmark::State& s)
{
    encodeField(s, FieldType::Code39, "CODE 39-1234", options({ MOD43 }));
}
void Code39FullAscii(benchmark::State& s)
{
    encodeField(s, FieldType::Code39, "Code 39-1234", options({ FASCII, MOD43 }));
}
void UpcA(benchmark::State& s)
{
    encodeField(s, FieldType::UpcEan, "03600029145", options({ UPCA, NOSUP }));
}
void Ean13Sup5(benchmark::State& s)
{
    encodeField(s, FieldType::UpcEan, "59012341234512345", options({ EAN13, SUP5 }));
}
void UpcE(benchmark::State& s)
{
    encodeField(s, FieldType::UpcEan, "123457", options({ UPCE, NOSUP }));
}
void I2of5Ups(benchmark::State& s)
{
    encodeField(s, FieldType::I2of5, "1234567890123", options({ UPS }));
}
void Msi(benchmark::State& s)
{
    encodeField(s, FieldType::Msi, "123456789012", options({ M11 }));
}
void Codabar(benchmark::State& s)
{
    encodeField(s, FieldType::Codabar, "a1234567890b", {});
}
void Code93(benchmark::State& s)
{
    encodeField(s, FieldType::Code93, "Code 93-1234", {});
}
void Zip(benchmark::State& s)
{
    encodeField(s, FieldType::Zip, "12345-6789", {});
}

// Each registration is named after its function, and --benchmark_filter matches against that name.
BENCHMARK(Code128Mixed12);
BENCHMARK(Code128Digits12);
BENCHMARK(Code128Sscc);
BENCHMARK(Code39Mod43);
BENCHMARK(Code39FullAscii);
BENCHMARK(UpcA);
BENCHMARK(Ean13Sup5);
BENCHMARK(UpcE);
BENCHMARK(I2of5Ups);
BENCHMARK(Msi);
BENCHMARK(Codabar);
BENCHMARK(Code93);
BENCHMARK(Zip);

} // namespace

BENCHMARK_MAIN();
