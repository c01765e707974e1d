#include "vardata/MasterSerialFile.h"

#include "model/SerialMarker.h"
#include "platform/Cp1252.h"

#include <QFileInfo>
#include <QSaveFile>

namespace sk {

bool isMasterSerialText(std::string_view text)
{
    if (text.empty() || text.size() > size_t(kMaxSerialDigits))
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

MasterWrite writeMasterSerialFile(const std::string& fileName, std::string_view text)
{
    const QString path = fromCp1252(fileName);
    if (path.isEmpty())
        return MasterWrite::Failed;
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isFile())
            return MasterWrite::NotASerialFile;
        const std::optional<std::string> first = readMasterSerialText(fileName);
        if (!first || !isMasterSerialText(*first))
            return MasterWrite::NotASerialFile;
    }
    QSaveFile out(path); // temporary file beside the target, renamed over it on commit
    if (!out.open(QIODevice::WriteOnly))
        return MasterWrite::Failed;
    if (out.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        out.cancelWriting();
        return MasterWrite::Failed;
    }
    return out.commit() ? MasterWrite::Written : MasterWrite::Failed;
}

} // namespace sk
