#pragma once
// Shared test helpers: a temporary program directory seeded from the build tree's, and a
// reporter that records what a user would have seen.
#include "model/MessageCatalogue.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"

#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>

namespace sk::test {

// The build tree's program directory (programs, catalogue, generated files).
std::filesystem::path builtProgramDir();
// Fixture files of the calling test folder.
std::filesystem::path testData(const std::string& name);

// A fresh program directory holding copies of the shipped files (not the programs).
class TempProgramDir {
public:
    TempProgramDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    void write(const std::string& name, std::string_view bytes) const;
    std::string read(const std::string& name) const;

private:
    QTemporaryDir dir_;
    std::filesystem::path path_;
};

// A reporter over the shipped catalogue that records every message.
struct RecordingReporter {
    RecordingReporter();
    MessageCatalogue catalogue;
    RecordingPresenter presenter;
    Reporter reporter { catalogue, presenter };
};

// True when the tests run under continuous integration: CI set to anything but "", "0" or
// "false" (CI services set CI=true).
bool underCi();
// For a test that needs a program, package or font the machine lacks. On a developer's machine
// the test is skipped with `what` as the reason; under CI, where every dependency is installed,
// it fails instead, so a check that never ran cannot pass for one that did. Use it as
//   if (!found) return test::missingDependency("Perl XBase (libdbd-xbase-perl)");
void missingDependency(const std::string& what);

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace sk::test
