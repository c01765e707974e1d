// Import reading speed: ASCII values per second from a 1,000,000-record file of 5 values, and
// records per second from a 100,000-record dBASE label base read through the library calls.
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "platform/dbase/DbfTable.h"
#include "tddb32/AdaptDbf.h"
#include "tddb32/TddbLibrary.h"
#include "vardata/Datactl.h"
#include "vardata/ImportReader.h"
#include "vardata/Serials.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

using namespace sk;
namespace fs = std::filesystem;

// This is a function-local static, so the directory is created on the first call. Both generated
// files and the dBASE program directory share it, and it is removed when statics are destroyed at
// exit.
const QTemporaryDir& benchDir()
{
    static QTemporaryDir dir;
    return dir;
}

fs::path asciiFile()
{
    // The file is written once per process, on first use, and both ASCII benchmarks reuse it. Each
    // CRLF-terminated line holds five values, and one of the quoted values contains a comma. For i
    // = 0 the line is "ACME-0",PN0,"Blue, large",12.50,100000.
    static const fs::path file = [] {
        const fs::path p = fs::path(benchDir().path().toStdString()) / "million.dat";
        std::ofstream out(p, std::ios::binary);
        std::string line;
        for (int i = 0; i < 1000000; ++i) {
            line = "\"ACME-" + std::to_string(i) + "\",PN" + std::to_string(i % 9973)
                + ",\"Blue, large\",12.50," + std::to_string(100000 + i) + "\r\n";
            out << line;
        }
        return p;
    }();
    return file;
}

void BM_AsciiValues(benchmark::State& state)
{
    const fs::path file = asciiFile();
    // values accumulates over every iteration. The kIsRate counter divides it by the total elapsed
    // time, which gives values per second.
    int64_t values = 0;
    for (auto _ : state) {
        // The reader is rebuilt in each round, so every round reads the whole file from its start.
        ImportReader reader;
        reader.open(file);
        std::string v;
        while (reader.readValue(v))
            ++values;
        benchmark::DoNotOptimize(v);
    }
    state.counters["values/s"] = benchmark::Counter(double(values), benchmark::Counter::kIsRate);
}
// The iteration count is fixed and small because a single round reads all 1,000,000 lines.
BENCHMARK(BM_AsciiValues)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same file through the record loop: five importable text fields filled per record.
void BM_AsciiRecords(benchmark::State& state)
{
    const fs::path file = asciiFile();
    MessageCatalogue catalogue;
    RecordingPresenter presenter;
    Reporter reporter(catalogue, presenter);
    ProgramContext program;
    program.reporter = &reporter;
    // This log discards every status message, so logging takes no part in the measured time.
    struct : ImportLog {
        void statusAdd(int, const std::string&, int) override { }
    } log;
    VarDataContext context;
    FieldList fields;
    // Five text fields are used, one for each value on a line of the file.
    for (int i = 0; i < 5; ++i)
        fields.at(fields.addField(FieldType::Text)).attr.set(NotFixed);
    int64_t records = 0;
    for (auto _ : state) {
        Datactl datactl(program, log);
        datactl.connect(file.string());
        datactl.open(fields, {});
        ImportJob job;
        while (datactl.readRecord(fields, nullptr, false, job, context))
            ++records;
    }
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
    // Values per second is derived from the record count rather than counted, since every record
    // fills five fields.
    state.counters["values/s"] = benchmark::Counter(double(records * 5), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AsciiRecords)->Unit(benchmark::kMillisecond)->Iterations(2);

fs::path labelBase()
{
    static const fs::path file = [] {
        const fs::path p = fs::path(benchDir().path().toStdString()) / "labels.dbf";
        // The text columns come after the library's control columns. The loop sets indices 0 to 3
        // and then writes the five texts to indices 5 to 9. Each of the 100,000 records is
        // appended, filled and posted before the next one.
        std::vector<dbf::ColumnDef> columns = tddb::controlColumns();
        for (int i = 1; i <= 5; ++i)
            columns.push_back(dbf::ColumnDef::character("F" + std::to_string(i), 30));
        dbf::DbfTable::create(p, columns);
        dbf::DbfTable t;
        t.open(p, dbf::OpenMode::Exclusive);
        for (int r = 0; r < 100000; ++r) {
            t.append();
            t.setBoolean(0, true);
            t.setNumber(1, 1);
            t.setNumber(2, 1);
            t.setNumber(3, 1);
            for (int i = 0; i < 5; ++i)
                t.setText(5 + i, "value " + std::to_string(r) + "/" + std::to_string(i));
            t.post();
        }
        t.close();
        return p;
    }();
    return file;
}

void BM_DbaseRecords(benchmark::State& state)
{
    const fs::path file = labelBase();
    MessageCatalogue catalogue;
    RecordingPresenter presenter;
    Reporter reporter(catalogue, presenter);
    ProgramContext program;
    program.reporter = &reporter;
    // programDir points at the temporary directory, and the library below is constructed from it.
    program.programDir = benchDir().path().toStdString();
    struct : ImportLog {
        void statusAdd(int, const std::string&, int) override { }
    } log;
    VarDataContext context;
    FieldList fields;
    for (int i = 0; i < 5; ++i)
        fields.at(fields.addField(FieldType::Text)).attr.set(NotFixed);
    tddb::Library lib(program.programDir);
    // UseDLL is called once, before the timed loop, so its cost stays out of the
    // records-per-second figure.
    lib.UseDLL();
    // This adapter forwards each TddbImportApi call unchanged to the library. Datactl therefore
    // reads the label base through the library calls.
    struct Api final : TddbImportApi {
        tddb::Library& l;
        explicit Api(tddb::Library& lib)
            : l(lib)
        {
        }
        void CloseDataBases() override { l.CloseDataBases(); }
        std::string GetField(const std::string& n, int c) override { return l.GetField(n, c); }
        std::string InitImport(const std::string& n, int e, bool u) override { return l.InitImport(n, e, u); }
        bool SeekFirst() override { return l.SeekFirst(); }
        bool SeekNext() override { return l.SeekNext(); }
        bool EOFxBASE() override { return l.EOFxBASE(); }
    } api(lib);
    int64_t records = 0;
    for (auto _ : state) {
        Datactl datactl(program, log);
        datactl.connect(file.string());
        Datactl::OpenOptions o;
        // The adapter is handed to open through the options. This is the only difference in setup
        // from the ASCII record loop.
        o.tddb = &api;
        o.unattended = true;
        datactl.open(fields, o);
        ImportJob job;
        while (datactl.readRecord(fields, nullptr, false, job, context))
            ++records;
        // Each round closes the connection explicitly before the next Datactl is built.
        datactl.close();
    }
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DbaseRecords)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
