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
    if (!progDir.empty() && fs::exists(progDir / "kov3_32", ec))
        return progDir;
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&libraryDirectory), &info) && info.dli_fname) {
        const fs::path self = fs::path(info.dli_fname).parent_path();
        if (fs::exists(self / "LEDGRA.MSG", ec))
            return self;
    }
    return fs::current_path(ec);
}

std::string languageAbbreviation()
{
    const QLocale locale = QLocale::system();
    const QString name = locale.name(); // "en_US"
    if (name.size() < 5)
        return {};
    return (name.left(2) + name.mid(3, 1)).toUpper().toStdString();
}

MessageCatalogue loadLedgraCatalogue(const fs::path& directory)
{
    MessageCatalogue catalogue;
    std::error_code ec;
    const std::string language = languageAbbreviation();
    const fs::path localised = directory / ("LEDGRA." + language);
    if (!language.empty() && fs::exists(localised, ec) && catalogue.loadFile(localised))
        return catalogue;
    catalogue.loadFile(directory / "LEDGRA.MSG");
    return catalogue;
}

} // namespace sk::tddb
