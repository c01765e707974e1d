// The exported function of libDENSINST32.so. It finds the program directory from where the
// library itself lies (the density file "_KOV.DNS" is beside it), shows the installer on the
// calling program's widget application and catches everything: no exception ever crosses into
// the caller.
#include "densinst32/Exports.h"

#include "barcode/DensCtl.h"
#include "densinst32/ui/CustomDensityDlg.h"

#include <QApplication>

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

using namespace sk::densinst;

namespace {

// The folder that holds this library; empty when it cannot be found.
std::filesystem::path libraryFolder(const void* anyFunctionOfThisLibrary)
{
    Dl_info info {};
    if (dladdr(anyFunctionOfThisLibrary, &info) == 0 || info.dli_fname == nullptr
        || info.dli_fname[0] == '\0')
        return {};
    // The path it was loaded by, not where a link to it points: the density file is the one
    // in the program directory the caller loaded it from.
    std::error_code ec;
    const std::filesystem::path library = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::filesystem::path {} : library.lexically_normal().parent_path();
}

} // namespace

extern "C" int32_t InstallCustomDensities()
{
    try {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
            return kInstallNoApplication;
        const std::filesystem::path programDir
            = libraryFolder(reinterpret_cast<const void*>(&InstallCustomDensities));
        if (programDir.empty() || !programDir.is_absolute())
            return kInstallNoProgramDir;
        return RunCustomDensityDialog(programDir / sk::kDensityFileName, QApplication::activeWindow());
    } catch (...) {
        return kInstallFailed;
    }
}
