/*
 * Keeps a density file as one byte buffer: open reads it whole and checks its length, entry and
 * setEntry read and write one entry's W byte and its M and N runs inside the record of the key's
 * field type, and save writes the buffer back through a temporary file. A non-empty buffer means
 * the editor is open and modified_ tracks unsaved changes, so open must succeed before the other
 * calls do anything.
 */
#include "densinst32/DensityFileEditor.h"

#include <QSaveFile>
#include <QString>

#include <fstream>
#include <iterator>
#include <system_error>

namespace sk::densinst {

namespace fs = std::filesystem;

namespace {

// Each record holds three tables indexed by slot: one W byte per slot from offset 0, then m.size()
// bytes per slot from kModuleOffset, and n.size() bytes per slot from kWideNarrowOffset.
constexpr size_t kWidthValueOffset = 0;
constexpr size_t kModuleOffset = 63;
constexpr size_t kWideNarrowOffset = 567;
// The program reads records 2..10, so an editable file holds at least 11 records.
constexpr size_t kMinimumFileSize = size_t(kLastDensityRecord + 1) * kDensityRecordSize;

std::string quoted(const fs::path& file)
{
    return "\"" + file.string() + "\"";
}

// Slot of a printer class and density within a record, class-major: printerClass 1 with density 6
// gives slot kDensitySlots + 6.
size_t slotOf(const EntryKey& key)
{
    return size_t(key.printerClass * kDensitySlots + key.density);
}

} // namespace

// State is reset before any check, so a failed open leaves the editor closed rather than holding
// the previous file. The status error code is ignored: on an error fs::status yields a status that
// exists() rejects.
std::string DensityFileEditor::open(const fs::path& file)
{
    file_ = file;
    bytes_.clear();
    modified_ = false;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status))
        return "The density file " + quoted(file) + " does not exist.";
    if (!fs::is_regular_file(status))
        return "The density file " + quoted(file) + " is not a file.";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "The density file " + quoted(file) + " cannot be opened for reading.";
    std::vector<unsigned char> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    // Only bad() is treated as a read error.
    if (in.bad())
        return "The density file " + quoted(file) + " cannot be read.";
    // The length check guarantees that every record up to kLastDensityRecord is present in the
    // buffer.
    if (bytes.size() < kMinimumFileSize)
        return "The density file " + quoted(file) + " is too short: it holds " + std::to_string(bytes.size())
            + " bytes, at least " + std::to_string(kMinimumFileSize) + " are needed.";
    bytes_ = std::move(bytes);
    return {};
}

// Records have a fixed size and are indexed by field type, so type 2 starts at 2 *
// kDensityRecordSize.
size_t DensityFileEditor::recordOffset(const EntryKey& key) const
{
    return size_t(key.type) * kDensityRecordSize;
}

DensityEntry DensityFileEditor::entry(const EntryKey& key) const
{
    DensityEntry e;
    // A closed editor or a key that checkKey rejects yields the all-zero entry instead of a read.
    if (!isOpen() || !checkKey(key).empty())
        return e;
    const unsigned char* record = bytes_.data() + recordOffset(key);
    const size_t slot = slotOf(key);
    e.w = record[kWidthValueOffset + slot];
    for (size_t i = 0; i < e.m.size(); ++i)
        e.m[i] = record[kModuleOffset + slot * e.m.size() + i];
    for (size_t i = 0; i < e.n.size(); ++i)
        e.n[i] = record[kWideNarrowOffset + slot * e.n.size() + i];
    return e;
}

std::string DensityFileEditor::setEntry(const EntryKey& key, const DensityEntry& entry)
{
    if (!isOpen())
        return "No density file is open.";
    // Validation runs before any byte is written, so a refused entry leaves both the buffer and
    // modified_ as they were.
    if (auto error = validateEntry(key, entry); !error.empty())
        return error;
    // Skipping an equal entry keeps modified_ false, so save does not rewrite an unchanged file.
    if (this->entry(key) == entry)
        return {};
    unsigned char* record = bytes_.data() + recordOffset(key);
    const size_t slot = slotOf(key);
    record[kWidthValueOffset + slot] = entry.w;
    for (size_t i = 0; i < entry.m.size(); ++i)
        record[kModuleOffset + slot * entry.m.size() + i] = entry.m[i];
    for (size_t i = 0; i < entry.n.size(); ++i)
        record[kWideNarrowOffset + slot * entry.n.size() + i] = entry.n[i];
    modified_ = true;
    return {};
}

std::string DensityFileEditor::save()
{
    if (!isOpen())
        return "No density file is open.";
    if (!modified_)
        return {};
    QSaveFile out(QString::fromStdString(file_.string())); // a temporary file beside it, renamed on commit
    const bool written = out.open(QIODevice::WriteOnly)
        && out.write(reinterpret_cast<const char*>(bytes_.data()), qint64(bytes_.size()))
            == qint64(bytes_.size());
    // commit() is only reached after a complete write. On any failure the message is read before
    // cancelWriting discards the temporary file, and modified_ stays true so a later save tries
    // again.
    if (!written || !out.commit()) {
        const std::string reason = out.errorString().toStdString();
        out.cancelWriting();
        return "The density file " + quoted(file_) + " could not be written (" + reason
            + "). It is unchanged.";
    }
    // Cleared only after a successful commit.
    modified_ = false;
    return {};
}

} // namespace sk::densinst
