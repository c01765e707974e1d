/*
 * Checks the command-line usage and version texts against the program itself. Switches are
 * collected by a regular expression over CommandLine.cpp, so each compared switch literal must
 * also appear in UsageText. The usage must also carry fixed tokens and one line for each
 * print-mode exit status, and it must end in a newline. The version line joins the executable
 * name, the product and kProgramVersion.
 */
#include "shell/CommandLineHelp.h"

#include "model/Filectl.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace sk {
namespace {

// Every switch the command line recognises, read from its source so a new switch without a
// line in the usage fails here.
std::set<std::string> switchesOfTheCommandLine()
{
    const std::string source
        = test::readFile(std::filesystem::path(SK_SOURCE_DIR) / "shell" / "CommandLine.cpp");
    // Captures only a literal compared as key == "..." that starts with - or / and continues with
    // capital letters; switches spelled any other way are not collected.
    const std::regex literal(R"(key == "([-/][A-Z]+)\")");
    std::set<std::string> switches;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator();
         ++it)
        switches.insert((*it)[1].str());
    return switches;
}

TEST(CommandLineHelp, UsageNamesEverySwitchTheCommandLineKnows)
{
    const std::set<std::string> switches = switchesOfTheCommandLine();
    // Guards against the regex silently matching nothing after the source changes, which would let
    // the loop below pass with no checks.
    ASSERT_GE(switches.size(), 10u); // -EMBEDDING, /EMBEDDING, /NL, /PMT, /D, /F, /LOADCHECK, /W, ...
    const std::string usage = UsageText();
    for (const std::string& s : switches)
        EXPECT_NE(usage.find(s), std::string::npos) << s << " is missing from the usage";
    for (const char* token : { "##n##", "<template>/<datafile>", "--help", "--version" })
        EXPECT_NE(usage.find(token), std::string::npos) << token;
}

TEST(CommandLineHelp, UsageListsEveryExitStatusOfPrintMode)
{
    const std::string usage = UsageText();
    for (const char* line : { "  0  the labels were printed", "  2  the template cannot be opened",
             "  3  there is no printer", "  4  the printer failed", "  5  the import data",
             "  6  a serial number cannot be taken", "  7  the print queue did not finish",
             "  8  another run kept the working set", "  9  a field of the template has a type" })
        EXPECT_NE(usage.find(line), std::string::npos) << line;
    // The usage must end with a newline.
    EXPECT_EQ(usage.back(), '\n');
}

TEST(CommandLineHelp, VersionNamesProductAndVersion)
{
    EXPECT_EQ(VersionText(), std::string("kov3_32 (Stikora) ") + kProgramVersion + "\n");
}

} // namespace
} // namespace sk
