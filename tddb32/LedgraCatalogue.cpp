/*
 * Locates the program directory and loads the library's message catalogue from it, preferring a
 * language-specific file.
 */
#include "tddb32/LedgraCatalogue.h"

#include <QLocale>
#include <QSettings>

#include <dlfcn.h>

namespace sk::tddb {

namespace fs = std::filesystem;

fs::path libraryDirectory()
{
    std::error_code ec;
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tarlow Data", "KOV3");
    const fs::path progDir = settings.value("ProgDir").toString().toStdString();
    // The stored directory is accepted only when the expected designer entry exists inside it.
    if (!progDir.empty() && fs::exists(progDir / "kov3_32", ec))
        return progDir;
    Dl_info info {};
    // dladdr on this function's own address gives the path of the binary that contains it; that
    // directory is used only if the catalogue file is there.
    if (dladdr(reinterpret_cast<const void*>(&libraryDirectory), &info) && info.dli_fname) {
        const fs::path self = fs::path(info.dli_fname).parent_path();
        if (fs::exists(self / "LEDGRA.MSG", ec))
            return self;
    }
    return fs::current_path(ec);
}

MessageCatalogue loadLedgraCatalogue(const fs::path& directory, std::string_view abbreviation)
{
    MessageCatalogue catalogue;
    std::error_code ec;
    const fs::path localised = directory / LocalisedCatalogueName(abbreviation, kLedgraCatalogueName);
    // The localised file is used only for a non-empty abbreviation, and only when it exists and
    // loads; otherwise the default catalogue is read.
    if (!abbreviation.empty() && fs::is_regular_file(localised, ec) && catalogue.loadFile(localised))
        return catalogue;
    catalogue.loadFile(directory / std::string(kLedgraCatalogueName));
    return catalogue;
}

MessageCatalogue loadLedgraCatalogue(const fs::path& directory)
{
    return loadLedgraCatalogue(directory, LanguageAbbreviation(QLocale::system()));
}

} // namespace sk::tddb
