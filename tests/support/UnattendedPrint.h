#pragma once
// Print mode inside the test process, as `kov3_32 <template>` starts it, and templates made from
// a bundled sample for such runs. Header-only: only tests that link the print engine include it.
#include "model/BDEDataUnit.h"
#include "model/Filectl.h"
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "print/PrintMode.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace sk::test {

struct UnattendedPrint {
    std::filesystem::path templateFile;
    std::filesystem::path pdf; // the PDF printer's file (PdfOutput)
    std::filesystem::path importFile; // the data file named on the command line; none when empty
    PrintModeServices services;
};

// A print-mode run over `programDir`: the template and the PDF file go into its settings, the
// run shows no dialog and its messages go to `reporter`.
inline PrintModeResult PrintUnattended(
    const std::filesystem::path& programDir, Reporter& reporter, const UnattendedPrint& run)
{
    Settings settings(programDir);
    settings.set(setting::program::templatePath, run.templateFile.string());
    settings.ini().writeString("PROGRAM", "PdfOutput", run.pdf.string());
    ProgramContext context;
    context.programDir = programDir;
    context.settings = &settings;
    context.reporter = &reporter;
    context.flags.printMode = true;
    context.flags.importFileOverride = run.importFile.string();
    return RunPrintMode(context, run.services);
}

// The bundled `sample` opened in a working set of its own (a "variant" folder in `dir`),
// changed by `change` (given that folder, where the template's tables lie) and saved as `saveAs`.
inline void SaveSampleVariant(const TempProgramDir& dir, Reporter& reporter, const std::string& sample,
    const std::filesystem::path& saveAs, const std::function<void(const std::filesystem::path& work)>& change)
{
    namespace fs = std::filesystem;
    const fs::path work = dir.path() / "variant";
    fs::create_directories(work);
    for (const char* file : { "null.kov", "ledgras.new", "KOV3.MSG", "_KOV.DNS" })
        fs::copy_file(dir.file(file), work / file, fs::copy_options::overwrite_existing);
    Settings settings(work);
    ProgramContext context;
    context.programDir = work;
    context.settings = &settings;
    context.reporter = &reporter;
    BDEDataUnit tables(work, &reporter);
    WorkingSetTables templateTables(work, [&tables] { tables.EnsureFieldColumns(); });
    FilectlHost host;
    TFileCtlForm files(context, templateTables, host);
    EXPECT_EQ(
        files.OpenTemplate((builtProgramDir() / "samples" / sample).string(), true), OpenResult::Opened);
    change(work);
    fs::create_directories(saveAs.parent_path());
    EXPECT_TRUE(files.SaveTemplateAs(saveAs.string()));
}

} // namespace sk::test
