// libFuzzer target for the dBASE table reader: opens a table built from the input (data, memo
// and production index), walks it in record order and in every tag's key order, reads every
// column of every record, seeks, and packs a copy. Any crash, hang or sanitizer report is a
// fault; errors reported as messages are the expected outcome for damaged input.
#include "DbfFuzzInput.h"
#include "platform/dbase/DbfTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& workDir()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("sk-dbf-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void put(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

void readAll(sk::dbf::DbfTable& t, int limit)
{
    for (bool row = t.first(); row && limit-- > 0; row = t.next())
        for (int c = 0; c < t.columnCount(); ++c) {
            (void)t.text(c);
            (void)t.number(c);
            (void)t.boolean(c);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto files = sk::fuzz::splitInput(data, size);
    const fs::path dbf = workDir() / "t.dbf";
    put(dbf, files.dbf);
    put(workDir() / "t.dbt", files.dbt);
    put(workDir() / "t.mdx", files.mdx);

    sk::dbf::DbfTable t;
    if (!t.open(dbf, sk::dbf::OpenMode::Exclusive))
        return 0;
    readAll(t, 1000);
    for (const auto& tag : t.tags()) {
        if (!t.setOrder(tag))
            continue;
        readAll(t, 1000);
        (void)t.seek("M");
    }
    (void)t.setOrder("");
    // Writing paths over damaged input: a record edit, then a pack.
    if (t.first()) {
        (void)t.setText(0, "fuzz");
        (void)t.post();
    }
    (void)t.pack();
    t.close();
    return 0;
}
