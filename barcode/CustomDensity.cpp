#include "barcode/CustomDensity.h"

// The library's binary interface (export name, ordinal, signature): a header only, nothing of
// the library is linked into the program.
#include "densinst32/Exports.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"

#include <QLibrary>
#include <QString>

#include <filesystem>
#include <system_error>

namespace sk {

namespace {

void report(const ProgramContext& context, const char* text)
{
    if (context.reporter)
        context.reporter->ShowText(text, "Problem!");
}

} // namespace

CustomDensityRun RunCustomDensityInstaller(DensityTable& table, const ProgramContext& context)
{
    CustomDensityRun run;
    std::error_code ec;
    const std::filesystem::path library = context.programDir / densinst::kLibraryFileName;
    if (!library.is_absolute() || !std::filesystem::is_regular_file(library, ec)) {
        report(context, kDensityInstallerMissingText);
        return run;
    }
    // Kept loaded after the call: the windows it made may leave Qt state that refers to it.
    QLibrary binding(QString::fromStdString(library.string()));
    if (!binding.load()) {
        report(context, kDensityInstallerMissingText);
        return run;
    }
    const auto entry = reinterpret_cast<densinst::InstallCustomDensitiesFn>(
        binding.resolve(densinst::exportName(densinst::ExportOrdinal::InstallCustomDensities)));
    if (entry == nullptr) {
        report(context, kDensityInstallerEntryMissingText);
        return run;
    }
    run.installerRan = true;
    run.installerResult = entry();
    run.tableLoaded = LoadDensityTable(table, context);
    return run;
}

} // namespace sk
