#pragma once
// The density file as the custom density installer edits it: read whole, entries changed in
// memory after validation, and written back in one piece. Every byte the editor was not asked
// to change stays as it was, records beyond the ones the program reads included. The new file
// is written beside the old one, synced and renamed over it, so a failure at any point leaves
// the old file intact; a file that cannot be read is never written.
#include "densinst32/EntryRules.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sk::densinst {

class DensityFileEditor {
public:
    // Reads the whole file. Empty on success, otherwise why it cannot be edited (missing,
    // unreadable, or too short to hold records 0..10); the editor then stays closed.
    [[nodiscard]] std::string open(const std::filesystem::path& file);
    bool isOpen() const { return !bytes_.empty(); }
    const std::filesystem::path& file() const { return file_; }

    // The entry as the file holds it now (with changes not yet saved); zeros for a bad key.
    DensityEntry entry(const EntryKey& key) const;

    // Replaces an entry after validating it. Empty on success; otherwise nothing changed.
    [[nodiscard]] std::string setEntry(const EntryKey& key, const DensityEntry& entry);

    bool modified() const { return modified_; }

    // Writes the file when something changed (an unchanged file is not touched). Empty on
    // success; otherwise the file on disk is the one that was there before.
    [[nodiscard]] std::string save();

private:
    size_t recordOffset(const EntryKey& key) const;

    std::filesystem::path file_;
    std::vector<unsigned char> bytes_;
    bool modified_ = false;
};

} // namespace sk::densinst
