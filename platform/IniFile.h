#pragma once
// Exact reading and writing of ini-format settings files such as KO3_32.INI.
//
// Every operation opens the file, does its one read or write and closes it again; nothing is
// cached, so two programs sharing a file always see each other's last write. Section and key
// names compare without regard to ASCII case and may hold blanks ("BARCODE OPTIONS"). Values are
// Windows-1252 bytes, trimmed of blanks at both ends when read.
//
// A missing file, section or key gives the caller's default. The first write creates the file.
// A write changes only the one line it concerns: other sections, keys, comments, blank lines and
// their order stay as they were, and so does the file's line ending (CRLF or LF). A write goes to
// a temporary file beside the target that then replaces it, so a failed write never leaves a
// half-written file behind.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

class IniFile {
public:
    explicit IniFile(std::filesystem::path file)
        : file_(std::move(file))
    {
    }

    const std::filesystem::path& path() const { return file_; }

    // The raw value of a key, or nothing when the file, section or key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    // Decimal ("-12"), or hexadecimal with "$" or "0x" ("$8000000F"); 32-bit values above the
    // signed range wrap as colours do. Anything else gives the default.
    int readInteger(std::string_view section, std::string_view key, int def) const;
    // Any integer (non-zero is true), or "true"/"false"; anything else gives the default.
    bool readBool(std::string_view section, std::string_view key, bool def) const;

    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    // Names of the keys of a section, in file order.
    std::vector<std::string> readSection(std::string_view section) const;

    // Writers return false when the file cannot be written (the old file is then untouched).
    bool writeString(std::string_view section, std::string_view key, std::string_view value) const;
    bool writeInteger(std::string_view section, std::string_view key, int value) const;
    bool writeBool(std::string_view section, std::string_view key, bool value) const; // 1 or 0
    // Removes a key; true when the file is as asked afterwards.
    bool deleteKey(std::string_view section, std::string_view key) const;

    // Integer parsing as readInteger does it; empty when `text` is no integer.
    static std::optional<int> parseInteger(std::string_view text);

private:
    std::filesystem::path file_;
};

} // namespace sk
