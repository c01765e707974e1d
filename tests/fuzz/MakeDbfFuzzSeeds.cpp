// Writes a few well-formed tables (every column kind, memos, an index of several levels, a
// dBASE III memo) as seed inputs for the table-reader fuzzer.
//
// Usage: make_dbf_fuzz_seeds <corpus directory>
#include "DbfFuzzInput.h"
#include "platform/dbase/DbfTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace sk::dbf;

namespace {

// A file that cannot be opened yields an empty string, because a failed stream gives an empty
// iterator range.
std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Packs the table, memo and index files of the work directory into one fuzzer input, so a missing
// file adds an empty part.
void seed(const fs::path& corpus, const fs::path& dir, const std::string& name)
{
    const std::string input
        = sk::fuzz::joinInput(slurp(dir / "t.dbf"), slurp(dir / "t.dbt"), slurp(dir / "t.mdx"));
    std::ofstream(corpus / name, std::ios::binary).write(input.data(), std::streamsize(input.size()));
}

// Rebuilds t.dbf from nothing on each call. Keys come from (i * 7) % rows: for 5 rows that gives
// key0, key2, key4, key1, key3, out of order for the index.
void table(const fs::path& dir, int rows, bool index)
{
    DbfTable::remove(dir / "t.dbf");
    DbfTable::create(dir / "t.dbf",
        { ColumnDef::character("NAME", 12), ColumnDef::numeric("QTY", 8, 2), ColumnDef::logical("OK"),
            ColumnDef::date("WHEN"), ColumnDef::memo("NOTES") });
    DbfTable t;
    t.open(dir / "t.dbf", OpenMode::Exclusive);
    for (int i = 0; i < rows; ++i) {
        t.append();
        t.setText(0, "key" + std::to_string((i * 7) % rows));
        t.setNumber(1, i * 1.5);
        t.setBoolean(2, i % 2 == 0);
        t.setText(3, "12/31/99");
        // Memo lengths cycle through 0, 300 and 600 characters.
        t.setText(4, std::string(size_t(i % 3) * 300, 'm'));
    }
    t.post();
    // A single-row table keeps all its rows; larger ones carry one deleted record.
    if (rows > 1) {
        t.go(2);
        t.deleteRecord();
    }
    if (index)
        t.createIndex("NAME", "NAME");
    t.close();
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 on a wrong argument count.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_dbf_fuzz_seeds <corpus directory>\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    const fs::path dir = corpus / ".work";
    fs::create_directories(dir);
    table(dir, 3, false);
    seed(corpus, dir, "small");
    table(dir, 5, true);
    seed(corpus, dir, "indexed");
    table(dir, 120, true);
    seed(corpus, dir, "two-level-index");
    // Leaves only the seed files in the corpus directory.
    fs::remove_all(dir);
    return 0;
}
