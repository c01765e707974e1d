/*
 * Finds the build tree and the fixture folders, chooses between skipping and failing a test, and
 * seeds temporary program directories from the build. builtProgramDir() is the common root:
 * TempProgramDir copies its non-program files from it, and RecordingReporter loads its catalogue
 * from the KOV3.MSG there.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace sk::test {

fs::path builtProgramDir()
{
    // SK_PROGRAM_DIR in the environment takes precedence over the path compiled in, so a test run
    // can be pointed at another build.
    if (const char* env = std::getenv("SK_PROGRAM_DIR"))
        return env;
    return SK_PROGRAM_DIR;
}

fs::path testData(const std::string& name)
{
    return fs::path(SK_TEST_DATA_DIR) / name;
}

bool underCi()
{
    const char* env = std::getenv("CI");
    if (!env)
        return false;
    std::string value(env);
    std::transform(
        value.begin(), value.end(), value.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The value is lower-cased first, so "FALSE" and "False" also count as off. A CI variable set
    // but empty counts as off as well.
    return !value.empty() && value != "0" && value != "false";
}

void missingDependency(const std::string& what)
{
    if (underCi()) {
        ADD_FAILURE() << what << " is missing; under CI every dependency of the tests must be installed";
        return;
    }
    // GTEST_SKIP only returns from this helper, so the calling test must return right after the
    // call, as the usage in the header shows.
    GTEST_SKIP() << what << " is missing";
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A missing or unreadable file throws rather than returning an empty string, so an empty file
    // and an absent file are never confused.
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void writeFile(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempProgramDir::TempProgramDir()
    : path_(dir_.path().toStdString())
{
    const fs::path from = builtProgramDir();
    // Without a built program directory the temporary folder is simply left empty.
    if (!fs::is_directory(from))
        return;
    for (const auto& e : fs::directory_iterator(from)) {
        if (!e.is_regular_file())
            continue;
        const auto perms = e.status().permissions();
        const bool executable = (perms & fs::perms::owner_exec) != fs::perms::none;
        const auto ext = e.path().extension().string();
        // This skips programs and shared libraries, whether ".so" or versioned ".so.N".
        // RunDirectory makes the opposite choice and keeps kov3_32 and the libraries.
        if (executable || ext == ".so" || e.path().filename().string().find(".so.") != std::string::npos)
            continue;
        fs::copy_file(e.path(), path_ / e.path().filename(), fs::copy_options::overwrite_existing);
    }
}

void TempProgramDir::write(const std::string& name, std::string_view bytes) const
{
    writeFile(file(name), bytes);
}
std::string TempProgramDir::read(const std::string& name) const
{
    return readFile(file(name));
}

RecordingReporter::RecordingReporter()
{
    catalogue.loadFile(builtProgramDir() / "KOV3.MSG");
}

} // namespace sk::test
