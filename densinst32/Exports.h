#pragma once
// The export of the custom density installer library libDENSINST32.so. The designer binds it by
// ordinal; on Linux the library exports it by name (app/densinst32.map) and the ordinal and
// its name are kept here. Header only: the caller includes it without linking the library.
#include <cstdint>

namespace sk::densinst {

inline constexpr const char* kLibraryFileName = "libDENSINST32.so";

enum class ExportOrdinal : int {
    InstallCustomDensities = 1,
};

constexpr const char* exportName(ExportOrdinal ordinal)
{
    switch (ordinal) {
    case ExportOrdinal::InstallCustomDensities:
        return "InstallCustomDensities";
    }
    return "";
}

// Ordinal 1: shows the "Custom Density Installer" dialog for the density file beside the
// library and returns when the user closes it. Takes nothing; the result is for diagnostics
// only (the designer re-reads the density file whatever it is).
using InstallCustomDensitiesFn = int32_t (*)();

enum InstallResult : int32_t {
    kInstallSaved = 1, // the user saved (OK)
    kInstallCancelled = 0, // the user cancelled; the file is unchanged
    kInstallNoApplication = -1, // the caller runs no widget application
    kInstallNoProgramDir = -2, // the library could not find where it lies
    kInstallFileUnreadable = -3, // the density file is missing, short or unreadable (shown)
    kInstallFailed = -4, // an unexpected failure; the file is unchanged
};

} // namespace sk::densinst
