// A template holding a field whose type the program does not know (a newer or damaged
// template) is not printed with that field left out: print mode says which field it is and
// ends with a non-zero status before anything is printed.
#include "model/BDEDataUnit.h"
#include "model/FieldRecordLayout.h"
#include "model/Filectl.h"
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "platform/dbase/DbfTable.h"
#include "print/PrintMode.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace sk;

namespace {

// The bundled product label saved as `name` with the type of its first label field renamed.
fs::path withFieldType(const test::TempProgramDir& dir, test::RecordingReporter& rec, const std::string& typeName,
                       const std::string& name)
{
    const fs::path work = dir.path() / "variant";
    fs::create_directories(work);
    for (const char* file : {"null.kov", "ledgras.new", "KOV3.MSG", "_KOV.DNS"})
        fs::copy_file(dir.file(file), work / file, fs::copy_options::overwrite_existing);
    Settings settings(work);
    ProgramContext context;
    context.programDir = work;
    context.settings = &settings;
    context.reporter = &rec.reporter;
    BDEDataUnit tables(work, &rec.reporter);
    WorkingSetTables templateTables(work, [&tables] { tables.EnsureFieldColumns(); });
    FilectlHost host;
    TFileCtlForm files(context, templateTables, host);
    EXPECT_EQ(files.OpenTemplate((test::builtProgramDir() / "samples" / "product-label.lbz").string(), true),
              OpenResult::Opened);
    {
        dbf::DbfTable table;
        EXPECT_TRUE(table.open(work / "savelbl.dbf").ok());
        EXPECT_TRUE(table.first());
        EXPECT_TRUE(table.setText(ColFieldType, typeName).ok());
        EXPECT_TRUE(table.post().ok());
    }
    const fs::path saved = dir.path() / name;
    EXPECT_TRUE(files.SaveTemplateAs(saved.string()));
    return saved;
}

PrintModeResult printUnattended(const test::TempProgramDir& dir, test::RecordingReporter& rec,
                                const fs::path& templ, const fs::path& pdf)
{
    Settings settings(dir.path());
    settings.set(setting::program::templatePath, templ.string());
    settings.ini().writeString("PROGRAM", "PdfOutput", pdf.string());
    ProgramContext context;
    context.programDir = dir.path();
    context.settings = &settings;
    context.reporter = &rec.reporter;
    context.flags.printMode = true;
    return RunPrintMode(context);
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
