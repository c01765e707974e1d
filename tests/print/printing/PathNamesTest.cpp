// File names are the file system's own bytes: templates, data files and output under folders
// and names outside ASCII (some outside Windows-1252 too) open, print and save in place.
#include "PageDecoder.h"

#include "print/PrintMode.h"
#include "support/TestSupport.h"
#include "support/UnattendedPrint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using namespace sk;

namespace {

// UTF-8 spellings, as a user's shell hands them over.
struct Names {
    const char* label;
    const char* folder;
    const char* templateName;
    const char* dataName;
};
const Names kNames[] = {
    { "Latin", "\xC3\x89tiquettes", "\xC3\xBC.lbz",
        "donn\xC3\xA9"
        "es.txt" }, // Étiquettes/ü.lbz
    { "Cjk", "\xE3\x83\xA9\xE3\x83\x99\xE3\x83\xAB", "\xE5\x93\x81\xE7\x9B\xAE.lbz",
        "\xE4\xBD\x8F\xE6\x89\x80.txt" }, // CJK
};

class PathNames : public ::testing::TestWithParam<Names> {
protected:
    fs::path folder() const { return dir.path() / GetParam().folder; }

    // Copies a bundled file under `name` into the test folder.
    fs::path place(const std::string& sample, const std::string& name) const
    {
        fs::create_directories(folder());
        const fs::path to = folder() / name;
        fs::copy_file(test::builtProgramDir() / "samples" / sample, to, fs::copy_options::overwrite_existing);
        return to;
    }

    PrintModeResult print(const fs::path& templ, const fs::path& data, const fs::path& pdf)
    {
        return test::PrintUnattended(dir.path(), rec.reporter, { templ, pdf, data, {} });
    }

    std::set<std::string> filesInFolder() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder()))
            names.insert(e.path().filename().string());
        return names;
    }

    test::TempProgramDir dir;
    test::RecordingReporter rec;
};

TEST_P(PathNames, TemplateAndDataFilePrintUnderTheirOwnNames)
{
    const fs::path templ = place("address-sheet.lbz", GetParam().templateName);
    const fs::path data = place("addresses.txt", GetParam().dataName);
    const fs::path pdf = folder() / "sortie.pdf";
    const PrintModeResult result = print(templ, data, pdf);
    ASSERT_EQ(result.exitStatus, 0) << result.message;
    EXPECT_EQ(result.labelsPrinted, 6);
    EXPECT_TRUE(fs::is_regular_file(pdf));
    // Nothing was written under a name spelt in another encoding.
    EXPECT_EQ(filesInFolder(),
        (std::set<std::string> { GetParam().templateName, GetParam().dataName, "sortie.pdf" }));
}

TEST_P(PathNames, SerialsAreKeptInTheTemplateOfThatName)
{
    const fs::path templ = place("asset-tags.lbz", GetParam().templateName);
    const fs::path pdf = folder() / "tags.pdf";
    ASSERT_EQ(print(templ, {}, pdf).exitStatus, 0);
    const PrintModeResult second = print(templ, {}, pdf);
    ASSERT_EQ(second.exitStatus, 0) << second.message;
    const std::vector<QImage> pages = test::rasterisePdf(QString::fromStdString(pdf.string()), 300);
    ASSERT_FALSE(pages.empty());
    // The first run printed AT00100 to AT00129 and kept the next number in this very file.
    const test::LabelGrid first { 0.1 * 300, 0.5 * 300, 2.75 * 300, 1.0 * 300, 2.5 * 300, 1.0 * 300, 1, 1 };
    EXPECT_EQ(test::decodeOne(test::cutLabels(pages[0], first)[0], "Code39").text, "AT00130");
    EXPECT_EQ(filesInFolder(), (std::set<std::string> { GetParam().templateName, "tags.pdf" }));
}

INSTANTIATE_TEST_SUITE_P(Names, PathNames, ::testing::ValuesIn(kNames),
    [](const ::testing::TestParamInfo<Names>& info) { return std::string(info.param.label); });

} // namespace
