#include "model/Registry.h"

#include "platform/Cp1252.h"

#include <QFile>

namespace sk {

Registry::Registry()
    : store_(std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication))
{
    checkOpen();
}

Registry::Registry(const QString& file)
    : store_(std::make_unique<QSettings>(file, QSettings::NativeFormat))
{
    checkOpen();
}

void Registry::checkOpen()
{
    // The key is created when missing: a store that cannot be written is as good as unopened.
    store_->sync();
    open_ = store_->status() == QSettings::NoError && store_->isWritable();
}

std::optional<QString> Registry::value(const char* name) const
{
    if (!open_)
        return std::nullopt;
    const QVariant v = store_->value(name);
    if (!v.isValid() || !v.canConvert<QString>())
        return std::nullopt;
    return v.toString();
}

bool Registry::setValue(const char* name, const QString& value)
{
    if (!open_)
        return false;
    store_->setValue(name, value);
    store_->sync();
    return store_->status() == QSettings::NoError;
}

// File names are kept as the file system spells them.
std::optional<std::filesystem::path> Registry::progDir() const
{
    const auto v = value(kProgDir);
    if (!v)
        return std::nullopt;
    return std::filesystem::path(QFile::encodeName(*v).toStdString());
}

bool Registry::setProgDir(const std::filesystem::path& dir)
{
    return setValue(kProgDir, QFile::decodeName(QByteArray::fromStdString(dir.string())));
}

// The version is plain text of this system (Windows-1252 bytes in the model).
std::optional<std::string> Registry::version() const
{
    const auto v = value(kVersion);
    if (!v)
        return std::nullopt;
    return toCp1252(*v);
}

bool Registry::setVersion(const std::string& version)
{
    return setValue(kVersion, fromCp1252(version));
}

} // namespace sk
