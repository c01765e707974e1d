// dBASE engine: appending records, reading every column of every record in record order and in
// key order, and keyed seeks, on a table shaped like a label base (control columns and ten
// character columns, a production index on the first of them).
#include "platform/dbase/DbfTable.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace sk::dbf;

namespace {

std::vector<ColumnDef> labelBaseColumns()
{
    // There are five control columns, then F1 to F10 at indices 5 to 14, which is what fill
    // writes.
    std::vector<ColumnDef> c
        = { ColumnDef::logical("PRINT"), ColumnDef::numeric("COPIES", 9), ColumnDef::numeric("INCSTEP", 9),
              ColumnDef::numeric("INCVAL", 9), ColumnDef::character("COMMAND", 100) };
    for (int i = 1; i <= 10; ++i)
        c.push_back(ColumnDef::character("F" + std::to_string(i), 40));
    return c;
}

void fill(const fs::path& path, int rows, bool index)
{
    DbfTable::create(path, labelBaseColumns());
    DbfTable t;
    t.open(path, OpenMode::Exclusive);
    // The index is created before any append, so every append also updates it.
    if (index)
        t.createIndex("F1", "F1");
    for (int r = 0; r < rows; ++r) {
        t.append();
        t.setBoolean(0, true);
        t.setNumber(1, 1);
        for (int i = 5; i < 15; ++i)
            t.setText(i, "value " + std::to_string((r * 7919 + i) % rows));
    }
    t.close();
}

struct Table {
    // dir is declared before path and so is constructed first, which the initialiser of path
    // relies on.
    QTemporaryDir dir;
    fs::path path;
    explicit Table(int rows, bool index)
        : path(fs::path(dir.path().toStdString()) / "base.dbf")
    {
        fill(path, rows, index);
    }
};

void BM_Append(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        // Each round gets a fresh directory, so every round appends into an empty table; range(1)
        // switches the index on.
        QTemporaryDir dir;
        fill(fs::path(dir.path().toStdString()) / "a.dbf", rows, state.range(1) != 0);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_Append)->Args({ 10000, 0 })->Args({ 10000, 1 })->Unit(benchmark::kMillisecond);

void BM_ReadAll(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Table table(rows, true);
    DbfTable t;
    t.open(table.path);
    // With range(1) set, the same loop walks the rows in F1 key order instead of record order.
    if (state.range(1))
        t.setOrder("F1");
    size_t bytes = 0;
    for (auto _ : state) {
        for (bool row = t.first(); row; row = t.next())
            for (int c = 0; c < t.columnCount(); ++c)
                bytes += t.text(c).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadAll)->Args({ 10000, 0 })->Args({ 10000, 1 })->Unit(benchmark::kMillisecond);

void BM_Seek(benchmark::State& state)
{
    Table table(10000, true);
    DbfTable t;
    t.open(table.path);
    t.setOrder("F1");
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.seek("value " + std::to_string(i++ % 10000)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Seek);

} // namespace

BENCHMARK_MAIN();
