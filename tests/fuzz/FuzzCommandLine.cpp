// libFuzzer harness for the designer's command line: the input is split at NUL bytes into the
// arguments (and read whole as the stored command line). A program directory and a current
// directory holding a template and a data file let arguments name existing files.
//
// Checks: a template named is an absolute path of an existing file; nothing crashes.
#include "FuzzScratch.h"

#include "shell/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const auto& dir = sk::fuzz::scratchDir();
    std::filesystem::create_directories(dir / "prog");
    sk::fuzz::writeScratch("t.lbz", "template");
    sk::fuzz::writeScratch("data.txt", "a,b\r\n");
    sk::fuzz::writeScratch("prog/null.kov", "template");
    std::filesystem::current_path(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = sk::fuzz::asText(data, size);
    std::vector<std::string> args;
    for (size_t pos = 0; pos <= input.size();) {
        size_t end = input.find('\0', pos);
        if (end == std::string_view::npos)
            end = input.size();
        args.emplace_back(input.substr(pos, end - pos));
        pos = end + 1;
    }
    (void)sk::HasEmbeddingSwitch(args);
    for (const auto& tokens : { args, sk::StoredCommandLineTokens(input) }) {
        sk::RunFlags flags;
        sk::ProcessCommandLine(tokens, sk::fuzz::scratchDir() / "prog", flags);
        if (flags.printMode) {
            const std::filesystem::path name(flags.templateName);
            std::error_code ec;
            check(name.is_absolute() && std::filesystem::is_regular_file(name, ec));
        }
    }
    return 0;
}
