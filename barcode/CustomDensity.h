#pragma once
// The "Custom Density Installer" command: runs the outside installer library of the program
// directory (libDENSINST32.so, entry ordinal 1) synchronously, then re-reads the density file so
// that whatever the installer changed takes effect at once. The caller refreshes the canvas.
#include "barcode/DensCtl.h"

namespace sk {

struct ProgramContext;

struct CustomDensityRun {
    bool installerRan = false; // the library was loaded and its entry called
    int installerResult = 0; // what the entry returned (diagnostics only)
    bool tableLoaded = false; // the density table was re-read without error
};

// Fixed texts shown (caption "Problem!") when the library or its entry is missing; the density
// table is then left as it was.
inline constexpr const char* kDensityInstallerMissingText = "Custom Density Installer Not Found!";
inline constexpr const char* kDensityInstallerEntryMissingText = "Custom Density Installer Entry Not Found!";

// Loads <program dir>/libDENSINST32.so by its absolute path (never through a search path),
// calls its ordinal-1 entry and then LoadDensityTable (which reports a file it cannot read).
CustomDensityRun RunCustomDensityInstaller(DensityTable& table, const ProgramContext& context);

} // namespace sk
