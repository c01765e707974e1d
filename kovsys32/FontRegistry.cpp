/*
 * Registers font files as Qt application fonts and tracks their ids by lower-cased bare file name.
 * Each add pushes a new id and each remove pops the latest one, so repeated adds of one file stack
 * up and need as many removes.
 */
#include "kovsys32/FontRegistry.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace sk::kovsys {

// Error number for a file that exists but holds no usable font (no system error applies).
constexpr int kNotAFontError = 70;

// Casting to unsigned char keeps tolower defined for bytes above 127, so "C39hiLJ4.TTF" and
// "c39hilj4.ttf" share one key.
std::string fontRegistryKey(const std::string& fileName)
{
    std::string key = fileName;
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

FontRegistration AppFontRegistry::add(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return { ENOENT, std::string(std::strerror(ENOENT)) + ": " + file.string() };
    // QFontDatabase needs a Qt application object; without one this returns an error instead of
    // calling it.
    if (!QGuiApplication::instance())
        return { kNotAFontError, "No font database in this process: " + file.string() };
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    if (id < 0)
        return { kNotAFontError, "Not a usable font file: " + file.string() };
    // Only the file name forms the key, so same-named files from two folders share one id list.
    ids_[fontRegistryKey(file.filename().string())].push_back(id);
    return {};
}

bool AppFontRegistry::remove(const std::string& fileName)
{
    const auto it = ids_.find(fontRegistryKey(fileName));
    if (it == ids_.end() || it->second.empty())
        return false;
    const int id = it->second.back();
    it->second.pop_back();
    // Erasing an emptied list keeps isRegistered false and families empty for that name.
    if (it->second.empty())
        ids_.erase(it);
    // The id has already left the map even when Qt reports the removal failed.
    return QFontDatabase::removeApplicationFont(id);
}

bool AppFontRegistry::isRegistered(const std::string& fileName) const
{
    const auto it = ids_.find(fontRegistryKey(fileName));
    return it != ids_.end() && !it->second.empty();
}

std::vector<std::string> AppFontRegistry::families(const std::string& fileName) const
{
    std::vector<std::string> out;
    const auto it = ids_.find(fontRegistryKey(fileName));
    if (it == ids_.end())
        return out;
    for (int id : it->second)
        for (const QString& f : QFontDatabase::applicationFontFamilies(id))
            out.push_back(f.toStdString());
    return out;
}

} // namespace sk::kovsys
