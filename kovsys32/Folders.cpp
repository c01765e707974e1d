/*
 * Resolves the library's folders. Each one comes from its environment variable when that is set
 * and non-empty, otherwise from a Qt standard location, while the program folder falls back to the
 * folder of the loaded binary.
 */
#include "kovsys32/Folders.h"

#include <QStandardPaths>
#include <QString>

#include <dlfcn.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace sk::kovsys {
namespace {

// An empty variable counts as unset; an empty standard location yields an empty path without
// `below` appended.
fs::path fromEnvOr(const char* name, QStandardPaths::StandardLocation location, const char* below = nullptr)
{
    if (const char* value = std::getenv(name); value && *value)
        return fs::path(value);
    const QString dir = QStandardPaths::writableLocation(location);
    if (dir.isEmpty())
        return {};
    fs::path p = dir.toStdString();
    if (below)
        p /= below;
    return p;
}

} // namespace

fs::path folderOfThisCode()
{
    Dl_info info {};
    // dladdr on a function of this code names the binary containing it, and canonical resolves
    // links. If either fails, the current directory is used, which is empty when that also fails.
    if (dladdr(reinterpret_cast<void*>(&folderOfThisCode), &info) && info.dli_fname) {
        std::error_code ec;
        const fs::path file = fs::canonical(info.dli_fname, ec);
        if (!ec)
            return file.parent_path();
    }
    std::error_code ec;
    return fs::current_path(ec);
}

Folders Folders::fromEnvironment()
{
    Folders f;
    f.configDir = fromEnvOr("SK_KOVSYS_CONFIG_DIR", QStandardPaths::GenericConfigLocation);
    f.documentsDir = fromEnvOr("SK_KOVSYS_DOCUMENTS_DIR", QStandardPaths::DocumentsLocation);
    f.userFontDir = fromEnvOr("SK_KOVSYS_FONT_DIR", QStandardPaths::GenericDataLocation, "fonts");
    if (const char* value = std::getenv("SK_KOVSYS_PROGRAM_DIR"); value && *value)
        f.programDir = value;
    else
        f.programDir = folderOfThisCode();
    return f;
}

} // namespace sk::kovsys
