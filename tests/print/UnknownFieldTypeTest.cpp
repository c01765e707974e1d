// A template holding a field whose type the program does not know (a newer or damaged
// template) is not printed with that field left out: print mode says which field it is and
// ends with a non-zero status before anything is printed.
#include "model/FieldRecordLayout.h"
#include "platform/dbase/DbfTable.h"
#include "print/PrintMode.h"
#include "support/TestSupport.h"
#include "support/UnattendedPrint.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace sk;

namespace {

// The bundled product label saved as `name` with the type of its first label field renamed.
fs::path withFieldType(const test::TempProgramDir& dir, test::RecordingReporter& rec,
    const std::string& typeName, const std::string& name)
{
    const fs::path saved = dir.path() / name;
    test::SaveSampleVariant(dir, rec.reporter, "product-label.lbz", saved, [&](const fs::path& work) {
        dbf::DbfTable table;
        EXPECT_TRUE(table.open(work / "savelbl.dbf").ok());
        EXPECT_TRUE(table.first());
        EXPECT_TRUE(table.setText(ColFieldType, typeName).ok());
        EXPECT_TRUE(table.post().ok());
    });
    return saved;
}

PrintModeResult printUnattended(
    const test::TempProgramDir& dir, test::RecordingReporter& rec, const fs::path& templ, const fs::path& pdf)
{
    return test::PrintUnattended(dir.path(), rec.reporter, { templ, pdf, {}, {} });
}

} // namespace

TEST(UnknownFieldType, PrintModeNamesTheFieldAndPrintsNothing)
{
    test::TempProgramDir dir;
    test::RecordingReporter rec;
    const fs::path templ = withFieldType(dir, rec, "Hologram", "hologram.lbz");
    rec.presenter.shown.clear();
    const fs::path pdf = dir.path() / "hologram.pdf";
    const PrintModeResult r = printUnattended(dir, rec, templ, pdf);
    EXPECT_EQ(r.exitStatus, kExitUnknownFieldType);
    EXPECT_NE(r.message.find("Hologram"), std::string::npos) << r.message;
    EXPECT_TRUE(rec.presenter.showedText("Hologram"));
    EXPECT_EQ(r.labelsPrinted, 0);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST(UnknownFieldType, KnownTypesPrint)
{
    test::TempProgramDir dir;
    test::RecordingReporter rec;
    const fs::path templ = withFieldType(dir, rec, "TXT", "text.lbz");
    const fs::path pdf = dir.path() / "text.pdf";
    const PrintModeResult r = printUnattended(dir, rec, templ, pdf);
    EXPECT_EQ(r.exitStatus, 0) << r.message;
    EXPECT_GT(r.labelsPrinted, 0);
    EXPECT_TRUE(fs::exists(pdf));
}
