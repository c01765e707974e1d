// libFuzzer harness for opening a template archive: the input is the archive file. Every member
// name must reduce to a bare name, and the members an open would take (the template and
// form-layout patterns) are extracted into a scratch directory, which nothing may leave.
#include "platform/zip/ZipArchive.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path& scratch()
{
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz-archive-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        fs::create_directory(fs::path(pattern) / "out");
        return fs::path(pattern);
    }();
    return dir;
}

bool opensAsMember(const std::string& bare)
{
    for (const char* p :
        { "savelbl.db?", "saveovl.db?", "formdata.db?", "tab*.db?", "tmpldata.db?", "ledgras.dbf" })
        if (sk::MatchesPattern(bare, p))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path input = scratch() / "input.lbz";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    sk::ZipReader reader;
    if (!reader.open(input).ok())
        return 0;
    const fs::path out = scratch() / "out";
    for (const auto& entry : reader.entries()) {
        const std::string& bare = entry.bareName;
        if (bare.find_first_of("/\\") != std::string::npos || bare == "." || bare == "..")
            std::abort(); // a name that could leave the directory
        if (bare.empty() || !opensAsMember(bare) || entry.size > (1u << 20))
            continue;
        const fs::path target = out / bare;
        if (target.parent_path() != out)
            std::abort();
        reader.extract(entry.index, target);
        std::error_code ec;
        fs::remove(target, ec);
    }
    return 0;
}
