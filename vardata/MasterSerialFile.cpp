/*
 * Replaces and steps the running number kept in master serial files. writeMasterSerialFile and
 * takeMasterSerial both refuse to overwrite an existing file unless its first line is 1 to
 * kMaxSerialDigits decimal digits. takeMasterSerial holds the MasterFileLock for its whole body,
 * so the file is read, stepped and renamed over before the lock is let go. Both write through
 * replaceFile, whose QSaveFile leaves the old file in place whenever any step of the write fails.
 */
#include "vardata/MasterSerialFile.h"

#include "model/SerialMarker.h"
#include "platform/Cp1252.h"
#include "vardata/MasterFileLock.h"
#include "vardata/Serials.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <charconv>

namespace sk {
namespace {

// The file under `path` replaced by one holding `text`.
bool replaceFile(const QString& path, std::string_view text)
{
    QSaveFile out(path); // temporary file beside the target, renamed over it on commit
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // A write that fails only when the buffer is flushed (a full disk) must not let commit()
    // put a short file in place of the running number: flush and check first.
    if (out.write(text.data(), qint64(text.size())) != qint64(text.size()) || !out.flush()) {
        // Throws the temporary file away, so the target keeps its old number.
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace

bool isMasterSerialText(std::string_view text)
{
    // For example "0042" passes, while "", "12a" and "-5" fail; leading zeros are allowed because
    // they fix the width of the next number.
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
    // A missing file holds no number to protect, so it is created without a lock.
    if (!info.exists())
        return replaceFile(path, text) ? MasterWrite::Written : MasterWrite::Failed;
    if (!info.isFile())
        return MasterWrite::NotASerialFile;
    // The lock stays held until this function returns, past the rename, so no program can read the
    // old number between the check and the replace.
    const MasterFileLock lock(QFile::encodeName(path));
    if (lock.state() != MasterFileLock::State::Locked)
        return MasterWrite::Failed;
    const std::optional<std::string> first = lock.firstLine();
    if (!first || !isMasterSerialText(*first))
        return MasterWrite::NotASerialFile;
    return replaceFile(path, text) ? MasterWrite::Written : MasterWrite::Failed;
}

MasterTakeResult takeMasterSerial(const std::string& fileName, int32_t increment)
{
    MasterTakeResult r;
    const QString path = fromCp1252(fileName);
    if (path.isEmpty())
        return r;
    const MasterFileLock lock(QFile::encodeName(path));
    if (lock.state() != MasterFileLock::State::Locked)
        return r;
    const std::optional<std::string> line = lock.firstLine();
    if (!line)
        return r;
    if (!isMasterSerialText(*line)) {
        // A long run of digits gets its own status; any other bad line is reported as not a
        // number.
        r.status = masterSerialTextMessage(*line) == kMsgMasterSerialTooLong ? MasterTake::TooLong
                                                                             : MasterTake::NotANumber;
        return r;
    }
    r.text = *line;
    std::from_chars(line->data(), line->data() + line->size(), r.value);
    // The sum is done in 64 bits, so a value near the int32 limit plus the increment cannot
    // overflow. For example 5 with increment -10 gives -5, which becomes 0.
    int64_t next = int64_t(r.value) + increment;
    if (next < 0) {
        next = 0;
        r.clampedToZero = true;
    }
    // The width is the length of the line read: "0999"+1 gives "1000", while "999"+1 gives "000".
    r.next = formatSerial(next, int(line->size()));
    // Text and value are filled even when the write fails; the caller decides by status.
    r.status = replaceFile(path, r.next) ? MasterTake::Taken : MasterTake::WriteFailed;
    return r;
}

int masterTakeMessage(MasterTake status)
{
    return status == MasterTake::TooLong ? kMsgMasterSerialTooLong : kMsgMasterSerialBad;
}

} // namespace sk
